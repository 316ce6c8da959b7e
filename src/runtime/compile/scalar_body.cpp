// Running a function whose body is arithmetic over real numbers with its locals held as doubles.
#include "runtime/compile/scalar_body.h"
#include <algorithm>
#include <vector>
#include "core/exits.h"
#include "kernels/elements/real_remainder.h"
#include "runtime/eval/conditions.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/compile/scalar_operands.h"
#include "frontend/globals.h"
#include "frontend/routines.h"
#include "frontend/tree.h"
#include "values/memory.h"

namespace {

// ---- what a body may hold ----

// A call of `this`, or of a global by name (global.f = function ... f(n - 1) ...), which is one
// when, as the run starts, the global holds the running function.
bool isSelfCall(uint32_t op) {
  return (op >= OP_SELF_CALL_1 && op <= OP_SELF_CALL_3) || (op >= OP_GV_CALL_1 && op <= OP_GV_CALL_3);
}

bool isScalarLeaf(const PcNode* n, uint32_t nslots) {
  if (n->opcode == OP_VAR) return n->value < nslots;
  return n->opcode == OP_LITERAL && n->literal->l2type == L2_REAL_SCALAR;
}

bool isScalarExpr(const PcNode* n, const FuncCode* c, uint32_t nslots) {
  switch (n->opcode) {
    case OP_VAR: case OP_LITERAL: return isScalarLeaf(n, nslots);
    case OP_LIST: return n->noperands == 1 && isScalarExpr(n->operands[0], c, nslots);
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_DIV: case OP_MOD:
      return n->noperands == 2 && isScalarExpr(n->operands[0], c, nslots) &&
             isScalarExpr(n->operands[1], c, nslots);
    default:
      if (!isSelfCall(n->opcode) || n->noperands != static_cast<uint32_t>(c->nin)) return false;
      for (uint32_t i = 0; i < n->noperands; ++i)
        if (!isScalarExpr(n->operands[i], c, nslots)) return false;
      return true;
  }
}

// A plain store into a local: not the routines that check a domain.
bool isPlainStore(const PcNode* s, const FuncCode* c, uint32_t nslots) {
  if (s->opcode != OP_ASGN || s->value >= nslots || s->noperands != 1) return false;
  if (s->fn != pcOprn[OP_ASGN] && s->fn != pcVariantOprn[VR_doVarAsgnVar] &&
      s->fn != pcVariantOprn[VR_doVarAsgnScalarExpr])
    return false;
  return isScalarExpr(s->operands[0], c, nslots);
}

bool hasSelfCall(const PcNode* n) {
  if (isSelfCall(n->opcode)) return true;
  if (n->opcode == OP_VAR || n->opcode == OP_LITERAL) return false;
  for (uint32_t i = 0; i < n->noperands; ++i)
    if (hasSelfCall(n->operands[i])) return true;
  return false;
}

// A comparison of such expressions, or comparisons and numbers combined by &&, || and !. The
// operands of &&, || and ! are all computed, so they hold no call, which would run on both sides.
bool isScalarCondition(const PcNode* n, const FuncCode* c, uint32_t nslots, bool top) {
  if (isComparison(n->opcode))
    return n->noperands == 2 && isScalarExpr(n->operands[0], c, nslots) &&
           isScalarExpr(n->operands[1], c, nslots) && (top || !hasSelfCall(n));
  if ((n->opcode == OP_AND || n->opcode == OP_OR) && n->noperands == 2)
    return isScalarCondition(n->operands[0], c, nslots, false) &&
           isScalarCondition(n->operands[1], c, nslots, false);
  if (n->opcode == OP_NOT && n->noperands == 1) return isScalarCondition(n->operands[0], c, nslots, false);
  return !top && isScalarExpr(n, c, nslots) && !hasSelfCall(n);
}

bool isScalarStatement(const PcNode* p, const FuncCode* c, uint32_t nslots) {
  if (isCommandList(p->opcode)) {
    if (p->fn != pcOprn[p->opcode]) return false;
    for (uint32_t i = 0; i < p->noperands; ++i)
      if (!isPlainStore(p->operands[i], c, nslots)) return false;
    return true;
  }
  if (p->opcode == OP_UGOTO) return true;
  if (p->opcode != OP_TGOTO && p->opcode != OP_FGOTO) return false;
  return isScalarCondition(p->operands[0], c, nslots, true);
}

bool isScalarBodyShape(const FuncCode* c, uint32_t nslots) {
  std::vector<const PcNode*> seen, todo{c->code};
  while (!todo.empty()) {
    const PcNode* p = todo.back();
    todo.pop_back();
    if (!p) continue;
    bool known = false;
    for (const PcNode* q : seen) known = known || q == p;
    if (known) continue;
    seen.push_back(p);
    if (!isScalarStatement(p, c, nslots)) return false;
    todo.push_back(p->next);
    if (p->opcode == OP_TGOTO || p->opcode == OP_FGOTO) todo.push_back(p->operands[1]);
  }
  return true;
}

// ---- the compiled form ----

// Operations over one array of doubles per call: the frame's slots, then the literals, then
// the intermediate results. Each arithmetic operation is the one its kernel does on two real
// scalars, in the order the nodes run, so every double is the one the nodes give.
// A condition other than one comparison computes its truth (1 or 0) with B_CMP, B_AND, B_OR and
// B_NOT (a number other than 0, NaN included, is true), then jumps on it.
enum OpCode : uint8_t {
  B_MOV, B_ADD, B_SUB, B_MUL, B_DIV, B_MOD, B_CALL, B_JUMP, B_JTRUE, B_JFALSE, B_RET,
  B_CMP, B_AND, B_OR, B_NOT
};
struct Op {
  uint8_t code;
  uint8_t dst;     // B_CALL: the result; B_JTRUE/B_JFALSE: the comparison's opcode less OP_EQ
  uint8_t a, b, c; // operands; a call's arguments
  uint8_t target;  // jumps: the operation jumped to; B_CMP: the comparison's opcode less OP_EQ
};
// Kept in the scalarCode slot of the body's first node: first word its size in bytes, as the
// node's owner frees it.
struct BodyProgram {
  size_t bytes;
  uint32_t nin, nslots, nconsts, nregs, nops;
  int32_t global;  // the global its calls name, else -1
  double* consts() { return reinterpret_cast<double*>(this + 1); }
  Op* ops() { return reinterpret_cast<Op*>(consts() + nconsts); }
};
constexpr uint32_t kMaxRegs = 32;
constexpr uint32_t kMaxOps = 250;

struct Compiler : ScalarOperands<OpCode> {
  uint32_t nin, nslots;
  int32_t global = -1;
  bool severalGlobals = false;
  std::vector<std::pair<const PcNode*, uint32_t>> labels;   // statement -> its first operation
  std::vector<std::pair<const PcNode*, uint32_t>> pending;  // jump target -> the jump

