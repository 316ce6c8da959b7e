// The LU factor of a square sparse matrix by UMFPACK, for the solves and determinants a held
// factor serves.
//
// UMFPACK orders the columns to keep the factor sparse and factors by dense frontal blocks
// through BLAS, many times faster than a column-by-column LU on the systems of grids; its
// solutions are those of any stable LU, to rounding. Its factors are its own, so the factors a
// builtin hands out are still made column by column (sparse_factor.cpp).
#include "kernels/linalg/umfpack_factor.h"
#include <suitesparse/umfpack.h>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>
#include "kernels/linalg/blas_threads.h"
#include "values/memory.h"

using csi = cs_long_t;

struct UmfFactor {
  csi n = 0;
  void* numeric = nullptr;
  // The matrix, for the solve's call (which reads it only to refine, and no refinement is asked).
  std::vector<csi> p, i;
  std::vector<double> x;
  ~UmfFactor() {
    if (numeric) umfpack_dl_free_numeric(&numeric);
  }
};

namespace {

struct Controls {
  double c[UMFPACK_CONTROL];
  Controls() {
    umfpack_dl_defaults(c);
    c[UMFPACK_PRL] = 0;     // it prints nothing
    c[UMFPACK_IRSTEP] = 0;  // a solve is one pass through the factor, as the other factors' are
  }
};

[[noreturn]] void outOfMemory(const double* info) {
  double bytes = info[UMFPACK_PEAK_MEMORY] * info[UMFPACK_SIZE_OF_UNIT];
  allocFailed(bytes > 0 && bytes < 1.8e19 ? uint64_t(bytes) : UINT64_MAX);
}

}  // namespace

UmfFactor* umfFactor(const cs_dl* a) {
  SingleBlasThread oneThread;
  auto f = std::make_unique<UmfFactor>();
  csi n = a->n, nz = a->p[n];
  f->n = n;
  f->p.assign(a->p, a->p + n + 1);
  f->i.assign(a->i, a->i + nz);
  f->x.assign(a->x, a->x + nz);
  if (n == 0) return f.release();  // nothing to factor: solves do nothing, the determinant is 1
  Controls control;
  double info[UMFPACK_INFO];
  void* symbolic = nullptr;
  csi status = umfpack_dl_symbolic(n, n, f->p.data(), f->i.data(), f->x.data(), &symbolic, control.c, info);
  if (status == UMFPACK_ERROR_out_of_memory) outOfMemory(info);
  if (status != UMFPACK_OK) return nullptr;
  status = umfpack_dl_numeric(f->p.data(), f->i.data(), f->x.data(), symbolic, &f->numeric, control.c, info);
  umfpack_dl_free_symbolic(&symbolic);
  if (status == UMFPACK_ERROR_out_of_memory) outOfMemory(info);
  // A zero pivot: singular, as the column-by-column LU finds it.
  if (status != UMFPACK_OK) return nullptr;
  return f.release();
}

void umfSolve(const UmfFactor* f, double* b) {
  if (f->n == 0) return;
  SingleBlasThread oneThread;
  Controls control;
  double info[UMFPACK_INFO];
  std::vector<double> x(size_t(f->n));
  csi status = umfpack_dl_solve(UMFPACK_A, f->p.data(), f->i.data(), f->x.data(), x.data(), b, f->numeric, control.c, info);
  if (status == UMFPACK_ERROR_out_of_memory) outOfMemory(info);
  std::copy(x.begin(), x.end(), b);
}

double umfDeterminant(const UmfFactor* f) {
  if (f->n == 0) return 1.0;
  double det = 0, info[UMFPACK_INFO];
  umfpack_dl_get_determinant(&det, nullptr, f->numeric, info);
  return det;
}

void umfFree(UmfFactor* f) { delete f; }
