// The operation table and the variant-routine table, filled at start-up.
#include "runtime/exec/routine_table.h"
#include <algorithm>
#include <iterator>
#include <string>
#include "runtime/assign/assign.h"
#include "runtime/assign/fieldasgn.h"
#include "runtime/assign/idxstmt.h"
#include "runtime/frames/bftable.h"
#include "core/output.h"
#include "runtime/frames/library_hooks.h"
#include "runtime/eval/classvals.h"
#include "runtime/eval/collections.h"
#include "runtime/eval/conditions.h"
#include "runtime/eval/diagref.h"
#include "runtime/automata/connect.h"
#include "runtime/eval/index_limits.h"
#include "runtime/eval/membership.h"
#include "runtime/eval/ref1.h"
#include "runtime/eval/ref2.h"
#include "runtime/eval/refm.h"
#include "runtime/eval/refmd.h"
#include "runtime/eval/listlit.h"
#include "runtime/eval/matentry.h"
#include "runtime/eval/matlit.h"
#include "runtime/eval/memberaccess.h"
#include "runtime/eval/opnodes.h"
#include "runtime/eval/partialfunc.h"
#include "runtime/eval/ranges.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/eval/stmtval.h"
#include "runtime/eval/field_lookup.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/argdomains.h"
#include "runtime/automata/automaton.h"
#include "runtime/exec/exec.h"
#include "core/exits.h"
#include "frontend/globals.h"
#include "runtime/compile/call_entries.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/objects/makeobject.h"
#include "runtime/calls/object_member_calls.h"
#include "runtime/calls/member_call_dispatch.h"
#include "runtime/calls/ufcall.h"
#include "runtime/frames/variables.h"
#include "frontend/keywords.h"
#include "frontend/tree.h"

// The stand-in routine of a table entry that no layer fills: a node holding it raises the
// undefined-operation error instead of calling through a null pointer, and parse-time folding
// leaves such a node alone.
static Value* undefinedOprn(PcNode* node) {
  // The operand is never evaluated here, so its kind shows as unknown.
  error_undef_opr(node, nullptr, static_cast<int>(node->opcode));
}

namespace {
// The routine column of the variant list, in the order of its enum.
const PcOprn kVariantRoutines[] = {
#define VARIANT(routine, ...) routine,
#include "core/variant_list.h"
#undef VARIANT
};
static_assert(std::size(kVariantRoutines) == N_VARIANT_OPRNS, "one routine per variant");
}  // namespace

void setTreeOprnFunc() {
  // The routine column of the opcode list; only this file expands it.
#define OPCODE(symbol, number, printed, routine, priority) pcOprn[OP_##symbol] = routine;
#include "core/opcode_list.h"

#undef OPCODE
  pcStandInOprn = undefinedOprn;
  std::copy(std::begin(kVariantRoutines), std::end(kVariantRoutines), pcVariantOprn);
  fillCompareJumps(pcCompareJumps);
}
