// The entry points of the vector kernels of our own (powlog_kernels.h), one set per
// instruction set; a file includes this under the flags of the sets whose entries it calls.
// The results are const, as the vector math library declares its own, so that both kinds of
// kernel share one pointer type.
#pragma once
#include <immintrin.h>

// The kernels of one argument, F(Name, function) each: the entry point of a set is
// powlog<Name><Set>, the template of powlog_kernels.h it runs is function, and it stands for
// VecFn::Name.
#define POWLOG_UNARY_KERNELS(F)                                                                  \
  F(Log, log) F(Log10, log10) F(Log2, log2) F(Sinh, sinh) F(Cosh, cosh) F(Tanh, tanh)           \
  F(Asinh, asinh) F(Acosh, acosh) F(Atanh, atanh) F(Cbrt, cbrt) F(Atan, atan)

#ifdef __AVX2__
#define POWLOG_DECLARE_AVX2(Name, function) const __m256d powlog##Name##Avx2(__m256d x);
POWLOG_UNARY_KERNELS(POWLOG_DECLARE_AVX2)
#undef POWLOG_DECLARE_AVX2
const __m256d powlogPowAvx2(__m256d x, __m256d e);
const __m256d powlogAtan2Avx2(__m256d y, __m256d x);
#endif
#ifdef __AVX512F__
#define POWLOG_DECLARE_AVX512(Name, function) const __m512d powlog##Name##Avx512(__m512d x);
POWLOG_UNARY_KERNELS(POWLOG_DECLARE_AVX512)
#undef POWLOG_DECLARE_AVX512
const __m512d powlogPowAvx512(__m512d x, __m512d e);
const __m512d powlogAtan2Avx512(__m512d y, __m512d x);
#endif
