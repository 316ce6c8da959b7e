// The search kernels behind find and findall, and the whole-matrix NaN and finiteness tests.
#include "kernels/sorting/search_kernels.h"
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && !defined(__clang__)
#include <immintrin.h>
#endif
#include "core/exits.h"
#include "kernels/elements/vector_math.h"
#include "values/equality.h"
#include "platform/finite_test.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/hash.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/setmember.h"

namespace {
// Positions of the matches in order: the first alone, or with `all` every one.
// The positions go into a column whose room doubles as it fills (a match may call a user's
// function, so the elements are not tried twice to count them first); one position is an
// integer scalar, none the empty value.
template <class Match>
Value* collect(uint32_t n, bool all, Match match) {
  if (!all) {
    for (uint32_t k = 0; k < n; ++k)
      if (match(k)) return newIntScalarMat(static_cast<int>(k) + 1);
    return theEmptyMat();
  }
  uint32_t room = n < 1024 ? n : 1024, count = 0;
  Value* r = nullptr;
  for (uint32_t k = 0; k < n; ++k) {
    pollEvery(k);
    if (!match(k)) continue;
    if (count == room || !r) {
      if (r) room = room > n / 2 ? n : 2 * room;
      Value* grown = newIntMat(room, 1);
      if (r) {
        memcpy(intData(grown), intData(r), size_t(count) * sizeof(int32_t));
        releaseMat(r);
      }
      r = grown;
    }
    intData(r)[count++] = static_cast<int32_t>(k) + 1;
  }
  if (count <= 1) {
    Value* one = count ? newIntScalarMat(intData(r)[0]) : theEmptyMat();
    if (r) releaseMat(r);
    return one;
  }
  r->nrows = r->len = count;
  return r;
}

// Matches that read the elements alone: counted first, then the positions written without a
// branch (each element writes its position, a match keeps it), into a column sized by the
// count with one slot to spare for the writes after the last match.
template <class Match>
Value* collectCounted(uint32_t n, bool all, Match match) {
  if (!all) return collect(n, false, match);
  // Both passes poll between blocks, leaving the loops inside them tight.
  constexpr uint32_t kBlock = kPollPeriod * 16;
  uint32_t count = 0;
  for (uint32_t b = 0; b < n; b += kBlock) {
    pollInterrupt();
    const uint32_t e = n - b < kBlock ? n : b + kBlock;
    for (uint32_t k = b; k < e; ++k) count += match(k) ? 1u : 0u;
  }
  if (count <= 1 || count == UINT32_MAX) return collect(n, true, match);
  Value* r = newIntMat(count + 1, 1);
  int32_t* out = intData(r);
  uint32_t j = 0;
  for (uint32_t b = 0; b < n; b += kBlock) {
    pollInterrupt();
    const uint32_t e = n - b < kBlock ? n : b + kBlock;
    for (uint32_t k = b; k < e; ++k) {
      out[j] = static_cast<int32_t>(k) + 1;
      j += match(k) ? 1u : 0u;
    }
  }
  r->nrows = r->len = count;
  return r;
}

// Element sources: each reads element k as its own type and writes it into a scalar of its
// kind, made once per search.
struct DoubleSrc {
  const double* x;
  double at(uint32_t k) const { return x[k]; }
  static Value* make() { return newRealScalarMat(0); }
  void fill(Value* t, uint32_t k) const { t->rdata[0] = x[k]; }
};
struct RangeSrc {
  double start, step;
  double at(uint32_t k) const { return static_cast<double>(rangeEntry(start, step, k)); }
  static Value* make() { return newRealScalarMat(0); }
  void fill(Value* t, uint32_t k) const { t->rdata[0] = at(k); }
};
struct IntSrc {
  const int32_t* x;
  double at(uint32_t k) const { return x[k]; }
  static Value* make() { return newIntScalarMat(0); }
  void fill(Value* t, uint32_t k) const { intData(t)[0] = x[k]; }
};
struct ByteSrc {
  const uint8_t* x;
  double at(uint32_t k) const { return x[k]; }
  static Value* make() { return newByteScalarMat(0); }
  void fill(Value* t, uint32_t k) const { byteData(t)[0] = x[k]; }
};
struct ComplexSrc {
  const double *re, *im;
  static Value* make() { return newCompScalarMat(0, 0); }
  void fill(Value* t, uint32_t k) const {
    compParts(t)->re->rdata[0] = re[k];
    compParts(t)->im->rdata[0] = im[k];
  }
};

// The one scalar an element search reuses. Something the test calls may keep it (a predicate
// storing its argument); then it is left to its new holder and a fresh one is made, so a
// kept value never changes behind its holder's back.
template <class Src>
class Scratch {
 public:
  explicit Scratch(const Src& s) : src_(s), t_(Src::make()) {}
  ~Scratch() { if (t_->status == MAT_TEMP) releaseMat(t_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  Value* at(uint32_t k) {
    if (t_->status != MAT_TEMP) t_ = Src::make();
    src_.fill(t_, k);
    return t_;
  }

 private:
  Src src_;
  Value* t_;
};

template <class Src>
Value* searchSetEach(const Src& src, uint32_t n, Value* set, bool all) {
  Scratch<Src> s(src);
  Xset* xs = xsetOf(set);
  return collect(n, all, [&](uint32_t k) { return findSetMemberShip(xs, s.at(k)) == theTrueMat(); });
}

template <class Src>
Value* searchItv(const Src& src, uint32_t n, Value* itv, bool all) {
  if (itv->nrows != 1)
    return collectCounted(n, all, [&](uint32_t k) { return inIntervalPieces(src.at(k), itv); });
  const IntervalPiece piece = intervalPieces(itv)[0];
  const double lo = piece.lo, hi = piece.hi;
  const bool loClosed = piece.loClosed == 1.0, hiClosed = piece.hiClosed == 1.0;
  // inIntervalPiece with its tests combined bit by bit, so that the loop needs no branch.
  return collectCounted(n, all, [&](uint32_t k) {
    const double x = src.at(k);
    return ((x > lo) & (x < hi)) | ((x == lo) & loClosed) | ((x == hi) & hiClosed);
  });
}

template <class Src>
Value* searchGset(const Src& src, uint32_t n, Value* domain, bool all, PcNode* node) {
  Scratch<Src> s(src);
  return collect(n, all, [&](uint32_t k) { return memberOfSet(s.at(k), domain, node) != 0; });
}

// The only member of a set of one, or null.
Value* soleMember(Value* set) {
  Xset* xs = xsetOf(set);
  return hashEntryCount(xs) == 1 ? setMemberAt(xs, 0) : nullptr;
}
}  // namespace

Value* d_seq_search_nz(const double* x, uint32_t n) { return collectCounted(n, true, [x](uint32_t k) { return x[k] != 0; }); }
Value* i_seq_search_nz(const int32_t* x, uint32_t n) { return collectCounted(n, true, [x](uint32_t k) { return x[k] != 0; }); }
Value* b_seq_search_nz(const uint8_t* x, uint32_t n) { return collectCounted(n, true, [x](uint32_t k) { return x[k] != 0; }); }
Value* c_seq_search_nz(const double* re, const double* im, uint32_t n) {
  return collectCounted(n, true, [re, im](uint32_t k) { return re[k] != 0 || im[k] != 0; });
}
Value* r_seq_search_nz(double start, double step, uint32_t n) {
  RangeSrc r{start, step};
  return collect(n, true, [r](uint32_t k) { return r.at(k) != 0; });
}

Value* d_seq_search(const double* x, uint32_t n, double v, bool all) {
  return collectCounted(n, all, [x, v](uint32_t k) { return x[k] == v; });
}
Value* i_seq_search(const int32_t* x, uint32_t n, int32_t v, bool all) {
  return collectCounted(n, all, [x, v](uint32_t k) { return x[k] == v; });
}
Value* b_seq_search(const uint8_t* x, uint32_t n, uint8_t v, bool all) {
  return collectCounted(n, all, [x, v](uint32_t k) { return x[k] == v; });
}
Value* c_seq_search(const double* re, const double* im, uint32_t n, double vre, double vim, bool all) {
  return collectCounted(n, all, [=](uint32_t k) { return re[k] == vre && im[k] == vim; });
}
Value* m_seq_search(Value** items, uint32_t n, Value* v, bool all) {
  return collect(n, all, [items, v](uint32_t k) { return are_equal(items[k], v) != 0; });
}

Value* r_seq_search(double start, double step, uint32_t n, double v, bool all) {
  RangeSrc r{start, step};
  // Rounded, the elements still never turn back: the first element not before v, then the
  // run of those equal to it.
  auto before = [&](uint32_t k) { return step < 0 ? r.at(k) > v : r.at(k) < v; };
  uint32_t lo = 0, hi = n;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (before(mid)) lo = mid + 1;
    else hi = mid;
  }
  uint32_t end = lo;
  while (end < n && r.at(end) == v && (all || end == lo)) ++end;
  if (end == lo) return theEmptyMat();
  if (end - lo == 1) return newIntScalarMat(static_cast<int32_t>(lo) + 1);
  Value* p = newIntMat(end - lo, 1);
  for (uint32_t k = lo; k < end; ++k) intData(p)[k - lo] = static_cast<int32_t>(k) + 1;
  return p;
}

Value* d_search_set(const double* x, uint32_t n, Value* set, bool all) {
  if (Value* m = soleMember(set)) {
    double v;
    return extract_RS(m, &v) ? d_seq_search(x, n, v, all) : theEmptyMat();
  }
  return searchSetEach(DoubleSrc{x}, n, set, all);
}
Value* i_search_set(const int32_t* x, uint32_t n, Value* set, bool all) {
  if (Value* m = soleMember(set)) {
    int v;
    return extract_integer(m, &v) == 1 ? i_seq_search(x, n, v, all) : theEmptyMat();
  }
  return searchSetEach(IntSrc{x}, n, set, all);
}
Value* b_search_set(const uint8_t* x, uint32_t n, Value* set, bool all) {
  if (Value* m = soleMember(set)) {
    int v;
    if (extract_integer(m, &v) != 1 || v < 0 || v > 255) return theEmptyMat();
    return b_seq_search(x, n, static_cast<uint8_t>(v), all);
  }
  return searchSetEach(ByteSrc{x}, n, set, all);
}
Value* c_search_set(const double* re, const double* im, uint32_t n, Value* set, bool all) {
  if (Value* m = soleMember(set)) {
    double vre, vim;
    return extract_CS(m, &vre, &vim) ? c_seq_search(re, im, n, vre, vim, all) : theEmptyMat();
  }
  return searchSetEach(ComplexSrc{re, im}, n, set, all);
}
Value* r_search_set(double start, double step, uint32_t n, Value* set, bool all) {
  if (Value* m = soleMember(set)) {
    double v;
    return extract_RS(m, &v) ? r_seq_search(start, step, n, v, all) : theEmptyMat();
  }
  return searchSetEach(RangeSrc{start, step}, n, set, all);
}

namespace {
// Doubles in a piece whose ends are in order, two at a time: a piece with lo < hi holds x when
// x passes the test of each end (>= or > lo, <= or < hi), as inIntervalPiece has it.
template <bool LoClosed, bool HiClosed>
struct PieceTest {
  double lo, hi;
  bool one(double x) const { return (LoClosed ? x >= lo : x > lo) & (HiClosed ? x <= hi : x < hi); }
#if defined(__SSE2__)
  // Bit 0 for x[k], bit 1 for x[k + 1].
  unsigned two(const double* x) const {
    const __m128d v = _mm_loadu_pd(x), l = _mm_set1_pd(lo), h = _mm_set1_pd(hi);
    const __m128d a = LoClosed ? _mm_cmpge_pd(v, l) : _mm_cmpgt_pd(v, l);
    const __m128d b = HiClosed ? _mm_cmple_pd(v, h) : _mm_cmplt_pd(v, h);
    return static_cast<unsigned>(_mm_movemask_pd(_mm_and_pd(a, b)));
  }
#else
  unsigned two(const double* x) const { return unsigned(one(x[0])) | unsigned(one(x[1])) << 1; }
#endif
};

// The positions of x's elements in the piece, counted first and then written without a branch
// (see collectCounted).
template <class Test>
Value* positionsInPiece(const double* x, uint32_t n, Test t) {
  const uint32_t pairs = n / 2;
  uint64_t count = n % 2 ? t.one(x[n - 1]) : 0;
  for (uint32_t p = 0; p < pairs; ++p) {
    const unsigned bits = t.two(x + 2 * p);
    count += (bits & 1u) + (bits >> 1);
  }
  if (count <= 1) return collect(n, true, [&](uint32_t k) { return t.one(x[k]); });
  Value* r = newIntMat(static_cast<uint32_t>(count) + 1, 1);
  int32_t* out = intData(r);
  uint32_t j = 0;
  for (uint32_t p = 0; p < pairs; ++p) {
    const unsigned bits = t.two(x + 2 * p);
    const auto k = static_cast<int32_t>(2 * p);
    out[j] = k + 1;
    j += bits & 1u;
    out[j] = k + 2;
    j += bits >> 1;
  }
  if (n % 2) out[j] = static_cast<int32_t>(n);
  r->nrows = r->len = static_cast<uint32_t>(count);
  return r;
}

#if defined(__x86_64__) && !defined(__clang__)
// The same on processors with 512-bit vectors, eight doubles to a comparison: the count from the
// masks' bits, then each group's matching positions stored packed by one compressing store. The
// comparisons are the ordered ones of PieceTest (a NaN is in no piece).
#define PIECE_WIDE_INLINE [[gnu::always_inline]] inline __attribute__((target("avx512f")))

// Bit l for x[l], l < 8, of the lanes in `lanes`; the others read nothing and give 0.
template <bool LoClosed, bool HiClosed>
PIECE_WIDE_INLINE __mmask8 pieceMask8(const double* x, __mmask8 lanes, __m512d lo, __m512d hi) {
  const __m512d v = _mm512_maskz_loadu_pd(lanes, x);
  const __mmask8 above = _mm512_mask_cmp_pd_mask(lanes, v, lo, LoClosed ? _CMP_GE_OQ : _CMP_GT_OQ);
  return _mm512_mask_cmp_pd_mask(above, v, hi, HiClosed ? _CMP_LE_OQ : _CMP_LT_OQ);
}

// Bit l for x[l], l < 16 and l < left.
template <bool LoClosed, bool HiClosed>
PIECE_WIDE_INLINE __mmask16 pieceMask16(const double* x, uint32_t left, __m512d lo, __m512d hi) {
  const __mmask8 first = left >= 8 ? 0xFF : static_cast<__mmask8>((1u << left) - 1);
  const __mmask8 second = left >= 16 ? 0xFF : left <= 8 ? 0 : static_cast<__mmask8>((1u << (left - 8)) - 1);
  const unsigned a = pieceMask8<LoClosed, HiClosed>(x, first, lo, hi);
  const unsigned b = second ? pieceMask8<LoClosed, HiClosed>(x + 8, second, lo, hi) : 0u;
  return static_cast<__mmask16>(a | b << 8);
}

template <bool LoClosed, bool HiClosed>
__attribute__((target("avx512f"))) Value* positionsInPieceWide(const double* x, uint32_t n, double lo, double hi) {
  const __m512d l = _mm512_set1_pd(lo), h = _mm512_set1_pd(hi);
  // Both passes poll between blocks of whole groups, leaving the loops inside them tight.
  constexpr uint32_t kBlock = kPollPeriod * 16;
  uint64_t count = 0;
  for (uint32_t b = 0; b < n; b += kBlock) {
    pollInterrupt();
    const uint32_t e = n - b < kBlock ? n : b + kBlock;
    for (uint64_t k = b; k < e; k += 16)
      count += static_cast<uint64_t>(__builtin_popcount(pieceMask16<LoClosed, HiClosed>(x + k, static_cast<uint32_t>(e - k), l, h)));
  }
  if (count <= 1) {
    const PieceTest<LoClosed, HiClosed> t{lo, hi};
    return collect(n, true, [&](uint32_t k) { return t.one(x[k]); });
  }
  Value* r = newIntMat(static_cast<uint32_t>(count), 1);
  int32_t* out = intData(r);
  const __m512i step = _mm512_set_epi32(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  uint32_t j = 0;
  for (uint32_t b = 0; b < n; b += kBlock) {
    pollInterrupt();
    const uint32_t e = n - b < kBlock ? n : b + kBlock;
    for (uint64_t k = b; k < e; k += 16) {
      const __mmask16 m = pieceMask16<LoClosed, HiClosed>(x + k, static_cast<uint32_t>(e - k), l, h);
      _mm512_mask_compressstoreu_epi32(out + j, m, _mm512_add_epi32(_mm512_set1_epi32(static_cast<int32_t>(k)), step));
      j += static_cast<uint32_t>(__builtin_popcount(m));
    }
  }
  return r;
}
#undef PIECE_WIDE_INLINE

Value* positionsInPieceWidest(const double* x, uint32_t n, bool lc, bool hc, double lo, double hi) {
  if (vecPath() != VecPath::Avx512) return nullptr;
  if (lc && hc) return positionsInPieceWide<true, true>(x, n, lo, hi);
  if (lc) return positionsInPieceWide<true, false>(x, n, lo, hi);
  if (hc) return positionsInPieceWide<false, true>(x, n, lo, hi);
  return positionsInPieceWide<false, false>(x, n, lo, hi);
}
#else
Value* positionsInPieceWidest(const double*, uint32_t, bool, bool, double, double) { return nullptr; }
#endif

Value* positionsInPiece(const double* x, uint32_t n, const IntervalPiece& p) {
  const bool lc = p.loClosed == 1.0, hc = p.hiClosed == 1.0;
  if (Value* r = positionsInPieceWidest(x, n, lc, hc, p.lo, p.hi)) return r;
  if (lc && hc) return positionsInPiece(x, n, PieceTest<true, true>{p.lo, p.hi});
  if (lc) return positionsInPiece(x, n, PieceTest<true, false>{p.lo, p.hi});
  if (hc) return positionsInPiece(x, n, PieceTest<false, true>{p.lo, p.hi});
  return positionsInPiece(x, n, PieceTest<false, false>{p.lo, p.hi});
}
}  // namespace

Value* d_search_itv(const double* x, uint32_t n, Value* itv, bool all) {
  const IntervalPiece& piece = intervalPieces(itv)[0];
  if (all && itv->nrows == 1 && piece.lo < piece.hi && n < UINT32_MAX) return positionsInPiece(x, n, piece);
  return searchItv(DoubleSrc{x}, n, itv, all);
}
Value* i_search_itv(const int32_t* x, uint32_t n, Value* itv, bool all) { return searchItv(IntSrc{x}, n, itv, all); }
Value* b_search_itv(const uint8_t* x, uint32_t n, Value* itv, bool all) { return searchItv(ByteSrc{x}, n, itv, all); }
Value* r_search_itv(double start, double step, uint32_t n, Value* itv, bool all) {
  return searchItv(RangeSrc{start, step}, n, itv, all);
}

Value* d_search_gset(const double* x, uint32_t n, Value* domain, bool all, PcNode* node) {
  return searchGset(DoubleSrc{x}, n, domain, all, node);
}
Value* i_search_gset(const int32_t* x, uint32_t n, Value* domain, bool all, PcNode* node) {
  return searchGset(IntSrc{x}, n, domain, all, node);
}
Value* b_search_gset(const uint8_t* x, uint32_t n, Value* domain, bool all, PcNode* node) {
  return searchGset(ByteSrc{x}, n, domain, all, node);
}
Value* c_search_gset(const double* re, const double* im, uint32_t n, Value* domain, bool all, PcNode* node) {
  return searchGset(ComplexSrc{re, im}, n, domain, all, node);
}
Value* m_search_gset(Value** items, uint32_t n, Value* domain, bool all, PcNode* node) {
  return collect(n, all, [&](uint32_t k) { return memberOfSet(items[k], domain, node) != 0; });
}
Value* r_search_gset(double start, double step, uint32_t n, Value* domain, bool all, PcNode* node) {
  return searchGset(RangeSrc{start, step}, n, domain, all, node);
}

int nanInRM(Value* m) {
  for (uint32_t k = 0; k < m->len; ++k)
    if (m->rdata[k] != m->rdata[k]) return 1;
  return 0;
}

