// Membership of a value in a domain, in-place substitution by key or domain, and the merge
// of a piece into an interval.
#include "values/setmember.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include "values/equality.h"
#include "core/exits.h"
#include "values/builtin_record.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/hash.h"
#include "values/kinds.h"
#include "values/mpf.h"
#include "values/numcompare.h"
#include "values/objects.h"
#include "values/payload.h"
#include "values/pools.h"

MemberHooks memberHooks = {};

namespace {

// x taken as a number: a real scalar, an integer scalar, or the byte of a one-element byte
// or binary value.
bool asNumber(Value* x, double* v) {
  switch (x->l2type) {
    case L2_REAL_SCALAR: *v = x->rdata[0]; return true;
    case L2_INT_SCALAR: *v = intData(x)[0]; return true;
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      if (x->len != 1) return false;
      *v = byteData(x)[0];
      return true;
    default: return false;
  }
}

// x as a whole number within [lo, hi]; a real only when whole.
bool asWhole(Value* x, double lo, double hi, int32_t* out) {
  double v;
  if (!asNumber(x, &v) || !(v >= lo && v <= hi) || v != std::trunc(v)) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// A domain may hold billions of elements: the scans poll the interrupt.

template <class T>
int positionOf(const T* elems, uint32_t n, T v) {
  for (uint32_t k = 0; k < n; ++k) {
    pollEvery(k + 1);
    if (elems[k] == v) return static_cast<int>(k + 1);
  }
  return 0;
}

int inIntegers(Value* x, Value* d) {
  int32_t v;
  if (!asWhole(x, -2147483648.0, 2147483647.0, &v)) return 0;
  return positionOf(intData(d), d->len, v);
}

// A byte domain holds the values 0 to 255 only.
int inBytes(Value* x, Value* d) {
  int32_t v;
  if (!asWhole(x, 0.0, 255.0, &v)) return 0;
  return positionOf(byteData(d), d->len, static_cast<uint8_t>(v));
}

int inReals(Value* x, Value* d) {
  double v;
  if (!asNumber(x, &v)) return 0;
  if (std::isnan(v)) {
    for (uint32_t k = 0; k < d->len; ++k) {
      pollEvery(k + 1);
      if (std::isnan(d->rdata[k])) return static_cast<int>(k + 1);
    }
    return 0;
  }
  return positionOf(d->rdata, d->len, v);
}

// Elements of a range rise or fall monotonically in k (each is rounded once from an exact
// sequence), so the first equal element is found by bisection.
int inRange(Value* x, Value* d) {
  double v;
  if (!asNumber(x, &v) || std::isnan(v) || d->len == 0) return 0;
  double start = d->rdata[0], step = d->rdata[1];
  auto at = [d](uint64_t k) { return static_cast<double>(rangeEntry(d, k)); };
  if (!std::isfinite(start) || !std::isfinite(step)) {
    // Every element after the first is the same value then.
    if (at(0) == v) return 1;
    return d->len > 1 && at(1) == v ? 2 : 0;
  }
  if (step == 0.0) return start == v ? 1 : 0;
  uint64_t lo = 0, hi = d->len;
  while (lo < hi) {
    uint64_t mid = lo + (hi - lo) / 2;
    bool before = step > 0 ? at(mid) < v : at(mid) > v;
    if (before) lo = mid + 1;
    else hi = mid;
  }
  return lo < d->len && at(lo) == v ? static_cast<int>(lo + 1) : 0;
}

// A sparse, band, big-integer or multiprecision domain holds numbers as a dense one does: x
// must be one number (of any kind but complex), compared exactly with each element, and the
// answer is the position of the first equal one. A position past what an int says (a huge
// sparse domain) still answers that x is a member.
int inNumbers(Value* x, Value* d) {
  if (uint64_t(x->nrows) * x->ncols != 1 || !numcmp::isNumeric(x) || isComplex(x)) return 0;
  uint64_t at = numcmp::firstEqualPosition(d, x);
  return static_cast<int>(std::min<uint64_t>(at, INT32_MAX));
}

// A real number is the complex number with no imaginary part.
int inComplex(Value* x, Value* d) {
  double re, im = 0.0;
  if (x->l2type == L2_COMPLEX_SCALAR) {
    re = compParts(x)->re->rdata[0];
    im = compParts(x)->im->rdata[0];
  } else if (!asNumber(x, &re)) {
    return 0;
  }
  const double* dr = compParts(d)->re->rdata;
  const double* di = compParts(d)->im->rdata;
  for (uint32_t k = 0; k < d->len; ++k) {
    pollEvery(k + 1);
    if (dr[k] == re && di[k] == im) return static_cast<int>(k + 1);
  }
  return 0;
}

int inList(Value* x, Value* d) {
  for (uint32_t k = 0; k < d->len; ++k) {
    pollInterrupt();
    if (are_equal(listData(d)[k], x)) return static_cast<int>(k + 1);
  }
  return 0;
}

// The truth of a predicate's result, which the caller owns.
int truthOf(Value* result) {
  int t = getMatLogVal(result);
  releaseMat(result);
  return t != 0;
}

int byUserFunction(Value* x, Value* d, PcNode* node) {
  FuncRec* f = static_cast<FuncRec*>(d->xdata);
  bool spread = isList(x);
  // The call's slot lets go of its argument when it ends; a temporary being tested must
  // survive that for its caller.
  HeldAcrossCall held(x);
  return truthOf(spread ? memberHooks.callUfByList(f, x, node) : memberHooks.callUfByMat(f, x, node));
}

int inInterval(Value* x, Value* d) {
  if (x->l2type == L2_MPF && x->len == 1) return mpfInIntervalPieces(static_cast<Mpf**>(x->xdata)[0], d);
  double v;
  return asNumber(x, &v) && inIntervalPieces(v, d);
}

int inClass(Value* x, Value* d) {
  if (x->l2type != L2_OBJECT) return 0;
  Value* own = static_cast<Xobject*>(x->xdata)->xclass;
  Xclass* target = static_cast<Xclass*>(d->xdata);
  return own->xdata == target || isDerivedType(static_cast<Xclass*>(own->xdata), target);
}

// A local-variable address whose frame has ended refers to nothing.
Value* addressTarget(Value* addr) {
  LocalAddr* a = static_cast<LocalAddr*>(addr->xdata);
  if (!a || !a->var || (a->frameStatus && !(*a->frameStatus & 1))) return nullptr;
  return a->var->value;
}

// to[k] = nv where the predicate picks from[k], else from[k] (to may be from): every element
// is written, so that a simple predicate makes a loop the compiler vectorizes, where a store
// only to the picked ones made a branch per element that mispredicts as often as the picks
// fall at random.
template <class T, class Pred>
void substituteInto(const T* from, T* to, uint32_t n, T nv, Pred pick) {
  for (uint32_t k = 0; k < n; ++k) {
    const T e = from[k];
    to[k] = pick(e) ? nv : e;
  }
}

// Walks the elements and overwrites each one the predicate picks.
template <class T, class Pred>
Value* substitute(Value* a, T* elems, T nv, Pred pick) {
  substituteInto(elems, elems, a->len, nv, pick);
  return a;
}

template <class Pred>
Value* substituteComplex(Value* a, double re, double im, Pred pick) {
  double* ar = compParts(a)->re->rdata;
  double* ai = compParts(a)->im->rdata;
  for (uint32_t k = 0; k < a->len; ++k)
    if (pick(ar[k], ai[k])) {
      ar[k] = re;
      ai[k] = im;
    }
  return a;
}

// Tests each element through a one-element probe of the element's kind. A domain that keeps
// a link to the probe (a predicate storing its argument) gets it for good, and the walk goes
// on with a fresh probe so the kept value is never overwritten.
template <class Make, class Fill>
void probeEach(uint32_t n, Value* domain, Make make, Fill fillAndTest) {
  Value* probe = make();
  for (uint32_t k = 0; k < n; ++k) {
    if (probe->status != MAT_TEMP) probe = make();
    fillAndTest(probe, k, domain);
  }
  releaseMat(probe);
}

// A value a call would hand a builtin that reads no stored form as a plain real copy (a
// triangular, symmetric or factor-keeping matrix); every other value reaches the body as it is.
bool callMakesPlain(const Value* x) {
  const PfRole role = pfRole(x->l2type);
  return role == PfRole::Structured || role == PfRole::Processed;
}

// A predicate's answer, nearly always one of the two immortal truths, which need no reading
// and no release.
int bodyTruth(Value* r) { return r == theTrueMat() ? 1 : r == theFalseMat() ? 0 : truthOf(r); }

// A type predicate listed to answer by its body runs the body itself: it reads only the value's
// kind, shape and its own attributes (never a list's items), raises nothing and calls nothing,
// so the call's set-up (depth check, call site, plain copies, interrupt check) changes nothing.
// A record given another body than its line's keeps the call.
int byBuiltin(Value* x, Value* d, PcNode* node) {
  Bfunc* f = static_cast<Bfunc*>(d->xdata);
  const BfListing* line = f->maintainer.listed;
  if (line && line->domainRoute == BF_DOMAIN_BY_BODY && f->body == line->body && !callMakesPlain(x))
    return bodyTruth(f->body(x, f->attrValues, node));
  return truthOf(memberHooks.callBf(f, x, node));
}

int inFiniteSet(Value* x, Value* d) { return findSetMemberShip(xsetOf(d), x) == theTrueMat(); }

int inUniversalSet(Value*, Value*) { return 1; }

int inConditionalClass(Value* x, Value* d, PcNode* node) {
  return x->l2type == L2_OBJECT && validate_membership(x, d, node) != 0;
}

// Any other value is a member when its product with the domain is true (strings, hash tables
// and the like; numeric domains test their elements above).
int byProduct(Value* x, Value* d, PcNode* node) { return truthOf(memberHooks.product(x, d, node)); }

using MemberFn = int (*)(Value* x, Value* domain, PcNode* node);

template <int (*F)(Value*, Value*)>
int plain(Value* x, Value* d, PcNode*) {
  return F(x, d);
}

// The membership test by the domain's kind.
constexpr auto kMemberByKind = kindTableOr<MemberFn>(byProduct, {
    {L2_INT_MATRIX, plain<inIntegers>},
    {L2_INT_SCALAR, plain<inIntegers>},
    {L2_RANGE, plain<inRange>},
    {L2_REAL_MATRIX, plain<inReals>},
    {L2_REAL_SCALAR, plain<inReals>},
    {L2_UPPER, plain<inReals>},
    {L2_LOWER, plain<inReals>},
    {L2_SYMM, plain<inReals>},
    {L2_PROCESSED, plain<inReals>},
    {L2_BAND, plain<inNumbers>},
    {L2_SPARSE, plain<inNumbers>},
    {L2_BIGINT, plain<inNumbers>},
    {L2_MPF, plain<inNumbers>},
    {L2_BYTE_MATRIX, plain<inBytes>},
    {L2_BINARY_MATRIX, plain<inBytes>},
    {L2_COMPLEX_SCALAR, plain<inComplex>},
    {L2_COMPLEX_MATRIX, plain<inComplex>},
    {L2_LIST, plain<inList>},
    {L2_VLIST, plain<inList>},
    {L2_UFUNC, byUserFunction},
    {L2_BFUNC, byBuiltin},
    {L2_INTERVAL, plain<inInterval>},
    {L2_CLASS, plain<inClass>},
    {L2_FINITE_SET, plain<inFiniteSet>},
    {L2_SET, plain<inUniversalSet>},
    {L2_COND_CLASS, inConditionalClass},
});

}  // namespace

int memberOfSet(Value* x, Value* domain, PcNode* node) {
  if (domain->l2type == L2_POINTER_SET) {
    if (x->l2type == L2_LOCAL_ADDR) {
      x = addressTarget(x);
      if (!x) return 0;
    } else if (x->l2type == L2_POINTER) {
      x = static_cast<Value*>(x->xdata);
    } else {
      return x->l2type == L2_NULL && domain->len == 2;
    }
    domain = static_cast<Value*>(domain->xdata);
  }
  if (domain->l2type == L2_GV) domain = memberHooks.globalValue(static_cast<int>(domain->ncols));

  return kMemberByKind[domain->l2type](x, domain, node);
}

bool inIntervalPieces(double x, Value* itv) {
  const IntervalPiece* pieces = intervalPieces(itv);
  const uint32_t n = itv->nrows;
  if (n == 1) return inIntervalPiece(x, pieces[0]);
  // The pieces are sorted and disjoint: only the last one starting at or below x can hold it
  // (a NaN finds none and is in none).
  const IntervalPiece* after =
      std::upper_bound(pieces, pieces + n, x, [](double v, const IntervalPiece& p) { return v < p.lo; });
  return after != pieces && inIntervalPiece(x, after[-1]);
}

bool mpfInIntervalPieces(Mpf* x, Value* itv) {
  const IntervalPiece* pieces = intervalPieces(itv);
  for (uint32_t k = 0; k < itv->nrows; ++k)
    if (mpf_in_interval(x, &pieces[k])) return true;
  return false;
}

// ---- substitution ----

Value* d_subs_rs(Value* a, Value* key, double nv) {
  double k = key->rdata[0];
  if (std::isnan(k)) return substitute(a, a->rdata, nv, [](double x) { return std::isnan(x); });
  return substitute(a, a->rdata, nv, [k](double x) { return x == k; });
}

Value* d_subs_rs_copy(Value* x, Value* key, double nv) {
  Value* c = allocRealMat(x->len, x->nrows, x->ncols);
  const double k = key->rdata[0];
  for (uint32_t k0 = 0; k0 < x->len; k0 += kPollPeriod) {
    pollInterrupt();
    const uint32_t n = x->len - k0 < kPollPeriod ? x->len - k0 : kPollPeriod;
    if (std::isnan(k)) substituteInto(x->rdata + k0, c->rdata + k0, n, nv, [](double e) { return e != e; });
    else substituteInto(x->rdata + k0, c->rdata + k0, n, nv, [k](double e) { return e == k; });
  }
  return c;
}

Value* d_subs_itv(Value* a, Value* itv, double nv) {
  return substitute(a, a->rdata, nv, [itv](double x) { return inIntervalPieces(x, itv); });
}

Value* d_subs_rm(Value* a, Value* keys, double nv) {
  return substitute(a, a->rdata, nv,
                    [keys](double x) { return positionOf(keys->rdata, keys->len, x) != 0; });
}

Value* d_subs_set(Value* a, Value* domain, double nv) {
  probeEach(a->len, domain, [] { return newRealScalarMat(0.0); },
            [a, nv](Value* probe, uint32_t k, Value* d) {
              probe->rdata[0] = a->rdata[k];
              if (memberOfSet(probe, d, nullptr)) a->rdata[k] = nv;
            });
  return a;
}

Value* i_subs_is(Value* a, Value* key, int32_t nv) {
  int32_t k = intData(key)[0];
  return substitute(a, intData(a), nv, [k](int32_t x) { return x == k; });
}

Value* i_subs_itv(Value* a, Value* itv, int32_t nv) {
  return substitute(a, intData(a), nv, [itv](int32_t x) { return inIntervalPieces(x, itv); });
}

Value* i_subs_im(Value* a, Value* keys, int32_t nv) {
  return substitute(a, intData(a), nv,
                    [keys](int32_t x) { return positionOf(intData(keys), keys->len, x) != 0; });
}

Value* i_subs_set(Value* a, Value* domain, int32_t nv) {
  probeEach(a->len, domain, [] { return newIntScalarMat(0); },
            [a, nv](Value* probe, uint32_t k, Value* d) {
              intData(probe)[0] = intData(a)[k];
              if (memberOfSet(probe, d, nullptr)) intData(a)[k] = nv;
            });
  return a;
}

Value* c_subs_cs(Value* a, Value* key, double re, double im) {
  double kr = compParts(key)->re->rdata[0], ki = compParts(key)->im->rdata[0];
  return substituteComplex(a, re, im, [kr, ki](double r, double i) { return r == kr && i == ki; });
}

Value* c_subs_itv(Value* a, Value* itv, double re, double im) {
  return substituteComplex(a, re, im,
                           [itv](double r, double i) { return i == 0.0 && inIntervalPieces(r, itv); });
}

Value* c_subs_cm(Value* a, Value* keys, double re, double im) {
  const double* kr = compParts(keys)->re->rdata;
  const double* ki = compParts(keys)->im->rdata;
  uint32_t n = keys->len;
  return substituteComplex(a, re, im, [kr, ki, n](double r, double i) {
    for (uint32_t k = 0; k < n; ++k)
      if (kr[k] == r && ki[k] == i) return true;
    return false;
  });
}

Value* c_subs_rm(Value* a, Value* keys, double re, double im) {
  return substituteComplex(a, re, im, [keys](double r, double i) {
    return i == 0.0 && positionOf(keys->rdata, keys->len, r) != 0;
  });
}

Value* c_subs_set(Value* a, Value* domain, double re, double im) {
  double* ar = compParts(a)->re->rdata;
  double* ai = compParts(a)->im->rdata;
  probeEach(a->len, domain, [] { return newCompScalarMat(0.0, 0.0); },
            [=](Value* probe, uint32_t k, Value* d) {
              compParts(probe)->re->rdata[0] = ar[k];
              compParts(probe)->im->rdata[0] = ai[k];
              if (memberOfSet(probe, d, nullptr)) {
                ar[k] = re;
                ai[k] = im;
              }
            });
  return a;
}

Value* l_subs(Value* list, Value* v, Value* nv) {
  Value** items = listData(list);
  for (uint32_t k = 0; k < list->len; ++k) {
    Value* item = items[k];
    if (!are_equal(item, v) && !memberOfSet(item, v, nullptr)) continue;
    linkMat(nv);  // before the old one goes, so replacing an item by itself is safe
    items[k] = nv;
    ucReleaseMat(item);
  }
  return list;
}

// ---- intervals ----

uint32_t add_interval(uint32_t n, IntervalPiece* pieces, const IntervalPiece& nw) {
  uint32_t i = 0;
  for (; i < n; ++i) {
    const IntervalPiece& p = pieces[i];
    bool before = p.hi < nw.lo || (p.hi == nw.lo && p.hiClosed == 0.0 && nw.loClosed == 0.0);
    if (!before) break;
  }
  if (i == n) {
    pieces[n] = nw;
    return n + 1;
  }
  IntervalPiece& p = pieces[i];
  bool lowerFirst = nw.lo < p.lo || (nw.lo == p.lo && nw.loClosed > p.loClosed);
  if (nw.hi > p.hi || (nw.hi == p.hi && nw.hiClosed > p.hiClosed)) {
    if (lowerFirst) {
      p.lo = nw.lo;
      p.loClosed = nw.loClosed;
    }
    // Absorb the pieces that the new one covers; the last absorbed may reach further.
    uint32_t last = n - 1;
    double hi = nw.hi, hiClosed = nw.hiClosed;
    for (uint32_t j = i; j < n; ++j) {
      const IntervalPiece& q = pieces[j];
      if (startsAfter(q, nw)) {
        last = j > i ? j - 1 : i;
        break;
      }
      if (q.hi > nw.hi || (q.hi == nw.hi && q.hiClosed >= nw.hiClosed)) {
        hi = q.hi;
        hiClosed = q.hiClosed;
        last = j;
        break;
      }
    }
    p.hi = hi;
    p.hiClosed = hiClosed;
    memmove(&pieces[i + 1], &pieces[last + 1], (n - last - 1) * sizeof(IntervalPiece));
    return n - (last - i);
  }
  if (nw.hi < p.lo || (nw.hi == p.lo && nw.hiClosed == 0.0 && p.loClosed == 0.0)) {
    memmove(&pieces[i + 1], &pieces[i], (n - i) * sizeof(IntervalPiece));
    pieces[i] = nw;
    return n + 1;
  }
  if (lowerFirst) {
    p.lo = nw.lo;
    p.loClosed = nw.loClosed;
  }
  return n;
}
