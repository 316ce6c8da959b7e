// Multidimensional discrete Fourier transforms in place on split real and imaginary arrays.
#include "kernels/fft/fftn.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fftw3.h>
#include <vector>
#include "kernels/fft/fft_mixed.h"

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
// after a longer one touches no new memory but them.
//
// A shape of several dimensions is transformed one dimension after another (axes) straight in
// the value's own split parts: a block of lines of a dimension is gathered into the list's line
// buffer, interleaved, transformed there (by FFTW's plan for as many lines, or the mixed-radix
// plan line by line) and scattered back. No copy of the whole shape is made, so a large matrix
// touches no memory but its own and a buffer that stays in the caches, where a plan of the
// whole shape on the scratch made and touched a second copy of it on every call; the line
// buffer is always FFTW's allocation, so the plans of a shape serve every value of it.
struct AxisPass {
  size_t n, inner, outer;  // the lines: outer blocks of n points, inner points apart
  size_t block;            // lines gathered at a time
  MixedFft* own = nullptr;
  fftw_plan plan = nullptr;  // FFTW's: block lines of n points, one after another in the buffer
  fftw_plan one = nullptr;   // the same for one line, for a last block that is short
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
    if (a.one) fftw_destroy_plan(a.one);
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
// Lines of a dimension are gathered this many at a time, fewer where they are so long that
// the block would pass kBlockPoints points (one line at least).
constexpr size_t kLineBlock = 16;
constexpr size_t kBlockPoints = size_t(1) << 16;
constexpr size_t kKeptPoints = size_t(1) << 23;
// Scratch and work buffers of up to this many points stay allocated between transforms (16 MiB
// each).
constexpr size_t kKeptScratch = size_t(1) << 20;

struct PlanKit {
  std::vector<KeptPlan> plans;  // most recently used first
  fftw_complex* lines = nullptr;  // a block of lines of a dimension, gathered
  size_t linesPoints = 0;
  fftw_complex* scratch = nullptr;
  size_t scratchPoints = 0;
  fftw_complex* work = nullptr;  // the mixed-radix plans' other buffer
  size_t workPoints = 0;
  // At the program's end the plans go with the list that holds them.
  ~PlanKit() {
    for (KeptPlan& k : plans) dropPlan(k);
    fftw_free(lines);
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

// Whether a shape is transformed one dimension after another in the value's own parts: one
// of several dimensions longer than 1 that takes the mixed-radix plan, or a shape past the
// scratch kept between transforms, whose copy would be made and touched anew every time. A
// smaller shape of FFTW's is copied to the scratch kept, where the plan of the whole runs
// faster than its passes one by one.
bool byAxes(const std::vector<int>& dims, size_t points) {
  if (singleLength(dims) != 0) return false;
  if (points > kKeptScratch) return true;
  for (int d : dims)
    if (d > 1 && mixedFftSuits(size_t(d))) return true;
  return false;
}

size_t blockFor(size_t n) { return std::max<size_t>(1, std::min(kLineBlock, kBlockPoints / n)); }

// The points of the line buffer the passes of a shape need.
size_t linePoints(const std::vector<int>& dims) {
  size_t most = 0;
  for (int d : dims) most = std::max(most, blockFor(size_t(d)) * size_t(d));
  return most;
}

// The passes of each dimension longer than 1 of a shape of several, planned on the line
// buffer (which holds a block of the longest); false (and none) when a plan cannot be made.
bool makeAxes(const std::vector<int>& dims, size_t points, std::vector<AxisPass>& axes) {
  size_t inner = 1;
  for (int d : dims) {
    size_t n = size_t(d);
    if (n > 1) {
      const size_t outer = points / (n * inner);
      AxisPass a{n, inner, outer, std::min(blockFor(n), inner == 1 ? outer : inner)};
      if (mixedFftSuits(n)) a.own = mixedFftMake(n);
      if (!a.own) {
        fftw_iodim64 dim{ptrdiff_t(n), 1, 1};
        fftw_iodim64 lines{ptrdiff_t(a.block), ptrdiff_t(n), ptrdiff_t(n)};
        a.plan = fftw_plan_guru64_dft(1, &dim, 1, &lines, kit.lines, kit.lines, FFTW_FORWARD, FFTW_ESTIMATE);
        a.one = a.block == 1 ? nullptr
                             : fftw_plan_guru64_dft(1, &dim, 0, nullptr, kit.lines, kit.lines, FFTW_FORWARD, FFTW_ESTIMATE);
      }
      axes.push_back(a);
      if (!a.own && (!a.plan || (a.block > 1 && !a.one))) {
        dropAxes(axes);
        return false;
      }
    }
    inner *= n;
  }
  return true;
}

// Where a pass reads its points and writes them: the two parts of each, in the order the
// transform takes them (an inverse exchanges them on the way in and out). A null part reads
// as zeros.
struct SplitParts {
  const double* in[2];
  double* out[2];
  double factor;  // multiplies what is written (1: nothing)
};

// The transform of the lines of one block, gathered into the line buffer, in place there.
void transformBlock(const AxisPass& a, size_t lines) {
  if (!a.own) {
    fftw_execute_dft(lines == a.block ? a.plan : a.one, kit.lines, kit.lines);
    if (lines == a.block || lines == 1) return;
    for (size_t b = 1; b < lines; ++b) fftw_execute_dft(a.one, kit.lines + b * a.n, kit.lines + b * a.n);
    return;
  }
  for (size_t b = 0; b < lines; ++b) {
    double* line = &kit.lines[b * a.n][0];
    const double* r = mixedFftRun(a.own, line, &kit.work[0][0]);
    // The result may be left in the work buffer, which the next line overwrites.
    if (r != line) memcpy(line, r, 2 * a.n * sizeof(double));
  }
}

// The lines of one block of a pass: `lines` of them from base, each of n points, gathered,
// transformed and scattered back. Lines of adjacent points lie one after another; lines
// `apart` points apart (> 1) lie side by side, and are read and written a point of every line
// at a time, from one stretch of memory.
void runBlock(const AxisPass& a, const SplitParts& p, size_t base, size_t lines, size_t apart) {
  fftw_complex* buf = kit.lines;
  const size_t n = a.n;
  for (int part = 0; part < 2; ++part) {
    const double* in = p.in[part] ? p.in[part] + base : nullptr;
    if (!in)
      for (size_t k = 0; k < lines * n; ++k) buf[k][part] = 0.0;
    else if (apart == 1)
      for (size_t k = 0; k < lines * n; ++k) buf[k][part] = in[k];
    else
      for (size_t j = 0; j < n; ++j)
        for (size_t b = 0; b < lines; ++b) buf[b * n + j][part] = in[j * apart + b];
  }
  transformBlock(a, lines);
  const double f = p.factor;
  for (int part = 0; part < 2; ++part) {
    double* out = p.out[part] + base;
    if (apart == 1)
      for (size_t k = 0; k < lines * n; ++k) out[k] = f == 1 ? buf[k][part] : buf[k][part] * f;
    else
      for (size_t j = 0; j < n; ++j)
        for (size_t b = 0; b < lines; ++b) out[j * apart + b] = f == 1 ? buf[b * n + j][part] : buf[b * n + j][part] * f;
  }
}

// One dimension's pass, a block of lines at a time: lines of adjacent points (inner 1) one
// after another; lines inner points apart side by side, within one of the outer groups.
void runAxis(const AxisPass& a, const SplitParts& p) {
  if (a.inner == 1) {
    for (size_t i = 0; i < a.outer; i += a.block) runBlock(a, p, i * a.n, std::min(a.block, a.outer - i), 1);
    return;
  }
  for (size_t o = 0; o < a.outer; ++o)
    for (size_t i = 0; i < a.inner; i += a.block)
      runBlock(a, p, o * a.n * a.inner + i, std::min(a.block, a.inner - i), a.inner);
}

// Every pass of a shape of several dimensions: the first reads the input, each later one what
// the one before wrote, and the last scales what it writes.
void runAxes(const std::vector<AxisPass>& axes, SplitParts p) {
  const double factor = p.factor;
  for (size_t k = 0; k < axes.size(); ++k) {
    p.factor = k + 1 == axes.size() ? factor : 1;
    runAxis(axes[k], p);
    p.in[0] = p.out[0];
    p.in[1] = p.out[1];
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
  if (byAxes(dims, points)) {
    if (!makeAxes(dims, points, made.axes)) return nullptr;
  } else {
    if (single > 1 && mixedFftSuits(single)) made.own = mixedFftMake(single);
    if (!made.own) made.plan = makeFftwPlan(dims);
    if (!made.own && !made.plan) return nullptr;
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
  if (byAxes(key, points) ? !growBuffer(kit.lines, kit.linesPoints, linePoints(key)) : !growScratch(points))
    return nullptr;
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
  double* first = inverse ? Im : Re;
  double* second = inverse ? Re : Im;
  if (!plan->axes.empty()) {
    runAxes(plan->axes, {{first, second}, {first, second}, scaleFactor(scaling, total)});
    return 0;
  }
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
  if (!plan->axes.empty()) {
    // The inverse's exchange puts the real input in the imaginary part.
    SplitParts p{{inverse ? nullptr : X, inverse ? X : nullptr}, {inverse ? Im : Re, inverse ? Re : Im},
                 scaleFactor(scaling, total)};
    runAxes(plan->axes, p);
    return 0;
  }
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
  if (kit.linesPoints > kKeptScratch) {
    fftw_free(kit.lines);
    kit.lines = nullptr;
    kit.linesPoints = 0;
  }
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
