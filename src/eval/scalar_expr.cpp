// Arithmetic trees over real scalars computed in doubles, with no temporary records.
#include "eval/scalar_expr.h"
#include "eval/opnodes.h"
#include "executor/routine_table.h"
#include "executor/variables.h"
#include "values/construct.h"

namespace {

bool evalOperation(const PcNode* node, double* out);

// A leaf is read here, so that only operations recurse.
inline bool evalOperand(const PcNode* node, double* out) {
  switch (node->opcode) {
    case OP_VAR: {
      const Matrix* v = getVarMat(node->value);
      if (v->l2type != L2_REAL_SCALAR) return false;
      *out = v->rdata[0];
      return true;
    }
    case OP_LITERAL: *out = node->literal->rdata[0]; return true;
    case OP_LIST: return evalOperand(node->operands[0], out);  // the argument of a product
    default: return evalOperation(node, out);
  }
}

bool evalOperation(const PcNode* node, double* out) {
  double a, b;
  if (!evalOperand(node->operands[0], &a) || !evalOperand(node->operands[1], &b)) return false;
  switch (node->opcode) {
    case OP_ADD: *out = a + b; return true;
    case OP_SUB: *out = a - b; return true;
    case OP_MUL: *out = a * b; return true;
    default: *out = a / b; return true;
  }
}

}  // namespace

bool evalScalarTree(const PcNode* node, double* out) { return evalOperand(node, out); }


bool evalScalarOperand(const PcNode* node, double* out) {
  switch (node->opcode) {
    case OP_VAR: return evalOperand(node, out);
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
