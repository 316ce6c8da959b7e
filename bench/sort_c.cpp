// std::sort of a million random doubles, the yardstick of bench/sort.vm: milliseconds per
// sort, ascending then descending, one per line.
// Build: g++ -O2 -ffp-contract=off -o /tmp/sort_c bench/sort_c.cpp
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

int main() {
  constexpr int N = 1000000, REPEAT = 5;
  std::mt19937_64 gen(1);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<double> x(N);
  for (double& v : x) v = u(gen);
  auto time = [&](auto less) {
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < REPEAT; ++k) {
      std::vector<double> s = x;
      std::sort(s.begin(), s.end(), less);
    }
    std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - t0;
    return d.count() / REPEAT;
  };
  std::printf("%g\n%g\n", time(std::less<double>()), time(std::greater<double>()));
}
