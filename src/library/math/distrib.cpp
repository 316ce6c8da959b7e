// The protocol shared by the distribution builtins: descriptors, spawning, changing a
// parameter, and the variate and sub-builtin bodies driven by a family's record.
#include "library/math/distrib.h"
#include <cmath>
#include "core/exits.h"
#include "library/support/bfargs.h"
#include "library/support/dimargs.h"
#include "runtime/frames/errors.h"
#include "core/symbols.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/pools.h"

namespace {
// Attribute positions after the k parameters.
constexpr uint32_t kMean = 0, kVariance = 1, kStddev = 2, kFirstSub = 3;
// The order is fixed: each name must sit at the position its value gets in appendDerived, with the
// last four in the order of the SUB_ indices.
constexpr const char* kDerivedNames[] = {"mean", "variance", "stddev", "pdf", "cdf", "prob", "quantile"};

Value* attr(Vector* attrs, uint32_t i) { return static_cast<Value*>(elementAt(attrs, i)); }

// A real scalar result: the shared values for 0, 1 and +infinity, else a new one.
Value* distScalar(double x) {
  // Negative zero compares equal to 0.0, so the sign bit is tested too; -0.0 gets a new scalar and
  // keeps its sign. NaN fails all three tests and is also made anew.
  if (x == 0.0 && !std::signbit(x)) return theFalseMat();
  if (x == 1.0) return theTrueMat();
  if (x == HUGE_VAL) return theInfMat();
  return newRealScalarMat(x);
}

// The family's parameters from the leading attribute values.
void distParams(const DistFamily& F, Vector* attrs, double* prm) {
  // Reads the first double of each value without a check, relying on spawn and change to store
  // parameters as real scalars only.
  for (uint32_t k = 0; k < F.nparams; ++k) prm[k] = attr(attrs, k)->rdata[0];
}

// Appends the mean, variance and standard deviation of the parameters, then the four
// sub-builtins, each holding links to the parameter values.
void appendDerived(const DistFamily& F, Bfunc* f, const double* prm) {
  // The parameters must already be in f->attrValues: the derived values go in behind them, and the
  // sub-builtins are made from f and its first nparams attributes.
  double mean, variance;
  F.moments(prm, &mean, &variance);
  appendMatVecEntry(f->attrValues, distScalar(mean));
  appendMatVecEntry(f->attrValues, distScalar(variance));
  appendMatVecEntry(f->attrValues, distScalar(std::sqrt(variance)));
  for (uint32_t s = 0; s < SUB_COUNT; ++s) {
    // prob takes a lower and an upper bound, hence two arguments; the others take one.
    Value* sub = s == SUB_PROB ? create_auto_bf2(F.subNames[s], F.subBodies[s], "x1", "x2", f, F.nparams)
                                : create_auto_bf1(F.subNames[s], F.subBodies[s], "x", f, F.nparams);
    appendMatVecEntry(f->attrValues, sub);
  }
}

Bfunc* build(const DistFamily& F, const BfListing& line) {
  Bfunc* f = buildListedBf(line);
  f->is_volatile = 1;
  f->nparams = F.nparams;
  // Three moments and four sub-builtins make the 7. With two parameters there are 9 attributes: 0
  // and 1 the parameters, 2 to 4 the moments, 5 to 8 the sub-builtins.
  f->attrNames = newVector(F.nparams + 7);
  for (uint32_t k = 0; k < F.nparams; ++k) addIndexVectorElement(f->attrNames, findFieldIndexByStr(F.paramNames[k]));
  for (const char* n : kDerivedNames) addIndexVectorElement(f->attrNames, findFieldIndexByStr(n));
  // The values follow in the same order as the names, since a field is found by its name's
  // position.
  for (uint32_t k = 0; k < F.nparams; ++k) appendMatVecEntry(f->attrValues, distScalar(F.defaults[k]));
  appendDerived(F, f, F.defaults);
  return f;
}

// A null return refuses the parameters. All checks come before the new function is made, so a
// refusal leaves no half-built one behind.
Bfunc* spawn(const DistFamily& F, Bfunc* bf, Vector* parmvec) {
  if (!parmvec || parmvec->count != F.nparams || !adjustParmvec(parmvec, F.nparams)) return nullptr;
  double prm[kMaxDistParams];
  for (uint32_t k = 0; k < F.nparams; ++k) {
    Value* v = attr(parmvec, k);
    if (v->len != 1) return nullptr;
    prm[k] = v->rdata[0];
  }
  // The family sees the whole set at once, so it can also judge how the parameters relate to each
  // other.
  if (!F.spawnOk(prm)) return nullptr;
  // Every parameter value is a real scalar, whatever one-element value gave it.
  for (uint32_t k = 0; k < F.nparams; ++k)
    if (attr(parmvec, k)->l2type != L2_REAL_SCALAR) updateMatVecEntry(parmvec, k, newRealScalarMat(prm[k]));
  Bfunc* f = spawnBfWith(bf, parmvec);
  // Derived from the new parameters rather than taken from bf, whose moments belong to the old
  // ones.
  appendDerived(F, f, prm);
  return f;
}

// Changes one parameter of bf in place and brings everything derived from it up to date. Each
// refusal returns null before the first write, so a refused change leaves bf as it was.
Bfunc* change(const DistFamily& F, Bfunc* bf, Value* value, index_t field) {
  if (!value || !bf->attrNames) return nullptr;
  uint32_t k = 0;
  while (k < F.nparams && indexAt(bf->attrNames, k) != field) ++k;
  // The search covers the parameter names only, so assigning to a derived field such as mean or
  // pdf is refused.
  if (k == F.nparams) return nullptr;
  double v;
  if (!extract_RS(value, &v)) return nullptr;
  double prm[kMaxDistParams];
  distParams(F, bf->attrValues, prm);
  // setOk gets the new value beside the old set, so it can compare v with the other parameters;
  // prm takes v only afterwards.
  if (!F.setOk(k, v, prm)) return nullptr;
  prm[k] = v;
  Vector* attrs = bf->attrValues;
  // The entry as stored is kept, because the same value is then handed to each sub-builtin below.
  Value* stored = updateMatVecEntry(attrs, k, value->l2type == L2_REAL_SCALAR ? value : newRealScalarMat(v));
  double mean, variance;
  F.moments(prm, &mean, &variance);
  updateMatVecEntry(attrs, F.nparams + kMean, distScalar(mean));
  updateMatVecEntry(attrs, F.nparams + kVariance, distScalar(variance));
  updateMatVecEntry(attrs, F.nparams + kStddev, distScalar(std::sqrt(variance)));
  // A sub-builtin saved elsewhere keeps the old parameters; this one's are the new ones.
  for (uint32_t s = 0; s < SUB_COUNT; ++s) updateBfParmBf(attrs, F.nparams + kFirstSub + s, k, stored);
  return bf;
}

bool isPlainKind(uint8_t kind) {
  switch (kind) {
    case L2_INT_SCALAR: case L2_INT_MATRIX: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: case L2_RANGE:
      return true;
    default:
      return false;
  }
}

bool convertsForPdf(PdfKinds kinds, uint8_t kind) {
  switch (kinds) {
    case PDF_PLAIN_KINDS: return isPlainKind(kind);
    // Depends on the numeric order of the L2_ kinds: moving a kind across L2_PROCESSED changes
    // which arguments are converted.
    case PDF_NUMERIC_KINDS: return kind <= L2_PROCESSED;
    // Nothing is refused at this stage; distPdf checks the outcome of the conversion instead.
    case PDF_ANY_KIND: return true;
  }
  return false;
}

[[noreturn]] void refusePdfPoint(const DistFamily& F, const double* prm, PcNode* node, bool element, uint32_t k) {
  const char* name = F.errNames[SUB_PDF];
  // A family that reports a range does so for scalars and matrix elements alike. Otherwise a
  // matrix error names the element k, and a scalar error only the argument.
  if (F.pdfRefusal == PDF_RANGE) error_bf_arg_domain_range(node, name, 0, F.pdfHighest(prm));
  if (element) error_bf_element_domain(node, name, static_cast<int>(k));
  error_bf_arg_domain(node, name);
}
}  // namespace

