// The FFTW transform underneath the fft builtin alone: 2^20 points, gathered into an
// interleaved buffer and transformed in place by a plan made once by estimate, then scattered
// back into split parts, as the builtin does; prints milliseconds of processor time per transform.
#include <fftw3.h>
#include <cstdio>
#include <ctime>
#include <vector>

int main() {
  const int n = 1 << 20, reps = 10;
  std::vector<double> x(n), re(n), im(n);
  for (int i = 0; i < n; ++i) x[i] = i + 1;
  fftw_complex* buf = fftw_alloc_complex(n);
  fftw_plan p = fftw_plan_dft_1d(n, buf, buf, FFTW_FORWARD, FFTW_ESTIMATE);
  double total = 0;
  for (int r = 0; r <= reps; ++r) {
    clock_t t0 = clock();
    for (int i = 0; i < n; ++i) {
      buf[i][0] = x[i];
      buf[i][1] = 0;
    }
    fftw_execute(p);
    for (int i = 0; i < n; ++i) {
      re[i] = buf[i][0];
      im[i] = buf[i][1];
    }
    if (r > 0) total += static_cast<double>(clock() - t0);
  }
  fftw_destroy_plan(p);
  fftw_free(buf);
  printf("%g\n", total / reps / CLOCKS_PER_SEC * 1000);
}
