// Evenly spaced vectors (a:b, a:s:b), interval literals (a to b) and the union and
// intersection of sets.
#include "runtime/eval/ranges.h"
#include <cmath>
#include <cstring>
#include <limits>
#include "runtime/frames/library_hooks.h"
#include "runtime/eval/opnodes.h"
#include "runtime/frames/errors.h"
#include "values/construct.h"
#include "values/extract.h"
#include "values/hash.h"
#include "values/setmember.h"

namespace {

// Element count of a range from its span in steps, truncated toward zero; 0 when it is below
// 1 or does not fit a 32-bit count (NaN and infinite spans included).
uint32_t rangeCount(double steps) {
  double n = std::trunc(steps + 1);
  if (!(n >= 1 && n <= 2147483647.0)) return 0;
  return static_cast<uint32_t>(n);
}

// The span in steps of a:s:b. A fractional step is rarely exact in binary, so the quotient of a
// range meant to end on b can fall a few ulps short of the whole number of steps, and the end
// would be lost to the truncation: such a quotient counts as that number. A whole step, or a
// quotient further from a whole number, is taken as it stands.
double steppedSpan(double start, double end, double step) {
  double q = (end - start) / step;
  if (std::trunc(step) == step) return q;
  double whole = std::ceil(q);
  return whole - q <= 4 * std::numeric_limits<double>::epsilon() * whole ? whole : q;
}

// Element count of a:s:b (s not 0): none when the step points away from the end.
uint32_t steppedCount(double start, double end, double step) {
  return (end - start) * step < 0 ? 0 : rangeCount(steppedSpan(start, end, step));
}

bool bothOf(const Value* a, const Value* b, uint8_t kind) { return a->l2type == kind && b->l2type == kind; }

// The first of two pieces in the order of their lower ends, a closed end before an open one.
bool comesFirst(const IntervalPiece& a, const IntervalPiece& b) {
  return a.lo < b.lo || (a.lo == b.lo && a.loClosed > b.loClosed);
}

// The pieces of both intervals, each list sorted and disjoint, merged in one pass in the order
// of their lower ends: a piece apart from the last one kept starts a new piece, any other joins
// it, taking it as far as it reaches. The same pieces as adding each piece of one to the other,
// in time linear in their counts.
Value* intervalUnion(Value* s, Value* t) {
  Value* r = allocItvMat(s->nrows + t->nrows);
  IntervalPiece* out = intervalPieces(r);
  const IntervalPiece *a = intervalPieces(s), *aEnd = a + s->nrows;
  const IntervalPiece *b = intervalPieces(t), *bEnd = b + t->nrows;
  uint32_t n = 0;
  while (a != aEnd || b != bEnd) {
    const IntervalPiece& q = b == bEnd || (a != aEnd && comesFirst(*a, *b)) ? *a++ : *b++;
    if (n == 0 || startsAfter(q, out[n - 1])) {
      out[n++] = q;
      continue;
    }
    IntervalPiece& last = out[n - 1];
    if (q.lo == last.lo && q.loClosed > last.loClosed) last.loClosed = q.loClosed;
    if (q.hi > last.hi || (q.hi == last.hi && q.hiClosed > last.hiClosed)) {
      last.hi = q.hi;
      last.hiClosed = q.hiClosed;
    }
  }
  r->nrows = n;
  r->len = 4 * n;
  return r;
}

}  // namespace

double countingLoopEnd(double start, double end, double step) {
  // A counter that adds a fractional step drifts from start + k step by a few ulps a pass and
  // may pass b before the range's last element, or stay short of b after it: the loop compares
  // with the point half a step past that element. A whole step adds exactly.
  if (std::trunc(step) == step) return end;
  uint32_t count = steppedCount(start, end, step);
  if (count == 0) return end;
  return start + (count - 0.5) * step;
}

Value* getTreeColon1(PcNode* node) {
  Value* a = evalCub(node, 0);
  Value* b = evalCub(node, 1);
  double start, end;
  if (!extract_RS(a, &start) || !extract_RS(b, &end)) error_colon1(node, a, b);
  releaseMat(b);
  uint32_t count = start > end ? 0 : rangeCount(end - start);
  if (count == 1 && a->status >= MAT_LINK) return a;  // x:x is x itself
  releaseMat(a);
  if (count == 0) return theEmptyMat();
  if (count == 1) return newRealScalarMat(start);
  return newRngMat(1, count, start, 1.0);
}

Value* getTreeColon2(PcNode* node) {
  Value* a = evalCub(node, 0);
  Value* s = evalCub(node, 1);
  Value* b = evalCub(node, 2);
  double start, end, step;
  bool ok = extract_RS(a, &start);
  ok = extract_RS(b, &end) && ok;
  ok = extract_RS(s, &step) && ok;
  if (!ok) error_colon2(node, a, b, s);
  if (step == 0) error_colon_stepsize(node, s, step);
  releaseMat(a);
  releaseMat(s);
  releaseMat(b);
  uint32_t count = steppedCount(start, end, step);
  if (count == 0) return theEmptyMat();
  if (count == 1) return newRealScalarMat(start);
  return newRngMat(1, count, start, step);
}

Value* makeInterval(PcNode* node) {
  Value* a = evalCub(node, 0);
  Value* b = evalCub(node, 1);
  double low, high;
  if (!extract_RS(a, &low) || !extract_RS(b, &high)) error_interval_limit(node, a, 0, b, 0);
  releaseMat(a);
  releaseMat(b);
  if (std::isnan(low) || std::isnan(high) || high < low) error_interval_limit(node, nullptr, low, nullptr, high);
  double lowClosed = (node->value & ITV_LOW_CLOSED) ? 1.0 : 0.0;
  double highClosed = (node->value & ITV_HIGH_CLOSED) ? 1.0 : 0.0;
  return newItvMat(low, high, lowClosed, highClosed);
}

// Unions and intersections of other pairs are function values that test membership of the
// argument when called.
Value* buildMatSetUnion(PcNode* node) {
  Value* s = evalCub(node, 0);
  Value* t = evalCub(node, 1);
  Value* r;
  if (bothOf(s, t, L2_FINITE_SET)) r = newSetMat(makeSetUnion(xsetOf(s), xsetOf(t)));
  else if (bothOf(s, t, L2_INTERVAL)) r = intervalUnion(s, t);
  else r = functionValueHooks.setUnion(s, t);
  return releaseOperands(r, s, t);
}

Value* buildMatSetIntersection(PcNode* node) {
  Value* s = evalCub(node, 0);
  Value* t = evalCub(node, 1);
  if (!bothOf(s, t, L2_FINITE_SET)) return releaseOperands(functionValueHooks.intersection(s, t), s, t);
  return releaseOperands(newSetMat(makeSetIntersection(xsetOf(s), xsetOf(t))), s, t);
}
