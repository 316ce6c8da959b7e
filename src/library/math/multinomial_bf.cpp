// The multinomial builtin: rows of category counts for n items and a probability vector.
#include <cmath>
#include <cstdint>
#include "core/exits.h"
#include "kernels/numeric/workbuf.h"
#include "library/support/bfargs.h"
#include "library/support/param_bf.h"
#include "library/math/distrib.h"
#include "library/math/random_bf.h"
#include "platform/ranlib.h"
#include "values/construct.h"
#include "values/extract.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {
// Fills a table with random category counts, one row per draw, from an item count and a
// probability vector that live in attributes 0 and 1. The builder supplies defaults, while
// spawning and setting let a new value in only after a check. The body relies on those checks: it
// reads both attributes without testing them again and validates just the number of rows.
constexpr double kSumTolerance = 1e-7;

// n items: a real scalar of at least 1 that a 32-bit count holds.
bool countAcceptable(const Value* v) {
  return v->l2type == L2_REAL_SCALAR && v->rdata[0] >= 1.0 && v->rdata[0] <= 2147483647.0;
}

// Probabilities: real, each in [0, 1], summing to 1 within the tolerance.
bool probsAcceptable(const Value* v) {
  if ((v->l2type != L2_REAL_SCALAR && v->l2type != L2_REAL_MATRIX) || v->len == 0) return false;
  double sum = 0.0;
  for (uint32_t k = 0; k < v->len; ++k) {
    double p = v->rdata[k];
    // The negated form also refuses NaN, which fails both comparisons.
    if (!(p >= 0.0 && p <= 1.0)) return false;
    sum += p;
  }
  // Three entries of 0.33333333 sum to 0.99999999, off by 1e-8, and pass; three of 0.333 are off
  // by 0.001 and are refused.
  return std::fabs(sum - 1.0) <= kSumTolerance;
}

Value* defaultProbs() {
  Value* p = allocRealMat(3, 1, 3);
  p->rdata[0] = 0.25;
  p->rdata[1] = 0.45;
  // Taken as the remainder, about 0.3, so that the three defaults sum to 1 within rounding.
  p->rdata[2] = (1.0 - 0.25) - 0.45;
  return p;
}

Bfunc* changeCount(Bfunc* bf, Value* value) {
  int k;
  if (extract_integer(value, &k) != 1 || k <= 0) return nullptr;
  // The body reads the count through rdata[0], so a value of another kind is stored as a new real
  // scalar.
  updateMatVecEntry(bf->attrValues, 0, value->l2type == L2_REAL_SCALAR ? value : newRealScalarMat(k));
  return bf;
}

}  // namespace

Value* multinomial_bf(Value* x, Vector* attrs, PcNode* node) {
  double rows;
  if (!extract_RS(x, &rows) || !(rows >= 1.0) || !isWhole32(rows)) error_bf_arg_domain(node, "multinomial");
  Value* count = static_cast<Value*>(elementAt(attrs, 0));
  Value* probs = static_cast<Value*>(elementAt(attrs, 1));
  int32_t n = dbl_to_int32(count->rdata[0]);
  uint32_t k = static_cast<uint32_t>(rows), ncat = probs->len;
  // The product needs 64 bits: 100000 rows of 50000 categories make 5000000000 elements, which 32
  // bits would wrap to 705032704 and so slip past the limit test.
  uint64_t len = uint64_t(k) * ncat;
  if (len > UINT32_MAX) allocFailed(len * sizeof(double));
  Value* m = allocRealMat(static_cast<uint32_t>(len), k, ncat);
  // A row of many categories takes long: a poll before each row, the draw freed on unwind.
  WorkBuf<int32_t> draw(ncat);
  for (uint32_t r = 0; r < k; ++r) {
    pollInterrupt();
    genmul(n, probs->rdata, static_cast<int32_t>(ncat), draw.data());
    // Rows lie one after another: with 3 categories, row 2, column 1 is element 7.
    for (uint32_t c = 0; c < ncat; ++c) m->rdata[uint64_t(r) * ncat + c] = draw[c];
  }
  return m;
}

namespace {
Bfunc* buildMultinomial(const BfListing& line) {
  return buildParamBf(line, {{"n", newRealScalarMat(10.0)}, {"p", defaultProbs()}});
}

Bfunc* spawnMultinomial(Bfunc* bf, Vector* parmvec) {
  // Both parameters must be given, in the order n, p, since the checks and the body find them by
  // position.
  if (!parmvec || parmvec->count != 2 || !adjustParmvec(parmvec, 2)) return nullptr;
  if (!countAcceptable(static_cast<Value*>(elementAt(parmvec, 0))) ||
      !probsAcceptable(static_cast<Value*>(elementAt(parmvec, 1))))
    return nullptr;
  return spawnBfWith(bf, parmvec);
}

Bfunc* setMultinomial(Bfunc* bf, Value* value, index_t field) {
  if (!value || !bf->attrNames) return nullptr;
  if (field == indexAt(bf->attrNames, 0)) return changeCount(bf, value);
  if (field == indexAt(bf->attrNames, 1)) return setRealParam(bf, 1, value, probsAcceptable);
  return nullptr;
}
}  // namespace

const BfMaintainerSteps multinomial_bf_maintainer = {buildMultinomial, spawnMultinomial, setMultinomial};
