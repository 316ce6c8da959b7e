// Arithmetic over small real values (a 1 x 3 position, a 2 x 2 rotation) computed in a few
// doubles on the stack, with no record per operation.
#pragma once
#include <cstdint>
#include "frontend/tree.h"
#include "values/matrix.h"

// A real scalar (len 1) or a real matrix of up to kSmallRealMax elements, row by row: x points
// at the elements where they lie (a variable's record, read while nothing runs) or at room.
// Never copied: x may point into the record's own room.
constexpr uint32_t kSmallRealMax = 8;
struct SmallReal {
  SmallReal() = default;
  SmallReal(const SmallReal&) = delete;
  SmallReal& operator=(const SmallReal&) = delete;
  // Unset until an evaluation fills them: a value made in every operation of a tree.
  uint32_t nrows, ncols, len;
  const double* x;
  double room[kSmallRealMax];
};

// Whether a node's operator may root such a tree: a cheap test before evaluating it, inline for
// the operators (every statement over small values asks it), a call of sum or sqrt out of line.
bool maySmallRealCall(const PcNode* n);
inline bool maySmallRealTree(const PcNode* n) {
  switch (n->opcode) {
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_DOTMUL: case OP_DIV: case OP_NEG: return n->noperands >= 1;
    case OP_BF_CALL: return maySmallRealCall(n);
    default: return false;
  }
}
// The same test for the tree e, the operand of the statement stmt: a call is taken at once where
// the statement keeps compiled steps (below) first among its blocks, for its steps check the
// call themselves, as the walk does where they miss.
inline bool maySmallRealStatement(const PcNode* stmt, const PcNode* e) {
  switch (e->opcode) {
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_DOTMUL: case OP_DIV: case OP_NEG: return e->noperands >= 1;
    case OP_BF_CALL: {
      const auto* first = static_cast<const CompiledBlock*>(stmt->scalarCode);
      return e->noperands == 1 && ((first && first->kind == kSmallPlan) || maySmallRealCall(e));
    }
    default: return false;
  }
}


// The value of e, a tree of arithmetic over small real values (below), the operand of the
// statement stmt, by steps kept with stmt: compiled at its first run for the kinds and shapes its
// operands hold then, each load checking them, and made again where they keep changing; the walk
// (evalSmallReal, in small_reals.cpp) evaluates e where they miss. `into`, where given, is the
// real matrix the statement stores the value into, which nothing else holds: steps that give a
// value of its shape may write it there (out->x then points at its elements), as the store would.
bool evalSmallRealOf(PcNode* stmt, const PcNode* e, SmallReal* out, Value* into);

// The same for the statement stmt, L#k = e, of a list L that nothing else holds, item the record
// at L#k as its store reads it: e's L#k of the same two variables is read there, not looked up
// again; into is the item where it is a real matrix nothing else holds.
bool evalSmallRealItem(PcNode* stmt, const PcNode* e, SmallReal* out, Value* item);

// x op e (op + or -) of the statement's variable x and such a tree e, its operand, as
// evalSmallReal evaluates the node x op e, by steps kept with stmt as evalSmallRealOf's, x read by
// the first of them; `into` as there (x's own record, where x alone holds it).
bool evalSmallRealUpdate(PcNode* stmt, uint32_t opcode, const PcNode* e, SmallReal* out, Value* into);

// The record the general route makes of such a value: a real scalar, or a real matrix.
Value* newSmallRealValue(const SmallReal& r);

// Writes the value into m where m is a real scalar or matrix of its shape that nothing else holds: the
// store that would replace m by a new record of those elements keeps m instead. False, with m
// unchanged, otherwise.
bool storeSmallRealInto(Value* m, const SmallReal& r);
