// The statement-level node operations: groups, jumps, loops, switch, try and throw.
#include "runtime/exec/exec.h"
#include <cmath>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>
#include "runtime/eval/conditions.h"
#include "runtime/eval/ranges.h"
#include "runtime/eval/scalar_expr.h"
#include "values/equality.h"
#include "runtime/frames/errors.h"
#include "core/exits.h"
#include "runtime/frames/funcstack.h"
#include "runtime/assign/column_room.h"
#include "runtime/assign/idxstmt.h"
#include "runtime/assign/store_linear.h"
#include "runtime/compile/scalar_loop.h"
#include "runtime/frames/variables.h"
#include "frontend/block_parts.h"
#include "frontend/keywords.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "platform/finite_test.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/setmember.h"

// ---- statement groups and jumps ----

template <uint32_t N>
Value* execCmdList(PcNode* node) {
  for (uint32_t i = 0; i < N; ++i) node->operands[i]->fn(node->operands[i]);
  persistent().top->pc = node->next;
  return theEmptyMat();
}

Value* execCmdList_1(PcNode* node) { return execCmdList<1>(node); }
Value* execCmdList_2(PcNode* node) { return execCmdList<2>(node); }
Value* execCmdList_3(PcNode* node) { return execCmdList<3>(node); }
Value* execCmdList_4(PcNode* node) { return execCmdList<4>(node); }
Value* execCmdList_5(PcNode* node) { return execCmdList<5>(node); }
Value* execCmdList_6(PcNode* node) { return execCmdList<6>(node); }
Value* execCmdList_7(PcNode* node) { return execCmdList<7>(node); }
Value* execCmdList_8(PcNode* node) { return execCmdList<8>(node); }

Value* execCmdList_N(PcNode* node) {
  for (uint32_t i = 0; i < node->noperands; ++i) node->operands[i]->fn(node->operands[i]);
  persistent().top->pc = node->next;
  return theEmptyMat();
}

Value* execTGoto(PcNode* node) {
  bool holds = conditionHolds(node->operands[0]);
  persistent().top->pc = holds ? node->operands[1] : node->next;
  return theEmptyMat();
}

Value* execFGoto(PcNode* node) {
  bool holds = conditionHolds(node->operands[0]);
  persistent().top->pc = holds ? node->next : node->operands[1];
  return theEmptyMat();
}

namespace {
// The comparison is read and decided here when both sides hold real scalars (the common
// n > 1); anything else takes the general route of the condition.
template <bool OnTrue, bool VarRight, uint32_t Op>
Value* execCompareJump(PcNode* node) {
  PcNode* c = node->operands[0];
  const Value* a = getVarMat(c->operands[0]->value);
  const Value* b = VarRight ? getVarMat(c->operands[1]->value) : c->operands[1]->literal;
  bool holds = a->l2type == L2_REAL_SCALAR && b->l2type == L2_REAL_SCALAR
                   ? compareScalars(Op, a->rdata[0], b->rdata[0]) != 0
                   : conditionValue(c) != 0;
  persistent().top->pc = holds == OnTrue ? node->operands[1] : node->next;
  return theEmptyMat();
}

// #x against a number, x a variable holding a list or the empty value (the end of a chain): its
// item count, read where it lies, as #x counts them; a variable holding anything else, and the
// route tests' general route, take the general route of the condition.
template <bool OnTrue, uint32_t Op>
Value* execCountJump(PcNode* node) {
  PcNode* c = node->operands[0];
  const Value* a = getVarMat(c->operands[0]->operands[0]->value);
  const Value* b = c->operands[1]->literal;
  bool counted = (isList(a) || a->l2type == L2_NULL) && b->l2type == L2_REAL_SCALAR && !frameState().g_doublesOff;
  bool holds = counted ? compareScalars(Op, isList(a) ? static_cast<double>(a->len) : 0.0, b->rdata[0]) != 0
                       : conditionValue(c) != 0;
  persistent().top->pc = holds == OnTrue ? node->operands[1] : node->next;
  return theEmptyMat();
}

template <bool OnTrue, CompareJumpShape Shape, size_t... K>
void fillCompareRow(PcOprn (&row)[kCompareOpcodes], std::index_sequence<K...>) {
  if constexpr (Shape == kJumpCountLiteral)
    ((row[K] = execCountJump<OnTrue, OP_EQ + static_cast<uint32_t>(K)>), ...);
  else
    ((row[K] = execCompareJump<OnTrue, Shape == kJumpVarVar, OP_EQ + static_cast<uint32_t>(K)>), ...);
}
}  // namespace

