// The call entries of user functions, chosen by input count and shape: they bind the arguments
// and take the fast paths of real-scalar arguments and bodies; the function-literal node.
#include "runtime/compile/call_entries.h"
#include <vector>
#include "core/exits.h"
#include "core/opcodes.h"
#include "runtime/compile/scalar_body.h"
#include "runtime/compile/scalar_program.h"
#include "runtime/eval/conditions.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/frames/dispatch.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/routines.h"
#include "frontend/literals.h"
#include "frontend/parser.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/pools.h"
#include "values/setmember.h"
#include "values/vector.h"

namespace {

// An argument that is arithmetic over real scalars is computed as a double (null returned),
// to be written into a record only once the frame is known; any other is evaluated.
[[gnu::always_inline]] inline Value* evalArgument(PcNode* n, double* x) {
  // A tree that ran before has its compiled form; the first run compiles it. The arithmetic
  // opcodes lie between + and /, and the routine tells the trees among them.
  if (n->scalarCode || (isScalarArithmetic(n->opcode) && isScalarTreeRoutine(n->fn))) {
    if (evalScalarTree(n, x)) return nullptr;
  }
  // A variable holding a real scalar is its own value (a counter's copy included), read
  // without calling its node.
  if (n->fn == getTreeVariable || n->fn == copyTreeVariable) {
    Value* v = getVarMat(n->value);
    // The plain read is the value of any kind, the copying one only of a real scalar.
    if (v->l2type == L2_REAL_SCALAR || n->fn == getTreeVariable) return v;
  }
  return n->fn(n);
}

// A variable or a literal, read as it stands.
inline bool isPlainLeaf(const PcNode* n) { return n->opcode == OP_VAR || n->opcode == OP_LITERAL; }

// An argument whose reading runs no code: a variable, a literal, or an item of a variable's list
// at a variable's or a literal's position (p#2, the rest a recursion down a chain hands on).
inline bool readsWithoutCode(const PcNode* n) {
  if (isPlainLeaf(n)) return true;
  return n->opcode == OP_LIST_ENTRY && readsListEntryPlainly(n->fn) && n->noperands == 2 &&
         n->operands[0]->opcode == OP_VAR && isPlainLeaf(n->operands[1]);
}

// Arguments read before a later one that runs code (an assignment, a call) are held by a link
// of ours meanwhile: that code may replace, free or change in place the value an earlier one
// read, and f(x, x = x + 1) passes the old x. The holds go once every argument is read; a value
// left with no other link lives on as a temporary for the frame to take.
class ArgumentHolds {
 public:
  ArgumentHolds(PcNode* call, uint32_t k, Value** args) : args_(args) {
    // The first argument running code holds nothing (none is read before it), as none does.
    for (uint32_t i = 1; i < k; ++i)
      if (!readsWithoutCode(call->operands[i])) codeAt_ = i;
  }
  ~ArgumentHolds() {
    for (uint32_t i = 0; i < held_; ++i)
      if (args_[i]) dropHoldKeepTemp(args_[i]);
  }
  ArgumentHolds(const ArgumentHolds&) = delete;
  ArgumentHolds& operator=(const ArgumentHolds&) = delete;
  // Argument i has been read into args[i] (null: read as a double, which nothing can change).
  void read(uint32_t i) {
    if (i >= codeAt_) return;
    if (args_[i]) args_[i]->status += MAT_LINK;
    held_ = i + 1;
  }

