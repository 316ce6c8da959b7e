// Times the multiprecision functions and products against MPFR at the same precisions, each by
// the processor clock of this one process, and prints the times and their ratios; every result is
// checked against MPFR's truncation toward zero on the way.
// usage: mpf_driver [seconds per cell] [bits ...] [function ...] (default: 1,024 to 65,536 bits, all)
#include <mpfr.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include "kernels/mp/mpffunc.h"
#include "values/memory.h"
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "values/pools.h"

namespace {

double cpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The fastest call of each of f and g, over rounds of repeated calls that take turns (so that a
// neighbour's load falls on both alike), about `budget` seconds in all.
template <class F, class G>
void perCall(double budget, F f, G g, double* tf, double* tg) {
  double t0 = cpuNow();
  f();  // warms the caches (pi, log 2) and measures one call
  double t1 = cpuNow();
  g();
  double t2 = cpuNow();
  constexpr int kRounds = 7;
  long rf = std::max(1L, long(budget / 2 / kRounds / std::max(t1 - t0, 1e-7)));
  long rg = std::max(1L, long(budget / 2 / kRounds / std::max(t2 - t1, 1e-7)));
  *tf = *tg = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    double s = cpuNow();
    for (long i = 0; i < rf; ++i) f();
    double m = cpuNow();
    for (long i = 0; i < rg; ++i) g();
    double e = cpuNow();
    *tf = std::min(*tf, (m - s) / double(rf));
    *tg = std::min(*tg, (e - m) / double(rg));
  }
}

// A fixed xorshift, so each run draws the same arguments.
uint64_t draw(uint64_t& s) {
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return s;
}

// A random number of n bits scaled to [lo, 2 lo), both ways: ours and MPFR's, the same value.
void randomArgument(int n, double lo, uint64_t& seed, Mpf* x, mpfr_t m) {
  mpz_t z;
  mpz_init(z);
  for (int i = 0; i < n; i += 32) {
    mpz_mul_2exp(z, z, 32);
    mpz_add_ui(z, z, static_cast<unsigned long>(draw(seed) & 0xffffffffu));
  }
  mpz_setbit(z, uint64_t(n));
  mpz_tdiv_q_2exp(z, z, 1);  // n bits, top bit set
  mpfr_set_prec(m, n);
  mpfr_set_z_2exp(m, z, -n, MPFR_RNDZ);  // in [1/2, 1)
  mpfr_mul_d(m, m, 2 * lo, MPFR_RNDZ);
  mpfr_exp_t e = mpfr_get_z_2exp(z, m);
  x->kind = MPF_FINITE;
  mpz_set(x->mantissa, z);
  x->exponent = static_cast<int32_t>(e);
  mpf_normalize(x);
  mpz_clear(z);
}

struct Row {
  const char* name;
  double lo;  // arguments in [lo, 2 lo)
  Mpf* (*ours)(Mpf*);
  int (*theirs)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
};

Mpf* square(Mpf* x) { return mul_mpf(x, x, nullptr); }
int mpfrSquare(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t rnd) { return mpfr_mul(r, x, x, rnd); }

// The huge arguments time the reductions, which take pi or log 2 to as many more bits.
const Row kRows[] = {
    {"sin", 0.7, mpf_sine, mpfr_sin},   {"cos", 0.7, mpf_cosine, mpfr_cos}, {"tan", 0.7, mpf_tan, mpfr_tan},
    {"sin", 20, mpf_sine, mpfr_sin},    {"sin", 1e30, mpf_sine, mpfr_sin},  {"sin", 1e300, mpf_sine, mpfr_sin},
    {"exp", 0.7, mpf_exp, mpfr_exp},    {"exp", 40, mpf_exp, mpfr_exp},     {"exp", 3e8, mpf_exp, mpfr_exp},
    {"log", 0.7, mpf_log, mpfr_log},    {"log", 1e6, mpf_log, mpfr_log},    {"x*x", 0.7, square, mpfrSquare},
};

bool sameAs(Mpf* ours, mpfr_t ref) {
  mpfr_t v;
  mpfr_init2(v, std::max<mpfr_prec_t>(2, mpfr_prec_t(mpz_sizeinbase(ours->mantissa, 2))));
  mpfr_set_z_2exp(v, ours->mantissa, ours->exponent, MPFR_RNDN);
  bool same = mpfr_equal_p(v, ref) != 0;
  mpfr_clear(v);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  double budget = argc > 1 ? std::atof(argv[1]) : 0.5;
  std::vector<int> sizes;
  std::vector<std::string> names;
  for (int i = 2; i < argc; ++i) {
    if (argv[i][0] >= '0' && argv[i][0] <= '9') sizes.push_back(std::atoi(argv[i]));
    else names.push_back(argv[i]);
  }
  if (sizes.empty()) sizes = {1024, 4096, 16384, 65536};
  initBlockAllocator();
  initMatLib();
  bool allSame = true;
  std::printf("%-6s %7s %6s %12s %12s %7s\n", "f", "bits", "x~", "ours (s)", "MPFR (s)", "ratio");
  for (int n : sizes) {
    set_mpf_ndigits(n);
    uint64_t seed = 88172645463325252ull + uint64_t(n);
    for (const Row& row : kRows) {
      if (!names.empty() && std::find(names.begin(), names.end(), row.name) == names.end()) continue;
      Mpf* x = allocMpf();
      mpfr_t mx, my;
      mpfr_init2(mx, n);
      mpfr_init2(my, n);
      randomArgument(n, row.lo, seed, x, mx);
      double tOurs = 0, tMpfr = 0;
      perCall(budget, [&] { freeMpf(row.ours(x)); }, [&] { row.theirs(my, mx, MPFR_RNDZ); }, &tOurs, &tMpfr);
      Mpf* y = row.ours(x);
      bool same = sameAs(y, my);
      allSame = allSame && same;
      freeMpf(y);
      std::printf("%-6s %7d %6g %12.3e %12.3e %7.2f%s\n", row.name, n, row.lo, tOurs, tMpfr, tOurs / tMpfr,
                  same ? "" : "  (differs from MPFR)");
      std::fflush(stdout);
      mpfr_clear(mx);
      mpfr_clear(my);
      freeMpf(x);
    }
  }
  return allSame ? 0 : 1;
}