bool isWhole32(double x) { return x >= -2147483648.0 && x <= 2147483647.0 && x == std::trunc(x); }

Bfunc* distBuild(const DistFamily& F, const BfListing& line) { return build(F, line); }
Bfunc* distSpawn(const DistFamily& F, Bfunc* bf, Vector* parmvec) { return spawn(F, bf, parmvec); }
Bfunc* distChange(const DistFamily& F, Bfunc* bf, Value* value, index_t field) { return change(F, bf, value, field); }

Value* distVariates(const DistFamily& F, Value* args, Vector* attrs, PcNode* node) {
  double prm[kMaxDistParams];
  distParams(F, attrs, prm);
  Value* m = allocateNumericalMat(args, node);
  double* d = m->rdata;
  // A draw may take hundreds of steps (beta, F): a poll per period of draws.
  for (uint32_t k = 0, n = m->len; k < n; k += kPollPeriod) {
    pollInterrupt();
    // The last batch is cut to the draws left: for one period plus 5 elements, the second call
    // fills 5.
    F.fill(prm, d + k, n - k < kPollPeriod ? n - k : kPollPeriod);
  }
  return m;
}

Value* distPdf(const DistFamily& F, Value* x, Vector* attrs, PcNode* node) {
  double prm[kMaxDistParams];
  distParams(F, attrs, prm);
  Value* v = x;
  if (x->l2type != L2_REAL_SCALAR && x->l2type != L2_REAL_MATRIX) {
    if (!convertsForPdf(F.pdfKinds, x->l2type)) error_bf_arg_domain(node, F.errNames[SUB_PDF]);
    // From here v may be a converted copy, which this function must release; x stays the caller's.
    v = convToDb(x);
  }
  // Only real numbers or matrices of them have a density.
  if ((v->l2type != L2_REAL_SCALAR && v->l2type != L2_REAL_MATRIX) || v->len == 0)
    error_bf_arg_domain(node, F.errNames[SUB_PDF]);
  Value* r;
  if (v->l2type == L2_REAL_SCALAR) {
    double p = v->rdata[0];
    // A family without pdfPointOk accepts every point, and its pdf must then cope with any double,
    // NaN included.
    if (F.pdfPointOk && !F.pdfPointOk(p, prm)) refusePdfPoint(F, prm, node, false, 0);
    r = newRealScalarMat(F.pdf(p, prm));
  } else {
    r = allocRealMat(v->len, v->nrows, v->ncols);
    for (uint32_t k = 0; k < v->len; ++k) {
      pollEvery(k);
      double p = v->rdata[k];
      if (F.pdfPointOk && !F.pdfPointOk(p, prm)) refusePdfPoint(F, prm, node, true, k);
      r->rdata[k] = F.pdf(p, prm);
    }
  }
  if (v != x) releaseMat(v);
  return r;
}

