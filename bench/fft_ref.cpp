// The FFTW transform underneath the fft builtin alone: 2^20 points of split arrays in place,
// planned by estimate each time; prints milliseconds of processor time per transform.
#include <fftw3.h>
#include <cstdio>
#include <ctime>
#include <vector>

int main() {
  const int n = 1 << 20, reps = 10;
  std::vector<double> re(n), im(n);
  double total = 0;
  for (int r = 0; r <= reps; ++r) {
    for (int i = 0; i < n; ++i) {
      re[i] = i + 1;
      im[i] = 0;
    }
    clock_t t0 = clock();
    fftw_iodim64 d{n, 1, 1};
    fftw_plan p = fftw_plan_guru64_split_dft(1, &d, 0, nullptr, re.data(), im.data(), re.data(), im.data(), FFTW_ESTIMATE);
    fftw_execute(p);
    fftw_destroy_plan(p);
    if (r > 0) total += static_cast<double>(clock() - t0);
  }
  printf("%g\n", total / reps / CLOCKS_PER_SEC * 1000);
}
