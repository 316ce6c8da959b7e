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
Matrix* rvGetNewRow(Matrix** slot, Matrix* m, uint32_t rows);
Matrix* rvGetNewCol(Matrix** slot, Matrix* m, uint32_t cols);
Matrix* rvGetNewRC(Matrix** slot, Matrix* m, uint32_t rows, uint32_t cols);
Matrix* rhvecGetNewCol(Matrix** slot, Matrix* m, uint32_t n);

// Complex values; each part may itself be shared and is then replaced, never changed.
Matrix* cvGetNewRow(Matrix** slot, Matrix* z, uint32_t rows);
Matrix* cvGetNewCol(Matrix** slot, Matrix* z, uint32_t cols);
Matrix* cvGetNewRC(Matrix** slot, Matrix* z, uint32_t rows, uint32_t cols);
Matrix* chvecGetNewCol(Matrix** slot, Matrix* z, uint32_t n);

// Real values made complex with zero imaginary parts, grown at the same time.
Matrix* toCompVar(Matrix** slot, Matrix* m);
Matrix* toCompWithNewRow(Matrix** slot, Matrix* m, uint32_t rows);
Matrix* toCompWithNewCol(Matrix** slot, Matrix* m, uint32_t cols);
Matrix* toCompWithNewRC(Matrix** slot, Matrix* m, uint32_t rows, uint32_t cols);

// Integer values; an integer scalar grown becomes an integer matrix on both paths.
Matrix* ihvecGetNewCol(Matrix** slot, Matrix* m, uint32_t n);
Matrix* imGetNewRow(Matrix** slot, Matrix* m, uint32_t rows);
Matrix* imGetNewCol(Matrix** slot, Matrix* m, uint32_t cols);
Matrix* imGetNewRC(Matrix** slot, Matrix* m, uint32_t rows, uint32_t cols);

// Byte and binary values. In place a record keeps its kind; a new record from these four is
// a byte matrix, from bitmGetNewRow a binary matrix.
Matrix* bhvecGetNewCol(Matrix** slot, Matrix* m, uint32_t n);
Matrix* bymGetNewRow(Matrix** slot, Matrix* m, uint32_t rows);
Matrix* bymGetNewCol(Matrix** slot, Matrix* m, uint32_t cols);
Matrix* bymGetNewRC(Matrix** slot, Matrix* m, uint32_t rows, uint32_t cols);
Matrix* bitmGetNewRow(Matrix** slot, Matrix* m, uint32_t rows);

// Multiprecision and big-integer matrices: new elements are new zero numbers; the numbers of
// an unshared matrix move into a new record, those of a shared one are copied.
Matrix* mpfmGetNewRow(Matrix** slot, Matrix* m, uint32_t rows);
Matrix* mpfmGetNewCol(Matrix** slot, Matrix* m, uint32_t cols);
Matrix* mpfmGetNewRC(Matrix** slot, Matrix* m, uint32_t rows, uint32_t cols);
Matrix* bintmGetNewRow(Matrix** slot, Matrix* m, uint32_t rows);
Matrix* bintmGetNewCol(Matrix** slot, Matrix* m, uint32_t cols);
Matrix* bintmGetNewRC(Matrix** slot, Matrix* m, uint32_t rows, uint32_t cols);

// A string grown to n characters, the new ones blanks, NUL after the last.
Matrix* txmAddLen(Matrix** slot, Matrix* s, uint32_t n);
// A value list grown to n entries, the new ones the empty value.
Matrix* vlGetNewLen(Matrix** slot, Matrix* v, uint32_t n);
// A value list of no other holder with room for one item before its first
// (values/list_front.h).
Matrix* vlRoomAtFront(Matrix** slot, Matrix* v);

// Plain routines for working buffers held by their caller: a replaced record is released
// with releaseMat (freed only when it is an unlinked temporary).
// Rows grown to rows; a new record receives the first keep doubles.
Matrix* rmGetNewRow(Matrix* m, uint32_t rows, uint32_t keep);
Matrix* rmGetNewCol(Matrix* m, uint32_t cols);
// Room for size characters and the NUL; text and len unchanged.
Matrix* strmat_extend_cap(Matrix* s, uint32_t size);

// An index typed by the user may ask for gigabytes, so the fills of new elements go in
// blocks and poll the interrupt between them (fillPolled); a request larger than the memory
// the system could give now is the allocation error before anything is tried
// (refuseBeyondMemory).
// New zero values of rows x cols elements, made that way.
Matrix* zeroRealBlock(uint32_t rows, uint32_t cols);
Matrix* zeroComplexBlock(uint32_t rows, uint32_t cols);

// Element count rows x cols of a value about to be made; a count that no record can hold is
// the allocation error (elemSize bytes each, for the message).
uint32_t checkedCount(uint64_t rows, uint64_t cols, uint64_t elemSize);
// Stores the replacement into the slot with one link; the old value loses the slot's link.
Matrix* replaceInSlot(Matrix** slot, Matrix* old, Matrix* replacement);
