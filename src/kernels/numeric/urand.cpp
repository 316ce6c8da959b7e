// Uniform and standard normal numbers drawn from the C library generator.
#include "kernels/numeric/urand.h"
#include <cmath>
#include <cstdlib>
#include "values/value_state.h"

double urandn() { return static_cast<double>(rand()) / static_cast<double>(RAND_MAX); }

double gaussn() {
  if (valueState().gaussCached) {
    valueState().gaussCached = 0;
    return valueState().gaussSecond;
  }
  double a, b, r;
  do {
    a = 2.0 * urandn() - 1.0;
    b = 2.0 * urandn() - 1.0;
    r = a * a + b * b;
  } while (r >= 1.0 || r == 0.0);
  double f = std::sqrt(-2.0 * std::log(r) / r);
  valueState().gaussSecond = a * f;
  valueState().gaussCached = 1;
  return b * f;
}

void gaussnForget() { valueState().gaussCached = 0; }
