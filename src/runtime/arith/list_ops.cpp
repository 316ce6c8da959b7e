// Operators on lists and value lists: item by item into a new value list, and the list product.
#include "core/exits.h"
#include "runtime/arith/elementwise.h"
#include "runtime/arith/kind_grid_kernels.h"
#include "values/extract.h"
#include "values/walk_depth.h"

using namespace arith;

namespace {

// A new value list of n items, item i made by item(i). Each item is linked as it is stored and
// counted, so an error part way leaves a list of the items made so far for the sweep.
template <class F>
Value* listOf(uint32_t n, F item) {
  WalkDepthGuard inside;  // items that are lists recurse
  Value* list = newVListMat(n);
  for (uint32_t i = 0; i < n; ++i) {
    pollEvery(i);
    listData(list)[i] = linkMat(item(i));
    list->len = i + 1;
  }
  return list;
}

Value* itemAt(Value* list, uint32_t i) { return listData(list)[i]; }

}  // namespace

Value* sumLS_LS(Value* a, Value* b, PcNode* node) {
  if (a->len != b->len) error_size_nomatch(node, a, b, OPR_SUM);
  return listOf(a->len, [&](uint32_t i) { return getMatSum(itemAt(a, i), itemAt(b, i), node); });
}

Value* subLS_LS(Value* a, Value* b, PcNode* node) {
  if (a->len != b->len) error_size_nomatch(node, a, b, OPR_SUB);
  return listOf(a->len, [&](uint32_t i) { return getMatSub(itemAt(a, i), itemAt(b, i), node); });
}

Value* sumLS_XX(Value* a, Value* x, PcNode* node) {
  return listOf(a->len, [&](uint32_t i) { return getMatSum(itemAt(a, i), x, node); });
}

Value* subLS_XX(Value* a, Value* x, PcNode* node) {
  return listOf(a->len, [&](uint32_t i) { return getMatSub(itemAt(a, i), x, node); });
}

Value* subXX_LS(Value* x, Value* b, PcNode* node) {
  return listOf(b->len, [&](uint32_t i) { return getMatSub(x, itemAt(b, i), node); });
}

Value* mpyLS_XX(Value* a, Value* x, PcNode* node) {
  return listOf(a->len, [&](uint32_t i) { return getMatProduct(itemAt(a, i), x, node); });
}

Value* mpyXX_LS(Value* x, Value* b, PcNode* node) {
  return listOf(b->len, [&](uint32_t i) { return getMatProduct(x, itemAt(b, i), node); });
}

Value* dvdLS_XX(Value* a, Value* x, PcNode* node) {
  return listOf(a->len, [&](uint32_t i) { return getMatSlash(itemAt(a, i), x, node); });
}

Value* dvdXX_LS(Value* x, Value* b, PcNode* node) {
  return listOf(b->len, [&](uint32_t i) { return getMatSlash(x, itemAt(b, i), node); });
}

Value* negLS(Value* x, PcNode* node) {
  return listOf(x->len, [&](uint32_t i) { return getMatNeg(itemAt(x, i), node); });
}

namespace {

// A one-item list multiplies as its item; a list of rows of len(b) items gives one product per
// row; lists of one length give the sum of the item products, the newest product on the left
// of each addition. A list without items has nothing to pair and is refused as a size mismatch.
Value* mpyLS_LS(Value* a, Value* b, PcNode* node) {
  if (a->len == 0 || b->len == 0) error_size_nomatch(node, a, b, OPR_MPY);
  WalkDepthGuard inside;
  if (a->len == 1) return getMatProduct(itemAt(a, 0), b->len == 1 ? itemAt(b, 0) : b, node);
  if (b->len == 1) return getMatProduct(a, itemAt(b, 0), node);
  if (isList(itemAt(a, 0)) && getListNColumns(a) == b->len)
    return listOf(a->len, [&](uint32_t i) { return mpyPF_PF(itemAt(a, i), b, node); });
  if (a->len != b->len) error_size_nomatch(node, a, b, OPR_MPY);
  Value* sum = getMatProduct(itemAt(a, 0), itemAt(b, 0), node);
  for (uint32_t i = 1; i < a->len; ++i) {
    pollEvery(i);
    Value* p = getMatProduct(itemAt(a, i), itemAt(b, i), node);
    sum = addMatTo(p, sum, node);
  }
  return sum;
}

}  // namespace

namespace arith {

// x + list is the list plus x: the items stay on the left of each sum.
Value* sumXX_LS(Value* x, Value* b, PcNode* node) { return sumLS_XX(b, x, node); }
Value* mpyXX_LSright(Value* x, Value* b, PcNode* node) { return mpyLS_XX(b, x, node); }
Value* mpyLS_LSswap(Value* x, Value* y, PcNode* node) { return mpyLS_LS(y, x, node); }

}  // namespace arith