  Compiler(uint32_t nin, uint32_t nslots) : nin(nin), nslots(nslots) {}
  uint32_t reg(uint32_t r) const { return ScalarOperands::reg(r, nslots); }

  uint32_t leaf(const PcNode* n) {
    return n->opcode == OP_VAR ? n->value : constant(n->literal->rdata[0]);
  }
  uint32_t expr(const PcNode* n) {
    switch (n->opcode) {
      case OP_VAR: case OP_LITERAL: return leaf(n);
      case OP_LIST: return expr(n->operands[0]);
      case OP_ADD: case OP_SUB: case OP_MUL: case OP_DIV: case OP_MOD: {
        uint32_t a = expr(n->operands[0]);
        uint32_t b = expr(n->operands[1]);
        uint32_t t = temp();
        emit(arithmeticCode(n->opcode, B_ADD), t, a, b);
        return t;
      }
      default: {  // a call of `this` or of a global
        if (n->opcode >= OP_GV_CALL_1 && n->opcode <= OP_GV_CALL_3) {
          severalGlobals = severalGlobals || (global >= 0 && global != static_cast<int32_t>(n->value));
          global = static_cast<int32_t>(n->value);
        }
        uint32_t in[3] = {0, 0, 0};
        for (uint32_t i = 0; i < n->noperands; ++i) in[i] = expr(n->operands[i]);
        uint32_t t = temp();
        emit(B_CALL, t, in[0], in[1], in[2]);
        return t;
      }
    }
  }
  // x = e: the last operation writes x itself when e is an operation.
  void store(const PcNode* s) {
    temps = 0;
    storeResult(s->value, expr(s->operands[0]), B_MOV);
  }

