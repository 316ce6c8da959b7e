// The tests that every element of a real array is finite (the BLAS's threads or branch-free
// blocks) and that a library product's factors were.
#include "kernels/linalg/finite_scan.h"
#include <climits>
#include <cmath>
#include "kernels/linalg/blas_threads.h"
#include "kernels/linalg/lapack.h"

// Present only when the BLAS library is OpenBLAS, whose product kernels have no branch on the
// values; another library may skip the terms of a zero factor.
extern "C" int openblas_get_num_threads() __attribute__((weak));

namespace {

constexpr size_t kBlock = 512;
constexpr size_t kLanes = 8;
// From here a scan shared among the library's threads, awake for the product that follows,
// beats one processor's.
constexpr size_t kSharedScan = size_t(1) << 18;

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

bool scanFinite(const double* x, size_t len) {
  size_t k = 0;
  for (; len - k >= kBlock; k += kBlock)
    if (!blockFinite(x + k)) return false;
  for (; k < len; ++k)
    if (!std::isfinite(x[k])) return false;
  return true;
}

// A sum of magnitudes is NaN or infinite when an element is, and finite otherwise unless it
// overflows: a finite sum proves every element finite; any other leaves the question open.
bool magnitudesFinite(const double* x, size_t len) {
  const lapack_int one = 1;
  for (size_t k = 0; k < len; k += INT_MAX) {
    const lapack_int n = static_cast<lapack_int>(len - k < INT_MAX ? len - k : INT_MAX);
    if (!std::isfinite(dasum_(&n, x + k, &one))) return false;
  }
  return true;
}

}  // namespace

bool allFiniteArray(const double* x, size_t len) {
  if (len >= kSharedScan && blasHasThreads()) {
    blasThreadsFor(len);
    if (magnitudesFinite(x, len)) return true;
  }
  return scanFinite(x, len);
}

bool blasFormsEveryTerm() { return openblas_get_num_threads != nullptr; }

bool productEdgesFinite(const double* c, size_t m, size_t p) {
  for (size_t j = 0; j < p; ++j)
    if (!std::isfinite(c[j])) return false;
  for (size_t i = 1; i < m; ++i)
    if (!std::isfinite(c[i * p])) return false;
  return true;
}
