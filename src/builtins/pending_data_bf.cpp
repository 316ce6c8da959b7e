// PENDING until the data builtins are built: the extremum kernels of the data builtins.
#include "builtins/data_bf.h"

namespace {
// Scans from the first element; with NaN-takes-over set, a NaN replaces the running result.
template <class T, bool Max>
T extremum(uint32_t n, const T* x, bool nanTakesOver) {
  T r = x[0];
  for (uint32_t i = 1; i < n; ++i) {
    if (nanTakesOver && x[i] != x[i]) r = x[i];
    else if (Max ? x[i] > r : x[i] < r) r = x[i];
  }
  return r;
}
}  // namespace

double dMax(uint32_t n, const double* x, int flag) { return extremum<double, true>(n, x, flag == 0); }
double dMin(uint32_t n, const double* x, int flag) { return extremum<double, false>(n, x, flag == 0); }
int32_t iMax(uint32_t n, const int32_t* x) { return extremum<int32_t, true>(n, x, false); }
int32_t iMin(uint32_t n, const int32_t* x) { return extremum<int32_t, false>(n, x, false); }
uint8_t bMax(uint32_t n, const uint8_t* x) { return extremum<uint8_t, true>(n, x, false); }
uint8_t bMin(uint32_t n, const uint8_t* x) { return extremum<uint8_t, false>(n, x, false); }
