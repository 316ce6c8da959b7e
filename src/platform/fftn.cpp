// Multidimensional discrete Fourier transforms in place on split real and imaginary arrays.
#include "platform/fftn.h"
#include <cstddef>
#include <cstdint>
#include <fftw3.h>
#include <vector>

namespace {

// The last plan is kept: planning a large transform costs a good part of running it, and
// scripts tend to transform values of one shape again and again. FFTW runs a plan on other
// split arrays only when they have the alignment and the distance between the two parts
// that the plan was made for.
struct CachedPlan {
  std::vector<ptrdiff_t> dims;
  int reAlign = -1, imAlign = -1;
  ptrdiff_t partDistance = 0;
  fftw_plan plan = nullptr;
};
CachedPlan cache;

void dropCachedPlan() {
  if (cache.plan) fftw_destroy_plan(cache.plan);
  cache = CachedPlan();
}

}  // namespace

int fftn(int ndim, const int dims[], double Re[], double Im[], int iSign, double scaling) {
  if (ndim < 1) return -1;
  std::vector<ptrdiff_t> key(static_cast<size_t>(ndim));
  ptrdiff_t total = 1;
  for (int k = 0; k < ndim; ++k) {
    if (dims[k] < 1) return -1;
    key[static_cast<size_t>(k)] = dims[k];
    total *= dims[k];
  }
  // The split interface computes the forward transform; exchanging the parts gives the
  // inverse.
  double* re = iSign > 0 ? Im : Re;
  double* im = iSign > 0 ? Re : Im;
  int reAlign = fftw_alignment_of(re), imAlign = fftw_alignment_of(im);
  // Measured on addresses: the two parts are separate allocations.
  ptrdiff_t distance = static_cast<ptrdiff_t>(reinterpret_cast<uintptr_t>(im) - reinterpret_cast<uintptr_t>(re));
  if (!cache.plan || cache.dims != key || cache.reAlign != reAlign || cache.imAlign != imAlign ||
      cache.partDistance != distance) {
    dropCachedPlan();
    // FFTW lists dimensions slowest first, each with its stride in elements.
    std::vector<fftw_iodim64> iod(static_cast<size_t>(ndim));
    ptrdiff_t stride = 1;
    for (int k = 0; k < ndim; ++k) {
      fftw_iodim64& d = iod[static_cast<size_t>(ndim - 1 - k)];
      d.n = dims[k];
      d.is = d.os = stride;
      stride *= dims[k];
    }
    // Estimated plans leave the arrays alone while planning.
    fftw_plan plan = fftw_plan_guru64_split_dft(ndim, iod.data(), 0, nullptr, re, im, re, im, FFTW_ESTIMATE);
    if (!plan) return -1;
    cache.dims = key;
    cache.reAlign = reAlign;
    cache.imAlign = imAlign;
    cache.partDistance = distance;
    cache.plan = plan;
  }
  fftw_execute_split_dft(cache.plan, re, im, re, im);
  double factor = scaling == -1 ? 1.0 / static_cast<double>(total) : scaling;
  if (factor != 1) {
    for (ptrdiff_t i = 0; i < total; ++i) {
      Re[i] *= factor;
      Im[i] *= factor;
    }
  }
  return 0;
}

// The scratch space of a transform goes with its plan; only the last plan is kept, so what
// stays allocated between transforms is bounded by one plan of the last shape.
void fft_free() {}
