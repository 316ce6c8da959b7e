// The rounding loops on the baseline instruction set (two lanes), which has no rounding
// instruction: below 2^52 in magnitude, adding 2^52 and taking it away again rounds to a whole
// number by the default rounding, to nearest with ties to even (nearbyint); a step of one
// towards the direction asked gives floor, ceil or trunc, and the sign of x put back last keeps
// the signed zeros the library gives (floor(-0.0), ceil(-0.5) and trunc(-0.5) are -0). From
// 2^52 on every double is whole, and NaN and the infinities are themselves.
#include <emmintrin.h>
#include "kernels/elements/rounding_lanes.h"

namespace {

template <RoundTo To>
void roundTwo(const double* x, double* out) {
  const __m128d sign = _mm_set1_pd(-0.0), big = _mm_set1_pd(0x1p52), one = _mm_set1_pd(1.0);
  const __m128d v = _mm_loadu_pd(x);
  const __m128d a = _mm_andnot_pd(sign, v);
  __m128d r = _mm_sub_pd(_mm_add_pd(a, big), big);  // nearbyint(|x|)
  if constexpr (To == RoundTo::Trunc) {
    r = _mm_sub_pd(r, _mm_and_pd(_mm_cmpgt_pd(r, a), one));
  } else if constexpr (To != RoundTo::Even) {
    r = _mm_or_pd(r, _mm_and_pd(sign, v));  // nearbyint(x)
    if constexpr (To == RoundTo::Floor) r = _mm_sub_pd(r, _mm_and_pd(_mm_cmpgt_pd(r, v), one));
    else r = _mm_add_pd(r, _mm_and_pd(_mm_cmplt_pd(r, v), one));
  }
  r = _mm_or_pd(_mm_andnot_pd(sign, r), _mm_and_pd(sign, v));
  const __m128d small = _mm_cmplt_pd(a, big);  // false for NaN
  _mm_storeu_pd(out, _mm_or_pd(_mm_and_pd(small, r), _mm_andnot_pd(small, v)));
}

template <RoundTo To>
void roundLoop(const double* x, double* out, size_t n) {
  roundByVectors<2>(x, out, n, [](const double* from, double* to) { roundTwo<To>(from, to); });
}

}  // namespace

const RoundLoop kRoundSse2[] = {roundLoop<RoundTo::Floor>, roundLoop<RoundTo::Ceil>, roundLoop<RoundTo::Trunc>,
                                roundLoop<RoundTo::Even>};
static_assert(sizeof kRoundSse2 / sizeof kRoundSse2[0] == static_cast<size_t>(RoundTo::Count));
