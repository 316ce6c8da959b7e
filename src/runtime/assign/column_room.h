// Room at the end of each row of a matrix that a counted loop grows by columns.
//
// Rows lie one after another, so a column added to a matrix moves every row, and a loop that
// adds n columns one by one moves n^2 / 2 columns. While such a loop runs, the matrix may
// instead keep room after each row (its rows `stride` elements apart), and a new column is
// written into that room, whole or an element at a time (x[i, j] = v, the rest of the new
// column zero). Every reader of a matrix assumes its rows adjacent, so the room may exist only
// where no reader can come: the loop's body is first shown to consist of column or element
// stores into one variable whose other operands run no code that could read it (literals,
// other variables, matrix literals of those, "$" of the target and arithmetic on numbers that
// are numbers by construction), and the rows close up again when the loop ends by any path,
// an error or an interrupt included, before anything else runs.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;
struct Variable;

constexpr uint32_t kNoGrownSlot = UINT32_MAX;

// The local slot that every statement of a counted loop's body stores whole columns or
// elements into (x[:, j] = v or x[i, j] = v; each statement), when nothing in the body reads
// that slot but the stores themselves and their "$"; kNoGrownSlot otherwise. counter and bound
// are the loop's own slots.
uint32_t columnGrownSlot(PcNode* const* statements, uint32_t n, uint32_t counter, uint32_t bound);

class ColumnRoom {
 public:
  explicit ColumnRoom(Variable* var) : var_(var) {}
  ~ColumnRoom() { close(); }
  ColumnRoom(const ColumnRoom&) = delete;
  ColumnRoom& operator=(const ColumnRoom&) = delete;

  // Writes v into column `column` (1-based) of the variable's value (real, integer, complex,
  // byte, multiprecision or big-integer matrices of two rows or more): as the column after its last, when every row is stored
  // (rows the whole-dimension index) and v holds one element per row, or a scalar for them
  // all; or, with rows one position `row`, one element into that row of the column after the
  // last (the column's other rows zero) or, while the value keeps room, of a column it has.
  // v is of the value's element kind, or real or integer numbers, converted as the general
  // stores convert them. False, with nothing changed,
  // otherwise. The first store past the last column of a loop is declined too, so that a
  // loop adding one column pays nothing for the room.
  bool take(Value* v, Value* rows, Value* cols, int row, int column);
  // Whether the value's rows lie apart now, so that only take may write its elements.
  bool keeping() const { return stride_ != 0; }
  // After a store declined: rows adjacent again, and, when the value kept room, the loop's
  // later stores take the general route.
  void giveUp();

 private:
  void close();

  Variable* var_;
  Value* room_ = nullptr;  // the record that keeps the room
  uint32_t stride_ = 0;  // elements from one row's start to the next; 0 while rows are adjacent
  bool seen_ = false;
  bool off_ = false;
};
