// The entry points of the table-driven log and power kernels and of the inverse hyperbolic
// functions built on the log (powlog_kernels.h), one set per
// instruction set; a file includes this under the flags of the sets whose entries it calls.
// The results are const, as the vector math library declares its own, so that both kinds of
// kernel share one pointer type.
#pragma once
#include <immintrin.h>

#ifdef __AVX2__
const __m256d powlogLogAvx2(__m256d x);
const __m256d powlogPowAvx2(__m256d x, __m256d e);
const __m256d powlogAtanhAvx2(__m256d x);
const __m256d powlogAsinhAvx2(__m256d x);
const __m256d powlogAcoshAvx2(__m256d x);
const __m256d powlogSinhAvx2(__m256d x);
const __m256d powlogCoshAvx2(__m256d x);
const __m256d powlogCbrtAvx2(__m256d x);
const __m256d powlogLog10Avx2(__m256d x);
const __m256d powlogLog2Avx2(__m256d x);
const __m256d powlogAtanAvx2(__m256d x);
const __m256d powlogAtan2Avx2(__m256d y, __m256d x);
#endif
#ifdef __AVX512F__
const __m512d powlogLogAvx512(__m512d x);
const __m512d powlogPowAvx512(__m512d x, __m512d e);
const __m512d powlogAtanhAvx512(__m512d x);
const __m512d powlogAsinhAvx512(__m512d x);
const __m512d powlogAcoshAvx512(__m512d x);
const __m512d powlogSinhAvx512(__m512d x);
const __m512d powlogCoshAvx512(__m512d x);
const __m512d powlogCbrtAvx512(__m512d x);
const __m512d powlogLog10Avx512(__m512d x);
const __m512d powlogLog2Avx512(__m512d x);
const __m512d powlogAtanAvx512(__m512d x);
const __m512d powlogAtan2Avx512(__m512d y, __m512d x);
#endif
