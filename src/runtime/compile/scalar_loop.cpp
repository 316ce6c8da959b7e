// Counting loops and while and until loops over real numbers run with their variables held as
// doubles.
#include "runtime/compile/scalar_loop.h"
#include <cmath>
#include <algorithm>
#include <vector>
#include "core/exits.h"
#include "kernels/elements/real_remainder.h"
#include "runtime/eval/conditions.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/compile/scalar_body.h"
#include "runtime/compile/scalar_operands.h"
#include "runtime/frames/variables.h"
#include "frontend/routines.h"
#include "values/construct.h"
#include "values/memory.h"

namespace {

// The body compiles to three-address operations over one array of doubles: the variables,
// then the literals, then the intermediate results. Each operation is the one its kernel does
// on two real scalars, in the order the nodes run, so every double is the one the nodes give.
// A condition's comparisons give 1 or 0, and &&, || and ! combine those as truths (a number
// other than 0, NaN included, is true); its operands have no effects, so both sides of && and
// || are computed and the answer is the one stopping early gives.
// Elements of real matrices are read and written in place (x[i], x[i, j]); a position outside
// the matrix stops the run before the statement that meets it, and the general route goes on
// from there.
enum OpCode : uint8_t {
  SL_MOV, SL_ADD, SL_SUB, SL_MUL, SL_DIV, SL_MOD, SL_CALL, SL_CMP, SL_AND, SL_OR, SL_NOT,
  SL_LOAD1, SL_LOAD2, SL_STORE1, SL_STORE2
};
struct Op {
  uint8_t code;
  uint8_t dst, a, b;
  uint8_t c;       // a call's third argument; a comparison's opcode less OP_EQ; a store's value
  uint8_t callee;  // a call's entry in the plan's calls; an element's matrix in its matrices
  uint8_t statement;  // the body statement it belongs to; kInCondition for the condition's
};
constexpr uint8_t kInCondition = 0xff;
// A variable holding a real matrix whose elements the loop reads or writes.
struct MatrixRef {
  uint32_t slot;
  uint8_t stored;
};
// A call of a user function held in a variable, with as many arguments as it has inputs: the
// loop calls it in doubles when at its start the variable holds a function whose body runs so.
struct CallRef {
  PcNode* node;
  uint32_t slot;
  uint32_t nargs;
};
struct LocalRef {
  uint32_t slot;
  uint8_t written;
  uint8_t checksDomain;  // written by a routine that takes the general route for a domain
};
// Kept in the loop node's scalarCode slot: first word its size in bytes, as the node's owner
// frees it; a plan of no operations marks a loop that runs node by node.
struct LoopPlan {
  size_t bytes;
  uint32_t nlocals, nconsts, nregs, nops, ncalls, nmats;
  uint32_t counter;  // register of the loop counter
  // A while or until loop: its first ncondOps operations compute the condition into cond.
  uint32_t ncondOps, cond;
  CallRef* calls() { return reinterpret_cast<CallRef*>(this + 1); }
  LocalRef* locals() { return reinterpret_cast<LocalRef*>(calls() + ncalls); }
  MatrixRef* mats() { return reinterpret_cast<MatrixRef*>(locals() + nlocals); }
  double* consts() { return reinterpret_cast<double*>(mats() + nmats); }
  Op* ops() { return reinterpret_cast<Op*>(consts() + nconsts); }
};
constexpr uint32_t kMaxCalls = 8;
constexpr uint32_t kMaxRegs = 64;
constexpr uint32_t kMaxOps = 256;
constexpr uint32_t kMaxMats = 8;

struct Builder : ScalarOperands<OpCode> {
  std::vector<LocalRef> locals;
  std::vector<CallRef> calls;
  std::vector<MatrixRef> mats;
  std::vector<uint8_t> statementOf;  // of each operation
  uint8_t current = kInCondition;
  bool failed = false;

