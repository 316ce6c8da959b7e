// Times cholesky, S \ b and eig of a symmetric matrix through the builtins and operators
// against the LAPACK calls under them; prints the times and their ratios.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "kernels/linalg/dense.h"
#include "kernels/linalg/lapack.h"
#include "library/builtins/builtin_maintainers.h"
#include "library/linalg/linalg_bf.h"
#include "kernels/linalg/structured_solve.h"
#include "values/clone.h"
#include "values/memory.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Entries 1/(i+j-1) (1-based) plus n on the diagonal: symmetric positive definite.
Value* symmetricMatrix(uint32_t n) {
  Value* a = allocRealMat(n * n, n, n);
  // Each off-diagonal entry is at most 1/2, so a row's others sum to at most (n-1)/2, below the n
  // on the diagonal. That dominance keeps the Cholesky factorizations from breaking down in
  // rounding, as they would on the bare 1/(i+j-1) matrix at large n.
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < n; ++j) a->rdata[size_t(i) * n + j] = 1.0 / (i + j + 1) + (i == j ? n : 0.0);
  return a;
}

// f times itself and returns seconds, so its setup and cleanup stay off the clock. The minimum
// drops runs slowed by other load; with reps below 1 the result stays 1e30.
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
  Value* dense = linkMat(symmetricMatrix(n));
  Value* S = linkMat(symmetricMatrix(n));
  // Only the tags change: S keeps the full n x n storage, which the copies for LAPACK below read
  // whole.
  S->l1type = L1_PF;
  S->l2type = L2_SYMM;
  Value* b = allocRealMat(n, n, 1);
  for (uint32_t i = 0; i < n; ++i) b->rdata[i] = 1.0;
  std::vector<double> work(size_t(n) * n), rhs(n);
  lapack_int N = lapack_int(n), one = 1, info = 0;

  double tChol = best(reps, [&] {
    auto t0 = Clock::now();
    Value* r = cholesky_bf(dense, nullptr, nullptr);
    auto t1 = Clock::now();
    releaseMat(r);
    return seconds(t0, t1);
  });
  double tPotrf = best(reps, [&] {
    // dpotrf overwrites its input with the factor, so each run needs a fresh copy. Row-major data
    // goes in untransposed because a symmetric matrix reads the same in column-major order.
    dcopy(n * n, dense->rdata, work.data());
    auto t0 = Clock::now();
    dpotrf_("U", &N, work.data(), &N, &info, 1);
    return seconds(t0, Clock::now());
  });

  // Each solve starts without a held factor, as the first S \ b on a new value does.
  double tSolve = best(reps, [&] {
    reset_pm(S);
    auto t0 = Clock::now();
    Value* x = bslStructured(b, S, nullptr);
    auto t1 = Clock::now();
    releaseMat(x);
    return seconds(t0, t1);
  });
  double tPotrs = best(reps, [&] {
    dcopy(n * n, S->rdata, work.data());
    // dpotrs leaves the solution in rhs, so the ones are restored before each run.
    for (uint32_t i = 0; i < n; ++i) rhs[i] = 1.0;
    auto t0 = Clock::now();
    dpotrf_("U", &N, work.data(), &N, &info, 1);
    dpotrs_("U", &N, &one, work.data(), &N, rhs.data(), &N, &info, 1);
    return seconds(t0, Clock::now());
  });

  double tEig = best(reps, [&] {
    auto t0 = Clock::now();
    Value* r = eig_bf(S, nullptr, nullptr);
    auto t1 = Clock::now();
    releaseMat(r);
    return seconds(t0, t1);
  });
  // dsyev needs at least 3n-1 doubles of workspace; for n = 1000 that is 2999, and this gives
  // 66000.
  std::vector<double> w(n), ework(66ull * n);
  double tSyev = best(reps, [&] {
    dcopy(n * n, S->rdata, work.data());
    lapack_int lwork = lapack_int(66 * n);
    auto t0 = Clock::now();
    // "V" asks for eigenvectors too, which replace the matrix in work; the eigenvalues go to w.
    dsyev_("V", "U", &N, work.data(), &N, w.data(), ework.data(), &lwork, &info, 1, 1);
    return seconds(t0, Clock::now());
  });

  printf("n = %u, best of %d\n", n, reps);
  printf("cholesky  builtin %.4f s  dpotrf %.4f s  ratio %.2f\n", tChol, tPotrf, tChol / tPotrf);
  printf("S \\ b     operator %.4f s  dpotrf+dpotrs %.4f s  ratio %.2f\n", tSolve, tPotrs, tSolve / tPotrs);
  printf("eig       builtin %.4f s  dsyev %.4f s  ratio %.2f\n", tEig, tSyev, tEig / tSyev);
  return 0;
}
