// Compound assignment and increments of local variables, their real-scalar fast forms, and
// the postfix increment of any other l-value.
#include <initializer_list>
#include "runtime/arith/class_tables.h"
#include "runtime/assign/assign.h"
#include "runtime/assign/inplace.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/eval/small_reals.h"
#include "runtime/frames/frame_state.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/variables.h"
#include "frontend/tree.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/pools.h"
#include "values/setmember.h"

namespace {

bool isSingleton(const Value* m) {
  for (const Value* s : {&g_emptyMat, &g_nullMat, &g_dneMat, &g_trueMat, &g_falseMat, &g_negOneMat,
                          &g_nanMat, &g_infMat, &g_completeMat, &g_rng0Mat, &g_emptyStrMat})
    if (m == s) return true;
  return false;
}

// The variable's value made fit for a change in place: a shared one is replaced by a copy.
Value* ownValue(Variable* var) {
  Value* m = var->value;
  return isShared(m) ? updateVariable(var, cloneKeepingKind(m)) : m;
}

// The value a variable with a domain had before a change, put back when the new value leaves
// the domain: the old record itself when others hold it too (the variable then works on a
// copy), else a copy. Restoring a kept record is exact, where undoing the operation is not
// (x += inf, rounding, strings). The link held here is dropped however the statement ends.
class KeptValue {
 public:
  explicit KeptValue(Variable* var) : value_(nullptr) {
    if (var->domain) value_ = linkMat(isShared(var->value) ? var->value : cloneKeepingKind(var->value));
  }
  ~KeptValue() {
    if (value_) ucReleaseMat(value_);
  }
  KeptValue(const KeptValue&) = delete;
  KeptValue& operator=(const KeptValue&) = delete;

  // Checks the variable's new value; a value outside the domain gives way to the kept one.
  void check(Variable* var, Value* result, Value* right, bool rightIsTemp, PcNode* node) {
    if (!value_ || memberOfSet(result, var->domain, node)) return;
    // The right operand goes first: the restore may free it when it became the value.
    if (rightIsTemp) releaseMat(right);
    updateVariable(var, value_);
    error_asgn_justify(node);
  }

