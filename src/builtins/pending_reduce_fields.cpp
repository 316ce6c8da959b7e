// Stand-ins for the reduction fields (range, max, min, sums, means, variances and their row and
// column forms) of the plain kinds, and the list extrema and folds.
// UNBUILT: the automatic fields of values, which executor/ brings to replace these; band,
// sparse, big-integer and multiprecision fields.
#include <cmath>
#include <initializer_list>
#include "arith/class_tables.h"
#include "builtins/reduce_fields.h"
#include "builtins/reduce_lines.h"
#include "values/vecelem.h"
#include "executor/errors.h"
#include "values/extract.h"

// The elements are rdata[0] + k * rdata[1], so the extremes sit at the two ends and the sign of
// the step says which. Start 2, step 3, length 4 gives 2 + 3 * 3 = 11; with a negative step the
// start itself is the maximum.
double rangeMax(const Matrix* r) {
  double a = r->rdata[0], s = r->rdata[1];
  return s >= 0 ? a + s * (r->len - 1.0) : a;
}
double rangeMin(const Matrix* r) {
  double a = r->rdata[0], s = r->rdata[1];
  return s >= 0 ? a : a + s * (r->len - 1.0);
}
// Closed form of the arithmetic series. Start 2, step 3, length 4: 4 * 2 + (3 * 0.5 * 4) * 3 = 26,
// which is 2 + 5 + 8 + 11. The length is held as a double, so the products are not cut to 32 bits.
double rangeSum(const Matrix* r) {
  double a = r->rdata[0], s = r->rdata[1], n = r->len;
  return n * a + (s * 0.5 * n) * (n - 1);
}
double rangeMean(const Matrix* r) { return (r->rdata[1] * 0.5) * (r->len - 1.0) + r->rdata[0]; }

