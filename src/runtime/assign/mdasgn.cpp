// Statements with three and more indices: x[i, j, k] = v and x[i1, ..., in] = v into
// multidimensional arrays, and into matrices whose extra indices are all 1.
#include <vector>
#include "runtime/assign/idxstmt.h"
#include "runtime/assign/lvalue.h"
#include "runtime/assign/store_grid.h"
#include "runtime/eval/index_eval.h"
#include "runtime/eval/mdindex.h"
#include "runtime/eval/opnodes.h"
#include "runtime/frames/errors.h"
#include "frontend/tree.h"
#include "values/extract.h"
#include "values/payload.h"

namespace {

// The index values of a statement, evaluated and held before the target is read, as for the
// other indexed statements.
class RawIndices {
 public:
  explicit RawIndices(PcNode* list) : list_(list) {
    try {
      for (uint32_t k = 0; k < list->noperands; ++k) {
        PcNode* item = list->operands[k];
        raw_.push_back(linkMat(item->fn(item)));
      }
    } catch (...) {
      unhold();
      throw;
    }
  }
  ~RawIndices() { unhold(); }
  RawIndices(const RawIndices&) = delete;
  RawIndices& operator=(const RawIndices&) = delete;
  Value* operator[](size_t k) const { return raw_[k]; }
  PcNode* node(size_t k) const { return list_->operands[k]; }
  uint32_t size() const { return static_cast<uint32_t>(raw_.size()); }
  // Every index past the first `from` must stand for position 1.
  bool tailIsOne(uint32_t from) const {
    for (uint32_t k = from; k < size(); ++k)
      if (!isIndexOne(raw_[k])) return false;
    return true;
  }
  // The checked index values, released when the holder goes.
  std::vector<Value*> checked;

