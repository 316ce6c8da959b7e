// Sum, mean, extremum and range fields (whole value, rows, columns) of dense, range, complex,
// band, sparse, big-integer, multiprecision and list values.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include "runtime/arith/operator_entries.h"
#include "runtime/assign/growth.h"
#include "library/builtins/reduce_fields.h"
#include "kernels/elements/reduce_lines.h"
#include "core/errors.h"
#include "library/fields/autofields.h"
#include "library/fields/autofields_storage.h"
#include "frontend/start_tables.h"
#include "platform/imath.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/convert.h"
#include "kernels/elements/value_extremum.h"
#include "values/extract.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "values/memory.h"
#include "values/payload.h"
#include "values/structured_copies.h"
#include "kernels/elements/vecelem.h"

// ---- whole-range formulas ----

double rangeMax(const Value* r) { return r->rdata[1] >= 0 ? rangeLastEntry(r) : r->rdata[0]; }
double rangeMin(const Value* r) { return r->rdata[1] >= 0 ? r->rdata[0] : rangeLastEntry(r); }
double rangeSum(const Value* r) {
  long double a = r->rdata[0], s = r->rdata[1], n = r->len;
  return static_cast<double>(n * a + (n * (s * 0.5L)) * (n - 1));
}
double rangeMean(const Value* r) { return r->rdata[0] + r->rdata[1] * 0.5 * (r->len - 1.0); }