namespace {

using RF = ReductionField;

// The sample variance of an even-spaced vector about its mean; one element gives 0/0.
double rangeVar(const Matrix* r) {
  double s = r->rdata[0], d = r->rdata[1];
  // The mean of evenly spaced points is their midpoint, so no first pass over the elements is
  // needed. Start 2, step 3, length 4 has c = 6.5, squared deviations that add up to 45, and a
  // variance of 45 / 3 = 15.
  double c = s + d * 0.5 * (r->len - 1.0);
  double sum = 0.0;
  for (uint32_t k = 0; k < r->len; ++k) {
    double diff = s + k * d - c;
    sum += diff * diff;
  }
  return sum / static_cast<double>(r->len - 1u);
}

// Hands back the argument itself, not a copy, so the result and x are the same object.
Matrix* itself(Matrix* x, PcNode*) { return x; }
Matrix* zeroVariance(Matrix*, PcNode*) { return theFalseMat(); }

// A range reduced along rows or columns: one line across gives the whole-range result; one
// element per line the range itself (or zeros); otherwise its elements are reduced as reals,
// since the lines of a range with several rows and columns are not ranges of the whole.
template <bool Rows, class WholeFn, class RealFn>
Matrix* rangeLines(Matrix* x, WholeFn whole, RealFn realForm, SingleLine single = SingleLine::Self) {
  // This test comes first, so a 1 x 1 range takes the whole-range form. For variances that means
  // the 0/0 of rangeVar and not the zeros below.
  if ((Rows ? x->nrows : x->ncols) == 1) return whole(x);
  // With Rows, a 5 x 1 range has one element per row. Each is its own maximum, sum or mean, so x
  // is returned unchanged; for variances the caller passes Zeros and gets a 5 x 1 matrix of zeros.
  if ((Rows ? x->ncols : x->nrows) == 1)
    return single == SingleLine::Self ? x : newZerosMat(Rows ? x->nrows : 1, Rows ? 1 : x->ncols);
  // A range stores only its start and step, so the line kernels need the elements written out
  // first. The temporary is released once the reduction has read it.
  Matrix* d = convToDb(x);
  Matrix* r = realForm(d);
  releaseMat(d);
  return r;
}

// The reals of an integer or byte value, reduced by a real form, the copy released.
template <class RealFn>
Matrix* asReal(Matrix* x, RealFn realForm) {
  Matrix* d = convToDb(x);
  Matrix* r = realForm(d);
  releaseMat(d);
  return r;
}

// ---- max and min ----

template <bool Max>
Matrix* fieldExtreme(Matrix* x, PcNode*) {
  // Integer and byte kinds keep their kind in the result; the rest give a real scalar. The kernels
  // read element 0 before looping, so len must be at least 1. The flag 0 given to dMax and dMin
  // lets a NaN take over, and it then stays, since comparisons with NaN are false.
  switch (x->l2type) {
    case L2_INT_MATRIX: return newIntScalarMat(Max ? iMax(x->len, intData(x)) : iMin(x->len, intData(x)));
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return newByteScalarMat(Max ? bMax(x->len, byteData(x)) : bMin(x->len, byteData(x)));
    case L2_RANGE: return newRealScalarMat(Max ? rangeMax(x) : rangeMin(x));
    default: return newRealScalarMat(Max ? dMax(x->len, x->rdata, 0) : dMin(x->len, x->rdata, 0));
  }
}

// Gives reduceLines two kernels per element kind, one for adjacent elements and one that steps by
// a stride. The strided extremum kernels take the pointer before the stride, so the lambdas swap
// those two arguments.
template <bool Rows, bool Max>
Matrix* fieldExtremeLines(Matrix* x, PcNode* node) {
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR:
      return reduceLines<int32_t, Rows>(
          x, intData(x), [](uint32_t n, const int32_t* p) { return Max ? iMax(n, p) : iMin(n, p); },
          [](uint32_t n, uint32_t s, const int32_t* p) { return Max ? iMaxInc(n, p, s) : iMinInc(n, p, s); });
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return reduceLines<uint8_t, Rows>(
          x, byteData(x), [](uint32_t n, const uint8_t* p) { return Max ? bMax(n, p) : bMin(n, p); },
          [](uint32_t n, uint32_t s, const uint8_t* p) { return Max ? bMaxInc(n, p, s) : bMinInc(n, p, s); });
    case L2_RANGE:
      // The node is captured because the single-line case goes back through fieldExtreme, which
      // then picks rangeMax or rangeMin.
      return rangeLines<Rows>(
          x, [node](Matrix* r) { return fieldExtreme<Max>(r, node); },
          [](Matrix* d) { return extremeLinesRM<Rows, Max>(d, 0); });
    default:
      return extremeLinesRM<Rows, Max>(x, 0);
  }
}

// ---- sums and means ----

template <bool Rows>
Matrix* fieldSumLines(Matrix* x, PcNode*) {
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR:
      return reduceLines<int32_t, Rows>(x, intData(x), isum,
                                        [](uint32_t n, uint32_t s, const int32_t* p) { return isum_inc(n, s, p); });
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      // Byte sums are collected as 32-bit integers because they soon leave the byte range: 200 +
      // 200 is already 400.
      return reduceLines<int32_t, Rows>(x, byteData(x), bsum,
                                        [](uint32_t n, uint32_t s, const uint8_t* p) { return bsum_inc(n, s, p); });
    case L2_RANGE:
      return rangeLines<Rows>(x, [](Matrix* r) { return newRealScalarMat(rangeSum(r)); },
                              [](Matrix* d) { return sumLinesRM<Rows>(d, 0); });
    case L2_COMPLEX_MATRIX:
      // A sum is linear, so the real line form can be applied to the parts of a complex matrix
      // separately.
      return complexLines(x, [](Matrix* part) { return sumLinesRM<Rows>(part, 0); });
    default:
      return sumLinesRM<Rows>(x, 0);
  }
}

