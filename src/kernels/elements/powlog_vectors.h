// The entry points of the vector kernels of our own of two arguments (powlog_kernels.h), one set
// per instruction set, and the list of those of one argument, which the files of the vector
// math loops inline; a file includes this under the flags of the sets whose entries it calls.
// The results are const, as the vector math library declares its own, so that both kinds of
// kernel share one pointer type.
#pragma once
#include <immintrin.h>

// The kernels of one argument, F(Name, function) each: function is the template of
// powlog_kernels.h that stands for VecFn::Name.
#define POWLOG_UNARY_KERNELS(F)                                                                  \
  F(Log, log) F(Log10, log10) F(Log2, log2) F(Sinh, sinh) F(Cosh, cosh) F(Tanh, tanh)           \
  F(Asinh, asinh) F(Acosh, acosh) F(Atanh, atanh) F(Cbrt, cbrt) F(Atan, atan)      \
  F(Asin, asin) F(Acos, acos)

#ifdef __AVX2__
const __m256d powlogPowAvx2(__m256d x, __m256d e);
const __m256d powlogAtan2Avx2(__m256d y, __m256d x);
#endif
#ifdef __AVX512F__
const __m512d powlogPowAvx512(__m512d x, __m512d e);
const __m512d powlogAtan2Avx512(__m512d y, __m512d x);
#endif
