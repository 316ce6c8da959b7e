// Three-index and multidimensional references: elements and sub-arrays of arrays, trailing unit
// indices on two-dimensional values, spawned builtins and re-made functions.
#include "runtime/eval/refmd.h"
#include <cmath>
#include <vector>
#include "runtime/frames/builtin_descriptors.h"
#include "core/exits.h"
#include "runtime/eval/index_eval.h"
#include "runtime/eval/mdindex.h"
#include "runtime/eval/ref2.h"
#include "runtime/frames/errors.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/element.h"
#include "values/extract.h"
#include "values/memory.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

// The index values of an array's dimensions, each held by a link until the holder goes.
class DimIndices {
 public:
  DimIndices() = default;
  DimIndices(const DimIndices&) = delete;
  DimIndices& operator=(const DimIndices&) = delete;
  ~DimIndices() {
    for (Value* m : held_) dropHold(m);
  }
  void add(Value* index) { held_.push_back(linkMat(index)); }
  void release() {
    for (Value* m : held_) {
      dropHold(m);
      releaseMat(m);
    }
    held_.clear();
  }
  Value* const* data() const { return held_.data(); }
  Value* operator[](size_t k) const { return held_[k]; }
  size_t size() const { return held_.size(); }

 private:
  std::vector<Value*> held_;
};

// Array strides are index values, so a selection stays within their range.
uint32_t checkedElems(uint64_t count, size_t elemBytes) {
  if (count > INT32_MAX) allocFailed(count * elemBytes);
  return static_cast<uint32_t>(count);
}

// The elements an index value per dimension selects, as a value of the shape the caller chose:
// a real or complex matrix of rows x cols, or an array with the given strides.
Value* takeSubArray(Value* a, const DimIndices& idx, uint32_t count, uint32_t rows, uint32_t cols,
                     Vector* strides) {
  uint32_t nd = static_cast<uint32_t>(idx.size());
  bool complex = a->l2type == L2_CMDM;
  Value* r;
  double *re, *im = nullptr;
  if (strides) {
    r = complex ? newCMDM_Mat(count, strides) : newRMDM_Mat(count, strides);
    re = r->rdata;
    if (complex) im = r->rdata + count;
  } else if (complex) {
    r = allocCompMat(count, rows, cols);
    re = compParts(r)->re->rdata;
    im = compParts(r)->im->rdata;
  } else {
    r = allocRealMat(count, rows, cols);
    re = r->rdata;
  }
  const double* src = a->rdata;
  size_t k = 0;
  if (complex) {
    const double* srcIm = a->rdata + a->len;
    forEachMdOffset(nd, mdStrides(a), idx.data(), [&](size_t p) {
      re[k] = src[p];
      im[k++] = srcIm[p];
    });
  } else {
    forEachMdOffset(nd, mdStrides(a), idx.data(), [&](size_t p) { re[k++] = src[p]; });
  }
  return r;
}

// The one element the index values select (each of one position).
Value* singleElement(Value* a, const DimIndices& idx) {
  size_t p = 0;
  for (uint32_t k = 0; k < idx.size(); ++k) p += size_t(getIndexS(idx[k])) * mdStride(a, k);
  if (a->l2type == L2_CMDM) return newCompScalarMat(a->rdata[p], a->rdata[a->len + p]);
  return newRealScalarMat(a->rdata[p]);
}

// The first nd index expressions checked against the array's dimensions, in order.
void checkDimIndices(Value* a, PcNode** items, uint32_t nd, DimIndices& idx, uint64_t* product) {
  uint64_t prod = 1;
  for (uint32_t k = 0; k < nd; ++k) {
    int max = 0;
    Value* index = chkEvalIndxMat(items[k], mdDimLength(a, k), &max);
    idx.add(index);
    prod *= index->len;
    if (prod > UINT32_MAX) prod = uint64_t(UINT32_MAX) + 1;  // past any array; reported on allocation
  }
  *product = prod;
}

// Three indices on a three-dimensional array.
Value* subArray3(Value* a, PcNode** items) {
  DimIndices idx;
  uint64_t product;
  checkDimIndices(a, items, 3, idx, &product);
  Value* r;
  if (product == 1) {
    r = singleElement(a, idx);
  } else if (product == 0) {
    xAbort(a->l2type == L2_CMDM ? "Bug in getmatref3-b" : "Bug in getmatref3-a");
  } else {
    uint32_t na = idx[0]->len, nb = idx[1]->len, nc = idx[2]->len;
    uint32_t count = checkedElems(product, a->l2type == L2_CMDM ? 16 : 8);
    if (na == 1) {
      r = takeSubArray(a, idx, count, nb, nc, nullptr);
    } else if (nb == 1) {
      r = takeSubArray(a, idx, count, na, nc, nullptr);
    } else if (nc == 1) {
      r = takeSubArray(a, idx, count, na, nb, nullptr);
    } else {
      Vector* s = newVector(3);
      s->count = 3;
      setIndexAt(s, 0, static_cast<index_t>(nb * nc));
      setIndexAt(s, 1, static_cast<index_t>(nc));
      setIndexAt(s, 2, 1);
      r = takeSubArray(a, idx, count, 0, 0, s);
    }
  }
  idx.release();
  return r;
}

