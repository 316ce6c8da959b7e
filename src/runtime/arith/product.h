// Shared pieces of the matrix-product kernels: the dense real product and its BLAS switch.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

namespace arith {

// Products of at least this many multiply-adds go to BLAS when every element is finite.
constexpr uint64_t kBlasMinWork = 64ull * 64 * 64;
bool productFitsBlas(const Value* a, const Value* b);

// a·b of two real matrices that fit the library, by the library, as a new real value; null
// when a factor holds an infinity or NaN, which the plain loops take.
Value* libraryProduct(Value* a, Value* b);

// a·b of two real-element values whose inner sizes agree, as a new real value.
Value* realMatmul(Value* a, Value* b);

// a·b with both read as reals (integers, bytes, ranges, full storage): a side of one element
// scales the other, else the matrix product with its size check.
Value* realProduct(Value* a, Value* b, PcNode* node);

// A range times an integer matrix, and an integer matrix times a range, the integers read
// as reals.
Value* rangeTimesIntMatrix(Value* r, Value* m, PcNode* node);
Value* intMatrixTimesRange(Value* m, Value* r, PcNode* node);

}  // namespace arith
