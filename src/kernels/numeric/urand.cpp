// Uniform and standard normal numbers drawn from the base generator.
#include "kernels/numeric/urand.h"
#include <cmath>
#include "values/value_state.h"

// One stream for every variate, seeded once: the C library's rand() (in glibc each number the
// sum of the 3rd and 31st before it) showed its correlations in sequential sampling.

void gaussnFill(double* out, size_t n) {
  if (!n) return;
  ValueState& st = valueState();
  size_t k = 0;
  if (st.gaussCached) {
    st.gaussCached = 0;
    out[k++] = st.gaussSecond;
  }
  for (; k + 1 < n; k += 2) polarPair(&out[k], &out[k + 1]);
  if (k < n) {
    polarPair(&out[k], &st.gaussSecond);
    st.gaussCached = 1;
  }
}

void gaussnForget() { valueState().gaussCached = 0; }
