// The rounding loops on AVX2 (four lanes), by its rounding instruction, which gives the C
// library's results (signed zeros and NaN included) and raises no inexact flag; this file
// alone is compiled for the set.
#include <immintrin.h>
#include "kernels/elements/rounding_lanes.h"

namespace {

template <int Mode>
void roundLoop(const double* x, double* out, size_t n) {
  roundByVectors<4>(x, out, n, [](const double* from, double* to) {
    _mm256_storeu_pd(to, _mm256_round_pd(_mm256_loadu_pd(from), Mode | _MM_FROUND_NO_EXC));
  });
}

}  // namespace

const RoundLoop kRoundAvx2[] = {roundLoop<_MM_FROUND_TO_NEG_INF>, roundLoop<_MM_FROUND_TO_POS_INF>,
                                roundLoop<_MM_FROUND_TO_ZERO>, roundLoop<_MM_FROUND_TO_NEAREST_INT>};
static_assert(sizeof kRoundAvx2 / sizeof kRoundAvx2[0] == static_cast<size_t>(RoundTo::Count));