Value* distCdf(const DistFamily& F, Value* args, Vector* attrs, PcNode* node) {
  double prm[kMaxDistParams];
  distParams(F, attrs, prm);
  double x = bfRealArg(args, node, F.errNames[SUB_CDF]);
  if (F.cdfPointOk && !F.cdfPointOk(x, prm)) error_bf_arg_domain(node, F.errNames[SUB_CDF]);
  return distScalar(F.cdf(x, prm));
}

Value* distProb(const DistFamily& F, Value* args, Vector* attrs, PcNode* node) {
  double prm[kMaxDistParams];
  distParams(F, attrs, prm);
  double lower = 0.0, upper = 0.0;
  // Result 0 is an argument error and 1 means the probability is zero without further work;
  // otherwise both bounds are set.
  switch (getLowerUpper(args, &lower, &upper)) {
    case 0: error_bf_arg_domain(node, F.errNames[SUB_PROB]);
    case 1: return theFalseMat();
    default: break;
  }
  // Written as a negation so that a NaN bound also gives 0, as reversed bounds such as 3 and 2 do.
  if (!(upper >= lower)) return theFalseMat();
  switch (F.probCheck ? F.probCheck(lower, upper, prm) : PROB_OK) {
    case PROB_REFUSED: error_bf_arg_domain(node, F.errNames[SUB_PROB]);
    case PROB_ZERO: return theFalseMat();
    case PROB_OK: break;
  }
  // The difference of the cdf, say 0.9 - 0.25 = 0.65, leaves out any probability lying exactly at
  // lower. A family with mass on single points needs its own prob if that end is to count.
  double p = F.prob ? F.prob(lower, upper, prm) : F.cdf(upper, prm) - F.cdf(lower, prm);
  return distScalar(p);
}

Value* distQuantile(const DistFamily& F, Value* args, Vector* attrs, PcNode* node) {
  double prm[kMaxDistParams];
  distParams(F, attrs, prm);
  double p = bfRealArg(args, node, F.errNames[SUB_QUANTILE]);
  // The negated test refuses NaN as well. Both 0 and 1 are let through, so the family's quantile
  // has to answer at the ends, where the result may be infinite.
  if (!(p >= 0.0 && p <= 1.0)) error_bf_arg_domain(node, F.errNames[SUB_QUANTILE]);
  return distScalar(F.quantile(p, prm));
}
