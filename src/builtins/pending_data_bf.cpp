// PENDING until the data and text builtins are built: sscanf with one conversion read by the C library, and
// the extremum kernels of the data builtins.
#include <cstdio>
#include <cstring>
#include "builtins/data_bf.h"
#include "values/construct.h"
#include "values/pools.h"

Matrix* sscanf_bf(Matrix* args, Vector*, PcNode*) {
  if (args->l2type != L2_LIST || args->len != 2) return theEmptyMat();
  const char* text = strData(listData(args)[0]);
  const char* format = strData(listData(args)[1]);
  if (strcmp(format, "%d") == 0) {
    int k;
    return sscanf(text, "%d", &k) == 1 ? newIntScalarMat(k) : theEmptyMat();
  }
  if (strcmp(format, "%lf") == 0) {
    double d;
    return sscanf(text, "%lf", &d) == 1 ? newRealScalarMat(d) : theEmptyMat();
  }
  return theEmptyMat();
}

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