  uint32_t matrix(const PcNode* object, bool stored) {
    if (object->opcode != OP_VAR) {
      failed = true;
      return 0;
    }
    for (uint32_t i = 0; i < mats.size(); ++i)
      if (mats[i].slot == object->value) {
        mats[i].stored |= stored;
        return i;
      }
    mats.push_back({object->value, stored});
    return static_cast<uint32_t>(mats.size() - 1);
  }
  // The registers of x[i]'s index, or of x[i, j]'s two.
  void indices(const PcNode* ref, bool two, uint32_t* i, uint32_t* j) {
    const PcNode* index = ref->operands[1];
    if (!two) {
      *i = expr(index);
      return;
    }
    if (index->noperands != 2) {
      failed = true;
      return;
    }
    *i = expr(index->operands[0]);
    *j = expr(index->operands[1]);
  }
  // x[i] = e and x[i, j] = e by the general routine of the statement.
  void elementStore(const PcNode* s) {
    bool two = s->opcode == OP_REF2_ASGN;
    const PcNode* target = s->operands[0];
    uint32_t v = expr(s->operands[1]);
    uint32_t i = 0, j = 0;
    indices(target, two, &i, &j);
    uint32_t m = matrix(target->operands[0], true);
    emit(two ? SL_STORE2 : SL_STORE1, 0, i, j, v, m);
  }

  uint32_t local(uint32_t slot) {
    for (uint32_t i = 0; i < locals.size(); ++i)
      if (locals[i].slot == slot) return i;
    locals.push_back({slot, 0, 0});
    return static_cast<uint32_t>(locals.size() - 1);
  }

  uint32_t expr(const PcNode* n) {
    switch (n->opcode) {
      case OP_VAR: case OP_COPY_VAR: return local(n->value);
      case OP_LITERAL:
        if (n->literal->l2type != L2_REAL_SCALAR) break;
        return constant(n->literal->rdata[0]);
      case OP_LIST:
        if (n->noperands != 1) break;
        return expr(n->operands[0]);
      case OP_REF: case OP_REF2: {
        if (n->noperands != 2) break;
        bool two = n->opcode == OP_REF2;
        uint32_t i = 0, j = 0;
        indices(n, two, &i, &j);
        uint32_t m = matrix(n->operands[0], false);
        uint32_t t = temp();
        emit(two ? SL_LOAD2 : SL_LOAD1, t, i, j, 0, m);
        return t;
      }
      case OP_ADD: case OP_SUB: case OP_MUL: case OP_DIV: case OP_MOD: {
        if (n->noperands != 2) break;
        uint32_t a = expr(n->operands[0]);
        uint32_t b = expr(n->operands[1]);
        uint32_t t = temp();
        emit(arithmeticCode(n->opcode, SL_ADD), t, a, b);
        return t;
      }
      case OP_VAR_CALL_1: case OP_VAR_CALL_2: case OP_VAR_CALL_3: {
        uint32_t k = n->opcode - OP_VAR_CALL_1 + 1;
        if (n->noperands != k) break;
        uint32_t in[3] = {0, 0, 0};
        for (uint32_t i = 0; i < k; ++i) in[i] = expr(n->operands[i]);
        uint32_t t = temp();
        calls.push_back({const_cast<PcNode*>(n), n->value, k});
        emit(SL_CALL, t, in[0], in[1], in[2], static_cast<uint32_t>(calls.size() - 1));
        return t;
      }
      default: break;
    }
    failed = true;
    return 0;
  }

