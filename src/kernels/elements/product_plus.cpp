// x .* y + z of real arrays in one pass, where the two operators take a pass each.
#include "kernels/elements/product_plus.h"

// Each element is read before it is written, so out being x or y keeps no dependence from
// whole vectors; the compiler cannot know that out never overlaps them otherwise.
void productPlusInto(double* out, const double* x, const double* y, const double* z, size_t n) {
#if !defined(__clang__)
#pragma GCC ivdep
#endif
  for (size_t k = 0; k < n; ++k) out[k] = x[k] * y[k] + z[k];
}
