// std::unordered_set doing the work of the scaling bench's set rows, to set their growth beside:
// the set of n random doubles (to_set(v)) and the intersection of 1..n with n/2 + (1..n)
// (S /\ T), at n = 1e4, 1e5 and 1e6; processor microseconds, the least of five runs, and the
// growth exponent of each step. A hash table's cost per member rises as it outgrows the caches.
// Build: g++ -O2 -ffp-contract=off -o /tmp/hash_c bench/hash_c.cpp; run: taskset -c K /tmp/hash_c
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <unordered_set>
#include <vector>

namespace {

double processorMicroseconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

template <class Work>
double leastOfFive(Work work) {
  double best = 1e300;
  for (int r = 0; r < 5; ++r) {
    double t0 = processorMicroseconds();
    size_t kept = work();
    double t = processorMicroseconds() - t0;
    if (kept == 0) std::printf("(empty)\n");
    if (t < best) best = t;
  }
  return best;
}

}  // namespace

int main() {
  std::mt19937_64 gen(1);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  double lastSet = 0, lastMeet = 0;
  for (int n : {10000, 100000, 1000000}) {
    std::vector<double> v(n);
    for (double& x : v) x = u(gen);
    std::unordered_set<double> a, b;
    for (int k = 1; k <= n; ++k) a.insert(k);
    for (int k = 1; k <= n; ++k) b.insert(n / 2 + k);
    double set = leastOfFive([&] {
      std::unordered_set<double> s;
      for (double x : v) s.insert(x);
      return s.size();
    });
    double meet = leastOfFive([&] {
      std::unordered_set<double> s;
      for (double x : a)
        if (b.count(x)) s.insert(x);
      return s.size();
    });
    std::printf("n %8d   set of n doubles %9.0f us", n, set);
    if (lastSet > 0) std::printf(" (growth %.2f)", std::log10(set / lastSet));
    std::printf("   intersection %9.0f us", meet);
    if (lastMeet > 0) std::printf(" (growth %.2f)", std::log10(meet / lastMeet));
    std::printf("\n");
    lastSet = set;
    lastMeet = meet;
  }
}
