// Binomial coefficients and their logarithms on doubles.
#include "kernels/numeric/binomial.h"
#include <cmath>
#include <cstdint>
#include "kernels/numeric/gamma_bessel.h"
#include "kernels/special/cephes.h"
#include "platform/imath.h"
#include "values/mpfconv.h"

double lfastchoose(double n, double k) {
  return lgamma_zj(n + 1) - lgamma_zj(k + 1) - lgamma_zj(n - k + 1);
}

double lnchoose(double n, double k) { return lfastchoose(n, k); }

namespace {

bool isWhole(double x) { return std::isfinite(x) && x == std::floor(x); }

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
      result = bigint_to_double(r);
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
