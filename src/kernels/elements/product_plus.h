// x .* y + z of real arrays in one pass.
#pragma once
#include <cstddef>

// out[k] = x[k]·y[k] + z[k] for k < n: the product rounded and then the sum, as .* and + give
// them one after the other. out may be x or y itself, never a part of one.
void productPlusInto(double* out, const double* x, const double* y, const double* z, size_t n);
