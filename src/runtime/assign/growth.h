// Growth of values past their end: room for new elements, filled with their type's zero.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/polled_copy.h"
#include "values/matrix.h"

// Slot routines: the slot holds m with one link. A value grown in place is returned as it is
// and the slot is left alone; a new record takes the slot's link and the old one loses it.
// Sizes are the new row and column counts (or element count n); they never shrink a value.

// Real values (scalars and matrices).
Value* rvGetNewRow(Value** slot, Value* m, uint32_t rows);
Value* rvGetNewCol(Value** slot, Value* m, uint32_t cols);
Value* rvGetNewRC(Value** slot, Value* m, uint32_t rows, uint32_t cols);
Value* rhvecGetNewCol(Value** slot, Value* m, uint32_t n);

// Complex values; each part may itself be shared and is then replaced, never changed.
Value* cvGetNewRow(Value** slot, Value* z, uint32_t rows);
Value* cvGetNewCol(Value** slot, Value* z, uint32_t cols);
Value* cvGetNewRC(Value** slot, Value* z, uint32_t rows, uint32_t cols);
Value* chvecGetNewCol(Value** slot, Value* z, uint32_t n);

// Real values made complex with zero imaginary parts, grown at the same time.
Value* toCompVar(Value** slot, Value* m);
Value* toCompWithNewRow(Value** slot, Value* m, uint32_t rows);
Value* toCompWithNewCol(Value** slot, Value* m, uint32_t cols);
Value* toCompWithNewRC(Value** slot, Value* m, uint32_t rows, uint32_t cols);

// Integer values; an integer scalar grown becomes an integer matrix on both paths.
Value* ihvecGetNewCol(Value** slot, Value* m, uint32_t n);
Value* imGetNewRow(Value** slot, Value* m, uint32_t rows);
Value* imGetNewCol(Value** slot, Value* m, uint32_t cols);
Value* imGetNewRC(Value** slot, Value* m, uint32_t rows, uint32_t cols);

// Byte and binary values. In place a record keeps its kind; a new record from these four is
// a byte matrix, from bitmGetNewRow a binary matrix.
Value* bhvecGetNewCol(Value** slot, Value* m, uint32_t n);
Value* bymGetNewRow(Value** slot, Value* m, uint32_t rows);
Value* bymGetNewCol(Value** slot, Value* m, uint32_t cols);
Value* bymGetNewRC(Value** slot, Value* m, uint32_t rows, uint32_t cols);
Value* bitmGetNewRow(Value** slot, Value* m, uint32_t rows);

// Multiprecision and big-integer matrices: new elements are new zero numbers; the numbers of
// an unshared matrix move into a new record, those of a shared one are copied.
Value* mpfmGetNewRow(Value** slot, Value* m, uint32_t rows);
Value* mpfmGetNewCol(Value** slot, Value* m, uint32_t cols);
Value* mpfmGetNewRC(Value** slot, Value* m, uint32_t rows, uint32_t cols);
Value* bintmGetNewRow(Value** slot, Value* m, uint32_t rows);
Value* bintmGetNewCol(Value** slot, Value* m, uint32_t cols);
Value* bintmGetNewRC(Value** slot, Value* m, uint32_t rows, uint32_t cols);

// A string grown to n characters, the new ones blanks, NUL after the last.
Value* txmAddLen(Value** slot, Value* s, uint32_t n);
// A value list grown to n entries, the new ones the empty value.
Value* vlGetNewLen(Value** slot, Value* v, uint32_t n);
// A value list of no other holder with room for one item before its first
// (values/list_front.h).
Value* vlRoomAtFront(Value** slot, Value* v);

// A plain routine for working buffers held by their caller: a replaced record is released
// with releaseMat (freed only when it is an unlinked temporary). Room for size characters and
// the NUL; text and len unchanged.
Value* strmat_extend_cap(Value* s, uint32_t size);

// An index typed by the user may ask for gigabytes, so the fills of new elements go in
// blocks and poll the interrupt between them (fillPolled); a request larger than the memory
// the system could give now is the allocation error before anything is tried
// (refuseBeyondMemory).
// New zero values of rows x cols elements, made that way.
Value* zeroRealBlock(uint32_t rows, uint32_t cols);
Value* zeroComplexBlock(uint32_t rows, uint32_t cols);

// Stores the replacement into the slot with one link; the old value loses the slot's link.
Value* replaceInSlot(Value** slot, Value* old, Value* replacement);
