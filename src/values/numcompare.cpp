// Element-by-element comparison of numeric values of any storage: doubles, big integers and
// multiprecision floats, compared exactly with one another.
#include "values/numcompare.h"
#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "core/exits.h"
#include "values/bigint.h"
#include "values/convert.h"
#include "values/element.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "values/payload.h"

namespace numcmp {

namespace {

int sign(int c) { return (c > 0) - (c < 0); }

int compareDoubles(double x, double y) {
  if (x < y) return -1;
  if (x > y) return 1;
  return x == y ? 0 : kUnordered;
}

enum class Store { Dense, Ints, Entry, Big, Multi };

// Element k of a numeric value, read by its storage.
struct View {
  Value* m;
  Store store;
  EntryFun entry = nullptr;
  explicit View(Value* v) : m(v) {
    if (isDenseReal(v)) store = Store::Dense;
    else if (v->l2type == L2_INT_MATRIX || v->l2type == L2_INT_SCALAR) store = Store::Ints;
    else if (v->l2type == L2_BIGINT) store = Store::Big;
    else if (v->l2type == L2_MPF) store = Store::Multi;
    else {
      store = Store::Entry;
      entry = mat_entry_fun[v->l2type];
    }
  }
  bool isDouble() const { return store == Store::Dense || store == Store::Ints || store == Store::Entry; }
  double dbl(uint32_t k) const {
    switch (store) {
      case Store::Dense: return m->rdata[k];
      case Store::Ints: return intData(m)[k];
      default: return entry(m, k);
    }
  }
  BigInt* big(uint32_t k) const { return static_cast<BigInt**>(m->xdata)[k]; }
  Mpf* multi(uint32_t k) const { return static_cast<Mpf**>(m->xdata)[k]; }
};

// A record the mixed comparisons write the other side into, taken once per comparison.
struct Scratch {
  Mpf* x = nullptr;
  Mpf* get() { return x ? x : (x = allocMpf()); }
  ~Scratch() {
    if (x) freeMpf(x);
  }
};

// -1, 0, 1 or kUnordered for two multiprecision numbers, compared exactly.
int mpfCompare(Mpf* a, Mpf* b) {
  if (a->kind == MPF_NAN || b->kind == MPF_NAN) return kUnordered;
  return mpf_compare(a, b);
}

int compareBigDouble(BigInt* z, double d) {
  if (std::isnan(d)) return kUnordered;
  return sign(mpz_cmp_d(z, d));
}

int compareMpfDouble(Mpf* x, double d, Scratch& s) {
  if (std::isnan(d)) return kUnordered;
  return mpfCompare(x, double_to_mpf(d, s.get()));
}

// The integer as the multiprecision number z·2^0, exactly.
int compareMpfBig(Mpf* x, BigInt* z, Scratch& s) {
  Mpf* y = s.get();
  y->kind = MPF_FINITE;
  mpz_set(y->mantissa, z);
  y->exponent = 0;
  return mpfCompare(x, y);
}

int flip(int c) { return c == kUnordered ? c : -c; }

// Element i of a against the number d.
int compareWithDouble(const View& a, uint32_t i, double d, Scratch& s) {
  if (a.isDouble()) return compareDoubles(a.dbl(i), d);
  if (a.store == Store::Big) return compareBigDouble(a.big(i), d);
  return compareMpfDouble(a.multi(i), d, s);
}

// Element i of a against element j of b.
int compareAt(const View& a, uint32_t i, const View& b, uint32_t j, Scratch& s) {
  if (b.isDouble()) return compareWithDouble(a, i, b.dbl(j), s);
  if (a.isDouble()) {
    if (b.store == Store::Big) return flip(compareBigDouble(b.big(j), a.dbl(i)));
    return flip(compareMpfDouble(b.multi(j), a.dbl(i), s));
  }
  if (a.store == Store::Big) {
    if (b.store == Store::Big) return sign(mpz_cmp(a.big(i), b.big(j)));
    return flip(compareMpfBig(b.multi(j), a.big(i), s));
  }
  if (b.store == Store::Big) return compareMpfBig(a.multi(i), b.big(j), s);
  return mpfCompare(a.multi(i), b.multi(j));
}

// Elements are compared in blocks with the interrupt polled between them, as a walk may
// cover billions of elements.

// True when fails(k) holds for some k below n.
template <class Fails>
bool anyFails(uint32_t n, Fails fails) {
  for (uint32_t from = 0; from < n; pollInterrupt()) {
    const uint32_t to = from + std::min(n - from, kPollPeriod);
    for (; from < to; ++from)
      if (fails(from)) return true;
  }
  return false;
}

// The walk over the pairs: `at(i, j)` compares element i of a with element j of b.
template <class At>
int walk(Rel r, const Value* a, const Value* b, bool* mismatch, At at) {
  if (a->len == 1 && b->len == 1) return relHolds(r, at(0, 0));
  if (a->len == 1) return !anyFails(b->len, [&](uint32_t k) { return relFails(r, at(0, k)); });
  if (b->len == 1) return !anyFails(a->len, [&](uint32_t k) { return relFails(r, at(k, 0)); });
  if (a->nrows != b->nrows || a->ncols != b->ncols) {
    if (mismatch) *mismatch = true;
    return 0;
  }
  return !anyFails(a->len, [&](uint32_t k) { return relFails(r, at(k, k)); });
}

// Dense doubles: whether the pair (x, y) fails the relation, the test relFails makes of
// compareDoubles written straight on the numbers (an unordered pair fails equality alone).
template <Rel R>
bool failsDoubles(double x, double y) {
  if constexpr (R == Rel::EQ) return !(x == y);
  else if constexpr (R == Rel::LT) return x >= y;
  else return x > y;
}

#if defined(__SSE2__)
// failsDoubles of two lanes at once, as an all-ones mask.
template <Rel R>
__m128d failsLanes(__m128d x, __m128d y) {
  if constexpr (R == Rel::EQ) return _mm_cmpneq_pd(x, y);
  else if constexpr (R == Rel::LT) return _mm_cmpge_pd(x, y);
  else return _mm_cmpgt_pd(x, y);
}
#endif

// Whether failsDoubles holds for a pair (x[k * sx], y[k * sy]), k < n, strides 0 or 1: a block
// of pairs at a time with no branch inside it, in vector compares, and the interrupt polled
// between blocks; a failure is seen at the end of its block.
template <Rel R>
bool anyFailsDoubles(const double* x, size_t sx, const double* y, size_t sy, uint32_t n) {
  for (uint32_t from = 0; from < n; pollInterrupt()) {
    const uint32_t to = from + std::min(n - from, kPollPeriod);
    uint32_t k = from;
    bool any = false;
#if defined(__SSE2__)
    const __m128d bx = _mm_set1_pd(x[0]), by = _mm_set1_pd(y[0]);
    auto lanes = [&](uint32_t at) {
      return failsLanes<R>(sx ? _mm_loadu_pd(x + at) : bx, sy ? _mm_loadu_pd(y + at) : by);
    };
    // Four vectors a step, each into a mask of its own, so that the ors do not wait in a chain.
    __m128d acc[4] = {_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
    for (; k + 8 <= to; k += 8)
      for (uint32_t j = 0; j < 4; ++j) acc[j] = _mm_or_pd(acc[j], lanes(k + 2 * j));
    for (; k + 2 <= to; k += 2) acc[0] = _mm_or_pd(acc[0], lanes(k));
    any = _mm_movemask_pd(_mm_or_pd(_mm_or_pd(acc[0], acc[1]), _mm_or_pd(acc[2], acc[3]))) != 0;
#endif
    for (; k < to; ++k) any |= failsDoubles<R>(x[k * sx], y[k * sy]);
    if (any) return true;
    from = to;
  }
  return false;
}

// walk over two values of dense doubles.
template <Rel R>
int walkDoubles(const Value* a, const Value* b, bool* mismatch) {
  const double* x = a->rdata;
  const double* y = b->rdata;
  if (a->len == 1 && b->len == 1) return relHolds(R, compareDoubles(x[0], y[0]));
  if (a->len == 1) return !anyFailsDoubles<R>(x, 0, y, 1, b->len);
  if (b->len == 1) return !anyFailsDoubles<R>(x, 1, y, 0, a->len);
  if (a->nrows != b->nrows || a->ncols != b->ncols) {
    if (mismatch) *mismatch = true;
    return 0;
  }
  return !anyFailsDoubles<R>(x, 1, y, 1, a->len);
}

// ---- sparse values, read from their stored entries ----
// A sparse value may have more positions than an element count can say; the positions it
// stores nothing at all hold zero, so one test of zero stands for every one of them.

bool isSparse(const Value* m) { return m->l2type == L2_SPARSE; }
const SparseMatrix* sparseRec(const Value* m) { return static_cast<const SparseMatrix*>(m->xdata); }
uint64_t positions(const Value* m) { return uint64_t(m->nrows) * m->ncols; }

// Calls f(i, j, v) for every stored entry (row i, column j), the mirror of each off-diagonal
// entry of a symmetric value included, until f answers true; answers whether it did.
template <class F>
bool anyStored(const Value* m, F f) {
  const SparseMatrix* sp = sparseRec(m);
  const bool byRows = m->nrows <= m->ncols;
  for (uint32_t line = 0; line < sp->nlines; ++line) {
    pollEvery(line);
    const uint32_t n = sp->counts[line];
    const int32_t* idx = sp->indices[line];
    const double* val = sp->values[line];
    for (uint32_t q = 0; q < n; ++q) {
      const uint32_t x = uint32_t(idx[q]);
      if (f(byRows ? line : x, byRows ? x : line, val[q])) return true;
      if (sp->symmetric && x != line && f(x, line, val[q])) return true;
    }
  }
  return false;
}

// Whether (i, j) is stored, and its value.
bool storedAt(const Value* m, uint32_t i, uint32_t j, double& v) {
  const SparseMatrix* sp = sparseRec(m);
  uint32_t line = m->nrows <= m->ncols ? i : j, x = m->nrows <= m->ncols ? j : i;
  if (sp->symmetric && x < line) std::swap(line, x);
  const int32_t* first = sp->indices[line];
  const int32_t* last = first + sp->counts[line];
  const int32_t* at = std::lower_bound(first, last, int32_t(x));
  if (at == last || uint32_t(*at) != x) return false;
  v = sp->values[line][at - first];
  return true;
}

// A sparse value against one element: c(d) compares the sparse side's number d with it.
template <class Cmp>
int sparseAgainstOne(Rel r, const Value* sparse, Cmp c) {
  uint64_t seen = 0;
  if (anyStored(sparse, [&](uint32_t, uint32_t, double v) {
        ++seen;
        return relFails(r, c(v));
      }))
    return 0;
  return seen < positions(sparse) ? !relFails(r, c(0.0)) : 1;
}

// Two sparse values of one shape, position by position: each stored position of either is
// looked up in the other.
int sparseAgainstSparse(Rel r, const Value* a, const Value* b) {
  uint64_t inA = 0, inBoth = 0, inB = 0;
  if (anyStored(a, [&](uint32_t i, uint32_t j, double v) {
        double w = 0.0;
        ++inA;
        if (storedAt(b, i, j, w)) ++inBoth;
        return relFails(r, compareDoubles(v, w));
      }))
    return 0;
  if (anyStored(b, [&](uint32_t i, uint32_t j, double w) {
        double v = 0.0;
        ++inB;
        return !storedAt(a, i, j, v) && relFails(r, compareDoubles(0.0, w));
      }))
    return 0;
  return inA + inB - inBoth < positions(a) ? !relFails(r, compareDoubles(0.0, 0.0)) : 1;
}

// ---- band values, read from their diagonals ----
// Every position off the stored diagonals holds zero, so one test of zero stands for them all.

bool isBand(const Value* m) { return m->l2type == L2_BAND; }
const BandDescriptor* bandRec(const Value* m) { return static_cast<const BandDescriptor*>(m->xdata); }

// The positions of an n by n value on the diagonals lo..hi (j - i), those past the corners left
// out.
uint64_t diagonalPositions(uint32_t n, int64_t lo, int64_t hi) {
  uint64_t count = 0;
  for (int64_t d = lo; d <= hi; ++d)
    if (d > -int64_t(n) && d < int64_t(n)) count += uint64_t(n) - uint64_t(d < 0 ? -d : d);
  return count;
}

// Calls f(i, j) for every position on the diagonals lo..hi, until f answers true; answers
// whether it did.
template <class F>
bool anyOnDiagonals(uint32_t n, int64_t lo, int64_t hi, F f) {
  uint64_t step = 0;
  for (int64_t d = std::max(lo, -int64_t(n) + 1); d <= hi && d < int64_t(n); ++d) {
    const uint32_t first = d < 0 ? uint32_t(-d) : 0;
    const uint32_t count = n - uint32_t(d < 0 ? -d : d);
    for (uint32_t k = 0; k < count; ++k, ++step) {
      pollEvery(step);
      const uint32_t i = first + k;
      if (f(i, uint32_t(int64_t(i) + d))) return true;
    }
  }
  return false;
}

// A band value against one element: c(d) compares the band's number d with it.
template <class Cmp>
int bandAgainstOne(Rel r, Value* band, Cmp c) {
  const BandDescriptor* d = bandRec(band);
  const uint32_t n = band->nrows;
  if (anyOnDiagonals(n, d->lower, d->upper, [&](uint32_t i, uint32_t j) { return relFails(r, c(BAND_entry2(band, i, j))); }))
    return 0;
  return diagonalPositions(n, d->lower, d->upper) < positions(band) ? !relFails(r, c(0.0)) : 1;
}

// Two band values of one size, over the diagonals either stores.
int bandAgainstBand(Rel r, Value* a, Value* b) {
  const BandDescriptor* da = bandRec(a);
  const BandDescriptor* db = bandRec(b);
  const int64_t lo = std::min(da->lower, db->lower), hi = std::max(da->upper, db->upper);
  const uint32_t n = a->nrows;
  if (anyOnDiagonals(n, lo, hi, [&](uint32_t i, uint32_t j) {
        return relFails(r, compareDoubles(BAND_entry2(a, i, j), BAND_entry2(b, i, j)));
      }))
    return 0;
  return diagonalPositions(n, lo, hi) < positions(a) ? !relFails(r, compareDoubles(0.0, 0.0)) : 1;
}

// Whether element k of a numeric value is NaN.
bool isNanAt(const View& v, uint32_t k) {
  if (v.isDouble()) return std::isnan(v.dbl(k));
  return v.store == Store::Multi && v.multi(k)->kind == MPF_NAN;
}

// Whether element k of d is the number x (element 0 of vx): equal, or both NaN, as the
// membership of a dense domain matches a NaN.
bool sameNumber(const View& d, uint32_t k, const View& vx, bool xNan, Scratch& s) {
  int c = compareAt(d, k, vx, 0, s);
  if (c != kUnordered) return c == 0;
  return xNan && isNanAt(d, k);
}

}  // namespace

bool isNumeric(const Value* m) {
  return m->l2type < N_ENTRY_FUN || m->l2type == L2_BIGINT || m->l2type == L2_MPF;
}

int compareAll(Rel r, Value* a, Value* b, bool* mismatch) {
  View va(a), vb(b);
  // A sparse value of many elements against one element or another sparse value is read
  // from its stored entries.
  if ((isSparse(a) && a->len > 1) || (isSparse(b) && b->len > 1)) {
    Scratch s;
    if (b->len == 1)
      return sparseAgainstOne(r, a, [&](double d) { return flip(compareWithDouble(vb, 0, d, s)); });
    if (a->len == 1)
      return sparseAgainstOne(r, b, [&](double d) { return compareWithDouble(va, 0, d, s); });
    if (isSparse(a) && isSparse(b)) {
      if (a->nrows == b->nrows && a->ncols == b->ncols) return sparseAgainstSparse(r, a, b);
      if (mismatch) *mismatch = true;
      return 0;
    }
  }
  // So is a band value against one element or another band value.
  if ((isBand(a) && a->len > 1) || (isBand(b) && b->len > 1)) {
    Scratch s;
    if (b->len == 1) return bandAgainstOne(r, a, [&](double d) { return flip(compareWithDouble(vb, 0, d, s)); });
    if (a->len == 1) return bandAgainstOne(r, b, [&](double d) { return compareWithDouble(va, 0, d, s); });
    if (isBand(a) && isBand(b)) {
      if (a->nrows == b->nrows && a->ncols == b->ncols) return bandAgainstBand(r, a, b);
      if (mismatch) *mismatch = true;
      return 0;
    }
  }
  // Dense doubles on both sides are the common case and skip the storage switch.
  if (va.store == Store::Dense && vb.store == Store::Dense) {
    switch (r) {
      case Rel::EQ: return walkDoubles<Rel::EQ>(a, b, mismatch);
      case Rel::LT: return walkDoubles<Rel::LT>(a, b, mismatch);
      default: return walkDoubles<Rel::LE>(a, b, mismatch);
    }
  }
  Scratch s;
  return walk(r, a, b, mismatch, [&](uint32_t i, uint32_t j) { return compareAt(va, i, vb, j, s); });
}

uint64_t firstEqualPosition(Value* d, Value* x) {
  const View vd(d), vx(x);
  const bool xNan = isNanAt(vx, 0);
  Scratch s;
  if (!isSparse(d)) {
    for (uint32_t from = 0; from < d->len; pollInterrupt()) {
      const uint32_t to = from + std::min(d->len - from, kPollPeriod);
      for (; from < to; ++from)
        if (sameNumber(vd, from, vx, xNan, s)) return uint64_t(from) + 1;
    }
    return 0;
  }
  // A sparse value: the first stored match, and for a zero the first position nothing is
  // stored at, whichever comes first along the rows.
  const uint64_t none = ~uint64_t{0};
  uint64_t first = none, stored = 0;
  anyStored(d, [&](uint32_t i, uint32_t j, double v) {
    ++stored;
    const int c = flip(compareWithDouble(vx, 0, v, s));
    if (c == 0 || (c == kUnordered && xNan && std::isnan(v))) first = std::min(first, uint64_t(i) * d->ncols + j);
    return false;
  });
  if (stored < positions(d) && compareWithDouble(vx, 0, 0.0, s) == 0) {
    double v;
    for (uint64_t k = 0; k < first; ++k) {
      pollEvery(k);
      if (!storedAt(d, static_cast<uint32_t>(k / d->ncols), static_cast<uint32_t>(k % d->ncols), v)) {
        first = k;
        break;
      }
    }
  }
  return first == none ? 0 : first + 1;
}

}  // namespace numcmp
