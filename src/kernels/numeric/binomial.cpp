// Binomial coefficients and their logarithms on doubles.
#include "kernels/numeric/binomial.h"
#include <cmath>
#include "kernels/numeric/gamma_bessel.h"

double lfastchoose(double n, double k) {
  return lgamma_zj(n + 1) - lgamma_zj(k + 1) - lgamma_zj(n - k + 1);
}

double lnchoose(double n, double k) { return lfastchoose(n, k); }

double choose(double n, double k) {
  if (k < 0 || k > n) return 0.0;
  return std::exp(lgamma_zj(n + 1) - lgamma_zj(k + 1) - lgamma_zj(n - k + 1));
}