// n >= d indices on a d-dimensional array; those past the d-th have been checked.
Value* subArrayN(Value* a, PcNode** items, uint32_t nd) {
  DimIndices idx;
  uint64_t product;
  checkDimIndices(a, items, nd, idx, &product);
  Value* r;
  if (product == 1) {
    r = singleElement(a, idx);
  } else if (product == 0) {
    r = theEmptyMat();
  } else {
    uint32_t count = checkedElems(product, a->l2type == L2_CMDM ? 16 : 8);
    uint32_t longOnes = 0, first = 0, second = 0;
    for (uint32_t k = 0; k < nd; ++k) {
      uint32_t len = idx[k]->len;
      if (len <= 1) continue;
      if (longOnes == 0) first = len;
      else if (longOnes == 1) second = len;
      ++longOnes;
    }
    if (longOnes == 1) {
      r = takeSubArray(a, idx, count, first, 1, nullptr);
    } else if (longOnes == 2) {
      r = takeSubArray(a, idx, count, first, second, nullptr);
    } else {
      // Dimensions selected by one position stay, of length 1.
      Vector* s = newVector(nd);
      s->count = nd;
      uint64_t stride = 1;
      for (uint32_t k = nd; k-- > 0;) {
        setIndexAt(s, k, static_cast<index_t>(stride));
        stride *= idx[k]->len;
      }
      r = takeSubArray(a, idx, count, 0, 0, s);
    }
  }
  idx.release();
  return r;
}

// A trailing index that must name position 1 of a dimension of length 1: read as one integer.
void checkTrailingBound(PcNode* item, PcNode* node) {
  Value* v = item->fn(item);
  int k = 0;
  if (!extract_integer(v, &k) || k != 1) {
    // A real that names no whole position, or none an int holds, is reported as it is.
    double x = v->l2type == L2_REAL_SCALAR ? v->rdata[0] : 1.0;
    if (!(x == std::trunc(x) && std::fabs(x) < 2147483648.0)) error_index(node, nullptr, x);
    error_index_bound(node, v, k, 1);
  }
  releaseMat(v);
}

Value* remade(Value* a, PcNode* list, PcNode* node) {
  HeldValue function(a);
  Value* r = doUfRemake(a, list, node);
  function.drop();
  return r;
}

// A builtin whose parameter count equals the number of items spawns a configured copy; the
// builtin value itself is left to the temporary sweep.
Value* spawned(Value* a, PcNode* list, PcNode* node) {
  Bfunc* bf = bfOf(a);
  if (bf->nparams != list->noperands || !bf->maintainer) error_bf_spawn(node, bf);
  return spawnBuiltin(a, list->operands, list->noperands, node);
}

}  // namespace

Value* getMatRef3(PcNode* node) {
  PcNode* valueNode = node->operands[0];
  PcNode* list = node->operands[1];
  Value* a = valueNode->fn(valueNode);
  switch (a->l2type) {
    case L2_RMDM: case L2_CMDM: {
      if (a->nrows != 3) break;
      HeldValue held(a);
      Value* r = subArray3(a, list->operands);
      held.drop();
      return r;
    }
    case L2_BFUNC:
      return spawned(a, list, node);
    case L2_UFUNC:
      return remade(a, list, node);
    case L2_REAL_MATRIX: case L2_REAL_SCALAR: case L2_COMPLEX_MATRIX: case L2_COMPLEX_SCALAR:
    case L2_UPPER: case L2_LOWER: case L2_SYMM: {
      // The third index comes first and must be 1; then the first two select as A[i, j].
      HeldValue held(a);
      checkTrailingBound(list->operands[2], node);
      Value* r = matref2(a, list);
      held.drop();
      return r;
    }
    default:
      break;
  }
  error_undef_opr(node, a, OP_REF3);
}

Value* getMatRefMd(PcNode* node) {
  PcNode* valueNode = node->operands[0];
  PcNode* list = node->operands[1];
  uint32_t n = list->noperands;
  Value* a = valueNode->fn(valueNode);
  switch (a->l2type) {
    case L2_RMDM: case L2_CMDM: {
      uint32_t nd = a->nrows;
      if (nd > n) break;
      HeldValue held(a);
      for (uint32_t k = nd; k < n; ++k) {
        PcNode* item = list->operands[k];
        if (a->l2type == L2_CMDM) {
          checkTrailingBound(item, node);
          continue;
        }
        Value* v = item->fn(item);
        bool one = (v->l2type == L2_REAL_SCALAR && v->rdata[0] == 1.0) ||
                   (v->l2type == L2_INT_SCALAR && intData(v)[0] == 1);
        if (!one) error_index(node, v, 0);
        releaseMat(v);
      }
      Value* r = subArrayN(a, list->operands, nd);
      held.drop();
      return r;
    }
    case L2_BFUNC:
      return spawned(a, list, node);
    case L2_UFUNC:
      return remade(a, list, node);
    case L2_REAL_MATRIX: case L2_REAL_SCALAR: case L2_COMPLEX_MATRIX: case L2_COMPLEX_SCALAR: {
      HeldValue held(a);
      for (uint32_t k = 2; k < n; ++k) {
        PcNode* item = list->operands[k];
        Value* v = item->fn(item);
        if (!isIndexOne(v)) error_undef_opr(node, a, OP_REFMD);
        releaseMat(v);
      }
      Value* r = matref2(a, list);
      held.drop();
      return r;
    }
    default:
      break;
  }
  error_undef_opr(node, a, OP_REFMD);
}