// The result is real even for integer and byte input, so the mean of 1 and 2 is 1.5. For complex
// input the parts are averaged independently: 1+2i and 3+4i give 2+3i.
Matrix* fieldMean(Matrix* x, PcNode*) {
  switch (x->l2type) {
    case L2_INT_MATRIX: return newRealScalarMat(imean(x->len, intData(x)));
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: return newRealScalarMat(bmean(x->len, byteData(x)));
    case L2_RANGE: return newRealScalarMat(rangeMean(x));
    case L2_COMPLEX_MATRIX: {
      CompParts* p = compParts(x);
      return newCompScalarMat(dmean(x->len, p->re->rdata, 0), dmean(x->len, p->im->rdata, 0));
    }
    default: return newRealScalarMat(dmean(x->len, x->rdata, 0));
  }
}

template <bool Rows>
Matrix* fieldMeanLines(Matrix* x, PcNode*) {
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR:
      return reduceLines<double, Rows>(x, intData(x), imean,
                                       [](uint32_t n, uint32_t s, const int32_t* p) { return imean_inc(n, s, p); });
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return reduceLines<double, Rows>(x, byteData(x), bmean,
                                       [](uint32_t n, uint32_t s, const uint8_t* p) { return bmean_inc(n, s, p); });
    case L2_RANGE:
      // Only a single line may use rangeMean; with several rows and columns the elements are
      // written out and averaged line by line.
      return rangeLines<Rows>(x, [](Matrix* r) { return newRealScalarMat(rangeMean(r)); },
                              [](Matrix* d) { return meanLinesRM<Rows>(d, 0); });
    case L2_COMPLEX_MATRIX:
      return complexLines(x, [](Matrix* part) { return meanLinesRM<Rows>(part, 0); });
    default:
      return meanLinesRM<Rows>(x, 0);
  }
}

// ---- variances ----

Matrix* varRM(Matrix* x) { return newRealScalarMat(dvariance(x->len, x->rdata, 0)); }

Matrix* fieldVar(Matrix* x, PcNode*) {
  switch (x->l2type) {
    // varRM reads rdata as doubles, so integer and byte elements must be converted before it sees
    // them.
    case L2_INT_MATRIX: case L2_BYTE_MATRIX: return asReal(x, varRM);
    case L2_RANGE: return newRealScalarMat(rangeVar(x));
    case L2_COMPLEX_MATRIX: return complexVariance(x, varRM);
    default: return varRM(x);
  }
}

template <bool Rows>
Matrix* fieldVarLines(Matrix* x, PcNode*) {
  auto realForm = [](Matrix* d) { return varLinesRM<Rows>(d, 0); };
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_BYTE_MATRIX: return asReal(x, realForm);
    case L2_RANGE:
      // Zeros replaces the default Self here: a line of one element has no spread, so returning
      // the range itself would give its values instead of its variances.
      return rangeLines<Rows>(x, [](Matrix* r) { return newRealScalarMat(rangeVar(r)); }, realForm,
                              SingleLine::Zeros);
    case L2_COMPLEX_MATRIX: return complexVariance(x, realForm);
    default: return realForm(x);
  }
}

// ---- ranges ----

void minMax(uint32_t n, const double* p, double* lo, double* hi) { dMinMax(n, p, lo, hi, 0); }
// These overloads let the templates below pick a kernel by element type alone. Only the double
// versions pass a flag, since integers and bytes have no NaN.
void minMax(uint32_t n, const int32_t* p, int32_t* lo, int32_t* hi) { iMinMax(n, p, lo, hi); }
void minMax(uint32_t n, const uint8_t* p, uint8_t* lo, uint8_t* hi) { bMinMax(n, p, lo, hi); }
void minMaxInc(uint32_t n, uint32_t s, const double* p, double* lo, double* hi) { dMinMaxInc(n, s, p, lo, hi, 0); }
void minMaxInc(uint32_t n, uint32_t s, const int32_t* p, int32_t* lo, int32_t* hi) { iMinMaxInc(n, s, p, lo, hi); }
void minMaxInc(uint32_t n, uint32_t s, const uint8_t* p, uint8_t* lo, uint8_t* hi) { bMinMaxInc(n, s, p, lo, hi); }

