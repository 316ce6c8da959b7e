// Counting loops over real numbers run with their variables held as doubles.
#include "runtime/compile/scalar_loop.h"
#include <cmath>
#include <algorithm>
#include <vector>
#include "core/exits.h"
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
enum OpCode : uint8_t { SL_MOV, SL_ADD, SL_SUB, SL_MUL, SL_DIV, SL_CALL };
struct Op {
  uint8_t code;
  uint8_t dst, a, b;
  uint8_t c;       // a call's third argument
  uint8_t callee;  // a call's entry in the plan's calls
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
  uint32_t nlocals, nconsts, nregs, nops, ncalls;
  uint32_t counter;  // register of the loop counter
  CallRef* calls() { return reinterpret_cast<CallRef*>(this + 1); }
  LocalRef* locals() { return reinterpret_cast<LocalRef*>(calls() + ncalls); }
  double* consts() { return reinterpret_cast<double*>(locals() + nlocals); }
  Op* ops() { return reinterpret_cast<Op*>(consts() + nconsts); }
};
constexpr uint32_t kMaxCalls = 8;
constexpr uint32_t kMaxRegs = 64;
constexpr uint32_t kMaxOps = 256;

struct Builder : ScalarOperands<OpCode> {
  std::vector<LocalRef> locals;
  std::vector<CallRef> calls;
  bool failed = false;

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
      case OP_ADD: case OP_SUB: case OP_MUL: case OP_DIV: {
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
      default: break;
    }
    failed = true;
  }

  uint32_t reg(uint32_t r) const { return ScalarOperands::reg(r, static_cast<uint32_t>(locals.size())); }
};

LoopPlan* layOut(const Builder& b, uint32_t counter, bool usable) {
  uint32_t nl = usable ? static_cast<uint32_t>(b.locals.size()) : 0;
  uint32_t nc = usable ? static_cast<uint32_t>(b.consts.size()) : 0;
  uint32_t no = usable ? static_cast<uint32_t>(b.ops.size()) : 0;
  uint32_t ncalls = usable ? static_cast<uint32_t>(b.calls.size()) : 0;
  size_t bytes = sizeof(LoopPlan) + ncalls * sizeof(CallRef) + nl * sizeof(LocalRef) +
                 nc * sizeof(double) + no * sizeof(Op);
  auto* p = static_cast<LoopPlan*>(m_malloc(bytes));
  p->bytes = bytes;
  p->nlocals = nl;
  p->nconsts = nc;
  p->nops = no;
  p->ncalls = ncalls;
  p->nregs = usable ? nl + nc + b.maxTemps : 0;
  p->counter = counter;
  if (!usable) return p;
  std::copy(b.calls.begin(), b.calls.end(), p->calls());
  std::copy(b.locals.begin(), b.locals.end(), p->locals());
  std::copy(b.consts.begin(), b.consts.end(), p->consts());
  for (uint32_t i = 0; i < no; ++i) {
    const Builder::RawOp& r = b.ops[i];
    p->ops()[i] = Op{r.code, static_cast<uint8_t>(b.reg(r.dst)), static_cast<uint8_t>(b.reg(r.a)),
                     static_cast<uint8_t>(b.reg(r.b)), static_cast<uint8_t>(b.reg(r.c)),
                     static_cast<uint8_t>(r.aux)};
  }
  return p;
}

// The loop's plan, made at its first run: the body one group of plain statements leading
// straight back, each of them known here.
LoopPlan* planOf(PcNode* node) {
  if (node->scalarCode) return static_cast<LoopPlan*>(node->scalarCode);
  Builder b;
  uint32_t counter = b.local(node->value);
  b.written(counter, false);
  PcNode* body = node->operands[1];
  bool usable = isCommandList(body->opcode) && body->fn == pcOprn[body->opcode] && body->next == node;
  for (uint32_t i = 0; usable && i < body->noperands; ++i) {
    b.statement(body->operands[i]);
    usable = !b.failed;
  }
  usable = usable && b.locals.size() + b.consts.size() + b.maxTemps <= kMaxRegs &&
           b.ops.size() <= kMaxOps && !b.ops.empty() && b.calls.size() <= kMaxCalls;
  LoopPlan* p = layOut(b, counter, usable);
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

bool runScalarLoop(PcNode* node, double end) {
  LoopPlan* plan = planOf(node);
  if (plan->nops == 0) return false;
  LocalRef* locals = plan->locals();
  for (uint32_t i = 0; i < plan->nlocals; ++i) {
    Variable* v = getVar(locals[i].slot);
    if (v->value->l2type != L2_REAL_SCALAR || (locals[i].checksDomain && v->domain)) return false;
  }
  FuncCode* codes[kMaxCalls];
  if (!resolveCallees(plan, codes)) return false;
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
  const Op* opsEnd = ops + plan->nops;
  double* counter = regs + plan->counter;
  {
    WriteBack back{plan, records, regs};
    frameState().top->pc = body;
    for (;;) {
      *counter += 1;
      if (!(*counter <= end)) break;
      for (const Op* o = ops; o != opsEnd; ++o) {
        switch (o->code) {
          case SL_MOV: regs[o->dst] = regs[o->a]; break;
          case SL_ADD: regs[o->dst] = regs[o->a] + regs[o->b]; break;
          case SL_SUB: regs[o->dst] = regs[o->a] - regs[o->b]; break;
          case SL_MUL: regs[o->dst] = regs[o->a] * regs[o->b]; break;
          case SL_DIV: regs[o->dst] = regs[o->a] / regs[o->b]; break;
          default: {  // SL_CALL
            double in[3] = {regs[o->a], regs[o->b], regs[o->c]};
            double x;
            if (!runScalarBody(codes[o->callee], in, &x))
              x = callTheGeneralWay(back, plan->calls()[o->callee].node);
            regs[o->dst] = x;
          }
        }
      }
      pollInterrupt();
    }
  }
  frameState().top->pc = node->next;
  return true;
}
