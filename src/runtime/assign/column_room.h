// Room at the end of each row of a matrix that a loop grows by columns.
//
// Rows lie one after another, so a column added to a matrix moves every row, and a loop that
// adds n columns one by one moves n^2 / 2 columns. While such a loop runs, the matrix may
// instead keep room after each row (its rows `stride` elements apart), and a new column is
// written into that room, whole or an element at a time (x[i, j] = v, the rest of the new
// column zero). Every reader of a matrix assumes its rows adjacent, so the room may exist only
// where no reader can come: the loop's body is first shown to consist of column or element
// stores into one variable whose other operands run no code that could read it (literals,
// other variables, matrix literals of those, "$" of the target and arithmetic on numbers), and
// of counts kept beside them (j = j + 1, j += 1), under a test of numbers for a loop of a
// condition (a do loop's included); the variables it reads as numbers are checked to hold
// numbers before each pass, so that their arithmetic runs no code of the user's. A loop of the
// rows inside the loop of the columns, and a body that branches on tests of numbers (if, else,
// break, continue, loops of a condition inside), are shown the same way, and one room lasts
// all their runs. A call of a function of the user's may reach the variable (a script it runs
// sees the console's), so a body that makes one keeps the rows adjacent. The rows close up again
// when the loop ends by any path, an error or an interrupt included, before anything else runs.
#pragma once
#include <cstdint>
#include "core/opcodes.h"
#include "frontend/tree.h"
#include "values/matrix.h"

struct PcNode;
struct Variable;

constexpr uint32_t kNoGrownSlot = UINT32_MAX;

// The variables other than a counting loop's counter that a body keeping room reads as numbers
// or stores numbers into: each must hold a real or integer number before a pass, and one
// stored into have no domain, or the rows close for the rest of the loop.
constexpr uint32_t kRoomGuards = 8;
struct RoomGuards {
  uint32_t slot[kRoomGuards] = {};
  bool stored[kRoomGuards] = {};
  uint32_t count = 0;
};

// The local slot that the statements of a loop's body store whole columns or elements into
// (x[:, j] = v or x[i, j] = v; each statement), with only counts kept beside them (j = j + 1;),
// when nothing in the body, nor the loop's test, reads that slot but the stores themselves and
// their "$"; kNoGrownSlot otherwise. counter and bound are a counting loop's own slots
// (kNoGrownSlot for a loop of a condition, whose test is `condition`); the variables read as
// numbers go into *guards.
uint32_t columnGrownSlot(PcNode* const* statements, uint32_t n, uint32_t counter, uint32_t bound,
                         const PcNode* condition = nullptr, RoomGuards* guards = nullptr);

// The same for a loop whose body is a counting loop of such a body (for i = a:b, x[i, k] = v;
// end, or a:s:b), with such statements before and after it, `outer` its head, counter and
// bound its own slots (kNoGrownSlot for a loop of a condition, whose test is `condition`): the
// inner loop's bounds, read at each outer pass, are arithmetic on numbers and on nrows(x) and
// ncols(x) of the grown x, so that one room may last the whole outer loop. *loop gets the
// body's parts.
struct NestedRoomLoop {
  PcNode* before = nullptr;  // the group of statements before the inner loop, if any
  PcNode* prep = nullptr;    // the inner loop's start, which reads its bounds
  PcNode* head = nullptr;    // the inner loop's head
  PcNode* after = nullptr;   // the group after it, if any
};
uint32_t nestedColumnGrownSlot(PcNode* body, const PcNode* outer, uint32_t counter, uint32_t bound,
                               const PcNode* condition, RoomGuards* guards, NestedRoomLoop* loop);

// The same for a body of several groups joined by tests and jumps (if, else, break,
// continue, and the tests of while, until and do loops inside): each group's statements as
// columnGrownSlot takes them, each test one of numbers, each jump back to `head` (the loop's
// head or a do loop's test), out to `exit` or to another node of the body.
uint32_t branchingColumnGrownSlot(PcNode* body, const PcNode* head, const PcNode* exit, uint32_t counter,
                                  uint32_t bound, const PcNode* condition, RoomGuards* guards);
// The most nodes of a body the room looks at: enough for a few tests and groups.
constexpr uint32_t kRoomLookNodes = 24;
// Whether a body's first nodes, from `body` on to `head`, may store columns or elements of a
// matrix (x[i, j] = v): a look cheaper than the proofs above, for a loop that would ask at
// every pass. Inline: a do loop the doubles run part of asks it at every pass.
inline bool storesByColumns(const PcNode* body, const PcNode* head) {
  const PcNode* todo[2 * kRoomLookNodes + 1];
  uint32_t pending = 0, seen = 0;
  todo[pending++] = body;
  while (pending && seen++ < kRoomLookNodes) {
    const PcNode* n = todo[--pending];
    if (!n || n == head) continue;
    if (isCommandList(n->opcode)) {
      for (uint32_t i = 0; i < n->noperands; ++i)
        if (n->operands[i]->opcode == OP_REF2_ASGN) return true;
    } else if (n->noperands == 2 && (n->opcode == OP_TGOTO || n->opcode == OP_FGOTO || n->opcode == OP_FOR_1A ||
                                     n->opcode == OP_FOR_1B)) {
      todo[pending++] = n->operands[1];
    }
    todo[pending++] = n->next;
  }
  return false;
}
// Whether a test's jump of such a body only jumps: the plain jump or one that compares in
// place. Any other (the head of a loop inside, which would run its passes itself) is run as the
// plain jump of its opcode, its loop going pass by pass with the body's.
bool isPlainTestJump(const PcNode* n);

class ColumnRoom {
 public:
  ColumnRoom(Variable* var, const RoomGuards& guards) : var_(var), guards_(guards) {}
  ~ColumnRoom() { close(); }
  ColumnRoom(const ColumnRoom&) = delete;
  ColumnRoom& operator=(const ColumnRoom&) = delete;

  // Writes v into column `column` (1-based) of the variable's value (real, integer, complex,
  // byte, multiprecision or big-integer matrices of two rows or more): as the column after its
  // last, when every row is stored (rows the whole-dimension index) and v holds one element per
  // row, or a scalar for them all; or, with rows one position `row`, one element into that row
  // of the column after the last (the column's other rows zero) or, while the value keeps room,
  // of a column it has. v is of the value's element kind, or real or integer numbers, converted
  // as the general stores convert them. False, with nothing changed, otherwise. The first store
  // past the last column of a loop is declined too, so that a loop adding one column pays
  // nothing for the room.
  bool take(Value* v, Value* rows, Value* cols, int row, int column);
  // The bounds of an inner loop's range that nestedColumnGrownSlot accepted (two, or start,
  // step and end), read as finite numbers where the room keeps its reads; false where they
  // need the general route.
  bool readBounds(const PcNode* range, double* bounds) const;
  // Whether the value's rows lie apart now, so that only take may write its elements.
  bool keeping() const { return stride_ != 0; }
  // Before each pass, its test included: where a guarded variable holds no number, rows
  // adjacent again and the loop's later stores take the general route; before the rows part,
  // only that pass's stores do.
  void beforePass();
  // After a store declined: rows adjacent again, and, when the value kept room, the loop's
  // later stores take the general route.
  void giveUp();

 private:
  void close();

  Variable* var_;
  RoomGuards guards_;
  Value* room_ = nullptr;  // the record that keeps the room
  uint32_t stride_ = 0;  // elements from one row's start to the next; 0 while rows are adjacent
  bool seen_ = false;
  bool off_ = false;
  bool held_ = false;  // the pass's guards failed before the rows parted
};