 private:
  Value* value_;
};

// x op= r of e's value r through the kernel table of the operator.
Value* compoundAsgnWith(PcNode* node, const InplaceFun* table, Value* r) {
  bool rTemp = r->status == MAT_TEMP;
  Variable* var = getVar(node->value);
  KeptValue keep(var);
  Value* m = ownValue(var);
  Value* result = table[oprCell(m, r)](m, r, var, node);
  keep.check(var, result, r, rTemp, node);
  if (rTemp) releaseMat(r);
  return result;
}

// x op= e through the kernel table of the operator.
Value* compoundAsgn(PcNode* node, const InplaceFun* table) {
  return compoundAsgnWith(node, table, evalNode(node->operands[0]));
}

// ---- the real-scalar forms: one double changed where it lies ----

enum class Arith { Add, Sub, Mul, Div };

template <Arith A>
double apply(double a, double b) {
  if constexpr (A == Arith::Add) return a + b;
  else if constexpr (A == Arith::Sub) return a - b;
  else if constexpr (A == Arith::Mul) return a * b;
  else return a / b;
}

template <Arith A>
const InplaceFun* tableOf() {
  if constexpr (A == Arith::Add) return addfun;
  else if constexpr (A == Arith::Sub) return dedfun;
  else if constexpr (A == Arith::Mul) return mulfun;
  else return divfun;
}

// Both sides are real scalars whenever the compiler chose these forms; anything else (a value
// stored before the variable got its domain) takes the general route.
template <Arith A>
Value* fastAsgn(PcNode* node, Value* y) {
  Variable* var = getVar(node->value);
  Value* m = var->value;
  if (m->l2type != L2_REAL_SCALAR || y->l2type != L2_REAL_SCALAR)
    return compoundAsgn(node, tableOf<A>());
  double x = apply<A>(m->rdata[0], y->rdata[0]);
  if (isShared(m)) return updateVariable(var, newRealScalarMat(x));
  m->rdata[0] = x;
  return m;
}

// x op= e for any variable: a real scalar that only x holds, without a domain, takes the
// double of a real-scalar operand where it lies (or of a measure, whose integer the real
// number's kernel makes a real number); anything else goes through the table.
static_assert(OP_MBF_CALL_1 == OP_MBF_CALL_0 + 1 && OP_MBF_CALL_NP == OP_MBF_CALL_0 + 5, "member calls in a row");

template <Arith A>
Value* compoundAsgnOf(PcNode* node) {
  Variable* var = getVar(node->value);
  Value* m = var->value;
  double y;
  if (!var->domain && m->l2type == L2_REAL_SCALAR && !isShared(m)) {
    // A member call's value is a record the call makes: neither read reaches it.
    const uint32_t op = node->operands[0]->opcode;
    const bool memberCall = op >= OP_MBF_CALL_0 && op <= OP_MBF_CALL_NP;
    if (!memberCall && (evalScalarOperand(node->operands[0], &y) || readMeasureCall(node->operands[0], &y))) {
      m->rdata[0] = apply<A>(m->rdata[0], y);
      return m;
    }
    if (frameState().g_doublesOff) return compoundAsgn(node, tableOf<A>());
    // An operand that makes its record (a call: sum += a.output()) and gives a real scalar: the
    // table's kernel of two real scalars, without its keeping of a domain's value or its copy of
    // a shared one, where x read after e (e may run code that changes x) still needs neither.
    Value* r = evalNode(node->operands[0]);
    var = getVar(node->value);
    m = var->value;
    if (r->l2type != L2_REAL_SCALAR || m->l2type != L2_REAL_SCALAR || isShared(m) || var->domain)
      return compoundAsgnWith(node, tableOf<A>(), r);
    m->rdata[0] = apply<A>(m->rdata[0], r->rdata[0]);
    if (r->status == MAT_TEMP) releaseMat(r);
    return m;
  }
  if constexpr (A == Arith::Add || A == Arith::Sub) {
    // A small real matrix and arithmetic over small real values (eval/small_reals.h): the
    // elements where they lie when x alone holds them, the result's record otherwise.
    SmallReal r;
    // A longer matrix never takes the steps: it makes none.
    if (!var->domain && m->l2type == L2_REAL_MATRIX && m->len <= kSmallRealMax && !frameState().g_doublesOff &&
        evalSmallRealUpdate(node, A == Arith::Add ? OP_ADD : OP_SUB, node->operands[0], &r, isShared(m) ? nullptr : m))
      return r.x == m->rdata || storeSmallRealInto(m, r) ? m : updateVariable(var, newSmallRealValue(r));
  }
  return compoundAsgn(node, tableOf<A>());
}

template <Arith A>
Value* fastAsgnVar(PcNode* node) { return fastAsgn<A>(node, getVarMat(node->operands[0]->value)); }

template <Arith A>
Value* fastAsgnLit(PcNode* node) { return fastAsgn<A>(node, node->operands[0]->literal); }

// ---- increments ----

bool stepsInPlace(const Value* m) {
  switch (m->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: case L2_REAL_MATRIX: case L2_REAL_SCALAR:
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return true;
    default:
      return false;
  }
}

// Every element one up (Step 1) or down (Step -1): integers wrap, bytes modulo 256, and a
// binary element toggles either way.
template <int Step>
void stepElements(Value* m) {
  switch (m->l2type) {
    case L2_INT_MATRIX:
    case L2_INT_SCALAR:
      for (uint32_t k = 0; k < m->len; ++k)
        intData(m)[k] = wrapAdd(intData(m)[k], Step);
      break;
    case L2_REAL_MATRIX:
    case L2_REAL_SCALAR:
      for (uint32_t k = 0; k < m->len; ++k) m->rdata[k] += Step;
      break;
    case L2_BYTE_MATRIX:
      for (uint32_t k = 0; k < m->len; ++k)
        byteData(m)[k] = static_cast<uint8_t>(byteData(m)[k] + Step);
      break;
    case L2_BINARY_MATRIX:
      for (uint32_t k = 0; k < m->len; ++k) byteData(m)[k] ^= 1;
      break;
    default:
      break;
  }
}

// m + 1 or m - 1 through the binary operators, for the other numeric kinds; other kinds have
// no increment.
template <int Step>
Value* steppedByOperator(Value* m, Value* one, PcNode* node) {
  if (m->l2type > L2_COMPLEX_MATRIX) error_undef_opr(node, m, Step > 0 ? OP_PRE_INC : OP_PRE_DEC);
  if (m->l2type == L2_BIGINT && one->l1type != L1_IS) {
    // A real one would make the big integer real: it steps by an integer and stays exact.
    Value* k = newIntScalarMat(1);
    Value* r = Step > 0 ? getMatSum(m, k, node) : getMatSub(m, k, node);
    releaseMat(k);
    return r;
  }
  return Step > 0 ? getMatSum(m, one, node) : getMatSub(m, one, node);
}

template <int Step>
Value* preIncrement(PcNode* node) {
  Variable* var = getVar(node->value);
  Value* m = var->value;
  if (m->l2type == L2_REAL_SCALAR && !var->domain && !isShared(m)) {
    m->rdata[0] += Step;  // what the general route below does, without its checks
    return m;
  }
  if (!stepsInPlace(m) && m->l2type > L2_COMPLEX_MATRIX)
    error_undef_opr(node, m, Step > 0 ? OP_PRE_INC : OP_PRE_DEC);
  KeptValue keep(var);
  Value* n;
  if (stepsInPlace(m)) {
    n = ownValue(var);
    stepElements<Step>(n);
  } else {
    Value* one = newIntScalarMat(1);
    n = updateVariable(var, steppedByOperator<Step>(m, one, node));
    releaseMat(one);
  }
  keep.check(var, n, nullptr, false, node);
  return n;
}

// A holder handing its value out: the variable's link goes and the value becomes a temporary
// when nothing else holds it. Immortal singletons keep their status.
void dropVariableLink(Value* m) {
  if (!isSingleton(m)) unlinkAsResult(m);
}
void giveVariableLinkBack(Value* m) {
  if (!isSingleton(m)) m->status += MAT_LINK;
}

template <int Step>
Value* postIncrement(PcNode* node) {
  Variable* var = getVar(node->value);
  Value* m = var->value;
  Value* n;
  if (stepsInPlace(m)) {
    n = cloneMatrix(m);
    stepElements<Step>(n);
  } else {
    n = steppedByOperator<Step>(m, theTrueMat(), node);
  }
  quickUpdVar(node->value, n);
  dropVariableLink(m);
  if (var->domain && !memberOfSet(n, var->domain, node)) {
    giveVariableLinkBack(m);
    var->value = m;
    ucReleaseMat(n);
    error_asgn_justify(node);
  }
  return m;
}

template <int Step>
Value* preIncrement_D(PcNode* node) {
  Variable* var = getVar(node->value);
  Value* m = var->value;
  if (m->l2type != L2_REAL_SCALAR) return preIncrement<Step>(node);
  if (isShared(m)) return updateVariable(var, newRealScalarMat(m->rdata[0] + Step));
  m->rdata[0] += Step;
  return m;
}

template <int Step>
Value* postIncrement_D(PcNode* node) {
  Value* m = getVarMat(node->value);
  if (m->l2type != L2_REAL_SCALAR) return postIncrement<Step>(node);
  quickUpdVar(node->value, newRealScalarMat(m->rdata[0] + Step));
  dropVariableLink(m);
  return m;
}

}  // namespace

