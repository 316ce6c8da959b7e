// C loops over the storage of a 1000 x 1000 row-major matrix, the yardstick of bench/reduce.vm:
// microseconds per call of sum, max, mean, var, columnsum and rowmax, one per line.
// Build: g++ -O2 -ffp-contract=off -o /tmp/reduce_c bench/reduce_c.cpp
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
constexpr int N = 1000, REPEAT = 20;
volatile double sink;

double sum(const double* x, long n, long s) {
  double r = 0;
  for (long i = 0; i < n; ++i) r = x[i * s] + r;
  return r;
}
double max(const double* x, long n, long s) {
  double r = x[0];
  for (long i = 1; i < n; ++i)
    if (x[i * s] > r || x[i * s] != x[i * s]) r = x[i * s];
  return r;
}
double mean(const double* x, long n) {
  double m = 0, k = 0;
  for (long i = 0; i < n; ++i) m = m + (x[i] - m) / ++k;
  return m;
}
double var(const double* x, long n) {
  double m = mean(x, n), d0 = x[0] - m, d1 = x[1] - m, r = d0 * d0 + d1 * d1;
  for (long i = 2; i < n; ++i) r = r + ((x[i] - m) * (x[i] - m) - r) / i;
  return r;
}

template <class F>
void time(F f) {
  auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < REPEAT; ++k) f();
  auto t1 = std::chrono::steady_clock::now();
  printf("%10.1f\n", std::chrono::duration<double, std::micro>(t1 - t0).count() / REPEAT);
}
}  // namespace

int main() {
  std::vector<double> a(N * N), out(N);
  for (long i = 0; i < N * N; ++i) a[i] = i + 1;
  const double* x = a.data();
  time([&] { sink = sum(x, N * N, 1); });
  time([&] { sink = max(x, N * N, 1); });
  time([&] { sink = mean(x, N * N); });
  time([&] { sink = var(x, N * N); });
  time([&] { for (int j = 0; j < N; ++j) out[j] = sum(x + j, N, N); sink = out[0]; });
  time([&] { for (int i = 0; i < N; ++i) out[i] = max(x + i * N, N, 1); sink = out[0]; });
}