// [smallest, largest] of all elements, in the value's element kind.
template <class T>
Matrix* wholeRange(Matrix* x) {
  Matrix* m = ReduceOut<T>::line(1, 2);
  T* o = ReduceOut<T>::data(m);
  // The typed null pointer tells elems which element type is wanted.
  minMax(x->len, elems(x, static_cast<T*>(nullptr)), &o[0], &o[1]);
  return m;
}

// Rows: an m x 2 matrix of [smallest, largest] per row; columns: a 2 x n matrix with the
// column minima in its first row and the maxima in its second.
template <bool Rows, class T>
Matrix* rangeByLine(Matrix* x) {
  // Elements are stored row by row. For the rows (1 5 2) and (4 0 9), the row form gives (1 5) and
  // (0 9), and the column form gives (1 0 2) over (4 5 9).
  const T* p = elems(x, static_cast<T*>(nullptr));
  uint32_t r = x->nrows, c = x->ncols;
  Matrix* m = Rows ? ReduceOut<T>::line(r, 2) : ReduceOut<T>::line(2, c);
  T* o = ReduceOut<T>::data(m);
  if (Rows) {
    // Row i starts at i * c and writes its pair at 2i and 2i + 1. The index is widened to size_t
    // before multiplying, so large matrices don't wrap at 32 bits.
    for (uint32_t i = 0; i < r; ++i) minMax(c, p + size_t(i) * c, &o[2 * size_t(i)], &o[2 * size_t(i) + 1]);
  } else {
    // Column j starts at element j and steps by c, the row length. Its minimum goes to o[j] and
    // its maximum one output row further, at o[c + j].
    for (uint32_t j = 0; j < c; ++j) minMaxInc(r, c, p + j, &o[j], &o[size_t(c) + j]);
  }
  return m;
}

Matrix* rangePair(double lo, double hi) {
  Matrix* m = allocRealMat(2, 1, 2);
  m->rdata[0] = lo;
  m->rdata[1] = hi;
  return m;
}

Matrix* fieldRange(Matrix* x, PcNode*) {
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: return wholeRange<int32_t>(x);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: return wholeRange<uint8_t>(x);
    // The ends are computed from start and step, as rdata does not hold the elements. The pair is
    // real.
    case L2_RANGE: return rangePair(rangeMin(x), rangeMax(x));
    default: return wholeRange<double>(x);
  }
}

template <bool Rows>
Matrix* fieldRangeLines(Matrix* x, PcNode* node) {
  switch (x->l2type) {
    case L2_INT_MATRIX: return rangeByLine<Rows, int32_t>(x);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: return rangeByLine<Rows, uint8_t>(x);
    case L2_RANGE:
      // Only the single-line shortcut applies. One element per line can't return x as the other
      // reductions do, because each line still needs a pair: a 5 x 1 range gives 5 x 2 with equal
      // columns.
      if ((Rows ? x->nrows : x->ncols) == 1) return fieldRange(x, node);
      return asReal(x, rangeByLine<Rows, double>);
    default: return rangeByLine<Rows, double>(x);
  }
}

// The first item seeds both bounds through the k == 0 tests, so (3, -1, 7) gives [-1, 7] and an
// empty list gives [0, 0]. A NaN ends the scan at once, and items after it are not checked.
Matrix* range_ls(Matrix* list, PcNode* node) {
  double lo = 0, hi = 0;
  for (uint32_t k = 0; k < list->len; ++k) {
    double v;
    if (extract_RS(listData(list)[k], &v) != 1) error_bf_argk_domain(node, "range", static_cast<int>(k));
    if (v != v) return theNanMat();
    if (k == 0 || v < lo) lo = v;
    if (k == 0 || v > hi) hi = v;
  }
  return rangePair(lo, hi);
}

// Adapts the list extremum to the table's signature with skipnan fixed at 0, so a NaN item makes
// the result NaN.
Matrix* maxField_ls(Matrix* list, PcNode* node) { return max_ls(list, 0, node); }
Matrix* minField_ls(Matrix* list, PcNode* node) { return min_ls(list, 0, node); }