  uint32_t truth(const PcNode* n) {
    uint32_t t;
    if (isComparison(n->opcode)) {
      uint32_t a = expr(n->operands[0]);
      uint32_t b = expr(n->operands[1]);
      t = temp();
      emit(B_CMP, t, a, b, 0, n->opcode - OP_EQ);
    } else if (n->opcode == OP_AND || n->opcode == OP_OR) {
      uint32_t a = truth(n->operands[0]);
      uint32_t b = truth(n->operands[1]);
      t = temp();
      emit(n->opcode == OP_AND ? B_AND : B_OR, t, a, b);
    } else if (n->opcode == OP_NOT) {
      uint32_t a = truth(n->operands[0]);
      t = temp();
      emit(B_NOT, t, a);
    } else {  // a number's truth: two negations
      uint32_t a = expr(n);
      uint32_t m = temp();
      emit(B_NOT, m, a);
      t = temp();
      emit(B_NOT, t, m);
    }
    return t;
  }

  int labelOf(const PcNode* p) const {
    for (const auto& l : labels)
      if (l.first == p) return static_cast<int>(l.second);
    return -1;
  }
  // The statements from p on, each followed by the one after it, until one already laid out
  // (a jump to it) or the end (the return).
  void chain(const PcNode* p) {
    for (; p; p = p->next) {
      int at = labelOf(p);
      if (at >= 0) {
        ops[emit(B_JUMP)].aux = static_cast<uint32_t>(at);
        return;
      }
      labels.push_back({p, static_cast<uint32_t>(ops.size())});
      if (isCommandList(p->opcode)) {
        for (uint32_t i = 0; i < p->noperands; ++i) store(p->operands[i]);
      } else if (p->opcode != OP_UGOTO) {
        const PcNode* cond = p->operands[0];
        temps = 0;
        uint32_t test = OP_NE - OP_EQ, a, b;
        if (isComparison(cond->opcode)) {
          test = cond->opcode - OP_EQ;
          a = expr(cond->operands[0]);
          b = expr(cond->operands[1]);
        } else {
          a = truth(cond);
          b = constant(0);
        }
        uint32_t j = emit(p->opcode == OP_TGOTO ? B_JTRUE : B_JFALSE, test, a, b);
        pending.push_back({p->operands[1], j});
      }
    }
    emit(B_RET);
  }
  void compile(const PcNode* code) {
    chain(code);
    while (!pending.empty()) {
      auto [to, j] = pending.back();
      pending.pop_back();
      if (labelOf(to) < 0) chain(to);
      ops[j].aux = static_cast<uint32_t>(labelOf(to));
    }
  }

