// Element-by-element comparison of numeric values of any storage: doubles, big integers and
// multiprecision floats, compared exactly with one another.
#include "values/numcompare.h"
#include <cmath>
#include "values/bigint.h"
#include "values/convert.h"
#include "values/element.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/mpfcore.h"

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
  Matrix* m;
  Store store;
  EntryFun entry = nullptr;
  explicit View(Matrix* v) : m(v) {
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

// Element i of a against element j of b.
int compareAt(const View& a, uint32_t i, const View& b, uint32_t j, Scratch& s) {
  if (a.isDouble()) {
    if (b.isDouble()) return compareDoubles(a.dbl(i), b.dbl(j));
    if (b.store == Store::Big) return flip(compareBigDouble(b.big(j), a.dbl(i)));
    return flip(compareMpfDouble(b.multi(j), a.dbl(i), s));
  }
  if (a.store == Store::Big) {
    if (b.isDouble()) return compareBigDouble(a.big(i), b.dbl(j));
    if (b.store == Store::Big) return sign(mpz_cmp(a.big(i), b.big(j)));
    return flip(compareMpfBig(b.multi(j), a.big(i), s));
  }
  if (b.isDouble()) return compareMpfDouble(a.multi(i), b.dbl(j), s);
  if (b.store == Store::Big) return compareMpfBig(a.multi(i), b.big(j), s);
  return mpfCompare(a.multi(i), b.multi(j));
}

// The walk over the pairs: `at(i, j)` compares element i of a with element j of b.
template <class At>
int walk(Rel r, const Matrix* a, const Matrix* b, bool* mismatch, At at) {
  if (a->len == 1 && b->len == 1) return relHolds(r, at(0, 0));
  if (a->len == 1) {
    for (uint32_t k = 0; k < b->len; ++k)
      if (relFails(r, at(0, k))) return 0;
    return 1;
  }
  if (b->len == 1) {
    for (uint32_t k = 0; k < a->len; ++k)
      if (relFails(r, at(k, 0))) return 0;
    return 1;
  }
  if (a->nrows != b->nrows || a->ncols != b->ncols) {
    if (mismatch) *mismatch = true;
    return 0;
  }
  for (uint32_t k = 0; k < a->len; ++k)
    if (relFails(r, at(k, k))) return 0;
  return 1;
}

}  // namespace

bool isNumeric(const Matrix* m) {
  return m->l2type < N_ENTRY_FUN || m->l2type == L2_BIGINT || m->l2type == L2_MPF;
}

int mpfCompare(Mpf* a, Mpf* b) {
  if (a->kind == MPF_NAN || b->kind == MPF_NAN) return kUnordered;
  return mpf_compare(a, b);
}

int compareAll(Rel r, Matrix* a, Matrix* b, bool* mismatch) {
  View va(a), vb(b);
  // Dense doubles on both sides are the common case and skip the storage switch.
  if (va.store == Store::Dense && vb.store == Store::Dense) {
    const double* x = a->rdata;
    const double* y = b->rdata;
    return walk(r, a, b, mismatch, [&](uint32_t i, uint32_t j) { return compareDoubles(x[i], y[j]); });
  }
  Scratch s;
  return walk(r, a, b, mismatch, [&](uint32_t i, uint32_t j) { return compareAt(va, i, vb, j, s); });
}

}  // namespace numcmp
