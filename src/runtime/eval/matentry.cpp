// Indexing with the placeholder makes a function of the indices over the matrix.
#include "runtime/eval/matentry.h"
#include "runtime/frames/library_hooks.h"
#include "runtime/eval/opnodes.h"
#include "runtime/eval/ref2.h"
#include "runtime/frames/errors.h"
#include "core/opcodes.h"

namespace {
using Constructor = Value* (*)(Value*, PcNode*);

// The value the constructor makes from m, or the undefined-indexing error for m's kind.
Value* entryFunction(Constructor make, Value* m, PcNode* node) {
  Value* r = make(m, node);
  if (!r) error_undef_opr(node, m, static_cast<int>(node->opcode));
  return releaseOperands(r, m, nullptr);
}
}  // namespace

Value* makeMatEntryFun1(PcNode* node) { return entryFunction(functionValueHooks.entries1, evalCub(node, 0), node); }
Value* makeMatEntryFun2(PcNode* node) { return entryFunction(functionValueHooks.entries2, evalCub(node, 0), node); }
Value* makeMatEntryFunRows(PcNode* node) { return entryFunction(functionValueHooks.entryRows, getMatRef2(node), node); }
Value* makeMatEntryFunCols(PcNode* node) { return entryFunction(functionValueHooks.entryCols, getMatRef2(node), node); }