  // Every read of a slot comes after a store into it on every path (the inputs are stored by
  // the call), the result's slot included at the return: no run meets an unset local.
  bool readsOnlySetSlots() const {
    size_t n = ops.size();
    uint32_t all = (nslots >= 32 ? ~0u : (1u << nslots) - 1);
    std::vector<uint32_t> in(n, all);
    in[0] = ((1u << nin) - 1) << 1;
    std::vector<bool> reached(n, false);
    reached[0] = true;
    auto reads = [&](uint32_t r, uint32_t set) { return r >= kConstTag || (set >> r & 1); };
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t i = 0; i < n; ++i) {
        if (!reached[i]) continue;
        const RawOp& o = ops[i];
        uint32_t out = in[i];
        if (o.code <= B_CALL && o.dst < kConstTag) out |= 1u << o.dst;
        auto flow = [&](size_t to) {
          uint32_t v = reached[to] ? (in[to] & out) : out;
          if (!reached[to] || v != in[to]) {
            in[to] = v;
            reached[to] = true;
            changed = true;
          }
        };
        if (o.code == B_RET) continue;
        if (o.code == B_JUMP) { flow(o.aux); continue; }
        if (o.code == B_JTRUE || o.code == B_JFALSE) flow(o.aux);
        flow(i + 1);
      }
    }
    for (size_t i = 0; i < n; ++i) {
      if (!reached[i]) continue;
      const RawOp& o = ops[i];
      uint32_t set = in[i];
      switch (o.code) {
        case B_MOV: if (!reads(o.a, set)) return false; break;
        case B_ADD: case B_SUB: case B_MUL: case B_DIV: case B_MOD: case B_JTRUE: case B_JFALSE:
        case B_CMP: case B_AND: case B_OR:
          if (!reads(o.a, set) || !reads(o.b, set)) return false;
          break;
        case B_NOT: if (!reads(o.a, set)) return false; break;
        case B_CALL:
          if (!reads(o.a, set) || (nin > 1 && !reads(o.b, set)) || (nin > 2 && !reads(o.c, set)))
            return false;
          break;
        case B_RET: if (!(set & 1)) return false; break;
        default: break;
      }
    }
    return true;
  }
};

BodyProgram* layOut(const Compiler& k) {
  uint32_t nc = static_cast<uint32_t>(k.consts.size()), no = static_cast<uint32_t>(k.ops.size());
  size_t bytes = sizeof(BodyProgram) + nc * sizeof(double) + no * sizeof(Op);
  auto* p = static_cast<BodyProgram*>(m_malloc(bytes));
  p->bytes = bytes;
  p->nin = k.nin;
  p->nslots = k.nslots;
  p->nconsts = nc;
  p->nregs = k.nslots + nc + k.maxTemps;
  p->nops = no;
  p->global = k.global;
  std::copy(k.consts.begin(), k.consts.end(), p->consts());
  for (uint32_t i = 0; i < no; ++i) {
    const Compiler::RawOp& r = k.ops[i];
    bool jump = r.code == B_JTRUE || r.code == B_JFALSE;
    p->ops()[i] = Op{r.code, static_cast<uint8_t>(jump ? r.dst : k.reg(r.dst)),
                     static_cast<uint8_t>(k.reg(r.a)), static_cast<uint8_t>(k.reg(r.b)),
                     static_cast<uint8_t>(k.reg(r.c)), static_cast<uint8_t>(r.aux)};
  }
  return p;
}

// ---- running ----

struct Run {
  const BodyProgram* program;
  uint32_t depth;     // of the frame the running call would have
  bool atDepthLimit;  // abandoned: the caller calls the general way
};

