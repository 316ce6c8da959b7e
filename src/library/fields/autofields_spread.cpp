// Variance and standard-deviation fields (whole value, rows, columns), and the abs and norm
// fields, over every numeric storage.
#include <cmath>
#include <initializer_list>
#include "kernels/mp/mpf_norms.h"
#include "kernels/linalg/norms.h"
#include "kernels/elements/reduce_lines.h"
#include "core/errors.h"
#include "library/fields/autofields.h"
#include "library/fields/autofields_storage.h"
#include "frontend/start_tables.h"
#include "kernels/elements/complex_fn.h"
#include "library/math/elementary_bf.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/kinds.h"
#include "values/mpf.h"
#include "values/mpfcore.h"
#include "values/structured_copies.h"
#include "kernels/elements/vecelem.h"

namespace {

// ---- variances ----

enum class Form { Whole, Rows, Columns };

// Root: the standard deviations, from the kernels directly, without the variances' overflow.
template <Form F, bool Root = false>
Value* varRM(Value* x, PcNode*) {
  switch (F) {
    case Form::Whole: return newRealScalarMat(dvariance(x->len, x->rdata, 0, Root));
    case Form::Rows: return varLinesRM<true>(x, 0, Root);
    case Form::Columns: return varLinesRM<false>(x, 0, Root);
  }
  return nullptr;
}

// For complex elements the variance is the variance of the real parts plus that of the imaginary
// parts. With Root, the two kernels already give standard deviations, and hypot joins them: 3 and
// 4 give 5, the square root of 9 + 16. Row and column forms run varRM on each part and leave the
// joining to complexVariance.
template <Form F, bool Root = false>
Value* varCM(Value* x, PcNode*) {
  CompParts* p = compParts(x);
  if (F == Form::Whole) {
    const double re = dvariance(x->len, p->re->rdata, 0, Root), im = dvariance(x->len, p->im->rdata, 0, Root);
    return newRealScalarMat(Root ? std::hypot(re, im) : re + im);
  }
  return complexVariance(x, [](Value* part) { return varRM<F, Root>(part, nullptr); }, Root);
}

// Integer, byte and band values: their real elements, as a real value has them.
template <Form F>
Value* varAsReal(Value* x, PcNode* node) {
  // Band storage has its own expansion, while the other kinds go through convToDb. The copy is
  // released when this call returns, so the result must not point into it.
  DenseCopy d(x->l2type == L2_BAND ? band_to_rm(x, 1.0) : convToDb(x));
  return varRM<F>(d.get(), node);
}

// Sum of squared deviations from the centre over n elements s + k d, each difference rounded
// to double before it is squared; divided by n - 1 (one element gives 0/0).
double rangeVariance(const Value* r) {
  double s = r->rdata[0], d = r->rdata[1];
  // The centre is the midpoint of the first and last elements, which is the mean of evenly spaced
  // values. For 1, 3, 5, 7 (s = 1, d = 2) it is 1 + 2 * 0.5 * 3 = 4; the squares 9 + 1 + 1 + 9
  // make 20, and 20 / 3 is the variance.
  double c = s + d * 0.5 * (r->len - 1.0);
  double sum = 0.0;
  for (uint32_t k = 0; k < r->len; ++k) {
    double diff = s + k * d - c;
    sum += diff * diff;
  }
  return sum / static_cast<double>(r->len - 1u);
}

// A range reshaped to several rows and columns is read as its real elements.
template <Form F>
Value* varRange(Value* x, PcNode* node) {
  // A single line along the requested direction holds the whole range, so the closed description
  // by start and step still applies.
  if (F == Form::Whole || (F == Form::Rows ? x->nrows : x->ncols) == 1) return newRealScalarMat(rangeVariance(x));
  if ((F == Form::Rows ? x->ncols : x->nrows) != 1) return varAsReal<F>(x, node);
  // Here each line holds exactly one element, so its variance is 0: a 5 x 1 range gives five zeros
  // by rows.
  return F == Form::Rows ? newZerosMat(x->nrows, 1) : newZerosMat(1, x->ncols);
}

// One observation has no spread: it gives 0, as the dense forms do, not the 0/0 of the
// divisor n - 1.
template <Form F>
Value* varSparse(Value* x, PcNode*) {
  // The dimensions are held as doubles so that their product cannot wrap in 32 bits.
  double rows = x->nrows, cols = x->ncols;
  if (F == Form::Whole) {
    double n = rows * cols;
    if (n == 1) return newRealScalarMat(0.0);
    // Two passes are needed, since the deviations can only be taken once the sum gives the mean.
    // The second pass sees stored elements only; sparseVariance adds the squared mean for each
    // unstored zero. For 0, 0, 2, 6 the mean is 2, the stored deviations give 16, the two zeros
    // add 8, and 24 / 3 = 8.
    SparseTally t = tallySparse(x, true);
    double c = t.sum / n, dev = 0;
    eachStored(x, [&](uint32_t, uint32_t, double v) { dev += (v - c) * (v - c); });
    return newRealScalarMat(sparseVariance(n, t, dev));
  }
  constexpr bool R = F == Form::Rows;
  std::vector<SparseTally> t = tallySparseLines<R>(x, true);
  // The number of observations in a line is the length of the other dimension, unstored zeros
  // included; the tally's count covers the stored ones alone.
  double n = R ? cols : rows;
  if (n == 1) return R ? newZerosMat(x->nrows, 1) : newZerosMat(1, x->ncols);
  std::vector<double> dev(t.size(), 0.0);
  eachStored(x, [&](uint32_t r, uint32_t c, double v) {
    uint32_t i = R ? r : c;
    double m = t[i].sum / n;
    dev[i] += (v - m) * (v - m);
  });
  uint32_t lines = static_cast<uint32_t>(t.size());
  Value* m = R ? allocRealMat(lines, lines, 1) : allocRealMat(lines, 1, lines);
  for (uint32_t i = 0; i < lines; ++i) m->rdata[i] = sparseVariance(n, t[i], dev[i]);
  return m;
}

// The element-wise square root of a variance routine's result, in place while that result
// is this call's own temporary.
template <MatFieldFn Var>
Value* stddevOf(Value* x, PcNode* node) {
  Value* v = Var(x, node);
  // Only a temporary may be overwritten with its roots; any other result could be held elsewhere,
  // so the roots then go to a new matrix.
  Value* r = v->status == MAT_TEMP ? v : allocRealMat(v->len, v->nrows, v->ncols);
  for (uint32_t i = 0; i < v->len; ++i) r->rdata[i] = std::sqrt(v->rdata[i]);
  if (r != v) releaseMat(v);
  return r;
}

// ---- abs ----

Value* absIS(Value* x, PcNode*) {
  int32_t v = intData(x)[0];
  // The negation goes through wrapNeg because a plain minus on INT32_MIN overflows, which is
  // undefined in C++. A value that is not negative is returned as it is, without an allocation.
  return v >= 0 ? x : newIntScalarMat(wrapNeg(v));
}

Value* absRS(Value* x, PcNode*) {
  double v = x->rdata[0];
  // A NaN fails the comparison above and also comes here, giving a new NaN scalar.
  return v >= 0 ? x : newRealScalarMat(std::fabs(v));
}

// Unlike the scalar form, this builds a new matrix even when no element is negative, and x is left
// unchanged.
Value* absIM(Value* x, PcNode*) {
  Value* m = newIntMat(x->nrows, x->ncols);
  for (uint32_t i = 0; i < x->len; ++i) {
    int32_t v = intData(x)[i];
    intData(m)[i] = v < 0 ? wrapNeg(v) : v;
  }
  return m;
}

// A plain real matrix: no triangular kind and no factorization cache carried over.
Value* absRM(Value* x, PcNode*) {
  Value* m = allocRealMat(x->len, x->nrows, x->ncols);
  for (uint32_t i = 0; i < x->len; ++i) m->rdata[i] = std::fabs(x->rdata[i]);
  return m;
}

// Fits the abs builtin to the signature of the table's routines.
Value* absGeneric(Value* x, PcNode* node) { return abs_bf(x, nullptr, node); }

Value* absCS(Value* x, PcNode*) {
  CompParts* p = compParts(x);
  return newRealScalarMat(cmpl_norm(p->re->rdata, p->im->rdata));
}

Value* absCM(Value* x, PcNode*) {
  CompParts* p = compParts(x);
  Value* m = allocRealMat(x->len, x->nrows, x->ncols);
  cmpl_norms(x->len, p->re->rdata, p->im->rdata, m->rdata);
  return m;
}

// ---- norm: the 1-norm ----

Value* normRM(Value* x, PcNode*) {
  if (isVector(x)) return newRealScalarMat(rvecnorm(x->len, x->rdata, 1.0));
  return newRealScalarMat(rmatnorm(x->rdata, x->nrows, x->ncols, 1.0));
}

Value* normAsReal(Value* x, PcNode* node) {
  DenseCopy d(x->l2type == L2_BAND ? band_to_rm(x, 1.0) : convToDb(x));
  // A band value takes the matrix norm whatever its shape; the other kinds go on to normRM, which
  // tells vectors from matrices.
  if (x->l2type == L2_BAND) return newRealScalarMat(rmatnorm(d->rdata, d->nrows, d->ncols, 1.0));
  return normRM(d.get(), node);
}

Value* normCM(Value* x, PcNode*) {
  CompParts* p = compParts(x);
  if (isVector(x)) return newRealScalarMat(cvecnorm(x->len, p->re->rdata, p->im->rdata, 1.0));
  return newRealScalarMat(cmatnorm(p->re->rdata, p->im->rdata, x->nrows, x->ncols, 1.0));
}

Value* normSparse(Value* x, PcNode*) {
  std::vector<double> cols(x->ncols, 0.0);
  // Sums the absolute values of each column; unstored zeros add nothing. A symmetric store reports
  // an off-diagonal element at both places, so both of its columns receive it.
  eachStored(x, [&](uint32_t, uint32_t c, double v) { cols[c] += std::fabs(v); });
  double best = 0;
  // The first column seeds the maximum. A NaN sum is taken by the self-comparison and then stays,
  // since no later number compares greater than NaN.
  for (uint32_t j = 0; j < x->ncols; ++j)
    if (j == 0 || cols[j] > best || cols[j] != cols[j]) best = cols[j];
  return newRealScalarMat(best);
}

Value* normMpf(Value* x, PcNode*) {
  // The shape is checked before the result is allocated, so the error leaves nothing to release.
  if (!isVector(x)) raiseWhole("matrix norm for multiprecision matrix not implemented");
  Value* m = allocEmptyMpfMat(1, 1);
  // The slot is given the pointer that the norm routine returns; no digits are copied into an
  // existing element.
  static_cast<Mpf**>(m->xdata)[0] = mpf_vec_norm2(x->len, static_cast<Mpf**>(x->xdata));
  return m;
}

// ---- the rows of the table ----

constexpr uint64_t kinds(std::initializer_list<unsigned> ks) {
  uint64_t m = 0;
  // Tag k becomes bit k, so tags 1 and 3 give 2 + 8 = 10. The 1 is widened first because tags go
  // past 31, where shifting a 32-bit value is undefined.
  for (unsigned k : ks) m |= uint64_t(1) << k;
  return m;
}

// Kinds whose elements are read straight from rdata as a full real matrix, so they share varRM,
// absRM and normRM.
constexpr uint64_t kRM = kinds({L2_REAL_MATRIX, L2_UPPER, L2_LOWER, L2_SYMM, L2_PROCESSED});
constexpr uint64_t kScalars = kinds({L2_INT_SCALAR, L2_REAL_SCALAR, L2_COMPLEX_SCALAR});
constexpr uint64_t kIntByte = kinds({L2_INT_MATRIX, L2_BYTE_MATRIX});
constexpr uint64_t kBand = kinds({L2_BAND});
constexpr uint64_t kSparse = kinds({L2_SPARSE});
constexpr uint64_t kRange = kinds({L2_RANGE});
constexpr uint64_t kCM = kinds({L2_COMPLEX_MATRIX});

// Every variance of a scalar is zero, or NaN for a NaN.
Value* mat_field_var_scalar(Value* x, PcNode*) { return scalarVariance(x); }

// Rows for one form: VF is the variance field and SF its standard deviation. Real and complex
// matrices get their roots from the kernels, the other matrix kinds by stddevOf. Scalars use one
// routine for both, as the root of 0 or NaN is itself.
#define VAR_ROWS(VF, SF, F)                                                                    \
  {&VF, kScalars, mat_field_var_scalar}, {&VF, kRM, varRM<F>}, {&VF, kCM, varCM<F>},          \
      {&VF, kIntByte | kBand, varAsReal<F>}, {&VF, kRange, varRange<F>},                      \
      {&VF, kSparse, varSparse<F>}, {&SF, kScalars, mat_field_var_scalar},                    \
      {&SF, kRM, varRM<F, true>}, {&SF, kCM, varCM<F, true>},                                 \
      {&SF, kIntByte | kBand, stddevOf<varAsReal<F>>}, {&SF, kRange, stddevOf<varRange<F>>}, \
      {&SF, kSparse, stddevOf<varSparse<F>>}

// Each row keeps the address of a field index, not its value, so the index is read only when the
// row is used. The norm of a scalar is its absolute value, hence the abs routines under both
// fields.
const MatFieldRow kSpreadRows[] = {
    VAR_ROWS(startTables().FIELD_INDEX_VAR, startTables().FIELD_INDEX_STDDEV, Form::Whole),
    VAR_ROWS(startTables().FIELD_INDEX_ROWVAR, startTables().FIELD_INDEX_ROWSTDDEV, Form::Rows),
    VAR_ROWS(startTables().FIELD_INDEX_COLUMNVAR, startTables().FIELD_INDEX_COLUMNSTDDEV, Form::Columns),
    {&startTables().FIELD_INDEX_ABS, kinds({L2_INT_MATRIX}), absIM},
    {&startTables().FIELD_INDEX_ABS, kinds({L2_INT_SCALAR}), absIS},
    {&startTables().FIELD_INDEX_ABS, kRM, absRM},
    {&startTables().FIELD_INDEX_ABS, kinds({L2_REAL_SCALAR}), absRS},
    {&startTables().FIELD_INDEX_ABS, kinds({L2_BYTE_MATRIX, L2_BINARY_MATRIX}), mat_field_sum_scalar},
    {&startTables().FIELD_INDEX_ABS, kBand, absBand},
    {&startTables().FIELD_INDEX_ABS, kSparse, absSparse},
    {&startTables().FIELD_INDEX_ABS, kinds({L2_BIGINT, L2_MPF}), absGeneric},
    {&startTables().FIELD_INDEX_ABS, kinds({L2_COMPLEX_SCALAR}), absCS},
    {&startTables().FIELD_INDEX_ABS, kCM, absCM},
    {&startTables().FIELD_INDEX_NORM, kinds({L2_INT_MATRIX, L2_BYTE_MATRIX, L2_BINARY_MATRIX}), normAsReal},
    {&startTables().FIELD_INDEX_NORM, kinds({L2_INT_SCALAR}), absIS},
    {&startTables().FIELD_INDEX_NORM, kRM, normRM},
    {&startTables().FIELD_INDEX_NORM, kinds({L2_REAL_SCALAR}), absRS},
    {&startTables().FIELD_INDEX_NORM, kBand, normAsReal},
    {&startTables().FIELD_INDEX_NORM, kSparse, normSparse},
    {&startTables().FIELD_INDEX_NORM, kinds({L2_MPF}), normMpf},
    {&startTables().FIELD_INDEX_NORM, kinds({L2_COMPLEX_SCALAR}), absCS},
    {&startTables().FIELD_INDEX_NORM, kCM, normCM},
};

#undef VAR_ROWS

}  // namespace

// The count follows from the array, so a new row needs no change here. The rows have static
// storage and are not the caller's to free.
MatFieldRows spreadFieldRows() { return {kSpreadRows, sizeof kSpreadRows / sizeof kSpreadRows[0]}; }
