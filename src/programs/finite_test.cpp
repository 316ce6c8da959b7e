// The finiteness test, the one place where the two programs differ.
#include "platform/finite_test.h"
#include <cmath>

#if VELMO_NONFINITE_IS_INF
// Every number that is not finite, NaN included, counts as infinite.
bool vIsInf(double x) { return !std::isfinite(x); }
#else
// Only the two infinities count.
bool vIsInf(double x) { return std::isinf(x); }
#endif