 private:
  Value** args_;
  uint32_t held_ = 0;    // the arguments before it are held, those read as records
  uint32_t codeAt_ = 0;  // the last argument that runs code
};

// A computed argument goes into slot k in the real scalar the frame kept from its last call,
// else in a new one; either holds the slot's link and the temporary mark, as an evaluated
// argument linked there would.
inline void bindScalar(CallFrame* fr, uint32_t k, double x) {
  Value* m = takeKeptScalar(fr);
  if (m) m->rdata[0] = x;
  else m = newRealScalarMat(x);
  m->status = MAT_LINK | MAT_TEMP;
  Variable* v = static_cast<Variable*>(fr->vars->slots[k]);
  Value* old = v->value;
  v->value = m;
  dropSlotLink(old);
}

// The frame's kept real scalar becomes the result slot's value, for the body to store its
// double into; the slot's link on the empty value goes, as storing any value would drop it.
inline void fillResultSlot(CallFrame* fr) {
  Variable* v = static_cast<Variable*>(fr->vars->slots[0]);
  if (v->value != theEmptyMat()) return;
  v->value = takeKeptScalar(fr);
  theEmptyMat()->status -= MAT_LINK;
}

// The inputs of a body run in doubles: the computed doubles, real scalars, functions (their
// inputs marked in `functions`, bit k for input k), objects (marked in `objects`), and real
// matrices and lists (in `inPlace`); any record for an input the body only passes on or reads as
// a record (`pass`, bit k for input k), marked as an object; false for an argument of any other
// kind.
[[gnu::always_inline]] inline bool scalarInputs(Value* const* a, const double* x, uint32_t k, double* in,
                                                uint32_t* functions, uint32_t* objects, uint32_t* inPlace,
                                                uint32_t pass) {
  for (uint32_t i = 0; i < k; ++i) {
    if (!a[i]) {
      in[i] = x[i];
    } else if (a[i]->l2type == L2_REAL_SCALAR) {
      in[i] = a[i]->rdata[0];
    } else if (pass >> (i + 1) & 1) {
      in[i] = objectInput(a[i]);
      *objects |= 2u << i;
    } else if (a[i]->l2type == L2_UFUNC) {
      in[i] = functionInput(static_cast<FuncRec*>(a[i]->xdata)->code);
      *functions |= 2u << i;
    } else if (a[i]->l2type == L2_OBJECT) {
      in[i] = objectInput(a[i]);
      *objects |= 2u << i;
    } else if (a[i]->l2type == L2_REAL_MATRIX || isList(a[i])) {
      in[i] = objectInput(a[i]);
      *inPlace |= 2u << i;
    } else {
      return false;
    }
  }
  return true;
}

// The inputs a body takes any record for: those it only passes on, and those it reads as records
// (a field, an entry, its kind), each read testing the record's kind, where the run stops.
inline uint32_t anyRecordInputsOf(const FuncCode* c) {
  const auto* p = static_cast<const ScalarProgram*>(c->code->scalarCode);
  return p->passInputs | p->valInputs;
}

// A call run without its frame: the arguments go as the frame's pop would let them go, and the
// result takes the real scalar that frame kept, as fillResultSlot would give it.
template <bool Out>
[[gnu::always_inline]] inline Value* scalarResult(CallFrame* fr, Value* const* a, uint32_t k, double r) {
  for (uint32_t i = 0; i < k; ++i)
    if (a[i]) releaseTemp(a[i]);
  if constexpr (!Out) {
    return theEmptyMat();
  } else {
    Value* m = takeKeptScalar(fr);
    if (!m) return newRealScalarMat(r);
    m->rdata[0] = r;
    m->status = MAT_TEMP;
    return m;
  }
}

// The outputs of a body run in doubles: one as above, several as the list the frame's end makes
// of its output variables.
template <bool Out>
[[gnu::always_inline]] inline Value* scalarResults(CallFrame* fr, const FuncCode* c, Value* const* a, uint32_t k,
                                                   const double* out) {
  uint32_t n = static_cast<uint32_t>(outputCount(c));
  if (!Out || n == 1) [[likely]] return scalarResult<Out>(fr, a, k, out[0]);
  for (uint32_t i = 0; i < k; ++i)
    if (a[i]) releaseTemp(a[i]);
  Value* list = newListMat(n);
  for (uint32_t j = 0; j < n; ++j) {
    listData(list)[j] = linkMat(newRealScalarMat(out[j]));
    list->len = j + 1;
  }
  return list;
}

// The body of one arithmetic expression of the inputs and their elements x[c] and x[i]
// (scalarInline), called with real scalars and real matrices: nothing in it can raise an error,
// call, store or poll, so no frame is entered. The slots its variable reads see are stand-ins on
// this stack holding the arguments. Null when a read finds another kind or an element outside
// (the miss of the compiled expression): the call then runs its frame, which reads the same
// values and raises what the general route raises.
template <int K, bool Out>
[[gnu::always_inline]] inline Value* runInline(FuncCode* c, CallFrame* fr, Value* const* a,
                                                 const double* x) {
  Value boxes[K];
  Variable vars[K];
  void* slots[K + 1];
  slots[0] = nullptr;  // the result slot is never read
  for (int i = 0; i < K; ++i) {
    Value* m = a[i];
    if (!m) {
      m = &boxes[i];
      m->l2type = L2_REAL_SCALAR;
      m->rdata = const_cast<double*>(&x[i]);
    }
    vars[i].value = m;
    slots[i + 1] = &vars[i];
  }
  PcNode* e = c->single->operands[0];
  if (!e->scalarCode) compileScalarTree(e);  // may fail to allocate: not with the stand-ins in
  pollInterrupt();
  void** caller = persistent().topvarvec;
  persistent().topvarvec = slots;
  double r = 0;
  bool done = evalScalarTree(e, &r);
  persistent().topvarvec = caller;
  return done ? scalarResult<Out>(fr, a, K, r) : nullptr;
}

// The kinds of argument the inline body takes: a real matrix can only be read for its elements,
// and any read of it as a number misses.
inline bool inlineArgument(const Value* m) {
  return !m || m->l2type == L2_REAL_SCALAR || m->l2type == L2_REAL_MATRIX;
}

// The body `r = a < b` (scalarCompare) of the arguments: the truth value as its run in doubles
// gives it (1 or 0), nothing stored, no frame entered. False where an input compared holds
// anything but a real scalar: the call then runs its body the way it did.
template <int K>
[[gnu::always_inline]] inline bool compareInline(const FuncCode* c, Value* const* a, const double* x, double* r) {
  const PcNode* e = c->single->operands[0];
  double v[2];
  for (int j = 0; j < 2; ++j) {
    const PcNode* o = e->operands[j];
    if (o->opcode == OP_LITERAL) {
      v[j] = o->literal->rdata[0];
      continue;
    }
    const uint32_t i = o->value - 1;
    if (i >= static_cast<uint32_t>(K)) return false;
    if (!a[i]) v[j] = x[i];
    else if (a[i]->l2type == L2_REAL_SCALAR) v[j] = a[i]->rdata[0];
    else return false;
  }
  *r = compareScalars(e->opcode, v[0], v[1]) ? 1.0 : 0.0;
  return true;
}

// A multiple assignment waiting for this call's outputs (OutputsWait) gets them
// from the frame about to run, one level up, its arguments read by now.
template <bool Out>
[[gnu::always_inline]] inline void takeOutputsWait(PcNode* call) {
  if constexpr (Out) {
    OutputsWait* w = frameState().outputsWait;
    if (w && w->call == call) [[unlikely]] {
      w->call = nullptr;
      w->depth = getStackDepth() + 1;
    }
  }
}

// K arguments evaluated straight into locals (K = 0..3), or K = 7 for any count up to nin
// with the missing inputs taking their defaults.
template <int K, bool Out, bool Big>
Value* callUfK(FuncRec* f, PcNode* call, Value* parent) {
  FuncCode* c = f->code;
  if constexpr (K <= 3) {
    Value* a[K > 0 ? K : 1];
    double x[K > 0 ? K : 1] = {};
    {
      ArgumentHolds holds(call, K, a);
      for (int i = 0; i < K; ++i) {
        a[i] = evalArgument(call->operands[i], &x[i]);
        holds.read(static_cast<uint32_t>(i));
      }
    }
    CallFrame* fr = takeCallFrame(c, Big, call);
    if constexpr (K > 0) {
      double truth;
      if (c->scalarCompare && c->scalarBody && !frameState().g_doublesOff && compareInline<K>(c, a, x, &truth)) {
        pollInterrupt();  // as the body's run would as it starts
        return scalarResult<Out>(fr, a, K, truth);
      }
      if (c->scalarInline && !frameState().g_doublesOff) {
        bool takes = true;
        for (int i = 0; i < K; ++i) takes = takes && inlineArgument(a[i]);
        if (takes)
          if (Value* r = runInline<K, Out>(c, fr, a, x)) return r;
      } else if (c->scalarBody) {
        double in[K], out[kScalarMaxOutputs];
        uint32_t functions = 0, objects = 0, inPlace = 0;
        if (scalarInputs(a, x, K, in, &functions, &objects, &inPlace, anyRecordInputsOf(c)) &&
            runScalarBody(c, in, functions, objects, inPlace, out))
          return scalarResults<Out>(fr, c, a, K, out);
      }
    }
    for (int i = 0; i < K; ++i) {
      if (a[i]) linkSlot(fr, static_cast<uint32_t>(i + 1), a[i]);
      else bindScalar(fr, static_cast<uint32_t>(i + 1), x[i]);
    }
    if (c->scalarResult && fr->keptScalar) fillResultSlot(fr);
    takeOutputsWait<Out>(call);
    return runFrame(f, fr, parent, Out);
  } else {
    uint32_t k = call->noperands;
    if (k > static_cast<uint32_t>(c->nin)) error_nargs(call, f, static_cast<int>(k));
    Value* small[kScalarMaxArgs];
    double x[kScalarMaxArgs];
    std::vector<Value*> big;
    Value** a = small;
    if (k > kScalarMaxArgs) { big.resize(k); a = big.data(); }
    // Every input given, a body that runs in doubles: the arguments are read as doubles where
    // they are arithmetic, as for fewer inputs.
    bool doubles = c->scalarBody && k == static_cast<uint32_t>(c->nin) && k <= kScalarMaxArgs;
    {
      ArgumentHolds holds(call, k, a);
      for (uint32_t i = 0; i < k; ++i) {
        a[i] = doubles ? evalArgument(call->operands[i], &x[i]) : call->operands[i]->fn(call->operands[i]);
        holds.read(i);
      }
    }
    CallFrame* fr = takeCallFrame(c, Big, call);
    if (doubles) {
      double in[kScalarMaxArgs], out[kScalarMaxOutputs];
      uint32_t functions = 0, objects = 0, inPlace = 0;
      if (scalarInputs(a, x, k, in, &functions, &objects, &inPlace, anyRecordInputsOf(c)) &&
          runScalarBody(c, in, functions, objects, inPlace, out))
        return scalarResults<Out>(fr, c, a, k, out);
    }
    for (uint32_t i = 0; i < k; ++i) {
      if (a[i]) linkSlot(fr, i + 1, a[i]);
      else bindScalar(fr, i + 1, x[i]);
    }
    fillDefaults(fr, c, k + 1);
    takeOutputsWait<Out>(call);
    return runCallFrame(f, fr, parent, Out);
  }
}

// One argument for several inputs: a list spreads over them.
Value* callUf_1_xxx(FuncRec* f, PcNode* call, Value* parent) {
  FuncCode* c = f->code;
  Value* a = call->operands[0]->fn(call->operands[0]);
  if (isList(a)) {
    if (a->len > static_cast<uint32_t>(c->nin)) error_nargs(call, f, static_cast<int>(a->len));
    CallFrame* fr = takeCallFrame(c, true, call);
    for (uint32_t i = 0; i < a->len; ++i) linkSlot(fr, i + 1, listData(a)[i]);
    fillDefaults(fr, c, a->len + 1);
    releaseMat(a);
    return runCallFrame(f, fr, parent, true);
  }
  CallFrame* fr = takeCallFrame(c, true, call);
  linkSlot(fr, 1, a);
  fillDefaults(fr, c, 2);
  return runCallFrame(f, fr, parent, true);
}

// Several arguments for one input: they become one value list.
Value* callUf_7_1xx(FuncRec* f, PcNode* call, Value* parent) {
  Value* list = packArgList(call);
  CallFrame* fr = takeCallFrame(f->code, true, call);
  linkSlot(fr, 1, list);
  return runCallFrame(f, fr, parent, true);
}

template <int K>
struct EntryFamily {
  static constexpr UfCallEntry table[4] = {callUfK<K, false, false>, callUfK<K, false, true>,
                                           callUfK<K, true, false>, callUfK<K, true, true>};
};

const UfCallEntry* const callUf_0_0 = EntryFamily<0>::table;
const UfCallEntry* const callUf_1_1 = EntryFamily<1>::table;
const UfCallEntry* const callUf_2_2 = EntryFamily<2>::table;
const UfCallEntry* const callUf_3_3 = EntryFamily<3>::table;
const UfCallEntry* const callUf_7_7 = EntryFamily<7>::table;

int variantIndex(const FuncCode* c) {
  int out = outputCount(c);
  return (slotCount(c) > 16 ? 1 : 0) + (out != 0 ? 2 : 0);
}

// The index of an element read, out of the argument list it stands in.
const PcNode* unwrapped(const PcNode* n) {
  while (n->opcode == OP_LIST && n->noperands == 1) n = n->operands[0];
  return n;
}

// Whether an arithmetic tree over real scalars reads slot k; anything else counts as reading.
bool readsSlot(const PcNode* n, uint32_t k) {
  switch (n->opcode) {
    case OP_VAR: return n->value == k;
    case OP_LITERAL: return false;
    case OP_REF:
      return !isStepElementRead(n) || n->operands[0]->value == k || readsSlot(unwrapped(n->operands[1]), k);
    case OP_LIST: return n->noperands != 1 || readsSlot(n->operands[0], k);
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_MOD: case OP_DIV:
      return n->noperands != 2 || readsSlot(n->operands[0], k) || readsSlot(n->operands[1], k);
    default: return true;
  }
}

// Whether an arithmetic tree over real scalars reads nothing but inputs 1 to nin and their
// elements.
bool readsOnlyInputs(const PcNode* n, uint32_t nin) {
  switch (n->opcode) {
    case OP_VAR: return n->value >= 1 && n->value <= nin;
    case OP_LITERAL: return true;
    case OP_REF:
      return isStepElementRead(n) && readsOnlyInputs(n->operands[0], nin) &&
             readsOnlyInputs(unwrapped(n->operands[1]), nin);
    case OP_LIST: return n->noperands == 1 && readsOnlyInputs(n->operands[0], nin);
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_MOD: case OP_DIV:
      return n->noperands == 2 && readsOnlyInputs(n->operands[0], nin) &&
             readsOnlyInputs(n->operands[1], nin);
    default: return false;
  }
}

// Whether a node is an input (1 to nin) read as it stands or a real literal.
bool isInputOrRealLiteral(const PcNode* n, uint32_t nin) {
  if (n->opcode == OP_LITERAL) return n->literal && n->literal->l2type == L2_REAL_SCALAR;
  return n->opcode == OP_VAR && n->noperands == 0 && n->value >= 1 && n->value <= nin &&
         (n->fn == pcOprn[OP_VAR] || n->fn == getTreeVariable);
}

// Whether a tree is one comparison of two inputs or real literals, by its general routine.
bool comparesInputs(const PcNode* n, uint32_t nin) {
  return isComparison(n->opcode) && n->noperands == 2 && n->fn == pcOprn[n->opcode] &&
         isInputOrRealLiteral(n->operands[0], nin) && isInputOrRealLiteral(n->operands[1], nin);
}

// Whether the result slot has no domain to test what is stored there.
bool outputTakesAnything(const FuncCode* c) {
  if (!c->ctvars || c->ctvars->count == 0) return false;
  const Value* d = static_cast<const CtVar*>(elementAt(c->ctvars, 0))->domain;
  return !d || d == theCompleteMat();
}

// Raises the argument-count error for the node's argument count.
Value* callUfError(FuncRec* f, PcNode* call, Value*) {
  error_nargs(call, f, static_cast<int>(call->noperands));
}

}  // namespace