 private:
  void unhold() {
    for (Value* m : checked) releaseMat(m);
    checked.clear();
    for (Value* m : raw_) {
      dropHold(m);
      releaseMat(m);
    }
    raw_.clear();
  }
  PcNode* list_;
  std::vector<Value*> raw_;
};

// A converted index is a new temporary; one that is the raw value itself stays the raw's.
Value* keepChecked(RawIndices& raw, size_t k, Value* index) {
  if (index != raw[k]) raw.checked.push_back(index);
  return index;
}

// The first nd indices checked against the array's dimensions: an array never grows.
uint64_t checkArrayIndices(Value* t, RawIndices& raw, uint32_t nd, std::vector<Value*>& idx) {
  uint64_t product = 1;
  for (uint32_t k = 0; k < nd; ++k) {
    int max = 0;
    Value* index = keepChecked(raw, k, chkIndxMat(raw[k], mdDimLength(t, k), &max, raw.node(k)));
    idx.push_back(index);
    product *= index->len;
    if (product > UINT32_MAX) product = uint64_t(UINT32_MAX) + 1;
  }
  return product;
}

// The first two indices into a matrix target, as x[i, j] = v assigns them.
void assignTwoDimensional(Value* t, RawIndices& raw, Value* v, Value** slot, PcNode* node) {
  int maxRow = 0, maxCol = 0;
  Value* rows = raw[0]->l2type == L2_RNG0 ? wholeDimIndex(t->nrows, &maxRow)
                                           : asgnIndxMat(raw[0], &maxRow, raw.node(0));
  keepChecked(raw, 0, rows);
  Value* cols = raw[1]->l2type == L2_RNG0 ? wholeDimIndex(t->ncols, &maxCol)
                                           : asgnIndxMat(raw[1], &maxCol, raw.node(1));
  keepChecked(raw, 1, cols);
  if (maxRow > 0 && maxCol > 0)
    ref2AsgnFun[oprCell(t, v)](t, rows, cols, static_cast<uint32_t>(maxRow),
                                           static_cast<uint32_t>(maxCol), v, slot, node);
}

bool isMatrixTarget(unsigned k) {
  return k == L2_REAL_MATRIX || k == L2_REAL_SCALAR || k == L2_COMPLEX_MATRIX || k == L2_COMPLEX_SCALAR;
}

// Real elements of a value of len elements that a selection of as many takes in order.
const double* realElements(Value* v) {
  return v->l2type == L2_REAL_MATRIX || v->l2type == L2_RMDM ? v->rdata : nullptr;
}

// The selected elements of an array take one number, or the value's elements in order; a
// real array takes real parts only.
void placeReal(Value* t, const std::vector<Value*>& idx, const double* src, bool broadcast) {
  size_t k = 0;
  forEachMdOffset(static_cast<uint32_t>(idx.size()), mdStrides(t), idx.data(), [&](size_t p) {
    t->rdata[p] = src[broadcast ? 0 : k++];
  });
}
void placeComplex(Value* t, const std::vector<Value*>& idx, const double* re, const double* im,
                  bool broadcast) {
  static const double zero = 0.0;
  size_t k = 0;
  double* tim = t->rdata + t->len;
  forEachMdOffset(static_cast<uint32_t>(idx.size()), mdStrides(t), idx.data(), [&](size_t p) {
    size_t at = broadcast ? 0 : k++;
    t->rdata[p] = re[at];
    tim[p] = im ? im[at] : zero;
  });
}

// x[i, j, k] = v into a three-dimensional array.
void assignArray3(Value* t, RawIndices& raw, Value* v, PcNode* node) {
  std::vector<Value*> idx;
  uint64_t T = checkArrayIndices(t, raw, 3, idx);
  if (T == 0) return;
  bool broadcast = T == 1 || v->len == 1;
  if (!broadcast && v->len != T) error_ref3asgn_size_nomatch(node);
  if (t->l2type == L2_RMDM) {
    double x = 0;
    if (broadcast) {
      if (!extract_RS(v, &x)) error_ref3asgn(node, t, v);
      placeReal(t, idx, &x, true);
    } else {
      const double* d = realElements(v);
      if (!d) error_ref3asgn(node, t, v);
      placeReal(t, idx, d, false);
    }
    return;
  }
  if (broadcast) {
    double re = 0, im = 0;
    if (!extract_CS(v, &re, &im)) error_ref3asgn(node, t, v);
    placeComplex(t, idx, &re, &im, true);
  } else if (const double* d = realElements(v)) {
    placeComplex(t, idx, d, nullptr, false);
  } else if (v->l2type == L2_COMPLEX_MATRIX) {
    placeComplex(t, idx, compParts(v)->re->rdata, compParts(v)->im->rdata, false);
  } else if (v->l2type == L2_CMDM) {
    placeComplex(t, idx, v->rdata, v->rdata + v->len, false);
  } else {
    error_ref3asgn_size_nomatch(node);
  }
}

// x[i1, ..., in] = v into an array of nd <= n dimensions: no broadcast.
void assignArrayN(Value* t, RawIndices& raw, uint32_t nd, Value* v, PcNode* node) {
  std::vector<Value*> idx;
  uint64_t T = checkArrayIndices(t, raw, nd, idx);
  if (T == 0) return;
  bool complexTarget = t->l2type == L2_CMDM;
  if (T == 1) {
    if (v->l2type == L2_REAL_SCALAR) {
      if (complexTarget) placeComplex(t, idx, v->rdata, nullptr, true);
      else placeReal(t, idx, v->rdata, true);
      return;
    }
    if (complexTarget && v->l2type == L2_COMPLEX_SCALAR) {
      placeComplex(t, idx, compParts(v)->re->rdata, compParts(v)->im->rdata, true);
      return;
    }
    error_refMasgn(node, t, v);
  }
  if (v->len != T) error_refMasgn(node, t, v);
  if (const double* d = realElements(v)) {
    if (complexTarget) placeComplex(t, idx, d, nullptr, false);
    else placeReal(t, idx, d, false);
    return;
  }
  if (complexTarget && v->l2type == L2_COMPLEX_MATRIX) {
    placeComplex(t, idx, compParts(v)->re->rdata, compParts(v)->im->rdata, false);
    return;
  }
  if (complexTarget && v->l2type == L2_CMDM) {
    placeComplex(t, idx, v->rdata, v->rdata + v->len, false);
    return;
  }
  error_refMasgn(node, t, v);
}

bool isArray(unsigned k) { return k == L2_RMDM || k == L2_CMDM; }

// What both stores of three or more indices do around the store itself: the value first, then
// the indices read and the target taken for change (place is what the statement's own
// messages name); store(t, raw, v, place, slot) places the value, and the change is committed.
template <class Store>
Value* storeWithIndices(PcNode* node, Store store) {
  PcNode* target = node->operands[0];
  PcNode* place = target->operands[0];
  HeldValue value(evalCub(node, 1));
  RawIndices raw(target->operands[1]);
  LvalueChange change(place);
  store(*change.slot, raw, value.get(), place, change.slot);
  value.drop();
  change.commit(node);
  return *change.slot;
}

}  // namespace

Value* ref3Asgn(PcNode* node) {
  return storeWithIndices(node, [node](Value* t, RawIndices& raw, Value* v, PcNode* place, Value** slot) {
    if (isArray(t->l2type) && t->nrows == 3) {
      assignArray3(t, raw, v, place);
      return;
    }
    if (!isMatrixTarget(t->l2type)) error_ref3asgn(place, t, v);
    if (!raw.tailIsOne(2)) error_ref3asgn_index3_not_one(place);
    assignTwoDimensional(t, raw, v, slot, node);
  });
}

Value* asgnMatRefMd(PcNode* node) {
  return storeWithIndices(node, [node](Value* t, RawIndices& raw, Value* v, PcNode* place, Value** slot) {
    unsigned vk = v->l2type;
    bool numeric = vk == L2_REAL_SCALAR || vk == L2_REAL_MATRIX || vk == L2_COMPLEX_SCALAR ||
                   vk == L2_COMPLEX_MATRIX || isArray(vk);
    if (!numeric) error_refMasgn(place, t, v);
    if (isArray(t->l2type) && t->nrows <= raw.size()) {
      if (!raw.tailIsOne(t->nrows)) error_ref3asgn_indextail_not_one(place);
      assignArrayN(t, raw, t->nrows, v, place);
      return;
    }
    if (!isMatrixTarget(t->l2type)) error_refMasgn(place, t, v);
    if (!raw.tailIsOne(2)) error_ref3asgn_indextail_not_one(place);
    assignTwoDimensional(t, raw, v, slot, node);
  });
}
