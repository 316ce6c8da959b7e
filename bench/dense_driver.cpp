// Times a 1000 x 1000 dense solve and product through the system's kernels against the raw
// library calls under them; prints the times and their ratios.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "runtime/arith/product.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/dense_divide.h"
#include "kernels/linalg/lapack.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Entries 1/(i+j-1) (1-based); the solve's matrix adds n to the diagonal so that its answer
// can be checked.
Value* hilbertLike(uint32_t n, double diag) {
  Value* a = allocRealMat(n * n, n, n);
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < n; ++j) a->rdata[size_t(i) * n + j] = 1.0 / (i + j + 1) + (i == j ? diag : 0.0);
  return a;
}

template <class F>
double best(int reps, F f) {
  double t = 1e30;
  for (int r = 0; r < reps; ++r) t = std::fmin(t, f());
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t n = argc > 1 ? static_cast<uint32_t>(atoi(argv[1])) : 1000;
  const int reps = argc > 2 ? atoi(argv[2]) : 5;
  initBlockAllocator();
  initMatLib();
  Value* S = hilbertLike(n, n);
  Value* P = hilbertLike(n, 0.0);
  Value* b = allocRealMat(n, n, 1);
  for (uint32_t i = 0; i < n; ++i) b->rdata[i] = 1.0;

  // Each kernel solve gets a fresh linked copy, so it factors (and caches) as A \ b does the
  // first time on a variable.
  double tSolve = best(reps, [&] {
    Value* A = linkMat(allocRealMat(S->len, n, n));
    dcopy(S->len, S->rdata, A->rdata);
    auto t0 = Clock::now();
    Value* x = solveLeftDense(b, A, nullptr);
    auto t1 = Clock::now();
    releaseMat(x);
    ucReleaseMat(A);
    return seconds(t0, t1);
  });
  std::vector<double> work(size_t(n) * n), rhs(n);
  std::vector<int> ipiv(n);
  double tGesv = best(reps, [&] {
    transpose(n, n, S->rdata, work.data());
    for (uint32_t i = 0; i < n; ++i) rhs[i] = 1.0;
    lapack_int N = lapack_int(n), one = 1, info = 0;
    auto t0 = Clock::now();
    dgetrf_(&N, &N, work.data(), &N, ipiv.data(), &info);
    dgetrs_("N", &N, &one, work.data(), &N, ipiv.data(), rhs.data(), &N, &info, 1);
    return seconds(t0, Clock::now());
  });

  std::vector<double> C(size_t(n) * n);
  double tMatmul = best(reps, [&] {
    resetd(C.data(), n * n);
    auto t0 = Clock::now();
    matmul_dd(P->rdata, P->rdata, C.data(), n, n, n);
    return seconds(t0, Clock::now());
  });
  double tOperator = best(reps, [&] {
    auto t0 = Clock::now();
    Value* r = arith::realMatmul(P, P);
    auto t1 = Clock::now();
    releaseMat(r);
    return seconds(t0, t1);
  });
  double tGemm = best(reps, [&] {
    lapack_int N = lapack_int(n);
    double one = 1.0, zero = 0.0;
    auto t0 = Clock::now();
    dgemm_("N", "N", &N, &N, &N, &one, P->rdata, &N, P->rdata, &N, &zero, C.data(), &N, 1, 1);
    return seconds(t0, Clock::now());
  });

  printf("n = %u, best of %d\n", n, reps);
  printf("solve   kernels %.4f s  dgetrf+dgetrs %.4f s  ratio %.2f\n", tSolve, tGesv, tSolve / tGesv);
  printf("product matmul_dd %.4f s  dgemm %.4f s  ratio %.2f\n", tMatmul, tGemm, tMatmul / tGemm);
  printf("product operator (arith) %.4f s  ratio %.2f\n", tOperator, tOperator / tGemm);
  return 0;
}