void setFuncExe(FuncCode* c) {
  PcNode* code = c->code;
  c->single = code && code->fn == pcOprn[OP_CMDLIST_1] && !code->next && code->noperands == 1
                  ? code->operands[0] : nullptr;
  PcNode* s = c->single;
  c->scalarResult = s && s->opcode == OP_ASGN && s->value == 0 && outputCount(c) == 1 &&
                    s->fn == pcVariantOprn[VR_doVarAsgnScalarExpr] && !readsSlot(s->operands[0], 0);
  c->scalarInline = c->scalarResult && c->nin >= 1 && c->nin <= 3 &&
                    readsOnlyInputs(s->operands[0], static_cast<uint32_t>(c->nin));
  c->scalarCompare = s && s->opcode == OP_ASGN && s->value == 0 && s->noperands == 1 && outputCount(c) == 1 &&
                     s->fn == pcOprn[OP_ASGN] && c->nin >= 1 && c->nin <= 3 &&
                     comparesInputs(s->operands[0], static_cast<uint32_t>(c->nin)) && outputTakesAnything(c);
  c->scalarBody = isScalarBody(c);  // for the loops that call it; calls here prefer the inline form
  int v = variantIndex(c);
  UfCallEntry* e = c->entry;
  switch (c->nin) {
    case 0:
      e[0] = callUf_0_0[v];
      e[1] = e[2] = e[3] = e[4] = callUfError;
      break;
    case 1:
      e[0] = callUf_7_7[v];
      e[1] = callUf_1_1[v];
      e[2] = e[3] = e[4] = callUf_7_1xx;
      break;
    case 2:
      e[0] = callUf_7_7[v];
      e[1] = callUf_1_xxx;
      e[2] = callUf_2_2[v];
      e[3] = e[4] = callUfError;
      break;
    case 3:
      e[0] = callUf_7_7[v];
      e[1] = callUf_1_xxx;
      e[2] = callUf_7_7[v];
      e[3] = callUf_3_3[v];
      e[4] = callUfError;
      break;
    default:
      e[0] = callUf_7_7[v];
      e[1] = callUf_1_xxx;
      e[2] = e[3] = e[4] = callUf_7_7[v];
  }
}

