// The group-and-shape predicates: one body and one maintainer template, instantiated for every
// group and shape; the real and whole-number groups test elements by the rule tables below.
#include "library/builtins/type_predicate_bf.h"
#include <cmath>
#include "kernels/sorting/search_kernels.h"
#include "core/symbols.h"
#include "platform/finite_test.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/mpf.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/setmember.h"

namespace {

enum class PG { R, Z, C, D, DC, I, B };
enum class Sh { S, K2, K21, K12, K3, K31, K13, K4, K41, K14, K22, N, N1, OneN, K33, K44, NN, MN };

// ---- shapes ----

constexpr int countOf(Sh s) {
  switch (s) {
    case Sh::K2: case Sh::K21: case Sh::K12: return 2;
    case Sh::K3: case Sh::K31: case Sh::K13: case Sh::K33: return 3;
    case Sh::K4: case Sh::K41: case Sh::K14: case Sh::K22: case Sh::K44: return 4;
    default: return 0;
  }
}
constexpr bool isFixedCount(Sh s) { return countOf(s) && s != Sh::K33 && s != Sh::K44; }
constexpr bool hasN(Sh s) { return s == Sh::N || s == Sh::N1 || s == Sh::OneN || s == Sh::NN; }
constexpr bool realGroup(PG g) { return g == PG::R || g == PG::Z; }
constexpr uint32_t sizeParams(Sh s) { return s == Sh::MN ? 2 : hasN(s) ? 1 : 0; }
constexpr uint32_t paramCount(PG g, Sh s) { return sizeParams(s) + (realGroup(g) ? 1 : 0); }

// A size attribute: -1 for the empty value (no constraint), else its integer.
int64_t sizeAttr(Vector* attrs, uint32_t k) {
  if (!attrs || k >= attrs->count) return -1;
  Value* v = static_cast<Value*>(elementAt(attrs, k));
  return v->l2type == L2_INT_SCALAR ? intData(v)[0] : -1;
}

template <Sh S>
bool shapeFits(const Value* x, Vector* attrs) {
  const uint32_t r = x->nrows, c = x->ncols, len = x->len;
  switch (S) {
    case Sh::S: return len == 1;
    case Sh::K2: case Sh::K3: case Sh::K4: return len == static_cast<uint32_t>(countOf(S));
    case Sh::K21: case Sh::K31: case Sh::K41: return c == 1 && len == static_cast<uint32_t>(countOf(S));
    case Sh::K12: case Sh::K13: case Sh::K14: return r == 1 && len == static_cast<uint32_t>(countOf(S));
    case Sh::K22: return r == 2 && len == 4;
    case Sh::K33: case Sh::K44: return r == static_cast<uint32_t>(countOf(S)) && c == r;
    case Sh::N: case Sh::N1: case Sh::OneN: {
      if (S == Sh::N1 && c != 1) return false;
      if (S == Sh::OneN && r != 1) return false;
      int64_t n = sizeAttr(attrs, 0);
      return n < 0 || len == n;
    }
    case Sh::NN: {
      int64_t n = sizeAttr(attrs, 0);
      return r == c && (n < 0 || r == n);
    }
    case Sh::MN: {
      int64_t m = sizeAttr(attrs, 0), n = sizeAttr(attrs, 1);
      return (m < 0 || r == m) && (n < 0 || c == n);
    }
  }
  return false;
}

// ---- element rules of the real and whole-number groups ----

// The kinds that the rules tell apart.
enum Cat { C_IM, C_IS, C_RG, C_RM, C_RS, C_BY, C_BIG, C_MPF, C_OTHER, N_CATS };

Cat catOf(const Value* x) {
  switch (x->l2type) {
    case L2_INT_MATRIX: return C_IM;
    case L2_INT_SCALAR: return C_IS;
    case L2_RANGE: return C_RG;
    case L2_REAL_MATRIX: return C_RM;
    case L2_REAL_SCALAR: return C_RS;
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: return C_BY;
    case L2_BIGINT: return C_BIG;
    case L2_MPF: return C_MPF;
    default: return C_OTHER;
  }
}

enum Rule : uint8_t {
  NO,     // false
  YES,    // true whatever the elements
  FIN,    // every element finite
  WHOLE,  // every element a whole number
  IN,     // every element in the domain
  WIN,    // every element a whole number and in the domain
  MPFIN,  // a one-element multiprecision value in the domain
};

// Which family of rules a shape follows.
enum Fam { F_S, F_K2, F_K34, F_KK, F_N, F_NN, F_MN, N_FAMS };

constexpr Fam famOf(Sh s) {
  if (s == Sh::S) return F_S;
  if (s == Sh::K33 || s == Sh::K44) return F_KK;
  if (isFixedCount(s)) return countOf(s) == 2 ? F_K2 : F_K34;
  if (s == Sh::NN) return F_NN;
  if (s == Sh::MN) return F_MN;
  return F_N;
}

using RuleRow = Rule[N_CATS];
// [family][0 no domain, 1 with a domain][kind]; columns: IM IS RG RM RS BY BIG MPF other.
// A range answers as the real row or column it stands for: its column repeats the real matrix's.
constexpr RuleRow kRealRules[N_FAMS][2] = {
    /* S   */ {{NO, YES, NO, NO, FIN, YES, YES, YES, NO}, {NO, IN, NO, NO, IN, IN, NO, MPFIN, NO}},
    /* K2  */ {{YES, NO, FIN, FIN, NO, YES, NO, NO, NO}, {IN, NO, IN, IN, NO, IN, NO, NO, NO}},
    /* K34 */ {{YES, NO, FIN, FIN, NO, YES, NO, NO, NO}, {IN, NO, IN, IN, NO, IN, NO, NO, NO}},
    /* KK  */ {{YES, NO, FIN, FIN, NO, YES, NO, NO, NO}, {IN, NO, IN, IN, NO, IN, NO, NO, NO}},
    /* N   */ {{YES, YES, FIN, FIN, FIN, YES, NO, NO, NO}, {IN, IN, IN, IN, IN, IN, NO, NO, NO}},
    /* NN  */ {{YES, YES, FIN, FIN, FIN, YES, NO, NO, NO}, {IN, IN, IN, IN, IN, IN, NO, NO, NO}},
    /* MN  */ {{YES, YES, FIN, FIN, FIN, YES, NO, NO, NO}, {IN, IN, IN, IN, IN, IN, NO, NO, NO}},
};
constexpr RuleRow kWholeRules[N_FAMS][2] = {
    /* S   */ {{NO, YES, NO, NO, WHOLE, YES, NO, NO, NO}, {NO, IN, NO, NO, WIN, IN, NO, NO, NO}},
    /* K2  */ {{YES, NO, WHOLE, WHOLE, NO, YES, NO, NO, NO}, {IN, NO, WIN, WIN, NO, IN, NO, NO, NO}},
    /* K34 */ {{YES, NO, WHOLE, WHOLE, NO, YES, NO, NO, NO}, {IN, NO, WIN, WIN, NO, IN, NO, NO, NO}},
    /* KK  */ {{YES, NO, WHOLE, WHOLE, NO, YES, NO, NO, NO}, {IN, NO, WIN, WIN, NO, IN, NO, NO, NO}},
    /* N   */ {{YES, NO, WHOLE, WHOLE, NO, YES, NO, NO, NO}, {NO, IN, WIN, WIN, NO, IN, NO, NO, NO}},
    /* NN  */ {{YES, YES, WHOLE, WHOLE, WHOLE, YES, NO, NO, NO}, {IN, IN, WIN, WIN, WIN, IN, NO, NO, NO}},
    /* MN  */ {{YES, YES, WHOLE, WHOLE, WHOLE, YES, NO, NO, NO}, {IN, IN, WIN, WIN, WIN, IN, NO, NO, NO}},
};

bool isFinite(double v) { return !vIsInf(v); }
bool isWhole(double v) { return !vIsInf(v) && v == std::floor(v); }

// Element k of a value of the categories that hold plain numbers, read as a double.
double elementOf(Value* x, Cat c, uint32_t k) {
  switch (c) {
    case C_IM: case C_IS: return intData(x)[k];
    case C_RG: return static_cast<double>(rangeEntry(x, k));
    case C_RM: case C_RS: return x->rdata[k];
    default: return byteData(x)[k];
  }
}

// The interval that element k must lie in: the domain, or item k of a list of intervals.
Value* intervalFor(Value* domain, uint32_t k) {
  return domain->l2type == L2_INTERVAL ? domain : listData(domain)[k];
}

template <class Test>
bool everyElement(Value* x, Cat c, Test test) {
  for (uint32_t k = 0; k < x->len; ++k)
    if (!test(elementOf(x, c, k), k)) return false;
  return true;
}

bool applyRule(Rule rule, Value* x, Cat c, Value* domain) {
  switch (rule) {
    case NO: return false;
    case YES: return true;
    case FIN: return everyElement(x, c, [](double v, uint32_t) { return isFinite(v); });
    case WHOLE: return everyElement(x, c, [](double v, uint32_t) { return isWhole(v); });
    case IN:
      return everyElement(x, c, [domain](double v, uint32_t k) { return inIntervalPieces(v, intervalFor(domain, k)); });
    case WIN:
      return everyElement(x, c, [domain](double v, uint32_t k) {
        return isWhole(v) && inIntervalPieces(v, intervalFor(domain, k));
      });
    case MPFIN: return mpfInIntervalPieces(static_cast<Mpf**>(x->xdata)[0], domain);
  }
  return false;
}

template <PG G, Sh S>
bool realAnswer(Value* x, Vector* attrs) {
  Value* domain = nullptr;
  uint32_t slot = sizeParams(S);
  if (attrs && slot < attrs->count) {
    Value* d = static_cast<Value*>(elementAt(attrs, slot));
    if (d->l2type != L2_NULL) domain = d;
  }
  Cat c = catOf(x);
  if (c == C_OTHER) return false;
  const RuleRow& row = (G == PG::R ? kRealRules : kWholeRules)[famOf(S)][domain ? 1 : 0];
  return applyRule(row[c], x, c, domain);
}

// ---- the exact-kind groups ----

bool noNanParts(Value* x) {
  CompParts* p = compParts(x);
  return !nanInRM(p->re) && !nanInRM(p->im);
}

template <PG G, Sh S>
bool kindAnswer(Value* x) {
  constexpr int form = S == Sh::S ? 0 : (hasN(S) || S == Sh::MN) ? 2 : 1;
  const uint8_t k = x->l2type;
  switch (G) {
    case PG::C:
    case PG::DC: {
      bool kindOk = form == 0   ? k == L2_COMPLEX_SCALAR
                    : form == 1 ? k == L2_COMPLEX_MATRIX
                                : (k == L2_COMPLEX_SCALAR || k == L2_COMPLEX_MATRIX);
      return kindOk && (G == PG::DC || noNanParts(x));
    }
    case PG::D:
      return form == 0 ? k == L2_REAL_SCALAR
             : form == 1 ? k == L2_REAL_MATRIX
                         : (k == L2_REAL_SCALAR || k == L2_REAL_MATRIX);
    case PG::I:
      return form == 0 ? k == L2_INT_SCALAR
             : form == 1 ? k == L2_INT_MATRIX
                         : (k == L2_INT_SCALAR || k == L2_INT_MATRIX);
    case PG::B: return k == L2_BYTE_MATRIX;
    default: return false;
  }
}

template <PG G, Sh S>
Value* predicateBody(Value* x, Vector* attrs, PcNode*) {
  if (!shapeFits<S>(x, attrs)) return theFalseMat();
  bool yes;
  if constexpr (realGroup(G)) yes = realAnswer<G, S>(x, attrs);
  else yes = kindAnswer<G, S>(x);
  return yes ? theTrueMat() : theFalseMat();
}

// ---- parameters ----

Value* param(Vector* v, uint32_t k) { return static_cast<Value*>(elementAt(v, k)); }
bool isNull(const Value* v) { return v->l2type == L2_NULL; }

// "n": empty, an integer of at least 1, or a real truncated to one (stored as an integer).
bool acceptN(Vector* parmvec, uint32_t k) {
  Value* v = param(parmvec, k);
  if (isNull(v)) return true;
  if (v->l2type == L2_INT_SCALAR) return intData(v)[0] >= 1;
  if (v->l2type != L2_REAL_SCALAR) return false;
  double t = std::trunc(v->rdata[0]);
  if (!(t >= 1 && t <= 2147483647.0)) return false;
  updateMatVecEntry(parmvec, k, newIntScalarMat(static_cast<int32_t>(t)));
  return true;
}

// "m" and "n" of the mn shape: any value that reads as a whole int, else empty.
bool acceptMN(Vector* parmvec, uint32_t k) {
  Value* v = param(parmvec, k);
  int n;
  if (extract_integer(v, &n) == 1) {
    if (v->l2type != L2_INT_SCALAR) updateMatVecEntry(parmvec, k, newIntScalarMat(n));
    return true;
  }
  return isNull(v);
}

bool allIntervals(Value* v, uint32_t k) {
  if ((v->l2type != L2_LIST && v->l2type != L2_VLIST) || v->len != k) return false;
  for (uint32_t i = 0; i < k; ++i)
    if (listData(v)[i]->l2type != L2_INTERVAL) return false;
  return true;
}

template <Sh S>
bool acceptDomain(Value* v) {
  if (isNull(v) || v->l2type == L2_INTERVAL) return true;
  return isFixedCount(S) && allIntervals(v, static_cast<uint32_t>(countOf(S)));
}

template <PG G, Sh S>
bool acceptParams(Vector* parmvec) {
  if (!parmvec || parmvec->count != paramCount(G, S)) return false;
  if (hasN(S) && !acceptN(parmvec, 0)) return false;
  if (S == Sh::MN && (!acceptMN(parmvec, 0) || !acceptMN(parmvec, 1))) return false;
  return !realGroup(G) || acceptDomain<S>(param(parmvec, sizeParams(S)));
}

template <PG G, Sh S>
Bfunc* buildPredicate(const BfListing& line) {
  Bfunc* f = buildListedBf(line);
  const uint32_t np = paramCount(G, S);
  if (np == 0) return f;
  f->nparams = np;
  f->attrNames = newVector(np);
  if (S == Sh::MN) addIndexVectorElement(f->attrNames, findFieldIndexByStr("m"));
  if (sizeParams(S)) addIndexVectorElement(f->attrNames, findFieldIndexByStr("n"));
  if (realGroup(G)) addIndexVectorElement(f->attrNames, findFieldIndexByStr("domain"));
  for (uint32_t k = 0; k < np; ++k) appendMatVecEntry(f->attrValues, theEmptyMat());
  return f;
}

template <PG G, Sh S>
Bfunc* spawnPredicate(Bfunc* bf, Vector* parmvec) {
  if (paramCount(G, S) == 0 || !acceptParams<G, S>(parmvec)) return nullptr;
  Bfunc* f = newBfuncRecord();
  COPY_BF_COMMON(f, bf);
  f->attrValues = parmvec;
  return f;
}

// Only the domain of a predicate with no size attribute may be reset.
template <PG G, Sh S>
Bfunc* setPredicateDomain(Bfunc* bf, Value* value, index_t field) {
  if (!realGroup(G) || sizeParams(S) || !value) return nullptr;
  if (field != indexAt(bf->attrNames, 0) || !acceptDomain<S>(value)) return nullptr;
  updateMatVecEntry(bf->attrValues, 0, value);
  return bf;
}

template <PG G, Sh S>
constexpr BfMaintainerSteps kPredicateSteps = {buildPredicate<G, S>, spawnPredicate<G, S>,
                                               setPredicateDomain<G, S>};

}  // namespace

#define VELMO_DEFINE_PREDICATE(name, group, shape)                                             \
  Value* name##_bf(Value* x, Vector* attrs, PcNode* node) {                                  \
    return predicateBody<PG::group, Sh::shape>(x, attrs, node);                                \
  }                                                                                            \
  const BfMaintainerSteps name##_bf_maintainer = kPredicateSteps<PG::group, Sh::shape>;
VELMO_SHAPE_PREDICATES(VELMO_DEFINE_PREDICATE)
#undef VELMO_DEFINE_PREDICATE
