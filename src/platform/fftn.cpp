// Multidimensional discrete Fourier transforms in place on split real and imaginary arrays.
#include "platform/fftn.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fftw3.h>
#include <vector>
#include "platform/fft_mixed.h"

namespace {

// FFTW runs a plan on other arrays only when they keep the plan's alignment and, for split
// arrays, the distance between the two parts; separate allocations never keep that distance,
// so split plans were made anew for every value. The parts are gathered instead into one
// interleaved buffer of FFTW's own allocation, whose alignment is always the same: one plan
// then serves every value of its shape, forward and inverse alike (the inverse exchanges the
// parts on the way in and out), and interleaved plans take a tenth of the planning time of
// split ones and run faster.
//
// Plans are made by estimate. A measured plan is chosen by timing candidates, so it differs
// from run to run and with the machine's load, and with it the last bits of the results; it
// also takes minutes to make for lengths of many factors, and overwrites the arrays while it
// does. An estimated plan is the same for a shape every time on one machine, so the results
// are too.
//
// Planning a length of many factors or a large prime costs a good part of a second, many
// times the transform, so plans are kept for the session, the most recently used first, as
// many as their points allow; the one in use is always kept.
//
// FFTW has no fast passes for primes from 17 to 139, and none of its plans comes near a
// transform of pairs of points for them; it plans lengths of many small factors with an 11 or
// 13 slowly: lengths of one dimension that fft_mixed.h takes (own) are planned there instead,
// kept in the same list. Its passes go back and forth between the scratch and a work buffer of
// the list's, kept as the scratch is, so that a plan holds only its twiddles and a length met
// after a longer one touches no new memory but them. A shape of several dimensions of which
// one such is transformed one dimension after another (axes), each by the mixed-radix plan
// line by line or by FFTW's plan of that dimension over all its lines.
struct AxisPass {
  size_t n, inner, outer;  // the lines: outer blocks of n points, inner points apart
  MixedFft* own = nullptr;
  fftw_plan plan = nullptr;
};

struct KeptPlan {
  std::vector<int> dims;
  fftw_plan plan = nullptr;
  MixedFft* own = nullptr;
  std::vector<AxisPass> axes;
  size_t points = 0;
};

void dropAxes(std::vector<AxisPass>& axes) {
  for (AxisPass& a : axes) {
    if (a.plan) fftw_destroy_plan(a.plan);
    mixedFftFree(a.own);
  }
  axes.clear();
}

void dropPlan(KeptPlan& k) {
  if (k.plan) fftw_destroy_plan(k.plan);
  mixedFftFree(k.own);
  dropAxes(k.axes);
}

constexpr size_t kKeptPlans = 16;
// Lines of a dimension transformed by the mixed-radix plan are gathered this many at a time.
constexpr size_t kLineBlock = 16;
constexpr size_t kKeptPoints = size_t(1) << 23;
// Scratch and work buffers of up to this many points stay allocated between transforms (16 MiB
// each).
constexpr size_t kKeptScratch = size_t(1) << 20;

struct PlanKit {
  std::vector<KeptPlan> plans;  // most recently used first
  std::vector<double> line;     // one line of a dimension, gathered for the mixed-radix plan
  fftw_complex* scratch = nullptr;
  size_t scratchPoints = 0;
  fftw_complex* work = nullptr;  // the mixed-radix plans' other buffer
  size_t workPoints = 0;
  // At the program's end the plans go with the list that holds them.
  ~PlanKit() {
    for (KeptPlan& k : plans) dropPlan(k);
    fftw_free(scratch);
    fftw_free(work);
  }
};
PlanKit kit;

bool growBuffer(fftw_complex*& buffer, size_t& have, size_t points) {
  if (have >= points) return true;
  fftw_free(buffer);
  buffer = fftw_alloc_complex(points);
  have = buffer ? points : 0;
  return buffer != nullptr;
}

bool growScratch(size_t points) { return growBuffer(kit.scratch, kit.scratchPoints, points); }

// The longest dimension a plan transforms by the mixed-radix plan, 0 if none.
size_t mixedLength(const KeptPlan& plan) {
  size_t longest = plan.own ? plan.points : 0;
  for (const AxisPass& a : plan.axes)
    if (a.own && a.n > longest) longest = a.n;
  return longest;
}

bool growWork(const KeptPlan& plan) { return growBuffer(kit.work, kit.workPoints, mixedLength(plan)); }

// FFTW's plan of a shape on the scratch buffer; null when FFTW refuses.
fftw_plan makeFftwPlan(const std::vector<int>& dims) {
  // FFTW lists dimensions slowest first, each with its stride in points.
  std::vector<fftw_iodim64> iod(dims.size());
  ptrdiff_t stride = 1;
  for (size_t k = 0; k < dims.size(); ++k) {
    fftw_iodim64& d = iod[dims.size() - 1 - k];
    d.n = dims[k];
    d.is = d.os = stride;
    stride *= dims[k];
  }
  return fftw_plan_guru64_dft(int(iod.size()), iod.data(), 0, nullptr, kit.scratch, kit.scratch, FFTW_FORWARD,
                              FFTW_ESTIMATE);
}

// The length of a shape whose dimensions but one are 1, else 0.
size_t singleLength(const std::vector<int>& dims) {
  size_t longer = 0, length = 1;
  for (int d : dims)
    if (d > 1) ++longer, length = size_t(d);
  return longer <= 1 ? length : 0;
}

// The passes of each dimension of a shape of several, when one at least takes the mixed-radix
// plan; false (and none) otherwise or when a plan cannot be made.
bool makeAxes(const std::vector<int>& dims, size_t points, std::vector<AxisPass>& axes) {
  bool mixed = false;
  for (int d : dims) mixed = mixed || (d > 1 && mixedFftSuits(size_t(d)));
  if (!mixed) return false;
  size_t inner = 1;
  for (int d : dims) {
    size_t n = size_t(d);
    if (n > 1) {
      AxisPass a{n, inner, points / (n * inner)};
      if (mixedFftSuits(n)) a.own = mixedFftMake(n);
      if (!a.own) {
        fftw_iodim64 dim{ptrdiff_t(n), ptrdiff_t(inner), ptrdiff_t(inner)};
        fftw_iodim64 lines[2] = {{ptrdiff_t(a.outer), ptrdiff_t(n * inner), ptrdiff_t(n * inner)},
                                 {ptrdiff_t(inner), 1, 1}};
        a.plan = fftw_plan_guru64_dft(1, &dim, 2, lines, kit.scratch, kit.scratch, FFTW_FORWARD, FFTW_ESTIMATE);
      }
      axes.push_back(a);
      if (!a.own && !a.plan) {
        dropAxes(axes);
        return false;
      }
    }
    inner *= n;
  }
  return true;
}

// The passes of each dimension on the scratch buffer, in place.
void runAxes(const std::vector<AxisPass>& axes) {
  for (const AxisPass& a : axes) {
    if (a.plan) {
      fftw_execute_dft(a.plan, kit.scratch, kit.scratch);
      continue;
    }
    // Lines inner points apart are gathered a block at a time, each point of the block's lines
    // read from one stretch of memory, and scattered back the same way.
    const size_t block = a.inner < kLineBlock ? a.inner : kLineBlock;
    kit.line.resize(2 * a.n * block);
    for (size_t o = 0; o < a.outer; ++o) {
      for (size_t i = 0; i < a.inner; i += block) {
        size_t lines = a.inner - i < block ? a.inner - i : block;
        fftw_complex* base = kit.scratch + o * a.n * a.inner + i;
        for (size_t j = 0; j < a.n; ++j)
          for (size_t b = 0; b < lines; ++b) {
            kit.line[2 * (b * a.n + j)] = base[j * a.inner + b][0];
            kit.line[2 * (b * a.n + j) + 1] = base[j * a.inner + b][1];
          }
        for (size_t b = 0; b < lines; ++b) {
          const double* r = mixedFftRun(a.own, kit.line.data() + 2 * b * a.n, &kit.work[0][0]);
          // The result may be left in the work buffer, which the next line overwrites.
          if (r != kit.line.data() + 2 * b * a.n) memcpy(kit.line.data() + 2 * b * a.n, r, 2 * a.n * sizeof(double));
        }
        for (size_t j = 0; j < a.n; ++j)
          for (size_t b = 0; b < lines; ++b) {
            base[j * a.inner + b][0] = kit.line[2 * (b * a.n + j)];
            base[j * a.inner + b][1] = kit.line[2 * (b * a.n + j) + 1];
          }
      }
    }
  }
}

// The plan of this shape on the scratch buffer, made if not kept; null when refused.
const KeptPlan* planFor(const std::vector<int>& dims, size_t points) {
  for (size_t k = 0; k < kit.plans.size(); ++k) {
    if (kit.plans[k].dims != dims) continue;
    KeptPlan found = std::move(kit.plans[k]);
    kit.plans.erase(kit.plans.begin() + ptrdiff_t(k));
    kit.plans.insert(kit.plans.begin(), std::move(found));
    return &kit.plans.front();
  }
  KeptPlan made{dims, nullptr, nullptr, {}, points};
  size_t single = singleLength(dims);
  if (single > 1 && mixedFftSuits(single)) made.own = mixedFftMake(single);
  if (single == 0) makeAxes(dims, points, made.axes);
  if (!made.own && made.axes.empty()) {
    made.plan = makeFftwPlan(dims);
    if (!made.plan) return nullptr;
  }
  kit.plans.insert(kit.plans.begin(), std::move(made));
  size_t kept = 0, k = 0;
  for (; k < kit.plans.size(); ++k) {
    kept += kit.plans[k].points;
    if (k > 0 && (k >= kKeptPlans || kept > kKeptPoints)) break;
  }
  for (size_t d = k; d < kit.plans.size(); ++d) dropPlan(kit.plans[d]);
  kit.plans.resize(k);
  return &kit.plans.front();
}

// The plan and scratch for a shape; total receives the number of points, 0 when refused.
const KeptPlan* prepare(int ndim, const int dims[], size_t& total) {
  total = 0;
  if (ndim < 1) return nullptr;
  std::vector<int> key(dims, dims + ndim);
  size_t points = 1;
  for (int d : key) {
    if (d < 1) return nullptr;
    points *= size_t(d);
  }
  if (!growScratch(points)) return nullptr;
  const KeptPlan* plan = planFor(key, points);
  if (!plan || !growWork(*plan)) return nullptr;
  total = points;
  return plan;
}

// The transform of the gathered scratch, scattered back into Re and Im scaled by factor; an
// inverse gathered its parts exchanged and is scattered the same way.
void runAndScatter(const KeptPlan* plan, size_t total, double* Re, double* Im, bool inverse, double factor) {
  const double* s;
  if (plan->own) {
    s = mixedFftRun(plan->own, &kit.scratch[0][0], &kit.work[0][0]);
  } else if (!plan->axes.empty()) {
    runAxes(plan->axes);
    s = &kit.scratch[0][0];
  } else {
    fftw_execute_dft(plan->plan, kit.scratch, kit.scratch);
    s = &kit.scratch[0][0];
  }
  double* first = inverse ? Im : Re;
  double* second = inverse ? Re : Im;
  if (factor == 1) {
    for (size_t i = 0; i < total; ++i) {
      first[i] = s[2 * i];
      second[i] = s[2 * i + 1];
    }
  } else {
    for (size_t i = 0; i < total; ++i) {
      first[i] = s[2 * i] * factor;
      second[i] = s[2 * i + 1] * factor;
    }
  }
}

double scaleFactor(double scaling, size_t total) { return scaling == -1 ? 1.0 / static_cast<double>(total) : scaling; }

}  // namespace

