// Statement wrappers: what an expression statement does with its value (keep it in ans,
// show it, both, or drop it), chosen by the front end from the statement's end and place;
// with them the literal node and the node of the marker opcodes.
#include "runtime/eval/stmtval.h"
#include "console/display.h"
#include "core/opcodes.h"
#include "runtime/frames/variables.h"
#include "frontend/tree.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {
// The slot that receives a statement's value: ans in the command-line frame.
constexpr uint32_t kResultSlot = 0;

Value* statementValue(PcNode* node) {
  PcNode* expr = node->operands[0];
  return expr->fn(expr);
}

// The statement whose value goes to ans, while its expression runs; once ans has let go of a
// receiver, the variable that still holds it.
struct ResultStatement {
  PcNode* expr = nullptr;
  Variable* ans = nullptr;
  Variable* place = nullptr;
};
ResultStatement running;

// A statement inside the expression (a script run from an argument) has its own record; the
// outer one is back when it ends.
Value* valueForAns(PcNode* node) {
  ResultStatement outer = running;
  running = {node->operands[0], nullptr, nullptr};
  Value* value;
  try {
    value = statementValue(node);
  } catch (...) {
    // The change that ans made way for failed: ans holds the receiver again, as it now stands
    // (the methods fail before they change anything).
    if (running.place) updateVariable(running.ans, running.place->value);
    running = outer;
    throw;
  }
  running = outer;
  return value;
}
}  // namespace

void releaseAnsHoldOnReceiver(PcNode* call, PcNode* recvNode, Value* recv) {
  if (call != running.expr || recvNode->opcode != OP_VAR || recvNode->value == kResultSlot) return;
  Variable* ans = getVar(kResultSlot);
  Variable* place = getVar(recvNode->value);
  if (ans->value != recv || place->value != recv || place->domain || recv->status >= MAT_SINGLETON) return;
  // The variable's link keeps the receiver alive; ans holds the empty value until the
  // statement stores its result.
  ans->value = linkMat(theEmptyMat());
  ucReleaseMat(recv);
  running = {nullptr, ans, place};
}

// The slot takes a link on the value; a temporary so stored outlives the command.
// A statement whose value ans already holds (the empty value of a call that answers none, run
// again) leaves ans as it stands: the store would take a link and give it back.
Value* setCubToAns(PcNode* node) {
  Value* value = valueForAns(node);
  Variable* ans = getVar(kResultSlot);
  return ans->value == value ? value : updateVariable(ans, value);
}

// Only assignments and names reach here: their values are held elsewhere already, except the
// record an entry store shows for a number its table keeps in the node, which goes once shown.
Value* dispAnsValue(PcNode* node) {
  Value* value = statementValue(node);
  Value* shown = dispMat(value);
  if (value->status != MAT_TEMP) return shown;
  releaseMat(value);
  return theEmptyMat();
}

Value* setAnsDispCubValue(PcNode* node) {
  return dispMat(updVar(kResultSlot, valueForAns(node)));
}

// Inside definitions nothing is kept: a temporary is freed at once, a held value left alone.
Value* throwAnsDispCubValue(PcNode* node) {
  Value* value = statementValue(node);
  dispMat(value);
  releaseMat(value);
  return theEmptyMat();
}

Value* throwCubValue(PcNode* node) {
  releaseMat(statementValue(node));
  return theEmptyMat();
}

// The node's link keeps the constant alive and, being a second holder, keeps the
// operand-reusing kernels from writing into it.
Value* pickupMat(PcNode* node) { return node->literal; }

Value* doNothing(PcNode*) { return theNullMat(); }
