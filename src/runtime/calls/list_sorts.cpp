// The sorts of list items by a comparison that calls back into the language: the common
// quicksort asking a user function, a builtin or a field at each step.
#include "runtime/calls/list_sorts.h"
#include "runtime/compile/scalar_body.h"
#include "runtime/compile/scalar_program.h"
#include "kernels/sorting/quicksort.h"
#include "kernels/sorting/value_order.h"
#include "runtime/eval/field_lookup.h"
#include "runtime/frames/bfcall.h"
#include "runtime/frames/calls.h"
#include "runtime/frames/errors.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {
// Both keys are made before either is compared, and both go when the comparison is done.
template <class Key>
int compareKeys(Key key, Value* a, Value* b) {
  Value* ka = key(a);
  Value* kb = key(b);
  int r = mat_compare(ka, kb);
  releaseMat(ka);
  releaseMat(kb);
  return r;
}

// An item as the input of a comparison run in doubles: a real scalar's double, or an object
// (bit in `objects`) whose fields the comparison reads.
inline bool comparedInput(const Value* v, uint32_t bit, double* in, uint32_t* objects) {
  if (v->l2type == L2_REAL_SCALAR) {
    *in = v->rdata[0];
    return true;
  }
  if (v->l2type != L2_OBJECT) return false;
  *in = objectInput(v);
  *objects |= bit;
  return true;
}

// A comparison of two inputs whose body runs in doubles orders the items by its double's sign,
// as comparisonOrder reads the general route's result; anything else calls it the general way.
int compare_mats_by_uf_quick(FuncRec* f, Value* a, Value* b, PcNode* node) {
  FuncCode* c = f->code;
  double in[2], r[kScalarMaxOutputs];
  uint32_t objects = 0;
  if (c->scalarBody && c->nin == 2 && comparedInput(a, 2, &in[0], &objects) && comparedInput(b, 4, &in[1], &objects) &&
      runScalarBody(c, in, 0, objects, r))
    return (r[0] > 0) - (r[0] < 0);
  return compare_mats_by_uf(f, a, b, node);
}

int compare_mats_by_uf_val(FuncRec* f, Value* a, Value* b, PcNode* node) {
  return compareKeys([&](Value* v) { return callUfByMat(f, v, node); }, a, b);
}

int compare_mats_by_bf(Bfunc* g, Value* a, Value* b, PcNode* node) {
  Value* pair = newListMat(2);
  listData(pair)[0] = linkMat(a);
  listData(pair)[1] = linkMat(b);
  pair->len = 2;
  Value* r = callBf(g, pair, node);
  // The answer may be one of the pair; it is read before the pair lets go.
  int order = comparisonOrder(r, node);
  if (r != a && r != b) releaseMat(r);
  releaseMat(pair);
  return order;
}

int compare_mats_by_bf_val(Bfunc* g, Value* a, Value* b, PcNode* node) {
  return compareKeys([&](Value* v) { return callBf(g, v, node); }, a, b);
}

int compare_mats_by_keyfield(int field, Value* a, Value* b, PcNode* node) {
  return compareKeys([&](Value* v) { return getMatField(v, field, node); }, a, b);
}

// A comparison c(x, y) over list items; the descending twin exchanges the operands.
template <class Cmp, bool Dec>
struct ByComparison {
  Cmp c;
  Value* key(Value* x) const { return x; }
  int cmp(Value* x, Value* y) { return Dec ? c(y, x) : c(x, y); }
  bool goesAfter(Value* x, Value* y) { return cmp(x, y) > 0; }
  bool before(Value* x, Value* p) { return cmp(x, p) < 0; }
  bool after(Value* x, Value* p) { return cmp(x, p) > 0; }
  bool movesBefore(Value* x, Value* y) { return cmp(x, y) < 0; }
};

// A list sort by a callback of (function or field, a, b, node).
template <bool Dec, class F, class Fn>
void sortList(Value** a, int64_t lo, int64_t hi, F f, PcNode* node, Fn fn) {
  auto c = [f, node, fn](Value* x, Value* y) { return fn(f, x, y, node); };
  quickSortGuarded(a, lo, hi, ByComparison<decltype(c), Dec>{c});
}
}  // namespace

void quick_sort_ml(Value** a, int64_t lo, int64_t hi, FuncRec* cmp, PcNode* node) {
  sortList<false>(a, lo, hi, cmp, node, compare_mats_by_uf_quick);
}
void quick_sort_ml_keyuf(Value** a, int64_t lo, int64_t hi, FuncRec* key, PcNode* node) {
  sortList<false>(a, lo, hi, key, node, compare_mats_by_uf_val);
}
void quick_sort_ml_cmpbf(Value** a, int64_t lo, int64_t hi, Bfunc* cmp, PcNode* node) {
  sortList<false>(a, lo, hi, cmp, node, compare_mats_by_bf);
}
void quick_sort_ml_keybf(Value** a, int64_t lo, int64_t hi, Bfunc* key, PcNode* node) {
  sortList<false>(a, lo, hi, key, node, compare_mats_by_bf_val);
}
void quick_sort_ml_keyfield(Value** a, int64_t lo, int64_t hi, int field, PcNode* node) {
  sortList<false>(a, lo, hi, field, node, compare_mats_by_keyfield);
}
void quick_sort_ml_dec(Value** a, int64_t lo, int64_t hi, FuncRec* cmp, PcNode* node) {
  sortList<true>(a, lo, hi, cmp, node, compare_mats_by_uf_quick);
}
void quick_sort_ml_keyuf_dec(Value** a, int64_t lo, int64_t hi, FuncRec* key, PcNode* node) {
  sortList<true>(a, lo, hi, key, node, compare_mats_by_uf_val);
}
void quick_sort_ml_cmpbf_dec(Value** a, int64_t lo, int64_t hi, Bfunc* cmp, PcNode* node) {
  sortList<true>(a, lo, hi, cmp, node, compare_mats_by_bf);
}
void quick_sort_ml_keybf_dec(Value** a, int64_t lo, int64_t hi, Bfunc* key, PcNode* node) {
  sortList<true>(a, lo, hi, key, node, compare_mats_by_bf_val);
}
void quick_sort_ml_keyfield_dec(Value** a, int64_t lo, int64_t hi, int field, PcNode* node) {
  sortList<true>(a, lo, hi, field, node, compare_mats_by_keyfield);
}
