// Indexing with the placeholder makes a function of the indices over the matrix.
#include "runtime/eval/matentry.h"
#include "runtime/frames/library_hooks.h"
#include "runtime/eval/opnodes.h"
#include "runtime/eval/ref2.h"
#include "runtime/frames/errors.h"
#include "core/opcodes.h"

namespace {
using Constructor = Matrix* (*)(Matrix*, PcNode*);

// The value the constructor makes from m, or the undefined-indexing error for m's kind.
Matrix* entryFunction(Constructor make, Matrix* m, PcNode* node) {
  Matrix* r = make(m, node);
  if (!r) error_undef_opr(node, m, static_cast<int>(node->opcode));
  return releaseOperands(r, m, nullptr);
}
}  // namespace

Matrix* makeMatEntryFun1(PcNode* node) { return entryFunction(functionValueHooks.entries1, evalCub(node, 0), node); }
Matrix* makeMatEntryFun2(PcNode* node) { return entryFunction(functionValueHooks.entries2, evalCub(node, 0), node); }
Matrix* makeMatEntryFunRows(PcNode* node) { return entryFunction(functionValueHooks.entryRows, getMatRef2(node), node); }
Matrix* makeMatEntryFunCols(PcNode* node) { return entryFunction(functionValueHooks.entryCols, getMatRef2(node), node); }