void fillCompareJumps(PcOprn (&table)[2][kCompareJumpShapes][kCompareOpcodes]) {
  auto ops = std::make_index_sequence<kCompareOpcodes>{};
  fillCompareRow<false, kJumpVarLiteral>(table[0][kJumpVarLiteral], ops);
  fillCompareRow<false, kJumpVarVar>(table[0][kJumpVarVar], ops);
  fillCompareRow<false, kJumpCountLiteral>(table[0][kJumpCountLiteral], ops);
  fillCompareRow<true, kJumpVarLiteral>(table[1][kJumpVarLiteral], ops);
  fillCompareRow<true, kJumpVarVar>(table[1][kJumpVarVar], ops);
  fillCompareRow<true, kJumpCountLiteral>(table[1][kJumpCountLiteral], ops);
}

Value* execUGoto(PcNode* node) {
  persistent().top->pc = node->next;
  return theEmptyMat();
}

// ---- counting loops ----

namespace {
// A loop bound: a real number that is finite.
bool readBound(Value* v, double* x) { return extract_RS(v, x) && !vIsInf(*x); }

Value* evalChild(PcNode* node, uint32_t k) { return node->operands[k]->fn(node->operands[k]); }

// The counter steps in place while its slot holds it alone. A body that stored a value
// held elsewhere (or not a real number) in the counter gets a fresh counter instead, so
// the step never changes a value another place holds.
double stepCounter(uint32_t slot, double step) {
  Value* v = getVarMat(slot);
  if (v->l2type == L2_REAL_SCALAR && !isShared(v)) {
    v->rdata[0] += step;
    return v->rdata[0];
  }
  double x;
  if (!extract_RS(v, &x)) x = NAN;
  x += step;
  updVar(slot, newRealScalarMat(x));
  return x;
}

// A stepped loop's counter stepped, and whether the loop goes on: while it has not passed the
// end in the step's direction; a step of 0 or NaN ends it.
bool steppedOn(uint32_t slot, double step, double end) {
  double v = stepCounter(slot, step);
  return step > 0 ? v <= end : step < 0 && v >= end;
}
}  // namespace

namespace {
// A counting loop's counter or hidden end set to x: the real scalar its slot holds alone takes it
// in place, as the step does, so that an inner loop started again and again makes no record per
// start; else a new record.
void setLoopNumber(Variable* v, double x) {
  Value* m = v->value;
  if (m->l2type == L2_REAL_SCALAR && !isShared(m)) {
    m->rdata[0] = x;
    return;
  }
  storeInVariable(v, newRealScalarMat(x));
}

// The counter before a counting loop's first pass (its head steps it first); a slot without a
// domain takes the real-scalar class.
void setLoopCounter(PcNode* node, double x) {
  Variable* counter = getVar(node->value);
  if (!counter->domain) counter->domain = linkMat(loopCounterDomain());
  setLoopNumber(counter, x);
}

// A stepped loop's step and end, in the record of two its hidden slot holds alone or a new one.
void setLoopLimits(PcNode* node, double step, double end) {
  Variable* hidden = getVar(node->operands[0]->value);
  Value* limits = hidden->value;
  if (limits->l2type != L2_REAL_MATRIX || limits->len != 2 || limits->nrows != 1 || isShared(limits))
    limits = storeInVariable(hidden, allocRealMat(2, 1, 2));
  limits->rdata[0] = step;
  limits->rdata[1] = end;
}

// The bounds of a counting loop read as doubles where they lie (evalScalarOperand: a read that
// runs no code), each a finite number; false for anything else, which the general route
// evaluates and, for what is no bound, refuses.
bool boundsInDoubles(const PcNode* range, uint32_t n, double* x) {
  for (uint32_t k = 0; k < n; ++k) {
    // The count of a list a variable holds, the end of a walk over its items (1:#parts),
    // read without the general reader's dispatch; a count is finite.
    const PcNode* b = range->operands[k];
    if (b->opcode == OP_LIST_LENGTH && !frameState().g_doublesOff && readListLength(b, &x[k])) continue;
    // Asked of the program's infinity test only past the finite numbers, which are bounds
    // under either program's test.
    if (!evalScalarOperand(b, &x[k]) || (!std::isfinite(x[k]) && vIsInf(x[k]))) return false;
  }
  return true;
}
}  // namespace

