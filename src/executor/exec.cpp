// Running a built tree: statements in order from the head, command lists item by item.
#include "executor/exec.h"
#include "executor/exits.h"
#include "frontend/tree.h"

namespace {
// Statement wrappers keep or show a value; until their routines exist they only run it.
void runStatement(PcNode* node) {
  if (node->opcode >= OP_SET_ANS && node->opcode <= OP_DISCARD) node = node->operands[0];
  node->fn(node);
}
}  // namespace

// Jumps and loops need the frame's next-node register, which the threaded-code loop brings;
// until then statements run once each, in the order of their successor links.
Matrix* getTreeVal(PcNode* node) {
  for (PcNode* p = node; p; p = p->next) {
    pollInterrupt();
    if (p->opcode >= OP_CMDLIST_1 && p->opcode <= OP_CMDLIST_N) {
      for (uint32_t i = 0; i < p->noperands; ++i) runStatement(p->operands[i]);
    } else if (p->fn) {
      p->fn(p);
    }
  }
  return theNullMat();
}
