// Running a function whose body is arithmetic over real numbers with its locals held as doubles.
#include "runtime/executor/scalar_body.h"
#include <vector>
#include "core/exits.h"
#include "runtime/eval/conditions.h"
#include "runtime/executor/funcrec.h"
#include "runtime/executor/funcstack.h"
#include "frontend/routines.h"
#include "frontend/tree.h"

namespace {

// Slots beyond this many leave the body to the general route; the locals live on the C stack.
constexpr uint32_t kMaxSlots = 16;

// ---- what a body may hold ----

bool isSelfCall(uint32_t op) { return op >= OP_SELF_CALL_1 && op <= OP_SELF_CALL_3; }

bool isScalarLeaf(const PcNode* n, uint32_t nslots) {
  if (n->opcode == OP_VAR) return n->value < nslots;
  return n->opcode == OP_LITERAL && n->literal->l2type == L2_REAL_SCALAR;
}

bool isScalarExpr(const PcNode* n, const FuncCode* c, uint32_t nslots) {
  switch (n->opcode) {
    case OP_VAR: case OP_LITERAL: return isScalarLeaf(n, nslots);
    case OP_LIST: return n->noperands == 1 && isScalarExpr(n->operands[0], c, nslots);
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_DIV:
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

bool isScalarStatement(const PcNode* p, const FuncCode* c, uint32_t nslots) {
  if (isCommandList(p->opcode)) {
    if (p->fn != pcOprn[p->opcode]) return false;
    for (uint32_t i = 0; i < p->noperands; ++i)
      if (!isPlainStore(p->operands[i], c, nslots)) return false;
    return true;
  }
  if (p->opcode == OP_UGOTO) return true;
  if (p->opcode != OP_TGOTO && p->opcode != OP_FGOTO) return false;
  const PcNode* cond = p->operands[0];
  return isComparison(cond->opcode) && cond->noperands == 2 &&
         isScalarLeaf(cond->operands[0], nslots) && isScalarLeaf(cond->operands[1], nslots);
}

// ---- running ----

struct Locals {
  double v[kMaxSlots];
  uint32_t set;  // bit k: slot k holds a value
};

struct Run {
  FuncCode* code;
  uint32_t depth;    // of the frame the running call would have
  bool failed;       // abandoned: the caller calls the general way
  bool atDepthLimit; // abandoned at the depth limit, which is no fault of the body
};

double runBody(Run& r, const double* inputs);

inline double readLocal(Run& r, const Locals& l, uint32_t k) {
  if (!(l.set >> k & 1)) [[unlikely]] {
    r.failed = true;
    return 0;
  }
  return l.v[k];
}

inline double readLeaf(Run& r, const Locals& l, const PcNode* n) {
  return n->opcode == OP_VAR ? readLocal(r, l, n->value) : n->literal->rdata[0];
}

double eval(Run& r, const Locals& l, const PcNode* n);

// A leaf is read where its parent stands: one test of a branch that each parent's site sees
// go the same way, instead of the shared jump of eval's switch.
inline double operand(Run& r, const Locals& l, const PcNode* n) {
  if (n->opcode == OP_VAR) return readLocal(r, l, n->value);
  if (n->opcode == OP_LITERAL) return n->literal->rdata[0];
  return eval(r, l, n);
}

// Each operation is the one its kernel does on two real scalars, so every double is the one
// the general route gives.
double eval(Run& r, const Locals& l, const PcNode* n) {
  switch (n->opcode) {
    case OP_VAR: return readLocal(r, l, n->value);
    case OP_LITERAL: return n->literal->rdata[0];
    case OP_LIST: return operand(r, l, n->operands[0]);
    case OP_ADD: { double a = operand(r, l, n->operands[0]); return a + operand(r, l, n->operands[1]); }
    case OP_SUB: { double a = operand(r, l, n->operands[0]); return a - operand(r, l, n->operands[1]); }
    case OP_MUL: { double a = operand(r, l, n->operands[0]); return a * operand(r, l, n->operands[1]); }
    case OP_DIV: { double a = operand(r, l, n->operands[0]); return a / operand(r, l, n->operands[1]); }
    default: {  // a call of `this`
      double in[3];
      for (uint32_t i = 0; i < n->noperands; ++i) in[i] = operand(r, l, n->operands[i]);
      if (r.failed) return 0;
      return runBody(r, in);
    }
  }
}

// The statements in the order the dispatch loop runs them, with its interrupt poll.
double runBody(Run& r, const double* inputs) {
  if (++r.depth >= MAX_FUNC_DEPTH) {
    r.failed = r.atDepthLimit = true;
    return 0;
  }
  const FuncCode* c = r.code;
  Locals l;
  uint32_t nin = static_cast<uint32_t>(c->nin);
  for (uint32_t i = 0; i < nin; ++i) l.v[i + 1] = inputs[i];
  l.set = ((1u << nin) - 1) << 1;
  for (const PcNode* p = c->code; p;) {
    pollInterrupt();
    switch (p->opcode) {
      case OP_UGOTO:
        p = p->next;
        break;
      case OP_TGOTO: case OP_FGOTO: {
        const PcNode* cond = p->operands[0];
        double a = readLeaf(r, l, cond->operands[0]);
        double b = readLeaf(r, l, cond->operands[1]);
        if (r.failed) return 0;
        bool holds = compareScalars(cond->opcode, a, b) != 0;
        p = holds == (p->opcode == OP_TGOTO) ? p->operands[1] : p->next;
        break;
      }
      default:
        for (uint32_t i = 0; i < p->noperands; ++i) {
          const PcNode* s = p->operands[i];
          double x = operand(r, l, s->operands[0]);
          if (r.failed) return 0;
          l.v[s->value] = x;
          l.set |= 1u << s->value;
        }
        p = p->next;
    }
  }
  --r.depth;
  return readLocal(r, l, 0);
}

}  // namespace

bool isScalarBody(const FuncCode* c) {
  uint32_t nslots = slotCount(c);
  if (c->nin < 1 || c->nin > 3 || c->nout != 1 || nslots > kMaxSlots || !c->code) return false;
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

bool runScalarBody(FuncCode* c, const double* inputs, double* result) {
  Run r{c, getStackDepth(), false, false};
  double x = runBody(r, inputs);
  if (r.failed) {
    // Whatever stopped this run stops the next ones too, but for the depth limit.
    if (!r.atDepthLimit) c->scalarBody = false;
    return false;
  }
  *result = x;
  return true;
}
