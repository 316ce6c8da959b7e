// Element-by-element comparison of numeric values of any storage: doubles, big integers and
// multiprecision floats, compared exactly with one another.
#include "values/numcompare.h"
#include <cmath>
#include "values/bigint.h"
#include "values/convert.h"
#include "values/element.h"
#include "values/mpf.h"
#include "values/mpfconv.h"

namespace numcmp {

namespace {

int sign(int c) { return (c > 0) - (c < 0); }

int compareDoubles(double x, double y) {
  if (x < y) return -1;
  if (x > y) return 1;
  return x == y ? 0 : kUnordered;
}

// Magnitude order of the finite numbers m·2^e: by the position of the top bit, then by the
// mantissas aligned on the smaller exponent (the shift is then shorter than either mantissa).
int compareFinite(Mpf* a, Mpf* b) {
  int sa = mpz_sgn(a->mantissa), sb = mpz_sgn(b->mantissa);
  if (sa != sb) return sa < sb ? -1 : 1;
  if (sa == 0) return 0;
  int64_t ta = static_cast<int64_t>(mpz_sizeinbase(a->mantissa, 2)) + a->exponent;
  int64_t tb = static_cast<int64_t>(mpz_sizeinbase(b->mantissa, 2)) + b->exponent;
  if (ta != tb) return (ta < tb ? -1 : 1) * sa;
  if (a->exponent == b->exponent) return sign(mpz_cmp(a->mantissa, b->mantissa));
  mpz_t shifted;
  mpz_init(shifted);
  int c;
  if (a->exponent > b->exponent) {
    mpz_mul_2exp(shifted, a->mantissa, static_cast<mp_bitcnt_t>(int64_t(a->exponent) - b->exponent));
    c = sign(mpz_cmp(shifted, b->mantissa));
  } else {
    mpz_mul_2exp(shifted, b->mantissa, static_cast<mp_bitcnt_t>(int64_t(b->exponent) - a->exponent));
    c = sign(mpz_cmp(a->mantissa, shifted));
  }
  mpz_clear(shifted);
  return c;
}

int infinityRank(const Mpf* x) { return x->kind == MPF_PINF ? 1 : x->kind == MPF_NINF ? -1 : 0; }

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
  if (a->kind != MPF_FINITE || b->kind != MPF_FINITE) {
    int ra = infinityRank(a), rb = infinityRank(b);
    return ra == rb ? 0 : ra < rb ? -1 : 1;
  }
  return compareFinite(a, b);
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