namespace {
// A loop of 1 steps begins with its counter one step before the first bound and its end kept.
void startFor1a(PcNode* node, const double* bounds) {
  setLoopCounter(node, bounds[0] - 1);
  setLoopNumber(getVar(node->operands[0]->value), bounds[1]);
  persistent().top->pc = node->next;
}
}  // namespace

namespace {
// A stepped loop begins with its counter one step before its start, and its step and end kept.
void startFor1b(PcNode* node, const double* bounds) {
  setLoopCounter(node, bounds[0] - bounds[1]);
  setLoopLimits(node, bounds[1], countingLoopEnd(bounds[0], bounds[2], bounds[1]));
  persistent().top->pc = node->next;
}
}  // namespace

Value* prepFor1aBlock(PcNode* node) {
  PcNode* range = node->operands[1];
  double bounds[2];
  if (!boundsInDoubles(range, 2, bounds)) {
    Value* a = evalChild(range, 0);
    Value* b = evalChild(range, 1);
    if (!readBound(a, &bounds[0]) || !readBound(b, &bounds[1])) error_colon1(range, a, b);
    releaseMat(a);
    releaseMat(b);
  }
  startFor1a(node, bounds);
  return theEmptyMat();
}

namespace {
// A loop runs its passes here rather than one node at a time through the dispatch loop: the
// same nodes in the same order with the same interrupt polls, the test taken in place. A
// jump past the loop (its end, a break) hands back to the dispatch loop; a jump elsewhere (a
// return) is followed here as the dispatch loop would follow it.
// A counting loop names its counter and bound slots, which its body cannot read as anything
// but numbers, and a loop of a condition its test; other loops pass neither.
Value* for1aPasses(PcNode* node);
Value* for1bPasses(PcNode* node);

// The statements of a body that columnGrownSlot accepted, one pass: the stores into the matrix,
// and the counts kept beside them.
void storePassWithRoom(PcNode* const* statements, uint32_t n, ColumnRoom& room) {
  for (uint32_t i = 0; i < n; ++i) {
    PcNode* s = statements[i];
    if (s->opcode == OP_REF2_ASGN) storeColumnWithRoom(s, room);
    else s->fn(s);
  }
}

// A loop whose body is a counting loop adding to a matrix by columns (for k = 1:n, for i =
// 1:nrows(x), x[i, k] = v; end; end), with stores and counts before and after it: one room
// lasts every pass of both, so that a pass of the outer loop copies no more than its column.
// The inner loop's passes run here as its own head would run them, its bounds read by the room
// where they name the matrix. False, with nothing run, for any other body.
template <typename More>
bool runNestedPassesWithRoom(PcNode* node, More& more, uint32_t counter, uint32_t bound, const PcNode* condition) {
  if (counter == kNoGrownSlot && !condition) return false;
  RoomGuards guards;
  NestedRoomLoop loop;
  const uint32_t grown = nestedColumnGrownSlot(node->operands[1], node, counter, bound, condition, &guards, &loop);
  if (grown == kNoGrownSlot) return false;
  PcNode* prep = loop.prep;
  PcNode* head = loop.head;
  const bool stepped = head->opcode == OP_FOR_1B;
  if (head->fn != pcOprn[head->opcode] && head->fn != (stepped ? for1bPasses : for1aPasses)) return false;
  PcNode* inner = head->operands[1];
  ColumnRoom room(getVar(grown), guards);
  while (room.beforePass(), more()) {
    if (loop.before) {
      persistent().top->pc = loop.before;
      storePassWithRoom(loop.before->operands, loop.before->noperands, room);
      pollInterrupt();
    }
    persistent().top->pc = prep;
    double bounds[3];  // start and end, or start, step and end
    if (room.readBounds(prep->operands[1], bounds) && (!stepped || bounds[1] != 0)) {
      if (stepped) startFor1b(prep, bounds);
      else startFor1a(prep, bounds);
    } else {
      room.giveUp();  // the general read may see the matrix's elements
      prep->fn(prep);
    }
    pollInterrupt();
    const double* limits = getVarMat(head->operands[0]->value)->rdata;
    const double step = stepped ? limits[0] : 1, end = stepped ? limits[1] : limits[0];
    while (room.beforePass(), stepped ? steppedOn(head->value, step, end) : stepCounter(head->value, 1) <= end) {
      persistent().top->pc = inner;
      storePassWithRoom(inner->operands, inner->noperands, room);
      pollInterrupt();
    }
    persistent().top->pc = head->next;
    pollInterrupt();
    if (loop.after) {
      persistent().top->pc = loop.after;
      storePassWithRoom(loop.after->operands, loop.after->noperands, room);
      pollInterrupt();
    }
  }
  persistent().top->pc = node->next;
  return true;
}

// A body of groups joined by tests and jumps that branchingColumnGrownSlot accepted, its passes
// with one room: the groups' statements as storePassWithRoom runs them, the tests and jumps as
// the dispatch loop would, but for the head of a loop inside, whose passes go through here too.
template <typename More>
void runBranchingPassesWithRoom(PcNode* node, More& more, uint32_t grown, const RoomGuards& guards) {
  PcNode* body = node->operands[1];
  PcNode* exit = node->next;
  ColumnRoom room(getVar(grown), guards);
  while (room.beforePass(), more()) {
    persistent().top->pc = body;
    for (;;) {
      PcNode* p = persistent().top->pc;
      if (p == node) break;
      if (p == exit || !p) return;  // a break: the room closes on the way out
      if (isCommandList(p->opcode)) {
        storePassWithRoom(p->operands, p->noperands, room);
        persistent().top->pc = p->next;
      } else if (p->opcode == OP_UGOTO || isPlainTestJump(p)) {
        p->fn(p);
      } else {
        pcOprn[p->opcode](p);  // a loop inside: its test alone
      }
      pollInterrupt();
    }
  }
  persistent().top->pc = exit;
}

// The look for stores by columns in the body of the loop headed by `node`, kept with the loop's
// program in doubles where it has one (an inner loop, started at every pass of the outer, walked
// its body at each start); asked afresh where the doubles are off and no program is made.
bool loopStoresByColumns(PcNode* node) {
  ScalarProgram* plan = programAt(node, kProgramLoop);
  if (!plan) return storesByColumns(node->operands[1], node);
  if (plan->columnLook == 0) plan->columnLook = 1 + storesByColumns(node->operands[1], node);
  return plan->columnLook == 2;
}

// The loop's passes with room after the rows of a matrix its body grows by columns, where the
// body is one that keeps it; false, with nothing run, for any other. A counting loop names its
// counter and bound slots, and a loop of a condition its test; other loops keep no room.
template <typename More>
bool runPassesWithRoom(PcNode* node, More& more, uint32_t counter, uint32_t bound, const PcNode* condition) {
  // The cheap look first: a do loop the doubles run part of asks at every pass, and a loop
  // inside another at every start.
  if ((counter == kNoGrownSlot && !condition) || !loopStoresByColumns(node)) return false;
  if (runNestedPassesWithRoom(node, more, counter, bound, condition)) return true;
  PcNode* body = node->operands[1];
  RoomGuards guards;
  if (isCommandList(body->opcode) && body->fn == pcOprn[body->opcode] && body->next == node) {
    const uint32_t grown = columnGrownSlot(body->operands, body->noperands, counter, bound, condition, &guards);
    if (grown == kNoGrownSlot) return false;
    // The statements add to one matrix by columns: room after its rows while the loop runs.
    ColumnRoom room(getVar(grown), guards);
    while (room.beforePass(), more()) {
      persistent().top->pc = body;
      storePassWithRoom(body->operands, body->noperands, room);
      pollInterrupt();
    }
    persistent().top->pc = node->next;
    return true;
  }
  const uint32_t grown = branchingColumnGrownSlot(body, node, node->next, counter, bound, condition, &guards);
  if (grown == kNoGrownSlot) return false;
  runBranchingPassesWithRoom(node, more, grown, guards);
  return true;
}

template <typename More>
void runPasses(PcNode* node, More more, uint32_t counter = kNoGrownSlot, uint32_t bound = kNoGrownSlot,
               const PcNode* condition = nullptr) {
  PcNode* body = node->operands[1];
  PcNode* exit = node->next;
  if (runPassesWithRoom(node, more, counter, bound, condition)) return;
  if (isCommandList(body->opcode) &&
      body->fn == pcOprn[body->opcode] && body->next == node) {
    // One group of plain statements leading straight back: its statements are called here.
    PcNode** statements = body->operands;
    uint32_t n = body->noperands;
    while (more()) {
      persistent().top->pc = body;
      for (uint32_t i = 0; i < n; ++i) statements[i]->fn(statements[i]);
      pollInterrupt();
    }
    persistent().top->pc = exit;
    return;
  }
  while (more()) {
    persistent().top->pc = body;
    for (;;) {
      PcNode* p = persistent().top->pc;
      if (p == node) break;
      if (p == exit || !p) return;
      dispatchNode(p);
      pollInterrupt();
    }
  }
  persistent().top->pc = exit;
}
}  // namespace

