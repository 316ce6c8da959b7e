// Operators on intervals: the sets of all sums, differences, products, quotients and whole
// powers of their members.
#include <cmath>
#include "runtime/arith/elementwise.h"
#include "runtime/arith/kind_grid_kernels.h"
#include "platform/finite_test.h"
#include "values/setmember.h"

using namespace arith;

namespace {

uint32_t pieceCount(const Value* itv) { return itv->nrows; }

// Every piece of a with every piece of b, each combined piece merged into a new interval,
// which keeps its pieces sorted and disjoint.
template <class F>
Value* pieceByPiece(Value* a, Value* b, F combine) {
  const uint64_t room = uint64_t(pieceCount(a)) * pieceCount(b);
  if (room > UINT32_MAX / 4) allocFailed(room * 4 * sizeof(double));
  Value* r = allocItvMat(static_cast<uint32_t>(room));
  const IntervalPiece* pa = intervalPieces(a);
  const IntervalPiece* pb = intervalPieces(b);
  uint32_t n = 0;
  for (uint32_t i = 0; i < pieceCount(a); ++i)
    for (uint32_t j = 0; j < pieceCount(b); ++j) n = add_interval(n, intervalPieces(r), combine(pa[i], pb[j]));
  r->nrows = n;
  r->len = 4 * n;
  return r;
}

double bothClosed(double f, double g) { return f == 1.0 && g == 1.0 ? 1.0 : 0.0; }

IntervalPiece piecesSum(const IntervalPiece& p, const IntervalPiece& q) {
  return {p.lo + q.lo, p.hi + q.hi, bothClosed(p.loClosed, q.loClosed), bothClosed(p.hiClosed, q.hiClosed)};
}

IntervalPiece piecesDifference(const IntervalPiece& p, const IntervalPiece& q) {
  return {p.lo - q.hi, p.hi - q.lo, bothClosed(p.loClosed, q.hiClosed), bothClosed(p.hiClosed, q.loClosed)};
}

// The piece spanned by four end values V with their closed flags F: strict comparisons let
// the lowest index win a tie, and a NaN (0 times or by an infinity, an infinity by another)
// never bounds the piece, also as the first value; the other ends bound it then.
IntervalPiece extremes(const double (&V)[4], const double (&F)[4]) {
  int lo = 0;
  while (lo < 3 && std::isnan(V[lo])) ++lo;
  int hi = lo;
  for (int k = lo + 1; k < 4; ++k) {
    if (V[lo] > V[k]) lo = k;
    if (V[k] > V[hi]) hi = k;
  }
  return {V[lo], V[hi], F[lo], F[hi]};
}

IntervalPiece piecesProduct(const IntervalPiece& p, const IntervalPiece& q) {
  const double P[4] = {p.lo * q.lo, p.lo * q.hi, p.hi * q.lo, p.hi * q.hi};
  const double F[4] = {p.loClosed * q.loClosed, p.loClosed * q.hiClosed, p.hiClosed * q.loClosed,
                       p.hiClosed * q.hiClosed};
  return extremes(P, F);
}

// The one point s as an interval closed at both ends, released with the helper.
struct Point {
  Value* m;
  explicit Point(double s) : m(newItvMat(s, s, 1.0, 1.0)) {}
  ~Point() { releaseMat(m); }
  Point(const Point&) = delete;
  Point& operator=(const Point&) = delete;
};

// Every piece shifted by a finite s. A NaN gives NaN and an infinite s the single point s,
// except where the finiteness test counts NaN as finite, which shifts by it.
Value* shifted(Value* x, double s) {
  if (vIsInf(s)) {
    if (s != s) return theNanMat();
    return newItvMat(s, s, 1.0, 1.0);
  }
  Value* r = allocItvMat(pieceCount(x));
  for (uint32_t i = 0; i < pieceCount(x); ++i) {
    IntervalPiece p = intervalPieces(x)[i];
    p.lo += s;
    p.hi += s;
    intervalPieces(r)[i] = p;
  }
  return r;
}

// The quotients of every member of x by every member of y, merged into r (count n). A
// divisor that holds 0 strictly inside sends the quotients out to both infinities.
uint32_t addQuotients(Value* r, uint32_t n, const IntervalPiece& x, const IntervalPiece& y) {
  const double inf = INFINITY;
  auto put = [&](IntervalPiece p) { n = add_interval(n, intervalPieces(r), p); };
  if (y.lo >= 0 || y.hi <= 0) {
    const double Q[4] = {x.lo / y.lo, x.lo / y.hi, x.hi / y.lo, x.hi / y.hi};
    const double F[4] = {x.loClosed * y.loClosed, x.loClosed * y.hiClosed, x.hiClosed * y.loClosed,
                         x.hiClosed * y.hiClosed};
    put(extremes(Q, F));
  } else if ((x.lo < 0 && x.hi > 0) || (x.lo == 0 && x.loClosed == 1.0) || (x.hi == 0 && x.hiClosed == 1.0)) {
    put({-inf, inf, 1.0, 1.0});
  } else if (x.lo >= 0) {
    put({-inf, x.lo / y.lo, 1.0, bothClosed(x.loClosed, y.loClosed)});
    put({x.lo / y.hi, inf, bothClosed(x.loClosed, y.hiClosed), 1.0});
  } else {
    put({-inf, x.hi / y.hi, 1.0, bothClosed(x.hiClosed, y.hiClosed)});
    put({x.hi / y.lo, inf, bothClosed(x.hiClosed, y.loClosed), 1.0});
  }
  return n;
}

Value* quotient(Value* a, Value* b) {
  const uint64_t room = 2 * uint64_t(pieceCount(a)) * pieceCount(b);
  if (room > UINT32_MAX / 4) allocFailed(room * 4 * sizeof(double));
  Value* r = allocItvMat(static_cast<uint32_t>(room));
  uint32_t n = 0;
  for (uint32_t i = 0; i < pieceCount(a); ++i)
    for (uint32_t j = 0; j < pieceCount(b); ++j) n = addQuotients(r, n, intervalPieces(a)[i], intervalPieces(b)[j]);
  r->nrows = n;
  r->len = 4 * n;
  return r;
}

}  // namespace

