// The fft, ifft and splinefit builtins.
#pragma once
#include "builtins/bfunc.h"

#define FFT_BF(name)                                                                           \
  Matrix* name##_bf(Matrix* args, Vector* attrs, PcNode* node);                                \
  Bfunc* name##_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t field);

FFT_BF(fft)
FFT_BF(ifft)
FFT_BF(splinefit)

#undef FFT_BF

// The shared body of fft and ifft: sign -1 forward, +1 inverse; scaling 1 none, -1 divides
// by the number of elements; name for messages.
Matrix* do_fft(int sign, double scaling, Matrix* a, PcNode* node, const char* name);