namespace {
// A run in doubles that stopped before a statement of the loop goes on node by node from there
// to the loop's head; false when the pass left the loop instead (a break, a return).
bool finishPass(PcNode* node, const ScalarStop& stop) {
  PcNode* p = stop.node;
  if (stop.statement > 0) {
    // The group is where a failure leaves the frame, as on the general route: an automaton's
    // next run starts it again, not the loop's next pass.
    persistent().top->pc = p;
    for (uint32_t i = stop.statement; i < p->noperands; ++i) p->operands[i]->fn(p->operands[i]);
    persistent().top->pc = p->next;
    pollInterrupt();
  } else {
    persistent().top->pc = p;
  }
  PcNode* exit = node->next;
  for (;;) {
    p = persistent().top->pc;
    if (p == node) return true;
    if (p == exit || !p) return false;
    dispatchNode(p);
    pollInterrupt();
  }
}

// The loop's passes in doubles as far as they go: the loop done, or the general route to go on
// from its head (the doubles refused the loop or stopped in a pass, which is finished here).
// *stoppedAt, where given, gets the statement a run in doubles stopped before.
enum class InDoubles { Done, GoOn, Refused };
InDoubles runInDoubles(PcNode* node, bool again = false, const PcNode** stoppedAt = nullptr) {
  ScalarStop stop;
  switch (runScalarLoop(node, &stop, growRealForOneIndex, again)) {
    case kLoopDone: return InDoubles::Done;
    case kLoopStopped:
      if (stoppedAt) {
        const PcNode* p = stop.node;
        *stoppedAt = stop.statement > 0 ? p->operands[stop.statement] : isCommandList(p->opcode) ? p->operands[0] : p;
      }
      return finishPass(node, stop) ? InDoubles::GoOn : InDoubles::Done;
    // A counting loop left to the general route for now: from its head, untouched.
    case kLoopWalked: return InDoubles::GoOn;
    default: return InDoubles::Refused;
  }
}

// A loop the doubles refused as it started runs one pass node by node and is tried in doubles
// again (retriesScalarLoop); `more` steps to the next pass and tests it. Done when the loop
// ended, or left in that pass.
template <typename More>
InDoubles retryAfterOnePass(PcNode* node, More more, uint32_t counter = kNoGrownSlot,
                            uint32_t bound = kNoGrownSlot, const PcNode* condition = nullptr) {
  if (!retriesScalarLoop(node)) return InDoubles::Refused;
  bool first = true, atHead = false;
  runPasses(
      node,
      [&] {
        if (first) {
          first = false;
          return more();
        }
        atHead = true;  // back at the head with the next pass untested: the doubles test it
        return false;
      },
      counter, bound, condition);
  if (!atHead) return InDoubles::Done;
  return runInDoubles(node, true);
}
}  // namespace

