// The test that every element of a real array is finite, in branch-free blocks.
#include "kernels/linalg/finite_scan.h"
#include <cmath>

namespace {

constexpr size_t kBlock = 512;
constexpr size_t kLanes = 8;

// x * 0 is a zero for every finite x and NaN for an infinity or NaN, so a block's sum of them
// is NaN exactly when the block holds one. Independent lanes let the compiler vectorize the
// sum, which strict IEEE arithmetic forbids it to reorder.
bool blockFinite(const double* x) {
  double acc[kLanes] = {};
  for (size_t j = 0; j < kBlock; j += kLanes)
    for (size_t l = 0; l < kLanes; ++l) acc[l] += x[j + l] * 0.0;
  double s = 0.0;
  for (double a : acc) s += a;
  return s == s;
}

}  // namespace

bool allFiniteArray(const double* x, size_t len) {
  size_t k = 0;
  for (; len - k >= kBlock; k += kBlock)
    if (!blockFinite(x + k)) return false;
  for (; k < len; ++k)
    if (!std::isfinite(x[k])) return false;
  return true;
}
