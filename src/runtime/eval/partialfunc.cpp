// The partial-application node: f(a, ., c) as a function value.
#include "runtime/eval/partialfunc.h"
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/frames/library_hooks.h"
#include "runtime/eval/listlit.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "core/opcodes.h"
#include "frontend/tree.h"

Value* makePartialFunc(PcNode* node) {
  PcNode* callee = node->operands[0];
  PcNode* args = node->operands[1];
  Value* f = callee->fn(callee);
  int given = static_cast<int>(args->noperands);
  int expected;
  // The hole counts as an operand: f(a, ., c) gives 3 and needs a function of three inputs.
  if (f->l2type == L2_UFUNC) expected = static_cast<FuncRec*>(f->xdata)->code->nin;
  else if (f->l2type == L2_BFUNC) expected = static_cast<int>(bfOf(f)->ninputs);
  else error_undef_opr(node, f, static_cast<int>(OP_PARTIAL_CALL));
  // Checked before the list is built, so a wrong count raises before any argument has run.
  if (given != expected) error_match(node, given, expected, static_cast<int>(OP_PARTIAL_CALL));
  // Arguments are evaluated after the callee, each once, in the order written.
  Value* list = buildMatList(args);
  PcNode* holes = node->operands[2];
  // A literal node yields its stored value directly; any other is run for the positions.
  Value* positions = holes->opcode == OP_LITERAL ? holes->literal : holes->fn(holes);
  // Other kinds were refused above, so what is not L2_UFUNC here is L2_BFUNC.
  return f->l2type == L2_UFUNC ? functionValueHooks.ufPartial(f, list, positions)
                               : functionValueHooks.bfPartial(f, list, positions);
}