namespace {
template <typename More>
void countingPasses(PcNode* node, More more) {
  runPasses(node, more, node->value, node->operands[0]->value);
}

// The heads of loops the doubles refused whatever their variables hold (an automaton's loop,
// resumed at each of its steps): the passes node by node, as the routines below run them once
// the doubles refuse, without asking the doubles again. Set by the loop's run (keepToPasses), not
// by the parser.
Value* for1aPasses(PcNode* node) {
  const double end = getVarMat(node->operands[0]->value)->rdata[0];
  countingPasses(node, [&] { return stepCounter(node->value, 1) <= end; });
  return theEmptyMat();
}

Value* for1bPasses(PcNode* node) {
  const double* limits = getVarMat(node->operands[0]->value)->rdata;
  const double step = limits[0], end = limits[1];
  countingPasses(node, [&] { return steppedOn(node->value, step, end); });
  return theEmptyMat();
}

template <bool While>
Value* conditionPasses(PcNode* node) {
  PcNode* condition = node->operands[0];
  runPasses(node, [&] { return (conditionHolds(condition) != 0) == While; }, kNoGrownSlot, kNoGrownSlot, condition);
  return theEmptyMat();
}

// A while loop whose test compares two real literals that hold (while 1 == 1), or an until loop
// whose test compares two that do not: the test is not read again.
Value* loopForever(PcNode* node) {
  // The test, read by no pass, is passed for the room's proof alone.
  runPasses(node, [] { return true; }, kNoGrownSlot, kNoGrownSlot, node->operands[0]);
  return theEmptyMat();
}

// A test that compares two real literals: whether it holds, read once; -1 for any other test.
int fixedTruth(const PcNode* condition) {
  if (!isComparison(condition->opcode)) return -1;
  const PcNode* a = condition->operands[0];
  const PcNode* b = condition->operands[1];
  if (a->opcode != OP_LITERAL || b->opcode != OP_LITERAL || a->literal->l2type != L2_REAL_SCALAR ||
      b->literal->l2type != L2_REAL_SCALAR)
    return -1;
  return compareScalars(condition->opcode, a->literal->rdata[0], b->literal->rdata[0]) != 0;
}

// The loop's head takes its routine of passes once the doubles refused it for good.
void keepToPasses(PcNode* node, PcOprn passes) {
  if (scalarLoopRefusedForGood(node)) node->fn = passes;
}

// A stop that goes on at the head of such a loop when its automaton runs again goes on at the
// loop's body instead, where the head would send it without reading anything.
void resumeStopsAtBody(PcNode* head) {
  std::unordered_set<PcNode*> region;
  collectBlockRegion(head->operands[1], head, &region);
  for (PcNode* n : region)
    if (n->opcode == OP_STOP && n->operands[0] == head) n->operands[0] = head->operands[1];
}

template <bool While>
void keepConditionToPasses(PcNode* node) {
  if (!scalarLoopRefusedForGood(node)) return;
  const int fixed = fixedTruth(node->operands[0]);
  if (fixed >= 0 && (fixed != 0) == While) {
    node->fn = loopForever;
    resumeStopsAtBody(node);
  } else {
    node->fn = conditionPasses<While>;
  }
}
}  // namespace

