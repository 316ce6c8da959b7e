// The rand builtin (uniform variates of every element kind over a settable range) and gauss.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include "library/support/dimargs.h"
#include "library/support/param_bf.h"
#include "core/errors.h"
#include "core/exits.h"
#include "library/math/random_bf.h"
#include "kernels/numeric/urand.h"
#include "platform/ranlib.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/mpfcore.h"
#include "values/mpfconv.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {
// The base generator's integers 1 .. kBaseSpan - 1 step the multiprecision variates.
constexpr unsigned long kBaseSpan = 2147483563ul;
// The widest span of whole numbers the uniform-integer generator draws from in one step.
constexpr int64_t kMaxIntSpan = 2147483561;

// A stored range: two finite bounds, the first below the second. Infinite bounds would make
// every variate infinite or NaN.
bool rangeAcceptable(const Value* v) {
  return v->l2type == L2_REAL_MATRIX && v->len == 2 && v->rdata[0] < v->rdata[1] &&
         std::isfinite(v->rdata[0]) && std::isfinite(v->rdata[1]);
}

// The bounds truncated to whole numbers, when both fit 32 bits and their span fits the
// generator; else the range error. Checked in 64 bits so wide bounds cannot wrap.
void wholeBounds(double lo, double hi, int32_t* a, int32_t* b) {
  double tlo = std::trunc(lo), thi = std::trunc(hi);
  if (!(tlo >= INT32_MIN && thi <= INT32_MAX) || static_cast<int64_t>(thi) - static_cast<int64_t>(tlo) > kMaxIntSpan)
    xAbort("the range requested in rand is too big");
  *a = static_cast<int32_t>(tlo);
  *b = static_cast<int32_t>(thi);
}

uint32_t elementCount(uint32_t rows, uint32_t cols) {
  uint64_t n = uint64_t(rows) * cols;
  if (n > UINT32_MAX) allocFailed(n * sizeof(double));
  return static_cast<uint32_t>(n);
}

// Every element from fill(out, count), a poll period at a time.
template <class Fill>
Value* fillReal(Value* m, Fill fill) {
  double* d = m->rdata;
  for (uint32_t k = 0, n = m->len; k < n; k += kPollPeriod) {
    pollInterrupt();
    fill(d + k, n - k < kPollPeriod ? n - k : kPollPeriod);
  }
  return m;
}

// Uniform draws in [lo, hi] into every element.
Value* fillUniform(Value* m, double lo, double hi) {
  return fillReal(m, [lo, hi](double* out, uint32_t n) { genunfFill(lo, hi, out, n); });
}

// A multiprecision number of the body's own, freed however the body ends.
struct OwnedMpf {
  Mpf* p;
  ~OwnedMpf() { freeMpf(p); }
};

// lo plus a positive multiple of (hi - lo)/2147483563 in each element.
Value* randMpf(uint32_t rows, uint32_t cols, double lo, double hi) {
  Value* m = allocMpfMat(rows, cols);
  Mpf** elems = static_cast<Mpf**>(m->xdata);
  OwnedMpf low{double_to_mpf(lo, nullptr)};
  OwnedMpf step{double_to_mpf(hi, nullptr)};
  sub_mpf_from(step.p, low.p);
  div_mpf_by_int(step.p, static_cast<int>(kBaseSpan));
  for (uint32_t k = 0; k < m->len; ++k) {
    pollEvery(k);
    mul_mpf_by_int(copyMpfTo(step.p, elems[k]), static_cast<int>(ignlgi()));
    if (lo != 0.0) add_mpf_to(elems[k], low.p);
  }
  return m;
}
}  // namespace

Value* rand_bf(Value* x, Vector* attrs, PcNode* node) {
  Value* range = static_cast<Value*>(elementAt(attrs, 0));
  double lo = range->rdata[0], hi = range->rdata[1];
  uint32_t rows = 0, cols = 0;
  char letter = 0;
  if (Vector* dims = extractMatDims(x, &rows, &cols, 1, node, &letter))
    return fillUniform(newRMDM_Mat(rows, dims), lo, hi);
  uint32_t n = elementCount(rows, cols);
  int32_t a, b;
  switch (letter) {
    case 'D':
      return fillUniform(allocRealMat(n, rows, cols), lo, hi);
    case 'Z': {
      wholeBounds(lo, hi, &a, &b);
      Value* m = newIntMat(rows, cols);
      for (uint32_t k = 0; k < n; ++k) {
        pollEvery(k);
        intData(m)[k] = ignuin(a, b);
      }
      return m;
    }
    case 'B': {
      wholeBounds(lo, hi, &a, &b);
      Value* m = newByteMat(rows, cols);
      for (uint32_t k = 0; k < n; ++k) {
        pollEvery(k);
        byteData(m)[k] = static_cast<uint8_t>(ignuin(a, b) & 0xff);
      }
      return m;
    }
    case 'L': {
      wholeBounds(lo, hi, &a, &b);
      Value* m = allocBigIntMat(rows, cols);
      BigInt** elems = static_cast<BigInt**>(m->xdata);
      for (uint32_t k = 0; k < n; ++k) {
        pollEvery(k);
        mp_int_set_value(elems[k], ignuin(a, b));
      }
      return m;
    }
    case 'M':
      return randMpf(rows, cols, lo, hi);
    default:
      raiseAt(node, "calling rand() with invalid arguments");
  }
}

namespace {
Bfunc* buildRand(const BfListing& line) {
  Value* range = allocRealMat(2, 2, 1);
  range->rdata[0] = 0.0;
  range->rdata[1] = 1.0;
  return buildParamBf(line, {{"range", range}});
}

Bfunc* spawnRand(Bfunc* bf, Vector* parmvec) {
  if (!parmvec || parmvec->count != 1 || !adjustParmvec(parmvec, 1)) return nullptr;
  if (!rangeAcceptable(static_cast<Value*>(elementAt(parmvec, 0)))) return nullptr;
  return spawnBfWith(bf, parmvec);
}

Bfunc* setRange(Bfunc* bf, Value* value, index_t field) {
  if (!value || field != indexAt(bf->attrNames, 0) || value->len != 2) return nullptr;
  return setRealParam(bf, 0, value, rangeAcceptable);
}
}  // namespace

const BfMaintainerSteps rand_bf_maintainer = {buildRand, spawnRand, setRange};

Value* gauss_bf(Value* x, Vector*, PcNode* node) {
  return fillReal(allocateNumericalMat(x, node), [](double* out, uint32_t n) { gaussnFill(out, n); });
}
