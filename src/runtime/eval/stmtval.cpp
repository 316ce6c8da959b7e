// Statement wrappers: what an expression statement does with its value (keep it in ans,
// show it, both, or drop it), chosen by the front end from the statement's end and place;
// with them the literal node and the node of the marker opcodes.
#include "runtime/eval/stmtval.h"
#include "console/display.h"
#include "runtime/frames/variables.h"
#include "frontend/tree.h"
#include "values/pools.h"

namespace {
// The slot that receives a statement's value: ans in the command-line frame.
constexpr uint32_t kResultSlot = 0;

Matrix* statementValue(PcNode* node) {
  PcNode* expr = node->operands[0];
  return expr->fn(expr);
}
}  // namespace

// The slot takes a link on the value; a temporary so stored outlives the command.
Matrix* setCubToAns(PcNode* node) { return updVar(kResultSlot, statementValue(node)); }

// Only assignments and names reach here: their values are held elsewhere already.
Matrix* dispAnsValue(PcNode* node) { return dispMat(statementValue(node)); }

Matrix* setAnsDispCubValue(PcNode* node) {
  return dispMat(updVar(kResultSlot, statementValue(node)));
}

// Inside definitions nothing is kept: a temporary is freed at once, a held value left alone.
Matrix* throwAnsDispCubValue(PcNode* node) {
  Matrix* value = statementValue(node);
  dispMat(value);
  releaseMat(value);
  return theEmptyMat();
}

Matrix* throwCubValue(PcNode* node) {
  releaseMat(statementValue(node));
  return theEmptyMat();
}

// The node's link keeps the constant alive and, being a second holder, keeps the
// operand-reusing kernels from writing into it.
Matrix* pickupMat(PcNode* node) { return node->literal; }

Matrix* doNothing(PcNode*) { return theNullMat(); }
