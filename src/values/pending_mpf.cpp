// A stand-in for the multiprecision core: the interval test on the value rounded to a double.
// UNBUILT: the multiprecision core, which values/ brings to replace this.
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/setmember.h"

int mpf_in_interval(Mpf* a, const IntervalPiece* piece) { return inIntervalPiece(mpf_to_double(a), *piece); }
