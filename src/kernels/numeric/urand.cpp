// Uniform and standard normal numbers drawn from the C library generator.
#include "kernels/numeric/urand.h"
#include <cmath>
#include <cstdlib>
#include "values/value_state.h"

namespace {
constexpr int& gaussCached = valueState().gaussCached;
constexpr double& gaussSecond = valueState().gaussSecond;
}  // namespace

double urandn() { return static_cast<double>(rand()) / static_cast<double>(RAND_MAX); }

double gaussn() {
  if (gaussCached) {
    gaussCached = 0;
    return gaussSecond;
  }
  double a, b, r;
  do {
    a = 2.0 * urandn() - 1.0;
    b = 2.0 * urandn() - 1.0;
    r = a * a + b * b;
  } while (r >= 1.0 || r == 0.0);
  double f = std::sqrt(-2.0 * std::log(r) / r);
  gaussSecond = a * f;
  gaussCached = 1;
  return b * f;
}

void gaussnForget() { gaussCached = 0; }
