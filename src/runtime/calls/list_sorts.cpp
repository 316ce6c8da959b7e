// The sorts of list items by a comparison that calls back into the language: the common
// quicksort asking a user function, a builtin or a field at each step.
#include "runtime/calls/list_sorts.h"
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
int compareKeys(Key key, Matrix* a, Matrix* b) {
  Matrix* ka = key(a);
  Matrix* kb = key(b);
  int r = mat_compare(ka, kb);
  releaseMat(ka);
  releaseMat(kb);
  return r;
}

int compare_mats_by_uf_val(FuncRec* f, Matrix* a, Matrix* b, PcNode* node) {
  return compareKeys([&](Matrix* v) { return callUfByMat(f, v, node); }, a, b);
}

int compare_mats_by_bf(Bfunc* g, Matrix* a, Matrix* b, PcNode* node) {
  Matrix* pair = newListMat(2);
  listData(pair)[0] = linkMat(a);
  listData(pair)[1] = linkMat(b);
  pair->len = 2;
  Matrix* r = callBf(g, pair, node);
  // The answer may be one of the pair; it is read before the pair lets go.
  int order = comparisonOrder(r, node);
  if (r != a && r != b) releaseMat(r);
  releaseMat(pair);
  return order;
}

int compare_mats_by_bf_val(Bfunc* g, Matrix* a, Matrix* b, PcNode* node) {
  return compareKeys([&](Matrix* v) { return callBf(g, v, node); }, a, b);
}

int compare_mats_by_keyfield(int field, Matrix* a, Matrix* b, PcNode* node) {
  return compareKeys([&](Matrix* v) { return getMatField(v, field, node); }, a, b);
}

// A comparison c(x, y) over list items; the descending twin exchanges the operands.
template <class Cmp, bool Dec>
struct ByComparison {
  Cmp c;
  Matrix* key(Matrix* x) const { return x; }
  int cmp(Matrix* x, Matrix* y) { return Dec ? c(y, x) : c(x, y); }
  bool goesAfter(Matrix* x, Matrix* y) { return cmp(x, y) > 0; }
  bool before(Matrix* x, Matrix* p) { return cmp(x, p) < 0; }
  bool after(Matrix* x, Matrix* p) { return cmp(x, p) > 0; }
  bool movesBefore(Matrix* x, Matrix* y) { return cmp(x, y) < 0; }
};

// A list sort by a callback of (function or field, a, b, node).
template <bool Dec, class F, class Fn>
void sortList(Matrix** a, int64_t lo, int64_t hi, F f, PcNode* node, Fn fn) {
  auto c = [f, node, fn](Matrix* x, Matrix* y) { return fn(f, x, y, node); };
  quickSortGuarded(a, lo, hi, ByComparison<decltype(c), Dec>{c});
}
}  // namespace

void quick_sort_ml(Matrix** a, int64_t lo, int64_t hi, FuncRec* cmp, PcNode* node) {
  sortList<false>(a, lo, hi, cmp, node, compare_mats_by_uf);
}
void quick_sort_ml_keyuf(Matrix** a, int64_t lo, int64_t hi, FuncRec* key, PcNode* node) {
  sortList<false>(a, lo, hi, key, node, compare_mats_by_uf_val);
}
void quick_sort_ml_cmpbf(Matrix** a, int64_t lo, int64_t hi, Bfunc* cmp, PcNode* node) {
  sortList<false>(a, lo, hi, cmp, node, compare_mats_by_bf);
}
void quick_sort_ml_keybf(Matrix** a, int64_t lo, int64_t hi, Bfunc* key, PcNode* node) {
  sortList<false>(a, lo, hi, key, node, compare_mats_by_bf_val);
}
void quick_sort_ml_keyfield(Matrix** a, int64_t lo, int64_t hi, int field, PcNode* node) {
  sortList<false>(a, lo, hi, field, node, compare_mats_by_keyfield);
}
void quick_sort_ml_dec(Matrix** a, int64_t lo, int64_t hi, FuncRec* cmp, PcNode* node) {
  sortList<true>(a, lo, hi, cmp, node, compare_mats_by_uf);
}
void quick_sort_ml_keyuf_dec(Matrix** a, int64_t lo, int64_t hi, FuncRec* key, PcNode* node) {
  sortList<true>(a, lo, hi, key, node, compare_mats_by_uf_val);
}
void quick_sort_ml_cmpbf_dec(Matrix** a, int64_t lo, int64_t hi, Bfunc* cmp, PcNode* node) {
  sortList<true>(a, lo, hi, cmp, node, compare_mats_by_bf);
}
void quick_sort_ml_keybf_dec(Matrix** a, int64_t lo, int64_t hi, Bfunc* key, PcNode* node) {
  sortList<true>(a, lo, hi, key, node, compare_mats_by_bf_val);
}
void quick_sort_ml_keyfield_dec(Matrix** a, int64_t lo, int64_t hi, int field, PcNode* node) {
  sortList<true>(a, lo, hi, field, node, compare_mats_by_keyfield);
}