Value* execFor1aBlock(PcNode* node) {
  double end = 0;
  auto more = [&] { return stepCounter(node->value, 1) <= end; };
  InDoubles d = runInDoubles(node);
  if (d == InDoubles::Refused) {
    keepToPasses(node, for1aPasses);
    end = getVarMat(node->operands[0]->value)->rdata[0];
    d = retryAfterOnePass(node, more, node->value, node->operands[0]->value);
  }
  if (d == InDoubles::Done) return theEmptyMat();
  end = getVarMat(node->operands[0]->value)->rdata[0];
  countingPasses(node, more);
  return theEmptyMat();
}

// The while and until loops: their head is the jump of the condition, the body leads back.
template <bool While>
Value* execConditionLoop(PcNode* node) {
  PcNode* condition = node->operands[0];
  auto more = [&] { return (conditionHolds(condition) != 0) == While; };
  InDoubles d = runInDoubles(node);
  if (d == InDoubles::Refused) {
    keepConditionToPasses<While>(node);
    d = retryAfterOnePass(node, more, kNoGrownSlot, kNoGrownSlot, condition);
  }
  if (d == InDoubles::Done) return theEmptyMat();
  runPasses(node, more, kNoGrownSlot, kNoGrownSlot, condition);
  return theEmptyMat();
}
Value* execWhileLoop(PcNode* node) { return execConditionLoop<true>(node); }
Value* execUntilLoop(PcNode* node) { return execConditionLoop<false>(node); }

// A do loop's test, reached after a pass: the test and the passes after it run in doubles from
// here, as a loop headed by the test; what they cannot do, the test does node by node.
// A do loop whose body grows a matrix by columns, where the doubles leave it, runs its passes
// from the test with room after the matrix's rows, as a while loop of the same test would.
template <bool While>
[[gnu::noinline]] bool runDoPassesWithRoom(PcNode* node) {
  PcNode* condition = node->operands[0];
  auto more = [&] { return (conditionHolds(condition) != 0) == While; };
  return runPassesWithRoom(node, more, kNoGrownSlot, kNoGrownSlot, condition);
}