  // A condition as the general route decides it; no calls, which would run on both sides.
  uint32_t condition(const PcNode* n) {
    size_t ncalls = calls.size();
    uint32_t r = truth(n);
    if (calls.size() != ncalls) failed = true;
    return r;
  }
  uint32_t truth(const PcNode* n) {
    uint32_t t;
    if (isComparison(n->opcode) && n->noperands == 2) {
      uint32_t a = expr(n->operands[0]);
      uint32_t b = expr(n->operands[1]);
      t = temp();
      emit(SL_CMP, t, a, b, n->opcode - OP_EQ);
    } else if ((n->opcode == OP_AND || n->opcode == OP_OR) && n->noperands == 2) {
      uint32_t a = truth(n->operands[0]);
      uint32_t b = truth(n->operands[1]);
      t = temp();
      emit(n->opcode == OP_AND ? SL_AND : SL_OR, t, a, b);
    } else if (n->opcode == OP_NOT && n->noperands == 1) {
      uint32_t a = truth(n->operands[0]);
      t = temp();
      emit(SL_NOT, t, a);
    } else {
      // A number's truth: two negations.
      uint32_t a = expr(n);
      uint32_t m = temp();
      emit(SL_NOT, m, a);
      t = temp();
      emit(SL_NOT, t, m);
    }
    return t;
  }

  void written(uint32_t r, bool checksDomain) {
    locals[r].written = 1;
    if (checksDomain) locals[r].checksDomain = 1;
  }

  // x = e: the last operation writes x itself when e is an operation.
  void store(const PcNode* s) {
    uint32_t x = local(s->value);
    written(x, false);
    storeResult(x, expr(s->operands[0]), SL_MOV);
  }
  void compound(const PcNode* s, OpCode code, bool checksDomain) {
    uint32_t x = local(s->value);
    written(x, checksDomain);
    uint32_t r = expr(s->operands[0]);
    emit(code, x, x, r);
  }
  void step(const PcNode* s, double by, bool checksDomain) {
    uint32_t x = local(s->value);
    written(x, checksDomain);
    emit(SL_ADD, x, x, constant(by));  // the general route adds the step in place
  }

  void statement(const PcNode* s) {
    temps = 0;
    PcOprn fn = s->fn;
    switch (s->opcode) {
      case OP_ASGN:
        if (s->noperands == 1 &&
            (fn == pcOprn[OP_ASGN] || fn == pcVariantOprn[VR_doVarAsgnVar] ||
             fn == pcVariantOprn[VR_doVarAsgnScalarExpr] ||
             fn == pcVariantOprn[VR_doVarAsgnScalarExpr_D]))
          return store(s);
        break;
      case OP_ADD_ASGN: case OP_SUB_ASGN: case OP_MUL_ASGN: case OP_DVD_ASGN: {
        uint32_t k = s->opcode - OP_ADD_ASGN;
        static const VariantOprn kDD[] = {VR_addAsgn_DD, VR_subAsgn_DD, VR_mulAsgn_DD, VR_dvdAsgn_DD};
        static const VariantOprn kDS[] = {VR_addAsgn_DS, VR_subAsgn_DS, VR_mulAsgn_DS, VR_dvdAsgn_DS};
        bool general = fn == pcOprn[s->opcode];
        if (s->noperands == 1 && (general || fn == pcVariantOprn[kDD[k]] || fn == pcVariantOprn[kDS[k]]))
          return compound(s, static_cast<OpCode>(SL_ADD + k), general);
        break;
      }
      case OP_PRE_INC:
        if (fn == pcOprn[OP_PRE_INC] || fn == pcVariantOprn[VR_doVarPreInc_D])
          return step(s, 1, fn == pcOprn[OP_PRE_INC]);
        break;
      case OP_PRE_DEC:
        if (fn == pcOprn[OP_PRE_DEC] || fn == pcVariantOprn[VR_doVarPreDec_D])
          return step(s, -1, fn == pcOprn[OP_PRE_DEC]);
        break;
      case OP_REF_ASGN: case OP_REF2_ASGN:
        if (s->noperands == 2 && fn == pcOprn[s->opcode] && s->operands[0]->noperands == 2)
          return elementStore(s);
        break;
      default: break;
    }
    failed = true;
  }

