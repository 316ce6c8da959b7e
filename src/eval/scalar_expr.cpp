// Arithmetic trees over real scalars computed in doubles, with no temporary records.
#include "eval/scalar_expr.h"
#include <array>
#include "eval/opnodes.h"
#include "executor/routine_table.h"
#include "executor/variables.h"
#include "values/construct.h"
#include "values/memory.h"

namespace {

// A tree runs as a tree of small routines, one per operation, each made for its operator and
// the kinds of its two operands (another operation, a variable, a literal), so that leaves are
// read in place and every value travels in a register. The operations run in the tree's own
// order, so every double is the one the general route gives. A variable that does not hold a
// real scalar raises the miss flag; nothing has side effects, so the root simply looks at
// the flag when the tree is done and the caller then takes the general route.
bool g_miss = false;

enum Kind { K_NODE, K_VAR, K_CONST };

struct SNode;
using SRun = double (*)(const SNode*);
union Operand {
  const SNode* node;
  uint32_t slot;
  double k;
};
struct SNode {
  SRun run;
  Operand a, b;
};

struct ScalarCode {
  size_t bytes;  // first: the node's owner frees the block by it
  const SNode* root;
};

template <Kind K>
inline double read(Operand o) {
  if constexpr (K == K_NODE) {
    return o.node->run(o.node);
  } else if constexpr (K == K_CONST) {
    return o.k;
  } else {
    const Matrix* v = getVarMat(o.slot);
    if (v->l2type != L2_REAL_SCALAR) [[unlikely]] {
      g_miss = true;
      return 0;
    }
    return v->rdata[0];
  }
}

template <uint32_t OP, Kind A, Kind B>
double runStep(const SNode* n) {
  double a = read<A>(n->a);
  double b = read<B>(n->b);
  if constexpr (OP == 0) return a + b;
  else if constexpr (OP == 1) return a - b;
  else if constexpr (OP == 2) return a * b;
  else return a / b;
}

// The routine of each operation by operator (+ - * /) and operand kinds.
template <uint32_t OP>
constexpr std::array<std::array<SRun, 3>, 3> runsFor() {
  return {{{runStep<OP, K_NODE, K_NODE>, runStep<OP, K_NODE, K_VAR>, runStep<OP, K_NODE, K_CONST>},
           {runStep<OP, K_VAR, K_NODE>, runStep<OP, K_VAR, K_VAR>, runStep<OP, K_VAR, K_CONST>},
           {runStep<OP, K_CONST, K_NODE>, runStep<OP, K_CONST, K_VAR>, runStep<OP, K_CONST, K_CONST>}}};
}
constexpr std::array<std::array<std::array<SRun, 3>, 3>, 4> kStepRuns = {
    runsFor<0>(), runsFor<1>(), runsFor<2>(), runsFor<3>()};

uint32_t opIndex(uint32_t opcode) {
  switch (opcode) {
    case OP_ADD: return 0;
    case OP_SUB: return 1;
    case OP_MUL: return 2;
    default: return 3;  // a tree holds only the four operations
  }
}

// A product puts its right operand in a one-item argument list.
const PcNode* unwrap(const PcNode* n) {
  while (n->opcode == OP_LIST) n = n->operands[0];
  return n;
}

uint32_t countOperations(const PcNode* n) {
  n = unwrap(n);
  if (n->opcode == OP_VAR || n->opcode == OP_LITERAL) return 0;
  return 1 + countOperations(n->operands[0]) + countOperations(n->operands[1]);
}

// Fills nodes in post-order; returns the operand's kind.
Kind emit(const PcNode* n, Operand* o, SNode** next) {
  n = unwrap(n);
  if (n->opcode == OP_VAR) {
    o->slot = n->value;
    return K_VAR;
  }
  if (n->opcode == OP_LITERAL) {
    o->k = n->literal->rdata[0];
    return K_CONST;
  }
  Operand a, b;
  Kind ka = emit(n->operands[0], &a, next);
  Kind kb = emit(n->operands[1], &b, next);
  SNode* s = (*next)++;
  *s = SNode{kStepRuns[opIndex(n->opcode)][ka][kb], a, b};
  o->node = s;
  return K_NODE;
}

[[gnu::noinline]] ScalarCode* compile(const PcNode* root) {
  size_t bytes = sizeof(ScalarCode) + m_size_mul(countOperations(root), sizeof(SNode));
  char* block = static_cast<char*>(m_malloc(bytes));
  auto* code = reinterpret_cast<ScalarCode*>(block);
  SNode* next = reinterpret_cast<SNode*>(block + sizeof(ScalarCode));
  Operand top;
  emit(root, &top, &next);
  *code = ScalarCode{bytes, top.node};
  return code;
}

// The root of a tree: an operation, never a leaf.
inline bool evalOperation(const PcNode* node, double* out) {
  if (!node->scalarCode) const_cast<PcNode*>(node)->scalarCode = compile(node);
  const SNode* root = static_cast<const ScalarCode*>(node->scalarCode)->root;
  g_miss = false;
  double x = root->run(root);
  if (g_miss) return false;
  *out = x;
  return true;
}

}  // namespace

bool evalScalarTree(const PcNode* node, double* out) { return evalOperation(node, out); }

bool evalScalarOperand(const PcNode* node, double* out) {
  switch (node->opcode) {
    case OP_VAR: {
      const Matrix* v = getVarMat(node->value);
      if (v->l2type != L2_REAL_SCALAR) return false;
      *out = v->rdata[0];
      return true;
    }
    case OP_LITERAL:
      if (node->literal->l2type != L2_REAL_SCALAR) return false;
      *out = node->literal->rdata[0];
      return true;
    case OP_LIST: return node->noperands == 1 && evalScalarOperand(node->operands[0], out);
    default: return isScalarTreeRoutine(node->fn) && evalOperation(node, out);
  }
}

Matrix* getTreeScalarExpr(PcNode* node) {
  double x;
  if (evalOperation(node, &x)) return newRealScalarMat(x);
  switch (node->opcode) {
    case OP_ADD: return getTreeQSum(node);
    case OP_SUB: return getTreeQSub(node);
    case OP_MUL: return getTreeQProd(node);
    default: return getTreeSlash(node);
  }
}
