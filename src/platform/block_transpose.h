// A rectangle of doubles moved to its transpose between two row-major arrays of any row
// lengths, two rows and two columns at a time in registers: the triangle copies and the
// transposes around the factorizations walk both sides in whole cache lines with it.
#pragma once
#include <cstddef>
#include <cstdint>

// dst[c * dstRow + r] = src[r * srcRow + c] for r < rows, c < cols. The two rectangles must not
// overlap; the doubles move as they are (NaN payloads, -0).
void transposeBlock(const double* src, size_t srcRow, double* dst, size_t dstRow, uint32_t rows, uint32_t cols);
// The same with each sign changed, as negation changes it (a NaN's sign too): the conjugate
// transpose's imaginary parts.
void transposeBlockNegated(const double* src, size_t srcRow, double* dst, size_t dstRow, uint32_t rows,
                           uint32_t cols);
