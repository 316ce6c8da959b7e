// Binomial coefficients and their logarithms on doubles.
#include "kernels/numeric/binomial.h"
#include <cmath>
#include <cstdint>
#include "kernels/numeric/gamma_bessel.h"
#include "platform/cephes.h"
#include "platform/imath.h"

double lfastchoose(double n, double k) {
  return lgamma_zj(n + 1) - lgamma_zj(k + 1) - lgamma_zj(n - k + 1);
}

double lnchoose(double n, double k) { return lfastchoose(n, k); }

namespace {

bool isWhole(double x) { return std::isfinite(x) && x == std::floor(x); }

// A non-negative integer rounded to the nearest double, ties to even; +inf past the largest.
double nearestDouble(mpz_srcptr z) {
  const size_t bits = mpz_sizeinbase(z, 2);
  if (bits <= 53) return mpz_get_d(z);  // exact
  if (bits > 1024) return HUGE_VAL;
  // The leading 54 bits, the last of them the rounding bit, and whether any bit below is set.
  const mp_bitcnt_t shift = bits - 54;
  mpz_t top;
  mpz_init(top);
  mpz_tdiv_q_2exp(top, z, shift);
  uint64_t lead = mpz_get_ui(top);
  mpz_clear(top);
  const bool sticky = mpz_scan1(z, 0) < shift;
  uint64_t mantissa = lead >> 1;
  if ((lead & 1) && (sticky || (mantissa & 1))) ++mantissa;
  return std::ldexp(static_cast<double>(mantissa), static_cast<int>(shift + 1));
}

// Whole 0 <= k <= n: the exact product, as long as it can fit a double. C(n, m) with
// m = min(k, n - k) is at least 2^m and (n/m)^m, so past those bounds it is +inf uncomputed.
double wholeChoose(double n, double k) {
  mpz_t N, M, r;
  mpz_inits(N, M, r, nullptr);
  mpz_set_d(N, n);
  mpz_set_d(M, k);
  mpz_sub(r, N, M);
  if (mpz_cmp(r, M) < 0) mpz_swap(r, M);
  double result = HUGE_VAL;
  if (mpz_cmp_ui(M, 1100) <= 0) {
    const unsigned long m = mpz_get_ui(M);
    if (m == 0 || double(m) * std::log2(n / double(m)) <= 1030) {
      mpz_bin_ui(r, N, m);
      result = nearestDouble(r);
    }
  }
  mpz_clears(N, M, r, nullptr);
  return result;
}

}  // namespace

double choose(double n, double k) {
  if (k < 0 || k > n) return 0.0;
  if (isWhole(n) && isWhole(k)) return wholeChoose(n, k);
  if (std::isnan(n) || std::isnan(k) || std::isinf(k)) return NAN;
  if (std::isinf(n)) return k == 0 ? 1.0 : HUGE_VAL;
  return cephes::binomial(n, k);
}