// The test of a do loop the doubles refused whatever its variables hold: the passes from the
// test on, as a loop of the condition runs them once the doubles refuse it (the body's first
// pass ran before the test). Set by the loop's run, not by the parser.
template <bool While>
Value* doPasses(PcNode* node) {
  PcNode* condition = node->operands[0];
  runPasses(node, [&] { return (conditionHolds(condition) != 0) == While; }, kNoGrownSlot, kNoGrownSlot, condition);
  return theEmptyMat();
}

template <bool While>
Value* execDoTest(PcNode* node) {
  const PcNode* stoppedAt = nullptr;
  const InDoubles d = runInDoubles(node, false, &stoppedAt);
  if (d == InDoubles::Done) return theEmptyMat();
  if (d == InDoubles::Refused && scalarLoopRefusedForGood(node)) {
    node->fn = doPasses<While>;
    return doPasses<While>(node);
  }
  // The test comes here at every pass: the room is asked for where the doubles refused the
  // loop or stopped before a store into a matrix, with the look first.
  if ((d == InDoubles::Refused || (stoppedAt && stoppedAt->opcode == OP_REF2_ASGN)) &&
      loopStoresByColumns(node) && runDoPassesWithRoom<While>(node))
    return theEmptyMat();
  bool holds = conditionHolds(node->operands[0]);
  persistent().top->pc = holds == While ? node->operands[1] : node->next;
  return theEmptyMat();
}
Value* execDoWhileTest(PcNode* node) { return execDoTest<true>(node); }
Value* execDoUntilTest(PcNode* node) { return execDoTest<false>(node); }

Value* prepFor1bBlock(PcNode* node) {
  PcNode* range = node->operands[1];
  double bounds[3];  // start, step, end, as the range holds them
  if (!boundsInDoubles(range, 3, bounds) || bounds[1] == 0) {
    Value* a = evalChild(range, 0);
    Value* b = evalChild(range, 2);
    Value* s = evalChild(range, 1);
    if (!readBound(a, &bounds[0]) || !readBound(b, &bounds[2]) || !readBound(s, &bounds[1]) || bounds[1] == 0)
      error_colon2(range, a, b, s);
    releaseMat(a);
    releaseMat(b);
    releaseMat(s);
  }
  startFor1b(node, bounds);
  return theEmptyMat();
}

Value* execFor1bBlock(PcNode* node) {
  double step = 0, end = 0;
  auto readLimits = [&] {
    const double* limits = getVarMat(node->operands[0]->value)->rdata;
    step = limits[0];
    end = limits[1];
  };
  auto more = [&] { return steppedOn(node->value, step, end); };
  InDoubles d = runInDoubles(node);
  if (d == InDoubles::Refused) {
    keepToPasses(node, for1bPasses);
    readLimits();
    d = retryAfterOnePass(node, more, node->value, node->operands[0]->value);
  }
  if (d == InDoubles::Done) return theEmptyMat();
  readLimits();
  countingPasses(node, more);
  return theEmptyMat();
}

// ---- the repeat loop ----

namespace {
// The count of a repeat loop: a real scalar truncated toward zero, or the element of an
// integer scalar or a one-element integer, byte or binary matrix.
bool readCount(Value* v, int32_t* n) {
  switch (v->l2type) {
    case L2_REAL_SCALAR: *n = dbl_to_int32(v->rdata[0]); return true;
    case L2_INT_SCALAR: *n = intData(v)[0]; return true;
    case L2_INT_MATRIX: if (v->len != 1) return false; *n = intData(v)[0]; return true;
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      if (v->len != 1) return false;
      *n = byteData(v)[0];
      return true;
    default: return false;
  }
}
}  // namespace

Value* prepFor3Block(PcNode* node) {
  PcNode* countNode = node->operands[0];
  Value* c = countNode->fn(countNode);
  int32_t n;
  if (!readCount(c, &n) || n < 1) error_for_loop_counter(countNode, c);
  releaseMat(c);
  Value* state = newIntMat(1, 2);
  intData(state)[0] = -1;
  intData(state)[1] = n;
  updVar(node->value, state);
  persistent().top->pc = node->next;
  return theEmptyMat();
}