  uint32_t reg(uint32_t r) const { return ScalarOperands::reg(r, static_cast<uint32_t>(locals.size())); }
};

LoopPlan* layOut(const Builder& b, uint32_t counter, uint32_t ncondOps, uint32_t cond, bool usable) {
  uint32_t nl = usable ? static_cast<uint32_t>(b.locals.size()) : 0;
  uint32_t nm = usable ? static_cast<uint32_t>(b.mats.size()) : 0;
  uint32_t nc = usable ? static_cast<uint32_t>(b.consts.size()) : 0;
  uint32_t no = usable ? static_cast<uint32_t>(b.ops.size()) : 0;
  uint32_t ncalls = usable ? static_cast<uint32_t>(b.calls.size()) : 0;
  size_t bytes = sizeof(LoopPlan) + ncalls * sizeof(CallRef) + nl * sizeof(LocalRef) +
                 nm * sizeof(MatrixRef) + nc * sizeof(double) + no * sizeof(Op);
  auto* p = static_cast<LoopPlan*>(m_malloc(bytes));
  p->bytes = bytes;
  p->nlocals = nl;
  p->nconsts = nc;
  p->nops = no;
  p->ncalls = ncalls;
  p->nmats = nm;
  p->nregs = usable ? nl + nc + b.maxTemps : 0;
  p->counter = counter;
  p->ncondOps = usable ? ncondOps : 0;
  p->cond = usable && ncondOps ? b.reg(cond) : 0;
  if (!usable) return p;
  std::copy(b.calls.begin(), b.calls.end(), p->calls());
  std::copy(b.locals.begin(), b.locals.end(), p->locals());
  std::copy(b.mats.begin(), b.mats.end(), p->mats());
  std::copy(b.consts.begin(), b.consts.end(), p->consts());
  for (uint32_t i = 0; i < no; ++i) {
    const Builder::RawOp& r = b.ops[i];
    p->ops()[i] = Op{r.code, static_cast<uint8_t>(b.reg(r.dst)), static_cast<uint8_t>(b.reg(r.a)),
                     static_cast<uint8_t>(b.reg(r.b)), static_cast<uint8_t>(b.reg(r.c)),
                     static_cast<uint8_t>(r.aux), b.statementOf[i]};
  }
  return p;
}

constexpr uint32_t kNoCounter = UINT32_MAX;

// The loop's plan, made at its first run: the body one group of plain statements leading
// straight back, each of them known here, and a while or until loop's condition before them.
LoopPlan* planOf(PcNode* node, bool counting) {
  if (node->scalarCode) return static_cast<LoopPlan*>(node->scalarCode);
  Builder b;
  uint32_t counter = kNoCounter, cond = 0;
  if (counting) {
    counter = b.local(node->value);
    b.written(counter, false);
  } else {
    cond = b.condition(node->operands[0]);
  }
  uint32_t ncondOps = static_cast<uint32_t>(b.ops.size());
  PcNode* body = node->operands[1];
  bool usable = isCommandList(body->opcode) && body->fn == pcOprn[body->opcode] && body->next == node;
  b.statementOf.assign(b.ops.size(), kInCondition);
  usable = usable && body->noperands < kInCondition;
  for (uint32_t i = 0; usable && i < body->noperands; ++i) {
    b.statement(body->operands[i]);
    b.statementOf.resize(b.ops.size(), static_cast<uint8_t>(i));
    usable = !b.failed;
  }
  // A variable is a number or a matrix for the whole loop.
  for (const MatrixRef& m : b.mats)
    for (const LocalRef& l : b.locals) usable = usable && l.slot != m.slot;
  usable = usable && !b.failed && b.locals.size() + b.consts.size() + b.maxTemps <= kMaxRegs &&
           b.ops.size() <= kMaxOps && b.ops.size() > ncondOps && b.calls.size() <= kMaxCalls &&
           b.mats.size() <= kMaxMats;
  LoopPlan* p = layOut(b, counter, ncondOps, cond, usable);
  node->scalarCode = p;
  return p;
}

// The doubles go back into the variables' records when the run ends, by an interrupt or an
// error too, and before a call made the general way reads them there.
struct WriteBack {
  const LoopPlan* plan;
  Matrix** records;
  const double* regs;
  void now() const {
    for (uint32_t i = 0; i < plan->nlocals; ++i)
      if (records[i]) records[i]->rdata[0] = regs[i];
  }
  ~WriteBack() { now(); }
};

// The callee of each call, when every one is a function whose body runs in doubles.
bool resolveCallees(LoopPlan* plan, FuncCode** codes) {
  for (uint32_t i = 0; i < plan->ncalls; ++i) {
    const CallRef& c = plan->calls()[i];
    const Matrix* f = getVarMat(c.slot);
    if (f->l2type != L2_UFUNC) return false;
    FuncCode* code = static_cast<FuncRec*>(f->xdata)->code;
    if (!code->scalarBody || static_cast<uint32_t>(code->nin) != c.nargs) return false;
    codes[i] = code;
  }
  return true;
}

// A call the body's run gave up on (the depth limit) is made by its node, from the records.
double callTheGeneralWay(const WriteBack& back, PcNode* call) {
  back.now();
  Matrix* m = call->fn(call);
  double x = m->l2type == L2_REAL_SCALAR ? m->rdata[0] : NAN;  // such a body gives a real number
  releaseMat(m);
  return x;
}

}  // namespace