// ---- the table ----

using FieldFn = Matrix* (*)(Matrix*, PcNode*);

// Packs kinds into a bit set, one bit per kind number: {1, 3} gives 2 + 8 = 10. The 1 is widened
// before shifting so that kinds above 31 work, and each kind must be below 64.
constexpr uint64_t kinds(std::initializer_list<unsigned> ks) {
  uint64_t m = 0;
  for (unsigned k : ks) m |= uint64_t(1) << k;
  return m;
}

// Kinds whose dense elements every reduction reads: integer, range, real, byte, triangular,
// symmetric and cached real matrices.
constexpr uint64_t kDense = kinds({L2_INT_MATRIX, L2_RANGE, L2_REAL_MATRIX, L2_BYTE_MATRIX, L2_UPPER,
                                   L2_LOWER, L2_SYMM, L2_PROCESSED});
constexpr uint64_t kBinary = kinds({L2_BINARY_MATRIX});
// Includes the complex scalar, which has no ordering. That is why the Range, Max and Min rows
// spell out the integer and real scalars instead of using this mask.
constexpr uint64_t kScalars = kinds({L2_INT_SCALAR, L2_REAL_SCALAR, L2_COMPLEX_SCALAR});
constexpr uint64_t kComplex = kinds({L2_COMPLEX_MATRIX});
constexpr uint64_t kList = kinds({L2_LIST});

// One field may have several entries, each covering other kinds. A new entry should not overlap an
// existing mask of the same field, because the lookup stops at the first match.
struct FieldEntry {
  RF field;
  uint64_t kinds;
  FieldFn fn;
};

// UNBUILT: the band, sparse, big-integer and multiprecision rows of these fields come with
// their kinds' storage; until then those kinds raise the argument-domain error.
const FieldEntry kReductionFields[] = {
    {RF::Range, kDense | kBinary | kinds({L2_INT_SCALAR, L2_REAL_SCALAR}), fieldRange},
    {RF::Range, kList, range_ls},
    {RF::RowRange, kDense | kBinary, fieldRangeLines<true>},
    {RF::ColumnRange, kDense | kBinary, fieldRangeLines<false>},
    {RF::Max, kDense | kBinary, fieldExtreme<true>},
    {RF::Max, kinds({L2_INT_SCALAR, L2_REAL_SCALAR}), itself},
    {RF::Max, kList, maxField_ls},
    {RF::Min, kDense | kBinary, fieldExtreme<false>},
    {RF::Min, kinds({L2_INT_SCALAR, L2_REAL_SCALAR}), itself},
    {RF::Min, kList, minField_ls},
    {RF::RowMax, kDense | kBinary, fieldExtremeLines<true, true>},
    {RF::ColumnMax, kDense | kBinary, fieldExtremeLines<false, true>},
    {RF::RowMin, kDense | kBinary, fieldExtremeLines<true, false>},
    {RF::ColumnMin, kDense | kBinary, fieldExtremeLines<false, false>},
    {RF::RowSum, kDense | kComplex, fieldSumLines<true>},
    {RF::RowSum, kScalars, itself},
    {RF::ColumnSum, kDense | kComplex, fieldSumLines<false>},
    {RF::ColumnSum, kScalars, itself},
    {RF::Mean, kDense | kComplex, fieldMean},
    {RF::Mean, kScalars, itself},
    {RF::Mean, kList, mat_field_mean_ls},
    {RF::RowMean, kDense | kComplex, fieldMeanLines<true>},
    {RF::RowMean, kScalars, itself},
    {RF::ColumnMean, kDense | kComplex, fieldMeanLines<false>},
    {RF::ColumnMean, kScalars, itself},
    {RF::Var, kDense | kComplex, fieldVar},
    {RF::Var, kScalars, zeroVariance},
    {RF::RowVar, kDense | kComplex, fieldVarLines<true>},
    {RF::RowVar, kScalars, zeroVariance},
    {RF::ColumnVar, kDense | kComplex, fieldVarLines<false>},
    {RF::ColumnVar, kScalars, zeroVariance},
};

