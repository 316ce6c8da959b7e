// Carlson's R_F(x, y, z) of many arguments at once, bit for bit as the library's routine of one
// gives each (src/kernels/special/cephes.cpp, carlsonRF) in its general case.
#pragma once
#include <cstddef>

namespace cephes {

// out[k] = R_F(x[k], y[k], z) for k < n where x[k], y[k] and z are positive, finite and apart,
// NaN elsewhere (the one-argument routine's to answer): the extended-precision duplication of the
// routine, its steps and their order the same, four arguments side by side, where one at a time
// each step waited on the last one's square roots.
void carlsonRFApart(const double* x, const double* y, double z, double* out, size_t n);

}  // namespace cephes
