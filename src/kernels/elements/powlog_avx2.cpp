// The table-driven log and power kernels on AVX2 with fused multiply-adds (four lanes); this
// file alone is compiled for it.
#include "kernels/elements/powlog_kernels.h"
#include "kernels/elements/powlog_vectors.h"
#include "kernels/elements/powlog_lanes.h"

const __m256d powlogPowAvx2(__m256d x, __m256d e) { return powlog::pow<lanes::Avx2Ops>(x, e); }
const __m256d powlogAtan2Avx2(__m256d y, __m256d x) { return powlog::atan2<lanes::Avx2Ops>(y, x); }