FieldFn findField(RF f, unsigned kind) {
  // Shifting a 64-bit mask by 64 or more is undefined, so such kinds are turned away before the
  // scan. A null result means the field has no entry for the kind.
  if (kind >= 64) return nullptr;
  for (const FieldEntry& e : kReductionFields)
    if (e.field == f && (e.kinds >> kind & 1)) return e.fn;
  return nullptr;
}

// The winner of a list: the first item whose number is strictly beyond every earlier one.
template <bool Max>
Matrix* listExtreme(Matrix* list, int skipnan, PcNode* node) {
  // Items are compared by the number extracted from them, but the item itself is remembered so
  // that it can be returned with its own kind.
  const char* name = Max ? "max" : "min";
  Matrix* best = nullptr;
  double bestValue = 0;
  for (uint32_t k = 0; k < list->len; ++k) {
    Matrix* item = listData(list)[k];
    double v;
    if ((Max ? extract_RS_MAX(item, &v) : extract_RS_MIN(item, &v)) != 1)
      error_bf_argk_domain(node, name, static_cast<int>(k));
    // NaN is handled before the comparison. Without this a NaN in first place would become best,
    // and nothing compares beyond it.
    if (v != v) {
      if (!skipnan) return theNanMat();
      continue;
    }
    // The strict comparison keeps the earlier item on a tie, so for the integer 5 followed by the
    // real 5.0 the integer is returned.
    if (!best || (Max ? v > bestValue : v < bestValue)) {
      best = item;
      bestValue = v;
    }
  }
  // Reached with no winner when the list is empty or when skipnan passed over every item.
  if (!best) return theNanMat();
  // A one-element winner is the list's own item, not a copy; a longer one is reduced to a real
  // scalar holding its extracted number.
  return best->len == 1 ? best : newRealScalarMat(bestValue);
}

}  // namespace

// The kind only selects the table entry; the function found still switches on x->l2type. A binary
// matrix looked up as L2_BYTE_MATRIX therefore finds the row sum entry and runs that function's
// binary case.
Matrix* reductionFieldAs(RF f, unsigned kind, Matrix* x, PcNode* node, const char* name) {
  FieldFn fn = findField(f, kind);
  if (!fn) error_bf_arg_domain(node, name);
  return fn(x, node);
}

Matrix* reductionField(RF f, Matrix* x, PcNode* node, const char* name) {
  return reductionFieldAs(f, x->l2type, x, node, name);
}

Matrix* max_ls(Matrix* list, int skipnan, PcNode* node) { return listExtreme<true>(list, skipnan, node); }
Matrix* min_ls(Matrix* list, int skipnan, PcNode* node) { return listExtreme<false>(list, skipnan, node); }

Matrix* mat_field_sum_ls(Matrix* list, PcNode* node) {
  if (list->len == 0) return theEmptyMat();
  // The running sum starts as the list's own first item, so a one-item list returns that item
  // itself.
  Matrix* sum = listData(list)[0];
  for (uint32_t k = 1; k < list->len; ++k) {
    Matrix* next = getMatSum(sum, listData(list)[k], node);
    // Releases only sums made here. For items a, b, c the first pass makes a + b and must leave a
    // alone, as it belongs to the list; the second makes (a + b) + c and releases a + b.
    if (k > 1) releaseMat(sum);
    sum = next;
  }
  return sum;
}

Matrix* mat_field_mean_ls(Matrix* list, PcNode* node) {
  Matrix* count = newRealScalarMat(list->len);
  Matrix* sum = mat_field_sum_ls(list, node);
  Matrix* mean = getMatSlash(sum, count, node);
  // With one item the sum is the list's own element, and releasing it would take a link away from
  // the list. From two items on it is a temporary owned here.
  if (list->len > 1) releaseMat(sum);
  releaseMat(count);
  return mean;
}
