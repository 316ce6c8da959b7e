// What the error raisers of the base layers quote of a node: its text, operands, place and operation.
#include "frontend/error_sites.h"
#include "core/errors.h"
#include "core/opcodes.h"
#include "frontend/printtree.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {
// Five small readers of a parse node, put into errorHooks together by installErrorSites, so that
// errors raised below the front end can quote it; texts are copied into std::string before the
// value holding them is released.
std::string nodeText(PcNode* node) {
  Value* text = pcnode2str(node);
  std::string s = strData(text);
  releaseMat(text);
  return s;
}

// Literals are turned away before noperands is read; an index past the last operand also gives
// empty text.
std::string operandText(PcNode* node, unsigned k) {
  if (node->opcode == OP_LITERAL || k >= node->noperands) return std::string();
  return nodeText(node->operands[k]);
}

void locate(PcNode* node, std::string* file, long* line) {
  // Without a file string the caller's name stays as it was.
  if (node->file && node->file->l2type == L2_STRING) *file = strData(node->file);
  *line = static_cast<long>(node->line) + (treeTextHooks.lineShift ? treeTextHooks.lineShift(node) : 0);
}

int opcodeOf(PcNode* node) { return static_cast<int>(node->opcode); }

bool operandIsName(PcNode* node, unsigned k) {
  if (node->opcode == OP_LITERAL || k >= node->noperands || !node->operands[k]) return false;
  unsigned op = node->operands[k]->opcode;
  return op == OP_VAR || op == OP_GVAR || op == OP_COPY_VAR;
}
}  // namespace

void installErrorSites() { errorHooks = {nodeText, operandText, locate, opcodeOf, operandIsName}; }
