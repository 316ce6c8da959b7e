// The odd-prime pass of the mixed-radix transforms built for AVX2: four lanes at a time.
#define FFT_ODD_PASS_BODY
#include "kernels/fft/fft_odd_pass.h"

void fftOddLanesAvx2(const FftOddJob& job) { oddLanesBody<2>(job); }