int fftn(int ndim, const int dims[], double Re[], double Im[], int iSign, double scaling) {
  size_t total;
  const KeptPlan* plan = prepare(ndim, dims, total);
  if (!plan) return -1;
  bool inverse = iSign > 0;
  const double* first = inverse ? Im : Re;
  const double* second = inverse ? Re : Im;
  fftw_complex* s = kit.scratch;
  for (size_t i = 0; i < total; ++i) {
    s[i][0] = first[i];
    s[i][1] = second[i];
  }
  runAndScatter(plan, total, Re, Im, inverse, scaleFactor(scaling, total));
  return 0;
}

int fftnReal(int ndim, const int dims[], const double X[], double Re[], double Im[], int iSign, double scaling) {
  size_t total;
  const KeptPlan* plan = prepare(ndim, dims, total);
  if (!plan) return -1;
  bool inverse = iSign > 0;
  // The inverse's exchange puts the real input in the imaginary slots.
  int slot = inverse ? 1 : 0;
  fftw_complex* s = kit.scratch;
  for (size_t i = 0; i < total; ++i) {
    s[i][slot] = X[i];
    s[i][1 - slot] = 0.0;
  }
  runAndScatter(plan, total, Re, Im, inverse, scaleFactor(scaling, total));
  return 0;
}

void fft_free() {
  if (kit.scratchPoints > kKeptScratch) {
    fftw_free(kit.scratch);
    kit.scratch = nullptr;
    kit.scratchPoints = 0;
  }
  // A long work buffer stays while a kept plan needs all of it, as when each plan held its own:
  // a length met again then touches no new memory.
  size_t needed = 0;
  for (const KeptPlan& k : kit.plans) needed = std::max(needed, mixedLength(k));
  if (kit.workPoints > kKeptScratch && kit.workPoints > needed) {
    fftw_free(kit.work);
    kit.work = nullptr;
    kit.workPoints = 0;
  }
}
