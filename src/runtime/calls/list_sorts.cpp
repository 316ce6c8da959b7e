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
#include "values/memory.h"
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
      runScalarBody(c, in, 0, objects, 0, r))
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
template <class Cmp, bool Dec, class E = Value*>
struct ByComparison {
  Cmp c;
  E key(E x) const { return x; }
  int cmp(E x, E y) { return Dec ? c(y, x) : c(x, y); }
  bool goesAfter(E x, E y) { return cmp(x, y) > 0; }
  bool before(E x, E p) { return cmp(x, p) < 0; }
  bool after(E x, E p) { return cmp(x, p) > 0; }
  bool movesBefore(E x, E y) { return cmp(x, y) < 0; }
};

// A list sort by a callback of (function or field, a, b, node).
template <bool Dec, class F, class Fn>
void sortList(Value** a, int64_t lo, int64_t hi, F f, PcNode* node, Fn fn) {
  auto c = [f, node, fn](Value* x, Value* y) { return fn(f, x, y, node); };
  quickSortGuarded(a, lo, hi, ByComparison<decltype(c), Dec>{c});
}

// The rows of a sort's items and the order the sort gives them, in one block.
class SortRows {
 public:
  SortRows(size_t n, size_t rowBytes)
      : bytes_(m_size_mul(n, rowBytes + sizeof(ScalarSortRow*))), block_(static_cast<char*>(m_malloc(bytes_))) {}
  ~SortRows() { m_free(block_, bytes_); }
  SortRows(const SortRows&) = delete;
  SortRows& operator=(const SortRows&) = delete;
  ScalarSortRow** order() { return reinterpret_cast<ScalarSortRow**>(block_); }
  char* rows(size_t n) { return block_ + n * sizeof(ScalarSortRow*); }

 private:
  size_t bytes_;
  char* block_;
};

// A comparison whose body runs in doubles and reads its inputs' fields: the fields of the
// many items lie behind several records each, which each comparison would reach again; the
// rows hold them, read once. The sort orders the rows as it would order the items, asking the
// comparison of the same pairs in the same order, and the items take the rows' order at the
// end (or where a comparison fails), which the list, the sort's own, allows. Once a
// comparison has run the general way, which may change what the rows hold, each comparison
// reads the items again.
template <bool Dec>
bool sortByRows(Value** a, int64_t lo, int64_t hi, FuncRec* f, PcNode* node) {
  if (lo < 0 || hi <= lo) return false;
  const ScalarProgram* p = rowComparisonOf(f->code);
  if (!p) return false;
  const size_t n = static_cast<size_t>(hi - lo + 1), rowBytes = sortRowBytes(p);
  SortRows held(n, rowBytes);
  ScalarSortRow** order = held.order();
  char* rows = held.rows(n);
  for (size_t k = 0; k < n; ++k) {
    order[k] = reinterpret_cast<ScalarSortRow*>(rows + k * rowBytes);
    fillSortRow(p, a[lo + static_cast<int64_t>(k)], order[k]);
  }
  bool rowsHold = true;
  auto c = [f, node, &rowsHold](ScalarSortRow* x, ScalarSortRow* y) {
    double r[kScalarMaxOutputs];
    if (rowsHold && runScalarRows(f->code, x, y, r)) [[likely]]
      return (r[0] > 0) - (r[0] < 0);
    rowsHold = false;
    return compare_mats_by_uf_quick(f, x->item, y->item, node);
  };
  auto putBack = [&] {
    for (size_t k = 0; k < n; ++k) a[lo + static_cast<int64_t>(k)] = order[k]->item;
  };
  try {
    quickSortGuarded(order, 0, static_cast<int64_t>(n) - 1, ByComparison<decltype(c), Dec, ScalarSortRow*>{c});
  } catch (...) {
    putBack();
    throw;
  }
  putBack();
  return true;
}
}  // namespace

void quick_sort_ml(Value** a, int64_t lo, int64_t hi, FuncRec* cmp, PcNode* node, bool own) {
  if (own && sortByRows<false>(a, lo, hi, cmp, node)) return;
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
void quick_sort_ml_dec(Value** a, int64_t lo, int64_t hi, FuncRec* cmp, PcNode* node, bool own) {
  if (own && sortByRows<true>(a, lo, hi, cmp, node)) return;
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
