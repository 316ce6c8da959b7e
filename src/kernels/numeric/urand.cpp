// Uniform and standard normal numbers drawn from the base generator.
#include "kernels/numeric/urand.h"
#include <cmath>
#include "platform/ranlib.h"
#include "values/value_state.h"

// One stream for every variate, seeded once: the C library's rand() (in glibc each number the
// sum of the 3rd and 31st before it) showed its correlations in sequential sampling.
double urandn() { return ranf(); }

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
