// Connections of automata through their ports, and the joining of two values into a value list.
#include "runtime/automata/connect.h"
#include <cstdint>
#include "core/errors.h"
#include "core/output.h"
#include "runtime/automata/automaton.h"
#include "runtime/automata/proc_code.h"
#include "runtime/frames/errors.h"
#include "frontend/tree.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/extract.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/stackqueue.h"
#include "values/vector.h"

namespace {
enum class PortCase { Port, Null, BadNumber };

// The port an operand of a connection names: an automaton's port 1, or port k of a pair
// (automaton, k), made when missing; none for the null value.
PortCase resolvePort(Value* v, Value* a, Value* b, PcNode* node, Xport** port) {
  *port = nullptr;
  if (v->l2type == L2_AUTOMATON) {
    *port = getProcPort(procOf(v), 1);
    return PortCase::Port;
  }
  if (v->l2type == L2_NULL) return PortCase::Null;
  if (!isList(v) || v->len != 2) error_undef_opr2(node, a, b, static_cast<int>(node->opcode));
  Value* automaton = listData(v)[0];
  if (automaton->l2type != L2_AUTOMATON) error_type(node);
  int k;
  if (!extract_integer(listData(v)[1], &k) || k < 1) {
    // Not a run-time error: the message is shown and no connection is made with this side.
    xMesg("Error: line %ld, invalid index", static_cast<long>(node->line) + procCodeLineShift(node));
    return PortCase::BadNumber;
  }
  *port = getProcPort(procOf(automaton), static_cast<uint32_t>(k));
  return PortCase::Port;
}

template <bool BothWays>
Value* connect(PcNode* node) {
  Value* a = node->operands[0]->fn(node->operands[0]);
  Value* b = node->operands[1]->fn(node->operands[1]);
  Xport *pa, *pb;
  PortCase ca = resolvePort(a, a, b, node, &pa);
  PortCase cb = resolvePort(b, a, b, node, &pb);
  if (ca == PortCase::Null && cb == PortCase::Null) error_undef_opr2(node, a, b, static_cast<int>(node->opcode));
  if (ca == PortCase::Port && cb == PortCase::Port) {
    connectAtmt(pa, pb);
    if (BothWays) connectAtmt(pb, pa);
  } else if (ca == PortCase::Null && cb == PortCase::Port) {
    if (BothWays) disconnectAtmtIO(pb);
    else disconnectAtmtInput(pb);
  } else if (ca == PortCase::Port && cb == PortCase::Null) {
    if (BothWays) disconnectAtmtIO(pa);
    else disconnectAtmtOutput(pa);
  }
  releaseMat(a);
  releaseMat(b);
  return theEmptyMat();
}

// Appends the items of a list, or the value itself unless it is null, each linked.
void appendJoined(Value* vl, Value* v) {
  Value** to = listData(vl);
  if (isList(v)) {
    Value** from = listData(v);
    for (uint32_t i = 0; i < v->len; ++i) to[vl->len++] = linkMat(from[i]);
  } else if (v->l2type != L2_NULL) {
    to[vl->len++] = linkMat(v);
  }
}

uint32_t joinedCount(Value* v) { return isList(v) ? v->len : v->l2type == L2_NULL ? 0 : 1; }
}  // namespace

Value* connectAutomatons(PcNode* node) { return connect<false>(node); }
Value* connectAutomatons2way(PcNode* node) { return connect<true>(node); }

Value* doListJoin(PcNode* node) {
  Value* a = node->operands[0]->fn(node->operands[0]);
  Value* b = node->operands[1]->fn(node->operands[1]);
  if (!isList(a) && !isList(b)) {
    Value* kept = a->l2type == L2_NULL ? b : b->l2type == L2_NULL ? a : nullptr;
    if (!kept) return makeBiMatVec(a, b);
    Value* copy = cloneMatrix(kept);
    if (copy != kept) releaseMat(kept);
    return copy;
  }
  uint64_t n = uint64_t(joinedCount(a)) + joinedCount(b);
  if (n > UINT32_MAX / sizeof(Value*)) allocFailed(n * sizeof(Value*));
  Value* vl = newVListMat(static_cast<uint32_t>(n));
  appendJoined(vl, a);
  appendJoined(vl, b);
  releaseMat(a);
  releaseMat(b);
  return vl;
}
