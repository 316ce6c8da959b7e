// The predicates with names of their own: one kind each, and strings and lists with their
// length and domain attributes.
#include <cmath>
#include "library/builtins/type_predicate_bf.h"
#include "core/symbols.h"
#include "values/construct.h"
#include "values/pools.h"
#include "values/setmember.h"

namespace {

// Answers whether a value is of a given kind and, for strings and lists, whether its length and
// contents meet two optional constraints. Plain kinds go through one template that a macro
// instantiates. Strings and lists read their constraints from the attribute vector, length at
// index 0 and domain at index 1, which the build step fills with empty defaults and the spawn step
// replaces after checking them.
Value* answer(bool yes) { return yes ? theTrueMat() : theFalseMat(); }
bool isNull(const Value* v) { return v->l2type == L2_NULL; }

// ---- kinds alone ----

template <L2Type K, bool OneElement>
Value* kindBody(Value* x, Vector*, PcNode*) {
  // With OneElement set, a value of the right kind but with len 3 still answers false.
  return answer(x->l2type == K && (!OneElement || x->len == 1));
}
}  // namespace

#define VELMO_KIND_PREDICATE(name, kind, one) \
  Value* name##_bf(Value* x, Vector* attrs, PcNode* node) { return kindBody<kind, one>(x, attrs, node); }
VELMO_KIND_PREDICATE(_hash, L2_HASH, false)
VELMO_KIND_PREDICATE(_obj, L2_OBJECT, false)
VELMO_KIND_PREDICATE(_class, L2_CLASS, false)
VELMO_KIND_PREDICATE(_bf, L2_BFUNC, false)
VELMO_KIND_PREDICATE(_uf, L2_UFUNC, false)
VELMO_KIND_PREDICATE(_L, L2_BIGINT, true)
VELMO_KIND_PREDICATE(_M, L2_MPF, true)
VELMO_KIND_PREDICATE(_sparse, L2_SPARSE, false)
#undef VELMO_KIND_PREDICATE

// ---- strings and lists: attributes "length" and "domain" ----

Value* _string_bf(Value* x, Vector* attrs, PcNode*) {
  if (x->l2type != L2_STRING) return theFalseMat();
  Value* length = valueAt(attrs, 0);
  Value* domain = valueAt(attrs, 1);
  // A length that is not an interval is skipped, so the defaults leave the string unconstrained.
  if (length->l2type == L2_INTERVAL && !inIntervalPieces(x->len, length)) return theFalseMat();
  if (domain->l2type == L2_INTERVAL) {
    // Characters are tested as signed bytes, so byte 200 is looked up as -56; an empty string
    // passes whatever the domain.
    for (uint32_t k = 0; k < x->len; ++k)
      if (!inIntervalPieces(static_cast<signed char>(strData(x)[k]), domain)) return theFalseMat();
  }
  return theTrueMat();
}

namespace {
// An end of the length piece truncated toward zero to an integer; ends beyond every count
// keep their side.
double truncatedEnd(double e) { return std::isnan(e) ? e : std::trunc(e); }
}  // namespace

Value* _list_bf(Value* x, Vector* attrs, PcNode* node) {
  Value* length = valueAt(attrs, 0);
  Value* domain = valueAt(attrs, 1);
  const bool isList = x->l2type == L2_LIST || x->l2type == L2_VLIST;
  if (!isNull(length)) {
    double count = isList ? x->len : isNull(x) ? 1 : 0;
    bool counted = false;
    for (uint32_t k = 0; k < length->nrows && !counted; ++k) {
      // p is a copy, so truncation leaves the attribute unchanged. A piece from 1.5 to 3.7 is
      // tested as 1 to 3, and one matching piece is enough.
      IntervalPiece p = intervalPieces(length)[k];
      p.lo = truncatedEnd(p.lo);
      p.hi = truncatedEnd(p.hi);
      counted = inIntervalPiece(count, p);
    }
    if (!counted) return theFalseMat();
  }
  if (isNull(domain)) return theTrueMat();
  // A value that is not a list is tested as if it were a single element.
  if (!isList) return answer(memberOfSet(x, domain, node) != 0);
  for (uint32_t k = 0; k < x->len; ++k)
    if (!memberOfSet(listData(x)[k], domain, node)) return theFalseMat();
  return theTrueMat();
}

namespace {
Bfunc* buildLengthDomain(const BfListing& line) {
  Bfunc* f = buildListedBf(line);
  f->nparams = 2;
  f->attrNames = newVector(2);
  // The order of these names must match the indices the bodies pass to valueAt.
  addIndexVectorElement(f->attrNames, findFieldIndexByStr("length"));
  addIndexVectorElement(f->attrNames, findFieldIndexByStr("domain"));
  appendMatVecEntry(f->attrValues, theEmptyMat());
  appendMatVecEntry(f->attrValues, theEmptyMat());
  return f;
}

// A length is an interval; a string's domain too, a list's any domain at all.
template <bool AnyDomain>
Bfunc* spawnLengthDomain(Bfunc* bf, Vector* parmvec) {
  if (!parmvec || parmvec->count != 2) return nullptr;
  for (uint32_t k = 0; k < 2; ++k) {
    Value* v = valueAt(parmvec, k);
    bool ok = isNull(v) || v->l2type == L2_INTERVAL || (k == 1 && AnyDomain);
    if (!ok) return nullptr;
  }
  Bfunc* f = newBfuncRecord();
  COPY_BF_COMMON(f, bf);
  // The record keeps the vector itself, not a copy.
  f->attrValues = parmvec;
  return f;
}
}  // namespace

const BfMaintainerSteps _string_bf_maintainer = {buildLengthDomain, spawnLengthDomain<false>};
const BfMaintainerSteps _list_bf_maintainer = {buildLengthDomain, spawnLengthDomain<true>};