namespace {

// A matrix as the loop reads and writes it: neither its kind nor its size changes during the run.
struct MatrixView {
  double* data;
  uint32_t len, nrows, ncols;
};

// A position 1..bound, truncated toward zero as the general route reads it.
inline bool positionIn(double x, uint32_t bound, size_t* k) {
  if (!(x >= 1.0 && x < static_cast<double>(bound) + 1.0)) return false;
  *k = static_cast<size_t>(x) - 1;
  return true;
}
inline bool position(const MatrixView& m, const double* regs, const Op* o, bool two, size_t* k) {
  if (!two) return positionIn(regs[o->a], m.len, k);
  size_t r, c;
  if (!positionIn(regs[o->a], m.nrows, &r) || !positionIn(regs[o->b], m.ncols, &c)) return false;
  *k = r * m.ncols + c;
  return true;
}

// Runs the operations from o to end: null, or the one that met a position outside its matrix.
[[gnu::always_inline]] inline const Op* runOps(const Op* o, const Op* end, double* regs,
                                               const MatrixView* views, FuncCode* const* codes,
                                               LoopPlan* plan, const WriteBack& back) {
  for (; o != end; ++o) {
    size_t k;
    switch (o->code) {
      case SL_MOV: regs[o->dst] = regs[o->a]; break;
      case SL_ADD: regs[o->dst] = regs[o->a] + regs[o->b]; break;
      case SL_SUB: regs[o->dst] = regs[o->a] - regs[o->b]; break;
      case SL_MUL: regs[o->dst] = regs[o->a] * regs[o->b]; break;
      case SL_DIV: regs[o->dst] = regs[o->a] / regs[o->b]; break;
      case SL_MOD: regs[o->dst] = realRemainder(regs[o->a], regs[o->b]); break;
      case SL_CMP: regs[o->dst] = compareScalars(OP_EQ + o->c, regs[o->a], regs[o->b]) ? 1 : 0; break;
      case SL_AND: regs[o->dst] = regs[o->a] != 0 && regs[o->b] != 0 ? 1 : 0; break;
      case SL_OR: regs[o->dst] = regs[o->a] != 0 || regs[o->b] != 0 ? 1 : 0; break;
      case SL_NOT: regs[o->dst] = regs[o->a] != 0 ? 0 : 1; break;
      case SL_LOAD1: case SL_LOAD2:
        if (!position(views[o->callee], regs, o, o->code == SL_LOAD2, &k)) return o;
        regs[o->dst] = views[o->callee].data[k];
        break;
      case SL_STORE1: case SL_STORE2:
        if (!position(views[o->callee], regs, o, o->code == SL_STORE2, &k)) return o;
        views[o->callee].data[k] = regs[o->c];
        break;
      default: {  // SL_CALL
        double in[3] = {regs[o->a], regs[o->b], regs[o->c]};
        double x;
        if (!runScalarBody(codes[o->callee], in, &x))
          x = callTheGeneralWay(back, plan->calls()[o->callee].node);
        regs[o->dst] = x;
      }
    }
  }
  return nullptr;
}

// The passes of a loop whose plan has operations, while more(regs) holds before each.
template <class More>
int runPlan(PcNode* node, bool counting, More more) {
  if (frameState().g_doublesOff) [[unlikely]] return kLoopNotRun;
  LoopPlan* plan = planOf(node, counting);
  if (plan->nops == 0) return kLoopNotRun;
  LocalRef* locals = plan->locals();
  for (uint32_t i = 0; i < plan->nlocals; ++i) {
    Variable* v = getVar(locals[i].slot);
    if (v->value->l2type != L2_REAL_SCALAR || (locals[i].checksDomain && v->domain)) return kLoopNotRun;
  }
  // A matrix written here is the variable's own and has no domain to test.
  MatrixView views[kMaxMats];
  for (uint32_t i = 0; i < plan->nmats; ++i) {
    const MatrixRef& r = plan->mats()[i];
    Variable* v = getVar(r.slot);
    Matrix* m = v->value;
    bool real = m->l2type == L2_REAL_MATRIX || (!r.stored && m->l2type == L2_REAL_SCALAR);
    if (!real || (r.stored && (isShared(m) || v->domain))) return kLoopNotRun;
    views[i] = MatrixView{m->rdata, m->len, m->nrows, m->ncols};
  }
  FuncCode* codes[kMaxCalls];
  if (!resolveCallees(plan, codes)) return kLoopNotRun;
  // Written in place from here on: a record held elsewhere too is replaced by one of its own,
  // as the first store would have replaced it.
  double regs[kMaxRegs];
  Matrix* records[kMaxRegs];
  for (uint32_t i = 0; i < plan->nlocals; ++i) {
    Variable* v = getVar(locals[i].slot);
    if (locals[i].written && isShared(v->value))
      storeInVariable(v, newRealScalarMat(v->value->rdata[0]));
    regs[i] = v->value->rdata[0];
    records[i] = locals[i].written ? v->value : nullptr;
  }
  std::copy(plan->consts(), plan->consts() + plan->nconsts, regs + plan->nlocals);
  PcNode* body = node->operands[1];
  const Op* ops = plan->ops();
  const Op* bodyOps = ops + plan->ncondOps;
  const Op* opsEnd = ops + plan->nops;
  int result = kLoopDone;
  {
    WriteBack back{plan, records, regs};
    frameState().top->pc = body;
    for (;;) {
      if (ops != bodyOps && runOps(ops, bodyOps, regs, views, codes, plan, back)) {
        result = kLoopAtCondition;
        break;
      }
      if (!more(regs, plan)) break;
      if (const Op* o = runOps(bodyOps, opsEnd, regs, views, codes, plan, back)) {
        result = o->statement;
        break;
      }
      pollInterrupt();
    }
  }
  if (result == kLoopDone) frameState().top->pc = node->next;
  return result;
}

}  // namespace

int runScalarLoop(PcNode* node, double end) {
  return runPlan(node, true, [end](double* regs, const LoopPlan* plan) {
    double& counter = regs[plan->counter];
    counter += 1;
    return counter <= end;
  });
}

int runScalarConditionLoop(PcNode* node, bool whileTrue) {
  return runPlan(node, false, [whileTrue](double* regs, const LoopPlan* plan) {
    return (regs[plan->cond] != 0) == whileTrue;
  });
}
