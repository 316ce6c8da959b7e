// C loops of sin, exp and sqrt over 1000 x 1000 doubles into a fresh buffer, as the builtins
// do; prints microseconds per pass, one per line, in the order of bench/elementary.vm.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

template <class F>
double perPass(const std::vector<double>& x, F f) {
  const int reps = 10;
  double sink = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int r = 0; r < reps; ++r) {
    std::vector<double> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = f(x[i]);
    sink += out[r];
  }
  auto t1 = std::chrono::steady_clock::now();
  if (sink == 12345.678) std::puts("");
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / reps;
}

int main() {
  std::vector<double> x(1000000);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i + 1);
  std::printf("%g\n", perPass(x, [](double v) { return std::sin(v); }));
  std::printf("%g\n", perPass(x, [](double v) { return std::exp(v); }));
  std::printf("%g\n", perPass(x, [](double v) { return std::sqrt(v); }));
}