Value* execFor3Block(PcNode* node) {
  int32_t* state = intData(getVarMat(node->value));
  if (++state[0] >= state[1]) {
    updVar(node->value, theTrueMat());  // the counter record goes
    persistent().top->pc = node->next;
  } else {
    persistent().top->pc = node->operands[0];
  }
  return theEmptyMat();
}

// ---- switch ----

Value* execSwitchBlock(PcNode* node) {
  Value* subject = evalChild(node, 0);
  PcNode* cases = node->operands[1];
  for (uint32_t i = 0; i < cases->noperands; ++i) {
    PcNode* c = cases->operands[i];
    Value* value = evalChild(c, 0);
    bool match = c->value == static_cast<uint32_t>(KW_CASES) ? memberOfSet(subject, value, c)
                                                             : are_equal(subject, value);
    if (value != subject) releaseMat(value);
    if (match) {
      releaseMat(subject);
      persistent().top->pc = c->operands[1];
      return theEmptyMat();
    }
  }
  releaseMat(subject);
  persistent().top->pc = node->next;
  return theEmptyMat();
}

// ---- try and throw ----

namespace {
// A try statement protects its body while the body runs; leaving by any path ends it.
struct TryProtection {
  Xex* kind;
  explicit TryProtection(Xex* x) : kind(x) { ++kind->trydepth; }
  ~TryProtection() { --kind->trydepth; }
  TryProtection(const TryProtection&) = delete;
  TryProtection& operator=(const TryProtection&) = delete;
};

// Runs a try body from `from` (its first node, or where an automaton's run goes on inside it)
// until control reaches the statement after the try or leaves the body by a jump; the frame's
// next node is then where execution goes on.
void runTryBody(PcNode* start, PcNode* after, PcNode* from) {
  std::unordered_set<PcNode*> body;  // filled on the first jump that may leave
  persistent().top->pc = from;
  for (;;) {
    pollInterrupt();
    PcNode* p = persistent().top->pc;
    if (!p || p == after) return;
    p->fn(p);
    if (p->opcode != OP_UGOTO && p->opcode != OP_TRY) continue;
    PcNode* to = persistent().top->pc;
    if (!to || to == after) return;
    if (body.empty()) collectBlockRegion(start, after, &body);
    if (!body.count(to)) return;
  }
}
}  // namespace

namespace {
// Where the try's body starts: its first node, or the next step of an automaton's run going on
// inside it (the next try on the way, or the node it goes on from).
PcNode* tryBodyStart(PcNode* node) {
  std::vector<PcNode*>& path = frameState().tryResumePath;
  if (path.empty() || path.front() != node) return node->operands[0];
  path.erase(path.begin());
  PcNode* from = path.front();
  if (path.size() == 1) path.clear();
  return from;
}
}  // namespace

Value* execTryBlock(PcNode* node) {
  int id = static_cast<int>(node->value);
  Xex* kind = getXex(id);
  uint32_t depth = getStackDepth();
  // The records the body makes are logged while it runs, for a catch to free those its ended
  // statements left; whatever way the body is left, its part of the log closes.
  struct TryLog {
    bool open = true;
    TryLog() { openTryLog(); }
    ~TryLog() {
      if (open) closeTryLog(false);
    }
    void closeCaught() {
      open = false;
      closeTryLog(true);
    }
  } log;
  try {
    TryProtection protect(kind);
    try {
      runTryBody(node->operands[0], node->next, tryBodyStart(node));
    } catch (const std::bad_alloc&) {
      allocFailed(kAllocSizeUnknown);  // raised while protected, so a try of any error takes it
    } catch (const std::length_error&) {
      allocFailed(kAllocSizeUnknown);
    }
  } catch (const XexJump& jump) {
    if (jump.id != id) throw;
    // Protection has ended with the body; the catch body runs in the try's own frame.
    dumpFuncStackTo(depth);
    log.closeCaught();
    persistent().top->pc = node->operands[1];
  }
  return theEmptyMat();
}

Value* throwXex(PcNode* node) {
  PcNode* operand = node->operands[0];
  releaseMat(operand->fn(operand));
  int id = static_cast<int>(node->value);
  if (getXex(id)->trydepth > 0) throw XexJump{id};
  throw CommandLoopJump{};
}
