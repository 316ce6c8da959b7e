// Times A \ b for the 2-D Laplacian of an n x n grid (five-point stencil, b all ones) through
// the sparse left division against CXSparse's own ordered Cholesky solve, and checks sum(x).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <suitesparse/cs.h>
#include "kernels/linalg/compact_ops.h"
#include "kernels/linalg/sparse_factor.h"
#include "kernels/linalg/sparse_store.h"
#include "values/memory.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Row by row, each row's positions ascending, as the console's diagonal assignments leave it.
Value* laplacian(uint32_t n) {
  uint32_t N = n * n;
  Value* L = newSparseMat(N, N, 0);
  std::vector<int32_t> idx;
  std::vector<double> val;
  for (uint32_t r = 0; r < N; ++r) {
    idx.clear();
    val.clear();
    auto put = [&](uint32_t c, double v) {
      idx.push_back(int32_t(c));
      val.push_back(v);
    };
    if (r >= n) put(r - n, -1);
    if (r % n) put(r - 1, -1);
    put(r, 4);
    if ((r + 1) % n) put(r + 1, -1);
    if (r + n < N) put(r + n, -1);
    spSetLine(L, r, uint32_t(idx.size()), idx.data(), val.data());
  }
  return L;
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t n = argc > 1 ? uint32_t(atoi(argv[1])) : 300;
  initBlockAllocator();
  initMatLib();
  const uint32_t N = n * n;
  Value* b = allocRealMat(N, N, 1);
  for (uint32_t i = 0; i < N; ++i) b->rdata[i] = 1.0;

  Value* A = linkMat(laplacian(n));
  auto t0 = Clock::now();
  Value* x = compactBsl(b, A, nullptr);
  auto t1 = Clock::now();
  double sum = 0;
  for (uint32_t i = 0; i < N; ++i) sum += x->rdata[i];
  Value* x2 = compactBsl(b, A, nullptr);  // the held factor again
  auto t2 = Clock::now();

  cs_dl* C = sparse_to_ccs(A);
  std::vector<double> y(b->rdata, b->rdata + N);
  auto t3 = Clock::now();
  cs_dl_cholsol(1, C, y.data());
  auto t4 = Clock::now();
  double ysum = 0;
  for (double v : y) ysum += v;
  cs_dl_spfree(C);
  printf("grid %ux%u (%u unknowns): A \\ b %.3f s, again with the held factor %.3f s, "
         "CXSparse cholsol alone %.3f s\n",
         n, n, N, seconds(t0, t1), seconds(t1, t2), seconds(t3, t4));
  printf("sum(x) = %.2f (CXSparse: %.2f)\n", sum, ysum);
  releaseMat(x);
  releaseMat(x2);
  return 0;
}
