// Routines of the operator nodes: evaluate the operands, dispatch through the operator tables,
// release the temporary operands without losing a result that is one of them.
#pragma once
#include "core/exits.h"
#include "core/opcodes.h"
#include "runtime/frames/funcstack.h"
#include "frontend/tree.h"
#include "values/matrix.h"
#include "values/pools.h"

// The value of operand k of the node, computed by that operand's own routine.
inline Value* evalCub(PcNode* node, uint32_t k) {
  PcNode* c = node->operands[k];
  return c->fn(c);
}

// The right operand runs with the left one held by a link of ours: a call there may drop the
// last other link of a value that a function handed back (a field or global it read), which
// would free the left operand under us, or change it in place. Left with no link but ours, the
// left operand becomes a temporary, released with the operands (or by the sweep after an error).
struct LeftOperandHold {
  Value* a;
  explicit LeftOperandHold(Value* m) : a(m) { a->status += MAT_LINK; }
  ~LeftOperandHold() { dropHoldKeepTemp(a); }
  LeftOperandHold(const LeftOperandHold&) = delete;
  LeftOperandHold& operator=(const LeftOperandHold&) = delete;
};
inline Value* evalRightOperand(PcNode* node, Value* a) {
  PcNode* c = node->operands[1];
  if (c->opcode == OP_VAR || c->opcode == OP_LITERAL) return c->fn(c);  // runs no code
  LeftOperandHold hold(a);
  return c->fn(c);
}

// Releases the operands that are unlinked temporaries; the result survives even when it is
// one of them (it is shielded by a temporary link meanwhile). Returns the result.
// A real-scalar temporary goes to the idle frame above rather than to its pool: most are a
// call's result (this(n - 1) + this(n - 2)), and the next call there takes it back.
// An interrupt that came while a library routine ran for the operator stops the statement here,
// the result left to the sweep.
inline Value* releaseOperands(Value* result, Value* a, Value* b) {
  result->status += MAT_LINK;
  releaseTemp(a);
  if (b) releaseTemp(b);
  dropHold(result);
  stopIfInterruptedInLibrary();
  return result;
}

// Binary operators, each through its table.
Value* getTreeSum(PcNode* node);      // a + b
Value* getTreeSub(PcNode* node);      // a - b
Value* getTreeProduct(PcNode* node);  // a * b, and application of a value to arguments
Value* getTreeBsl(PcNode* node);      // a \ b
Value* getTreeMod(PcNode* node);      // a % b
Value* getTreeSlash(PcNode* node);    // a / b
Value* getTreeDmu(PcNode* node);      // a .* b
Value* getTreeDdv(PcNode* node);      // a ./ b
Value* getTreePow(PcNode* node);      // a ^ b, with the exponent hint in node->value
Value* getTreeDpw(PcNode* node);      // a .^ b
// Unary operators.
Value* getTreeNegative(PcNode* node);  // -a
Value* getTreeTrans(PcNode* node);     // a'
// Function algebra: f &* g, f &/ g, f <> g.
Value* getTreeFuncMul(PcNode* node);
Value* getTreeFuncDiv(PcNode* node);
Value* getTreeCompo(PcNode* node);

// Routines the parser installs in + - / nodes whose operands are real-scalar variables (VDS)
// or real-scalar literals (MDS): the children are read directly, not run. A variable that
// does not hold a real scalar sends the node to the general routine.
Value* getTreeSum_VDS_VDS(PcNode* node);
Value* getTreeSum_VDS_MDS(PcNode* node);
Value* getTreeSum_MDS_VDS(PcNode* node);
Value* getTreeSub_VDS_VDS(PcNode* node);
Value* getTreeSub_VDS_MDS(PcNode* node);
Value* getTreeSub_MDS_VDS(PcNode* node);
Value* getTreeSlash_VDS_VDS(PcNode* node);
Value* getTreeSlash_VDS_MDS(PcNode* node);
Value* getTreeSlash_MDS_VDS(PcNode* node);
// + - * through the operand-reusing tables: a temporary operand may carry the result.
Value* getTreeQSum(PcNode* node);
Value* getTreeQSub(PcNode* node);
Value* getTreeQProd(PcNode* node);