double runBody(Run& r, const double* inputs) {
  if (++r.depth >= MAX_FUNC_DEPTH) [[unlikely]] {
    r.atDepthLimit = true;
    return 0;
  }
  const BodyProgram* p = r.program;
  double regs[kMaxRegs];
  uint32_t nin = p->nin;
  for (uint32_t i = 0; i < nin; ++i) regs[i + 1] = inputs[i];
  const double* consts = const_cast<BodyProgram*>(p)->consts();
  for (uint32_t i = 0; i < p->nconsts; ++i) regs[p->nslots + i] = consts[i];
  const Op* ops = const_cast<BodyProgram*>(p)->ops();
  pollInterrupt();
  // Each operation jumps to the next one's code from its own end: a jump the processor learns
  // per operation, where one shared jump would be guessed wrong at nearly every step.
  static void* const kCode[] = {&&mov, &&add,  &&sub,    &&mul, &&div, &&mod, &&call, &&jump,
                                &&jtrue, &&jfalse, &&ret, &&cmp, &&land, &&lor, &&lnot};
  const Op* o = ops;
#define NEXT_OP() goto* kCode[(++o)->code]
  goto* kCode[o->code];
mov:
  regs[o->dst] = regs[o->a];
  NEXT_OP();
add:
  regs[o->dst] = regs[o->a] + regs[o->b];
  NEXT_OP();
sub:
  regs[o->dst] = regs[o->a] - regs[o->b];
  NEXT_OP();
mul:
  regs[o->dst] = regs[o->a] * regs[o->b];
  NEXT_OP();
div:
  regs[o->dst] = regs[o->a] / regs[o->b];
  NEXT_OP();
mod:
  regs[o->dst] = realRemainder(regs[o->a], regs[o->b]);
  NEXT_OP();
cmp:
  regs[o->dst] = compareScalars(OP_EQ + o->target, regs[o->a], regs[o->b]) ? 1 : 0;
  NEXT_OP();
land:
  regs[o->dst] = regs[o->a] != 0 && regs[o->b] != 0 ? 1 : 0;
  NEXT_OP();
lor:
  regs[o->dst] = regs[o->a] != 0 || regs[o->b] != 0 ? 1 : 0;
  NEXT_OP();
lnot:
  regs[o->dst] = regs[o->a] != 0 ? 0 : 1;
  NEXT_OP();
call: {
  double in[3];
  in[0] = regs[o->a];
  if (nin > 1) in[1] = regs[o->b];
  if (nin > 2) in[2] = regs[o->c];
  regs[o->dst] = runBody(r, in);
  if (r.atDepthLimit) [[unlikely]] return 0;
  NEXT_OP();
}
jtrue:
jfalse:
  if ((compareScalars(OP_EQ + o->dst, regs[o->a], regs[o->b]) != 0) != (o->code == B_JTRUE)) NEXT_OP();
  // the jump is taken
jump:
  if (o->target <= o - ops) pollInterrupt();  // a jump back: the loop polls
  o = ops + o->target;
  goto* kCode[o->code];
ret:
  --r.depth;
  return regs[0];
#undef NEXT_OP
}

BodyProgram* compileBody(const FuncCode* c, uint32_t nslots) {
  Compiler k(static_cast<uint32_t>(c->nin), nslots);
  k.compile(c->code);
  if (k.ops.size() > kMaxOps || nslots + k.consts.size() + k.maxTemps > kMaxRegs || k.severalGlobals ||
      !k.readsOnlySetSlots())
    return nullptr;
  return layOut(k);
}

}  // namespace

bool isScalarBody(const FuncCode* c) {
  uint32_t nslots = slotCount(c);
  if (c->nin < 1 || c->nin > 3 || c->nout != 1 || nslots > kMaxRegs || !c->code) return false;
  if (c->code->scalarCode) return true;  // compiled for an earlier value of the same code
  if (!isScalarBodyShape(c, nslots)) return false;
  BodyProgram* p = compileBody(c, nslots);
  if (!p) return false;
  c->code->scalarCode = p;
  return true;
}

bool runScalarBody(FuncCode* c, const double* inputs, double* result) {
  if (frameState().g_doublesOff) [[unlikely]] return false;
  const auto* p = static_cast<const BodyProgram*>(c->code->scalarCode);
  // Nothing in the body changes a global, so the callee checked here is the one of every call.
  if (p->global >= 0) {
    const Matrix* g = getGv(p->global);
    if (g->l2type != L2_UFUNC || static_cast<FuncRec*>(g->xdata)->code != c) return false;
  }
  Run r{p, getStackDepth(), false};
  double x = runBody(r, inputs);
  if (r.atDepthLimit) return false;
  *result = x;
  return true;
}
