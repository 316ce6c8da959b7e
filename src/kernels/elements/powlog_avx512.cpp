// The table-driven log and power kernels on AVX-512 (eight lanes); this file alone is compiled
// for it.
#include "kernels/elements/powlog_kernels.h"
#include "kernels/elements/powlog_vectors.h"
#include "kernels/elements/powlog_lanes.h"

const __m512d powlogPowAvx512(__m512d x, __m512d e) { return powlog::pow<lanes::Avx512Ops>(x, e); }
const __m512d powlogAtan2Avx512(__m512d y, __m512d x) { return powlog::atan2<lanes::Avx512Ops>(y, x); }