namespace {

// ---- dense element kernels by element type ----

template <class T> struct Ops;
template <> struct Ops<double> {
  using Sum = double;
  using Ext = double;
  static double sum(uint32_t n, const double* p) { return dsum(n, p, 0); }
  static double sumInc(uint32_t n, uint32_t s, const double* p) { return dsum_inc(n, s, p, 0); }
  static double mean(uint32_t n, const double* p) { return dmean(n, p, 0); }
  static double meanInc(uint32_t n, uint32_t s, const double* p) { return dmean_inc(n, s, p, 0); }
  static double max(uint32_t n, const double* p) { return dMax(n, p, 0); }
  static double maxInc(uint32_t n, uint32_t s, const double* p) { return dMaxInc(n, p, s, 0); }
  static double min(uint32_t n, const double* p) { return dMin(n, p, 0); }
  static double minInc(uint32_t n, uint32_t s, const double* p) { return dMinInc(n, p, s, 0); }
  static void minMax(uint32_t n, const double* p, double* lo, double* hi) { dMinMax(n, p, lo, hi, 0); }
};
template <> struct Ops<int32_t> {
  using Sum = int32_t;
  using Ext = int32_t;
  static int32_t sum(uint32_t n, const int32_t* p) { return isum(n, p); }
  static int32_t sumInc(uint32_t n, uint32_t s, const int32_t* p) { return isum_inc(n, s, p); }
  static double mean(uint32_t n, const int32_t* p) { return imean(n, p); }
  static double meanInc(uint32_t n, uint32_t s, const int32_t* p) { return imean_inc(n, s, p); }
  static int32_t max(uint32_t n, const int32_t* p) { return iMax(n, p); }
  static int32_t maxInc(uint32_t n, uint32_t s, const int32_t* p) { return iMaxInc(n, p, s); }
  static int32_t min(uint32_t n, const int32_t* p) { return iMin(n, p); }
  static int32_t minInc(uint32_t n, uint32_t s, const int32_t* p) { return iMinInc(n, p, s); }
  static void minMax(uint32_t n, const int32_t* p, int32_t* lo, int32_t* hi) { iMinMax(n, p, lo, hi); }
  static void minMaxInc(uint32_t n, uint32_t s, const int32_t* p, int32_t* lo, int32_t* hi) {
    iMinMaxInc(n, s, p, lo, hi);
  }
};
template <> struct Ops<uint8_t> {
  using Sum = int32_t;
  using Ext = uint8_t;
  static int32_t sum(uint32_t n, const uint8_t* p) { return bsum(n, p); }
  static int32_t sumInc(uint32_t n, uint32_t s, const uint8_t* p) { return bsum_inc(n, s, p); }
  static double mean(uint32_t n, const uint8_t* p) { return bmean(n, p); }
  static double meanInc(uint32_t n, uint32_t s, const uint8_t* p) { return bmean_inc(n, s, p); }
  static uint8_t max(uint32_t n, const uint8_t* p) { return bMax(n, p); }
  static uint8_t maxInc(uint32_t n, uint32_t s, const uint8_t* p) { return bMaxInc(n, p, s); }
  static uint8_t min(uint32_t n, const uint8_t* p) { return bMin(n, p); }
  static uint8_t minInc(uint32_t n, uint32_t s, const uint8_t* p) { return bMinInc(n, p, s); }
  static void minMax(uint32_t n, const uint8_t* p, uint8_t* lo, uint8_t* hi) { bMinMax(n, p, lo, hi); }
  static void minMaxInc(uint32_t n, uint32_t s, const uint8_t* p, uint8_t* lo, uint8_t* hi) {
    bMinMaxInc(n, s, p, lo, hi);
  }
};

template <class T> const T* el(Value* x) { return elems(x, static_cast<T*>(nullptr)); }

enum class Stat { Sum, Mean, Max, Min };

template <class T, Stat S> struct StatOf;
template <class T> struct StatOf<T, Stat::Sum> {
  using R = typename Ops<T>::Sum;
  static R whole(uint32_t n, const T* p) { return Ops<T>::sum(n, p); }
  static R inc(uint32_t n, uint32_t s, const T* p) { return Ops<T>::sumInc(n, s, p); }
};
template <class T> struct StatOf<T, Stat::Mean> {
  using R = double;
  static R whole(uint32_t n, const T* p) { return Ops<T>::mean(n, p); }
  static R inc(uint32_t n, uint32_t s, const T* p) { return Ops<T>::meanInc(n, s, p); }
};
template <class T> struct StatOf<T, Stat::Max> {
  using R = typename Ops<T>::Ext;
  static R whole(uint32_t n, const T* p) { return Ops<T>::max(n, p); }
  static R inc(uint32_t n, uint32_t s, const T* p) { return Ops<T>::maxInc(n, s, p); }
};
template <class T> struct StatOf<T, Stat::Min> {
  using R = typename Ops<T>::Ext;
  static R whole(uint32_t n, const T* p) { return Ops<T>::min(n, p); }
  static R inc(uint32_t n, uint32_t s, const T* p) { return Ops<T>::minInc(n, s, p); }
};

// The whole value, and the row and column forms under the shape rule.
template <class T, Stat S>
Value* denseWhole(Value* x, PcNode*) {
  using F = StatOf<T, S>;
  return ReduceOut<typename F::R>::scalar(F::whole(x->len, el<T>(x)));
}
template <class T, Stat S, bool Rows>
Value* denseLines(Value* x, PcNode*) {
  using F = StatOf<T, S>;
  // Real sums take the builtin's kernels, which walk several rows or every column at once.
  if constexpr (std::is_same_v<T, double> && S == Stat::Sum) return sumLinesRM<Rows>(x, 0);
  return reduceLines<typename F::R, Rows>(x, el<T>(x), F::whole, F::inc);
}

// [smallest, largest] of all elements, in the value's element class.
template <class T>
Value* denseRange(Value* x, PcNode*) {
  Value* m = ReduceOut<T>::line(1, 2);
  T* o = ReduceOut<T>::data(m);
  Ops<T>::minMax(x->len, el<T>(x), &o[0], &o[1]);
  return m;
}

// Rows: an m x 2 matrix of [smallest, largest] per row; columns: a 2 x n matrix with the
// column minima in its first row and the maxima in its second.
template <class T, bool Rows>
Value* denseRangeLines(Value* x, PcNode*) {
  const T* p = el<T>(x);
  uint32_t r = x->nrows, c = x->ncols;
  Value* m = Rows ? ReduceOut<T>::line(r, 2) : ReduceOut<T>::line(2, c);
  T* o = ReduceOut<T>::data(m);
  if (Rows) {
    for (uint32_t i = 0; i < r; ++i) Ops<T>::minMax(c, p + size_t(i) * c, &o[2 * size_t(i)], &o[2 * size_t(i) + 1]);
  } else if constexpr (std::is_same_v<T, double>) {
    // The column kernels walk the rows as they lie, every column at once, where a walk down
    // each column in turn jumps a row's length per element. They keep the first of equal
    // extremes as the strided walk does (a zero's sign alike) and a column's first NaN, which
    // the strided walk gives as the quiet NaN: the same bits in the end.
    dMinColumns(r, c, p, o, 0);
    dMaxColumns(r, c, p, o + c, 0);
    for (size_t k = 0; k < 2 * size_t(c); ++k)
      if (std::isnan(o[k])) o[k] = std::numeric_limits<double>::quiet_NaN();
  } else {
    for (uint32_t j = 0; j < c; ++j) Ops<T>::minMaxInc(r, c, p + j, &o[j], &o[size_t(c) + j]);
  }
  return m;
}

// ---- ranges ----

Value* rangePair(double lo, double hi) {
  Value* m = allocRealMat(2, 1, 2);
  m->rdata[0] = lo;
  m->rdata[1] = hi;
  return m;
}

double rangeStat(Stat s, const Value* r) {
  switch (s) {
    case Stat::Sum: return rangeSum(r);
    case Stat::Mean: return rangeMean(r);
    case Stat::Max: return rangeMax(r);
    case Stat::Min: return rangeMin(r);
  }
  return 0;
}

template <Stat S>
Value* rangeWhole(Value* x, PcNode*) { return newRealScalarMat(rangeStat(S, x)); }

// A row form of a one-row range (a column form of a one-column range) is the whole-range
// result, of a one-column range the range itself. A range reshaped to several rows and
// columns has lines that are not ranges of the whole: its elements are reduced as reals.
template <Stat S, bool Rows>
Value* rangeLines(Value* x, PcNode* node) {
  if ((Rows ? x->nrows : x->ncols) == 1) return rangeWhole<S>(x, node);
  if ((Rows ? x->ncols : x->nrows) == 1) return x;
  DenseCopy d(convToDb(x));
  return denseLines<double, S, Rows>(d.get(), node);
}

Value* rangeRange(Value* x, PcNode*) { return rangePair(rangeMin(x), rangeMax(x)); }

// Several rows of one element each: [v, v] per row; several columns: both rows the elements.
template <bool Rows>
Value* rangeRangeLines(Value* x, PcNode* node) {
  if ((Rows ? x->nrows : x->ncols) == 1) {
    // One column: its smallest above its largest, as the column forms stand.
    Value* m = rangeRange(x, node);
    if (!Rows) {
      m->nrows = 2;
      m->ncols = 1;
    }
    return m;
  }
  if ((Rows ? x->ncols : x->nrows) != 1) {
    DenseCopy d(convToDb(x));
    return denseRangeLines<double, Rows>(d.get(), node);
  }
  uint32_t n = x->len;
  Value* m = Rows ? allocRealMat(2 * n, n, 2) : allocRealMat(2 * n, 2, n);
  for (uint32_t k = 0; k < n; ++k) {
    double v = static_cast<double>(rangeEntry(x, k));
    if (Rows) m->rdata[2 * size_t(k)] = m->rdata[2 * size_t(k) + 1] = v;
    else m->rdata[k] = m->rdata[size_t(n) + k] = v;
  }
  return m;
}

// ---- complex ----

Value* complexSum(Value* x, PcNode*) {
  CompParts* p = compParts(x);
  double parts[2];
  dsumPair(x->len, p->re->rdata, p->im->rdata, parts, 0);
  return newCompScalarMat(parts[0], parts[1]);
}
Value* complexMean(Value* x, PcNode*) {
  CompParts* p = compParts(x);
  return newCompScalarMat(dmean(x->len, p->re->rdata, 0), dmean(x->len, p->im->rdata, 0));
}
template <Stat S, bool Rows>
Value* complexLineForm(Value* x, PcNode*) {
  return complexLines(x, [](Value* part) { return denseLines<double, S, Rows>(part, nullptr); });
}

// ---- band: the dense elements, with zeros outside the band ----

template <Stat S>
Value* bandWhole(Value* x, PcNode*) {
  DenseCopy d(band_to_rm(x, 1.0));
  double n = static_cast<double>(x->nrows) * x->ncols;
  switch (S) {
    case Stat::Sum: return newRealScalarMat(dsum(d->len, d->rdata, 0));
    case Stat::Mean: return newRealScalarMat(dsumOver(d->len, 1, d->rdata, n));
    case Stat::Max: return newRealScalarMat(dMax(d->len, d->rdata, 0));
    case Stat::Min: return newRealScalarMat(dMin(d->len, d->rdata, 0));
  }
  return nullptr;
}

// Rows: an n x 1 column; columns: a 1 x n row, as the dense elements give them.
template <Stat S, bool Rows>
Value* bandLines(Value* x, PcNode*) {
  DenseCopy d(band_to_rm(x, 1.0));
  uint32_t r = d->nrows, c = d->ncols, lines = Rows ? r : c, n = Rows ? c : r;
  Value* m = Rows ? allocRealMat(lines, lines, 1) : allocRealMat(lines, 1, lines);
  for (uint32_t i = 0; i < lines; ++i) {
    const double* p = Rows ? d->rdata + size_t(i) * c : d->rdata + i;
    uint32_t stride = Rows ? 1 : c;
    double v = 0;
    switch (S) {
      case Stat::Sum: v = dsum_inc(n, stride, p, 0); break;
      case Stat::Mean: v = dsumOver(n, stride, p, n); break;
      case Stat::Max: v = dMaxInc(n, p, stride, 0); break;
      case Stat::Min: v = dMinInc(n, p, stride, 0); break;
    }
    m->rdata[i] = v;
  }
  return m;
}

// ---- sparse: unstored elements are zeros ----

// A count of stored elements that the sums, which count in 32 bits, can take.
uint32_t termCount(size_t n) {
  if (n > UINT32_MAX) allocFailed(n);
  return static_cast<uint32_t>(n);
}

// Sums and means take the stored elements as a dense value's sums take its elements
// (compensated, a mean rounded once), the zeros adding nothing.
template <Stat S>
double storedSum(Value* x, double total) {
  std::vector<double> terms;
  eachStored(x, [&](uint32_t, uint32_t, double v) { terms.push_back(v); });
  const uint32_t n = termCount(terms.size());
  return S == Stat::Mean ? dsumOver(n, 1, terms.data(), total) : dsum(n, terms.data(), 0);
}

// The same of every row (Rows) or column, into out: the stored elements grouped by line first.
template <Stat S, bool Rows>
void storedLineSums(Value* x, double perLine, double* out) {
  const uint32_t lines = Rows ? x->nrows : x->ncols;
  std::vector<uint64_t> start(size_t(lines) + 1, 0);
  eachStored(x, [&](uint32_t r, uint32_t c, double) { ++start[size_t(Rows ? r : c) + 1]; });
  for (uint32_t i = 0; i < lines; ++i) start[size_t(i) + 1] += start[i];
  std::vector<double> terms(start[lines]);
  std::vector<uint64_t> at(start.begin(), start.end() - 1);
  eachStored(x, [&](uint32_t r, uint32_t c, double v) { terms[at[Rows ? r : c]++] = v; });
  for (uint32_t i = 0; i < lines; ++i) {
    const uint32_t n = termCount(start[size_t(i) + 1] - start[i]);
    const double* p = terms.data() + start[i];
    out[i] = S == Stat::Mean ? dsumOver(n, 1, p, perLine) : dsum(n, p, 0);
  }
}

template <Stat S>
Value* sparseWhole(Value* x, PcNode*) {
  double total = static_cast<double>(x->nrows) * x->ncols;
  if constexpr (S == Stat::Sum || S == Stat::Mean) return newRealScalarMat(storedSum<S>(x, total));
  SparseTally t = tallySparse(x, S == Stat::Max);
  switch (S) {
    case Stat::Sum: case Stat::Mean: break;
    case Stat::Max: case Stat::Min: {
      if (t.count == 0) return theFalseMat();
      bool zeros = t.count < total;
      if (zeros && (S == Stat::Max ? t.ext < 0 : t.ext > 0)) return theFalseMat();
      return newRealScalarMat(t.ext);
    }
  }
  return nullptr;
}

// Rows: an nrows x 1 column; columns: a 1 x ncols row.
template <Stat S, bool Rows>
Value* sparseLines(Value* x, PcNode*) {
  uint32_t lines = Rows ? x->nrows : x->ncols, n = Rows ? x->ncols : x->nrows;
  Value* m = Rows ? allocRealMat(lines, lines, 1) : allocRealMat(lines, 1, lines);
  if constexpr (S == Stat::Sum || S == Stat::Mean) {
    storedLineSums<S, Rows>(x, n, m->rdata);
    return m;
  }
  std::vector<SparseTally> t = tallySparseLines<Rows>(x, S == Stat::Max);
  for (uint32_t i = 0; i < lines; ++i) {
    const SparseTally& s = t[i];
    double v = 0;
    switch (S) {
      case Stat::Sum: case Stat::Mean: break;
      case Stat::Max: case Stat::Min:
        if (s.count == 0) v = 0;
        else if (s.count < n && (S == Stat::Max ? s.ext < 0 : s.ext > 0)) v = 0;
        else v = s.ext;
        break;
    }
    m->rdata[i] = v;
  }
  return m;
}

// [min, max] pairs of band and sparse values, from their min and max routines.
template <MatFieldFn Min, MatFieldFn Max>
Value* pairOf(Value* x, PcNode* node) {
  Value* lo = Min(x, node);
  Value* hi = Max(x, node);
  Value* r = rangePair(lo->rdata[0], hi->rdata[0]);
  releaseMat(lo);
  releaseMat(hi);
  return r;
}

// Rows: an m x 2 matrix of [row minimum, row maximum]; columns: 2 x n, minima then maxima.
template <MatFieldFn Min, MatFieldFn Max, bool Rows>
Value* pairLines(Value* x, PcNode* node) {
  Value* lo = Min(x, node);
  Value* hi = Max(x, node);
  uint32_t n = lo->len;
  Value* m = Rows ? allocRealMat(2 * n, n, 2) : allocRealMat(2 * n, 2, n);
  for (uint32_t k = 0; k < n; ++k) {
    if (Rows) {
      m->rdata[2 * size_t(k)] = lo->rdata[k];
      m->rdata[2 * size_t(k) + 1] = hi->rdata[k];
    } else {
      m->rdata[k] = lo->rdata[k];
      m->rdata[size_t(n) + k] = hi->rdata[k];
    }
  }
  releaseMat(lo);
  releaseMat(hi);
  return m;
}

// ---- big integers and multiprecision numbers: a copy of the first winning element ----

template <bool Max>
Value* bigIntExtreme(Value* x, PcNode*) {
  BigInt** e = static_cast<BigInt**>(x->xdata);
  uint32_t best = 0;
  for (uint32_t k = 1; k < x->len; ++k) {
    int c = mp_int_compare(e[k], e[best]);
    if (Max ? c > 0 : c < 0) best = k;
  }
  Value* m = allocBigIntMat(1, 1);
  mp_int_copy(e[best], static_cast<BigInt**>(m->xdata)[0]);
  return m;
}

template <bool Max>
Value* mpfExtreme(Value* x, PcNode*) {
  Mpf** e = static_cast<Mpf**>(x->xdata);
  uint32_t best = 0;
  for (uint32_t k = 1; k < x->len; ++k) {
    int c = mpf_compare(e[k], e[best]);
    if (Max ? c > 0 : c < 0) best = k;
  }
  Value* m = allocMpfMat(1, 1);
  copyMpfTo(e[best], static_cast<Mpf**>(m->xdata)[0]);
  return m;
}

// ---- lists ----

// The winner of a list: the first item whose number is strictly beyond every earlier one.
template <bool Max>
Value* listExtreme(Value* list, int skipnan, PcNode* node) {
  const char* name = Max ? "max" : "min";
  Value* best = nullptr;
  double bestValue = 0;
  for (uint32_t k = 0; k < list->len; ++k) {
    Value* item = listData(list)[k];
    double v;
    if ((Max ? extract_RS_MAX(item, &v) : extract_RS_MIN(item, &v)) != 1)
      error_bf_argk_domain(node, name, static_cast<int>(k));
    if (v != v) {
      if (!skipnan) return theNanMat();
      continue;
    }
    if (!best || (Max ? v > bestValue : v < bestValue)) {
      best = item;
      bestValue = v;
    }
  }
  if (!best) return theNanMat();
  return best->len == 1 ? best : newRealScalarMat(bestValue);
}

template <bool Max>
Value* listExtremeField(Value* list, PcNode* node) { return listExtreme<Max>(list, 0, node); }

Value* range_ls(Value* list, PcNode* node) {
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

// ---- the rows of the table ----

constexpr uint64_t kinds(std::initializer_list<unsigned> ks) {
  uint64_t m = 0;
  for (unsigned k : ks) m |= uint64_t(1) << k;
  return m;
}

// Real storage: real matrix, triangular and symmetric, and real with a factorization cache.
constexpr uint64_t kRM = kinds({L2_REAL_MATRIX, L2_UPPER, L2_LOWER, L2_SYMM, L2_PROCESSED});
constexpr uint64_t kIM = kinds({L2_INT_MATRIX});
constexpr uint64_t kRange = kinds({L2_RANGE});
constexpr uint64_t kByte = kinds({L2_BYTE_MATRIX});
constexpr uint64_t kByteBin = kinds({L2_BYTE_MATRIX, L2_BINARY_MATRIX});
constexpr uint64_t kBand = kinds({L2_BAND});
constexpr uint64_t kSparse = kinds({L2_SPARSE});
constexpr uint64_t kCM = kinds({L2_COMPLEX_MATRIX});
constexpr uint64_t kList = kinds({L2_LIST});
constexpr uint64_t kScalarsIR = kinds({L2_INT_SCALAR, L2_REAL_SCALAR});
constexpr uint64_t kScalars = kinds({L2_INT_SCALAR, L2_REAL_SCALAR, L2_COMPLEX_SCALAR});

#define DENSE_STAT(F, S)                                   \
  {&F, kIM, denseWhole<int32_t, S>}, {&F, kRM, denseWhole<double, S>}, {&F, kRange, rangeWhole<S>}
#define DENSE_LINES(F, S, R)                                                           \
  {&F, kIM, denseLines<int32_t, S, R>}, {&F, kRM, denseLines<double, S, R>},            \
      {&F, kRange, rangeLines<S, R>}, {&F, kBand, bandLines<S, R>}, {&F, kSparse, sparseLines<S, R>}

const MatFieldRow kSumRows[] = {
    // "sum" and "mean"
    DENSE_STAT(startTables().FIELD_INDEX_SUM, Stat::Sum),
    {&startTables().FIELD_INDEX_SUM, kScalars, mat_field_sum_scalar},
    {&startTables().FIELD_INDEX_SUM, kByte, denseWhole<uint8_t, Stat::Sum>},
    {&startTables().FIELD_INDEX_SUM, kBand, bandWhole<Stat::Sum>},
    {&startTables().FIELD_INDEX_SUM, kSparse, sparseWhole<Stat::Sum>},
    {&startTables().FIELD_INDEX_SUM, kCM, complexSum},
    {&startTables().FIELD_INDEX_SUM, kList, mat_field_sum_ls},
    DENSE_STAT(startTables().FIELD_INDEX_MEAN, Stat::Mean),
    {&startTables().FIELD_INDEX_MEAN, kScalars, mat_field_sum_scalar},
    {&startTables().FIELD_INDEX_MEAN, kByte, denseWhole<uint8_t, Stat::Mean>},
    {&startTables().FIELD_INDEX_MEAN, kBand, bandWhole<Stat::Mean>},
    {&startTables().FIELD_INDEX_MEAN, kSparse, sparseWhole<Stat::Mean>},
    {&startTables().FIELD_INDEX_MEAN, kCM, complexMean},
    {&startTables().FIELD_INDEX_MEAN, kList, mat_field_mean_ls},
    // "max" and "min"
    DENSE_STAT(startTables().FIELD_INDEX_MAX, Stat::Max),
    {&startTables().FIELD_INDEX_MAX, kScalarsIR, mat_field_sum_scalar},
    {&startTables().FIELD_INDEX_MAX, kByteBin, denseWhole<uint8_t, Stat::Max>},
    {&startTables().FIELD_INDEX_MAX, kBand, bandWhole<Stat::Max>},
    {&startTables().FIELD_INDEX_MAX, kSparse, sparseWhole<Stat::Max>},
    {&startTables().FIELD_INDEX_MAX, kinds({L2_BIGINT}), bigIntExtreme<true>},
    {&startTables().FIELD_INDEX_MAX, kinds({L2_MPF}), mpfExtreme<true>},
    {&startTables().FIELD_INDEX_MAX, kList, listExtremeField<true>},
    DENSE_STAT(startTables().FIELD_INDEX_MIN, Stat::Min),
    {&startTables().FIELD_INDEX_MIN, kScalarsIR, mat_field_sum_scalar},
    {&startTables().FIELD_INDEX_MIN, kByteBin, denseWhole<uint8_t, Stat::Min>},
    {&startTables().FIELD_INDEX_MIN, kBand, bandWhole<Stat::Min>},
    {&startTables().FIELD_INDEX_MIN, kSparse, sparseWhole<Stat::Min>},
    {&startTables().FIELD_INDEX_MIN, kinds({L2_BIGINT}), bigIntExtreme<false>},
    {&startTables().FIELD_INDEX_MIN, kinds({L2_MPF}), mpfExtreme<false>},
    {&startTables().FIELD_INDEX_MIN, kList, listExtremeField<false>},
    // Row and column sums and means; scalars answer themselves.
    DENSE_LINES(startTables().FIELD_INDEX_ROWSUM, Stat::Sum, true),
    {&startTables().FIELD_INDEX_ROWSUM, kScalars, mat_field_sum_scalar},
    {&startTables().FIELD_INDEX_ROWSUM, kByte, denseLines<uint8_t, Stat::Sum, true>},
    {&startTables().FIELD_INDEX_ROWSUM, kCM, complexLineForm<Stat::Sum, true>},
    DENSE_LINES(startTables().FIELD_INDEX_COLUMNSUM, Stat::Sum, false),
    {&startTables().FIELD_INDEX_COLUMNSUM, kScalars, mat_field_sum_scalar},
    {&startTables().FIELD_INDEX_COLUMNSUM, kByte, denseLines<uint8_t, Stat::Sum, false>},
    {&startTables().FIELD_INDEX_COLUMNSUM, kCM, complexLineForm<Stat::Sum, false>},
    DENSE_LINES(startTables().FIELD_INDEX_ROWMEAN, Stat::Mean, true),
    {&startTables().FIELD_INDEX_ROWMEAN, kScalars, mat_field_sum_scalar},
    {&startTables().FIELD_INDEX_ROWMEAN, kByte, denseLines<uint8_t, Stat::Mean, true>},
    {&startTables().FIELD_INDEX_ROWMEAN, kCM, complexLineForm<Stat::Mean, true>},
    DENSE_LINES(startTables().FIELD_INDEX_COLUMNMEAN, Stat::Mean, false),
    {&startTables().FIELD_INDEX_COLUMNMEAN, kScalars, mat_field_sum_scalar},
    {&startTables().FIELD_INDEX_COLUMNMEAN, kByte, denseLines<uint8_t, Stat::Mean, false>},
    {&startTables().FIELD_INDEX_COLUMNMEAN, kCM, complexLineForm<Stat::Mean, false>},
    // Row and column extrema; scalars have none.
    DENSE_LINES(startTables().FIELD_INDEX_ROWMAX, Stat::Max, true),
    {&startTables().FIELD_INDEX_ROWMAX, kByteBin, denseLines<uint8_t, Stat::Max, true>},
    DENSE_LINES(startTables().FIELD_INDEX_ROWMIN, Stat::Min, true),
    {&startTables().FIELD_INDEX_ROWMIN, kByteBin, denseLines<uint8_t, Stat::Min, true>},
    DENSE_LINES(startTables().FIELD_INDEX_COLUMNMAX, Stat::Max, false),
    {&startTables().FIELD_INDEX_COLUMNMAX, kByteBin, denseLines<uint8_t, Stat::Max, false>},
    DENSE_LINES(startTables().FIELD_INDEX_COLUMNMIN, Stat::Min, false),
    {&startTables().FIELD_INDEX_COLUMNMIN, kByteBin, denseLines<uint8_t, Stat::Min, false>},
    // "range" and its row and column forms.
    {&startTables().FIELD_INDEX_RANGE, kinds({L2_INT_MATRIX, L2_INT_SCALAR}), denseRange<int32_t>},
    {&startTables().FIELD_INDEX_RANGE, kRange, rangeRange},
    {&startTables().FIELD_INDEX_RANGE, kRM | kinds({L2_REAL_SCALAR}), denseRange<double>},
    {&startTables().FIELD_INDEX_RANGE, kByteBin, denseRange<uint8_t>},
    {&startTables().FIELD_INDEX_RANGE, kBand, pairOf<bandWhole<Stat::Min>, bandWhole<Stat::Max>>},
    {&startTables().FIELD_INDEX_RANGE, kSparse, pairOf<sparseWhole<Stat::Min>, sparseWhole<Stat::Max>>},
    {&startTables().FIELD_INDEX_RANGE, kList, range_ls},
    {&startTables().FIELD_INDEX_ROWRANGE, kIM, denseRangeLines<int32_t, true>},
    {&startTables().FIELD_INDEX_ROWRANGE, kRange, rangeRangeLines<true>},
    {&startTables().FIELD_INDEX_ROWRANGE, kRM, denseRangeLines<double, true>},
    {&startTables().FIELD_INDEX_ROWRANGE, kByteBin, denseRangeLines<uint8_t, true>},
    {&startTables().FIELD_INDEX_ROWRANGE, kBand, pairLines<bandLines<Stat::Min, true>, bandLines<Stat::Max, true>, true>},
    {&startTables().FIELD_INDEX_ROWRANGE, kSparse,
     pairLines<sparseLines<Stat::Min, true>, sparseLines<Stat::Max, true>, true>},
    {&startTables().FIELD_INDEX_COLUMNRANGE, kIM, denseRangeLines<int32_t, false>},
    {&startTables().FIELD_INDEX_COLUMNRANGE, kRange, rangeRangeLines<false>},
    {&startTables().FIELD_INDEX_COLUMNRANGE, kRM, denseRangeLines<double, false>},
    {&startTables().FIELD_INDEX_COLUMNRANGE, kByteBin, denseRangeLines<uint8_t, false>},
    {&startTables().FIELD_INDEX_COLUMNRANGE, kBand,
     pairLines<bandLines<Stat::Min, false>, bandLines<Stat::Max, false>, false>},
    {&startTables().FIELD_INDEX_COLUMNRANGE, kSparse,
     pairLines<sparseLines<Stat::Min, false>, sparseLines<Stat::Max, false>, false>},
};

#undef DENSE_STAT
#undef DENSE_LINES

}  // namespace

MatFieldRows sumFieldRows() { return {kSumRows, sizeof kSumRows / sizeof kSumRows[0]}; }

Value* mat_field_sum_scalar(Value* v, PcNode*) { return v; }

Value* max_ls(Value* list, int skipnan, PcNode* node) { return listExtreme<true>(list, skipnan, node); }
Value* min_ls(Value* list, int skipnan, PcNode* node) { return listExtreme<false>(list, skipnan, node); }

namespace {

// The text t put after the text sum, an unlinked temporary of our own, where it lies: the room
// of a string grows geometrically (the pool's buckets double, and so does a larger record
// enlarged), so a list of texts sums in time linear in its characters instead of copying the
// sum so far at every item. The characters are those of the + of two texts.
Value* appendTextToSum(Value* sum, Value* t) {
  const uint64_t ls = sum->len, lt = t->len ? strlen(strData(t)) : 0, n = ls + lt;
  if (n > uint64_t(INT32_MAX)) allocFailed(n + 1);
  if (sum->cap < n + 1) sum = strmat_extend_cap(sum, static_cast<uint32_t>(n));
  memcpy(strData(sum) + ls, strData(t), lt);
  strData(sum)[n] = '\0';
  sum->len = static_cast<uint32_t>(n);
  sum->ncols = static_cast<uint32_t>(n + 1);
  return sum;
}

}  // namespace

Value* mat_field_sum_ls(Value* list, PcNode* node) {
  if (list->len == 0) return theEmptyMat();
  Value* sum = listData(list)[0];
  for (uint32_t k = 1; k < list->len; ++k) {
    pollEvery(k);
    Value* item = listData(list)[k];
    if (k > 1 && sum->status == MAT_TEMP && sum->l2type == L2_STRING && item->l2type == L2_STRING) {
      sum = appendTextToSum(sum, item);
      continue;
    }
    Value* next = getMatSum(sum, item, node);
    if (k > 1) releaseMat(sum);
    sum = next;
  }
  return sum;
}

Value* mat_field_mean_ls(Value* list, PcNode* node) {
  Value* count = newRealScalarMat(list->len);
  Value* sum = mat_field_sum_ls(list, node);
  Value* mean = getMatSlash(sum, count, node);
  if (list->len > 1) releaseMat(sum);
  releaseMat(count);
  return mean;
}