Value* addAsgn(PcNode* node) { return compoundAsgnOf<Arith::Add>(node); }
Value* subAsgn(PcNode* node) { return compoundAsgnOf<Arith::Sub>(node); }
Value* mulAsgn(PcNode* node) { return compoundAsgnOf<Arith::Mul>(node); }
Value* dvdAsgn(PcNode* node) { return compoundAsgnOf<Arith::Div>(node); }

Value* addAsgn_DD(PcNode* node) { return fastAsgnVar<Arith::Add>(node); }
Value* subAsgn_DD(PcNode* node) { return fastAsgnVar<Arith::Sub>(node); }
Value* mulAsgn_DD(PcNode* node) { return fastAsgnVar<Arith::Mul>(node); }
Value* dvdAsgn_DD(PcNode* node) { return fastAsgnVar<Arith::Div>(node); }
Value* addAsgn_DS(PcNode* node) { return fastAsgnLit<Arith::Add>(node); }
Value* subAsgn_DS(PcNode* node) { return fastAsgnLit<Arith::Sub>(node); }
Value* mulAsgn_DS(PcNode* node) { return fastAsgnLit<Arith::Mul>(node); }
Value* dvdAsgn_DS(PcNode* node) { return fastAsgnLit<Arith::Div>(node); }

Value* doVarPreInc(PcNode* node) { return preIncrement<1>(node); }
Value* doVarPreDec(PcNode* node) { return preIncrement<-1>(node); }
Value* doVarPostInc(PcNode* node) { return postIncrement<1>(node); }
Value* doVarPostDec(PcNode* node) { return postIncrement<-1>(node); }
Value* doVarPreInc_D(PcNode* node) { return preIncrement_D<1>(node); }
Value* doVarPreDec_D(PcNode* node) { return preIncrement_D<-1>(node); }
Value* doVarPostInc_D(PcNode* node) { return postIncrement_D<1>(node); }
Value* doVarPostDec_D(PcNode* node) { return postIncrement_D<-1>(node); }

// lv++ and lv-- on any other l-value: the old value, copied when it is held anywhere, and
// then the assignment lv = lv + 1 (or - 1) that the compiler built.
Value* doPostIncDec(PcNode* node) {
  PcNode* asgn = node->operands[0];
  Value* old = evalNode(asgn->operands[0]);
  if (old->status >= MAT_LINK) old = cloneKeepingKind(old);
  asgn->fn(asgn);
  return old;
}