namespace arith {

Value* dvdITV_ITV(Value* a, Value* b, PcNode*) { return quotient(a, b); }
Value* dvdITV_RS(Value* x, Value* s, PcNode*) {
  Point p(s->rdata[0]);
  return quotient(x, p.m);
}
Value* dvdRS_ITV(Value* s, Value* x, PcNode*) {
  Point p(s->rdata[0]);
  return quotient(p.m, x);
}

// Each piece raised at its ends, which bound it for a whole e >= 0 except where an even power
// folds a piece that holds 0 inside: that piece then starts at 0, which it reaches.
Value* powITV(Value* x, double e) {
  Value* r = allocItvMat(pieceCount(x));
  const bool even = e > 0 && std::fmod(e, 2.0) == 0;
  uint32_t n = 0;
  for (uint32_t i = 0; i < pieceCount(x); ++i) {
    const IntervalPiece p = intervalPieces(x)[i];
    const double lo = std::pow(p.lo, e), hi = std::pow(p.hi, e);
    IntervalPiece q = hi >= lo ? IntervalPiece{lo, hi, p.loClosed, p.hiClosed} : IntervalPiece{hi, lo, p.hiClosed, p.loClosed};
    if (even && p.lo < 0 && p.hi > 0) {
      q.lo = 0;
      q.loClosed = 1.0;
    }
    n = add_interval(n, intervalPieces(r), q);
  }
  r->nrows = n;
  r->len = 4 * n;
  return r;
}

Value* sumITV_RS(Value* x, Value* s, PcNode*) { return shifted(x, s->rdata[0]); }
Value* subITV_RS(Value* x, Value* s, PcNode*) { return shifted(x, -s->rdata[0]); }

Value* subRS_ITV(Value* s, Value* x, PcNode*) {
  Point p(s->rdata[0]);
  return pieceByPiece(p.m, x, piecesDifference);
}

Value* mpyITV_RS(Value* x, Value* s, PcNode*) {
  Point p(s->rdata[0]);
  return pieceByPiece(x, p.m, piecesProduct);
}

Value* sumITV_ITV(Value* a, Value* b, PcNode*) { return pieceByPiece(a, b, piecesSum); }
Value* subITV_ITV(Value* a, Value* b, PcNode*) { return pieceByPiece(a, b, piecesDifference); }
Value* mpyITV_ITV(Value* a, Value* b, PcNode*) { return pieceByPiece(a, b, piecesProduct); }

}  // namespace arith