Value* callUfEntry(FuncRec* f, PcNode* call, Value* parent) {
  uint32_t k = call->noperands < 4 ? call->noperands : 4;
  return f->code->entry[k](f, call, parent);
}

// ---- the function literal ----

namespace {
// Declared defaults and domains of outputs after the first: slots nin+1 on.
void fillOutputDeclarations(FuncCode* c, PcNode* outputs) {
  if (!outputs || outputs->noperands < 2) return;
  for (uint32_t k = 0; k < outputs->noperands; ++k) {
    PcNode* d = outputs->operands[k];
    Value* dflt = d->operands[0]->fn(d->operands[0]);
    Value* domain = d->operands[1]->fn(d->operands[1]);
    if (!ISEMPTY(dflt) && !memberNow(dflt, domain, d)) error_domain_check(d, dflt, 0);
    updateCtVar(static_cast<CtVar*>(elementAt(c->ctvars, static_cast<uint32_t>(c->nin) + 1 + k)),
                dflt, domain);
    releaseMat(dflt);
    releaseMat(domain);
  }
}

void setOneParameter(PcNode* node, FuncRec* f, Sfield* s, PcNode* item) {
  BlockItem b = evalBlockItem(item);
  if (b.domain != theCompleteMat() && !memberOfSet(b.value, b.domain, node)) error_uf_parm_domain(node, f);
  storeBlockItem(s, b);
}
}  // namespace

Value* setFuncParms(PcNode* node) {
  PcNode* lit = node->operands[3];
  Value* fv = lit->literal;
  if (isShared(fv)) {
    // An earlier value of this literal is still held: it keeps its own parameters.
    Value* c = copyUf(static_cast<FuncRec*>(fv->xdata));
    lit->literal = linkMat(c);
    ucReleaseMat(fv);
    fv = c;
  }
  FuncRec* f = static_cast<FuncRec*>(fv->xdata);
  FuncCode* c = f->code;
  setCtVarVector(c->ctvars, node->operands[1], node->operands[2]);
  fillOutputDeclarations(c, node->operands[1]);
  setFuncExe(c);
  PcNode* block = node->operands[0];
  if (f->params && block && block->opcode == OP_STRUCT) {
    uint32_t k = 0;
    for (int pass = 0; pass < 2; ++pass)
      for (uint32_t i = 0; i < block->noperands; ++i) {
        PcNode* item = block->operands[i];
        bool isPublic = item->value % 5 == ACC_PUBLIC;
        if (isPublic != (pass == 0) || k >= f->params->count) continue;
        setOneParameter(node, f, static_cast<Sfield*>(elementAt(f->params, k++)), item);
      }
  }
  return fv;
}
