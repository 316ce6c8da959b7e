// The data reduction builtins: range, max, min, sum, mean, var and stddev over all elements, rows
// or columns, and the shared maintainer of their skipnan parameter.
#include <cmath>
#include <limits>
#include "library/builtins/compact_builtins.h"
#include "library/builtins/matdata_bf.h"
#include "library/builtins/reduce_fields.h"
#include "kernels/elements/reduce_lines.h"
#include "kernels/elements/vecelem.h"
#include "runtime/frames/errors.h"
#include "core/symbols.h"
#include "values/clone.h"
#include "values/extract.h"
#include "values/vector.h"

namespace {

using RF = ReductionField;

// The skipnan attribute: an integer scalar (the maintainer stores no other kind); anything
// else that slipped in counts as off unless it reads as a nonzero integer.
int skipnanOf(Vector* attrs) {
  // Without attributes NaNs are not skipped.
  if (!attrs || attrs->count == 0) return 0;
  Value* v = static_cast<Value*>(elementAt(attrs, 0));
  if (v->l2type == L2_INT_SCALAR) return intData(v)[0] != 0;
  int k;
  // k is read only when the extraction reports success, since it has no value otherwise.
  return extract_integer(v, &k) == 1 && k != 0;
}

// The kind a row or column body hands to the fields: an integer scalar reads as an integer
// matrix and a binary matrix as a byte matrix.
unsigned lineFieldKind(const Value* x) {
  // Only the kind used to look up the field changes; x itself is handed on as it is. An integer
  // scalar thus finds the row and column fields of an integer matrix.
  if (x->l2type == L2_INT_SCALAR) return L2_INT_MATRIX;
  if (x->l2type == L2_BINARY_MATRIX) return L2_BYTE_MATRIX;
  return x->l2type;
}

// Under skipnan a complex element with a NaN in either part is left out whole, as one
// element: the parts' kernels read a copy with NaN in both parts of such elements (the value
// itself where no element has a NaN in one part alone). A result that is the copy itself
// keeps it.
class WholeNanElements {
 public:
  // With skipnan off, or for a value that is not complex, v_ stays x and nothing is owned.
  WholeNanElements(Value* x, int skip) : v_(x) {
    if (!skip || (x->l2type != L2_COMPLEX_MATRIX && x->l2type != L2_COMPLEX_SCALAR)) return;
    const double* re = compParts(x)->re->rdata;
    const double* im = compParts(x)->im->rdata;
    // Finds the first element with a NaN in exactly one part. For (1, 2), (NaN, NaN), (3, NaN) the
    // scan stops at k = 2; the pair with two NaNs passes, as both parts' kernels leave it out
    // anyway.
    uint32_t k = 0;
    while (k < x->len && (re[k] != re[k]) == (im[k] != im[k])) ++k;
    if (k == x->len) return;
    // The argument belongs to the caller, so the NaNs are written into a clone.
    v_ = cloneMatrix(x);
    owned_ = true;
    double* cre = compParts(v_)->re->rdata;
    double* cim = compParts(v_)->im->rdata;
    // Elements before k already agree in both parts, so the rewrite starts at k. In the example
    // above (3, NaN) becomes (NaN, NaN), and the real parts then sum to 1 rather than 4.
    for (; k < x->len; ++k)
      if (cre[k] != cre[k] || cim[k] != cim[k]) cre[k] = cim[k] = std::numeric_limits<double>::quiet_NaN();
  }
  // The copy lives only as long as this object, so pointers taken from get() must not be used
  // after its scope ends.
  ~WholeNanElements() {
    if (owned_) releaseMat(v_);
  }
  WholeNanElements(const WholeNanElements&) = delete;
  WholeNanElements& operator=(const WholeNanElements&) = delete;
  Value* get() const { return v_; }
  // Passes ownership of the copy to the caller when r is that copy; otherwise the destructor would
  // release the value being returned. Any other r leaves ownership alone.
  Value* keep(Value* r) {
    if (r == v_) owned_ = false;
    return r;
  }

 private:
  Value* v_;
  bool owned_ = false;
};

// The result keeps the element kind: integers give an integer scalar, bytes a byte scalar, and
// reals and ranges a real scalar.
template <bool Max>
Value* extreme(Value* x, int skip, PcNode* node) {
  switch (x->l2type) {
    case L2_REAL_MATRIX: case L2_REAL_SCALAR:
      return newRealScalarMat(Max ? dMax(x->len, x->rdata, skip) : dMin(x->len, x->rdata, skip));
    case L2_INT_MATRIX: case L2_INT_SCALAR:
      // The integer and byte kernels take no skip flag, because their elements cannot be NaN.
      return newIntScalarMat(Max ? iMax(x->len, intData(x)) : iMin(x->len, intData(x)));
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return newByteScalarMat(Max ? bMax(x->len, byteData(x)) : bMin(x->len, byteData(x)));
    case L2_RANGE:
      // Found by formula from the range, without visiting its elements.
      return newRealScalarMat(Max ? rangeMax(x) : rangeMin(x));
    case L2_LIST: case L2_VLIST:
      return Max ? max_ls(x, skip, node) : min_ls(x, skip, node);
    default:
      return reductionField(Max ? RF::Max : RF::Min, x, node, Max ? "max" : "min");
  }
}

// Rows and Max choose the field, the name for the error message and the kernel at compile time.
// Dense reals go to the kernel, the other kinds to their field.
template <bool Rows, bool Max>
Value* extremeLines(Value* x, int skip, PcNode* node) {
  RF f = Rows ? (Max ? RF::RowMax : RF::RowMin) : (Max ? RF::ColumnMax : RF::ColumnMin);
  const char* name = Rows ? (Max ? "rowmax" : "rowmin") : (Max ? "columnmax" : "columnmin");
  if (x->l2type == L2_REAL_MATRIX || x->l2type == L2_REAL_SCALAR) return extremeLinesRM<Rows, Max>(x, skip);
  return reductionFieldAs(f, lineFieldKind(x), x, node, name);
}

Value* sumOf(Value* x, int skip, PcNode* node) {
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR:
      // An integer sum stays an integer scalar.
      return newIntScalarMat(isum(x->len, intData(x)));
    case L2_RANGE:
      return newRealScalarMat(rangeSum(x));
    // The special dense kinds are summed over all len stored elements, like a plain matrix.
    case L2_REAL_MATRIX: case L2_REAL_SCALAR: case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_PROCESSED:
      return newRealScalarMat(dsum(x->len, x->rdata, skip));
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      // Returned as an integer, not a byte, since a total soon leaves the byte range: 200 + 100 is
      // 300.
      return newIntScalarMat(bsum(x->len, byteData(x)));
    case L2_BAND: case L2_SPARSE:
      return newRealScalarMat(compactElementSum(x, skip));
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      // w must stay in scope while p is read, as p may point into the copy w owns.
      WholeNanElements w(x, skip);
      CompParts* p = compParts(w.get());
      double parts[2];
      dsumPair(x->len, p->re->rdata, p->im->rdata, parts, skip);
      return newCompScalarMat(parts[0], parts[1]);
    }
    case L2_LIST: case L2_VLIST:
      return mat_field_sum_ls(x, node);
    default:
      error_bf_arg_domain(node, "sum");
  }
}

template <bool Rows>
Value* sumLines(Value* x, int skip, PcNode* node) {
  switch (x->l2type) {
    case L2_REAL_MATRIX: case L2_REAL_SCALAR:
      return sumLinesRM<Rows>(x, skip);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      WholeNanElements w(x, skip);
      // complexLines may hand back the very value it was given; keep then stops w from releasing
      // it on return.
      return w.keep(complexLines(w.get(), [skip](Value* part) { return sumLinesRM<Rows>(part, skip); }));
    }
    default:
      return reductionFieldAs(Rows ? RF::RowSum : RF::ColumnSum, lineFieldKind(x), x, node,
                              Rows ? "rowsum" : "columnsum");
  }
}

Value* meanOf(Value* x, int skip, PcNode* node) {
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR:
      // The mean of integers is real: 1 and 2 give 1.5.
      return newRealScalarMat(imean(x->len, intData(x)));
    case L2_RANGE:
      return newRealScalarMat(rangeMean(x));
    case L2_REAL_MATRIX: case L2_REAL_SCALAR:
      return newRealScalarMat(dmean(x->len, x->rdata, skip));
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return newRealScalarMat(bmean(x->len, byteData(x)));
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      WholeNanElements w(x, skip);
      CompParts* p = compParts(w.get());
      // Both parts have NaN at the same positions by now, so the two means cover the same
      // elements. For (1, 2), (3, NaN) under skipnan the real mean is that of 1 alone, not of 1
      // and 3.
      return newCompScalarMat(dmean(x->len, p->re->rdata, skip), dmean(x->len, p->im->rdata, skip));
    }
    case L2_LIST: case L2_VLIST:
      return mat_field_mean_ls(x, node);
    default:
      return reductionField(RF::Mean, x, node, "mean");
  }
}

template <bool Rows>
Value* meanLines(Value* x, int skip, PcNode* node) {
  switch (x->l2type) {
    case L2_REAL_MATRIX: case L2_REAL_SCALAR:
      return meanLinesRM<Rows>(x, skip);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      WholeNanElements w(x, skip);
      return w.keep(complexLines(w.get(), [skip](Value* part) { return meanLinesRM<Rows>(part, skip); }));
    }
    default:
      return reductionFieldAs(Rows ? RF::RowMean : RF::ColumnMean, lineFieldKind(x), x, node,
                              Rows ? "rowmean" : "columnmean");
  }
}

// Square roots of a variance result, in place while it is an unlinked temporary.
Value* rootOf(Value* v) {
  // Anything but a real scalar or matrix is returned untouched.
  if (v->l2type != L2_REAL_SCALAR && v->l2type != L2_REAL_MATRIX) return v;
  // A value that is linked may be in use elsewhere, so its roots go into a new matrix; an unlinked
  // one is overwritten and returned.
  Value* r = v->status < MAT_LINK ? v : allocRealMat(v->len, v->nrows, v->ncols);
  for (uint32_t i = 0; i < v->len; ++i) r->rdata[i] = std::sqrt(v->rdata[i]);
  return r;
}

// Variances (Root: standard deviations) of dense real and complex values come from the
// kernels directly, so a deviation is found without its variance's overflow; other kinds take
// the root of their variance field.
template <bool Root>
Value* varOf(Value* x, int skip, PcNode* node) {
  switch (x->l2type) {
    case L2_INT_SCALAR: case L2_REAL_SCALAR: case L2_COMPLEX_SCALAR:
      return Root ? rootOf(scalarVariance(x)) : scalarVariance(x);
    case L2_REAL_MATRIX:
      // Root goes into the kernel, so the result is already the deviation and must not pass
      // through rootOf as well.
      return newRealScalarMat(dvariance(x->len, x->rdata, skip, Root));
    case L2_COMPLEX_MATRIX: {
      WholeNanElements w(x, skip);
      CompParts* p = compParts(w.get());
      const double re = dvariance(x->len, p->re->rdata, skip, Root), im = dvariance(x->len, p->im->rdata, skip, Root);
      // The variance of a complex value is the sum of its parts' variances. Part deviations 3 and
      // 4 combine to hypot(3, 4) = 5, the root of 9 + 16, without forming squares that could
      // overflow.
      return newRealScalarMat(Root ? std::hypot(re, im) : re + im);
    }
    default:
      return Root ? rootOf(reductionField(RF::Var, x, node, "var")) : reductionField(RF::Var, x, node, "var");
  }
}

// Follows varOf by rows or columns. A scalar has a single element, so both directions give its
// scalar variance.
template <bool Rows, bool Root>
Value* varLines(Value* x, int skip, PcNode* node) {
  switch (x->l2type) {
    case L2_INT_SCALAR: case L2_REAL_SCALAR: case L2_COMPLEX_SCALAR:
      return Root ? rootOf(scalarVariance(x)) : scalarVariance(x);
    case L2_REAL_MATRIX:
      return varLinesRM<Rows>(x, skip, Root);
    case L2_COMPLEX_MATRIX: {
      WholeNanElements w(x, skip);
      // Root is passed twice: to the kernel that reduces each part and to complexVariance, because
      // deviations and variances of the parts join differently.
      return complexVariance(w.get(), [skip](Value* part) { return varLinesRM<Rows>(part, skip, Root); }, Root);
    }
    default: {
      Value* v = reductionField(Rows ? RF::RowVar : RF::ColumnVar, x, node, Rows ? "rowvar" : "columnvar");
      // The fields hold variances, so here, unlike in the two matrix cases above, the root is
      // still to be taken.
      return Root ? rootOf(v) : v;
    }
  }
}

}  // namespace

// ---- bodies ----

Value* range_bf(Value* x, Vector*, PcNode* node) { return reductionField(RF::Range, x, node, "range"); }
// The three range builtins ignore their attributes: skipnan has no effect on them.
Value* rowrange_bf(Value* x, Vector*, PcNode* node) { return reductionField(RF::RowRange, x, node, "rowrange"); }
Value* columnrange_bf(Value* x, Vector*, PcNode* node) {
  return reductionField(RF::ColumnRange, x, node, "columnrange");
}

// From here on each body reads skipnan once and fixes the variant by template flags. In
// extremeLines the flags are rows, then maximum.
Value* max_bf(Value* x, Vector* a, PcNode* node) { return extreme<true>(x, skipnanOf(a), node); }
Value* min_bf(Value* x, Vector* a, PcNode* node) { return extreme<false>(x, skipnanOf(a), node); }
Value* rowmax_bf(Value* x, Vector* a, PcNode* node) { return extremeLines<true, true>(x, skipnanOf(a), node); }
Value* rowmin_bf(Value* x, Vector* a, PcNode* node) { return extremeLines<true, false>(x, skipnanOf(a), node); }
Value* columnmax_bf(Value* x, Vector* a, PcNode* node) { return extremeLines<false, true>(x, skipnanOf(a), node); }
Value* columnmin_bf(Value* x, Vector* a, PcNode* node) { return extremeLines<false, false>(x, skipnanOf(a), node); }
Value* sum_bf(Value* x, Vector* a, PcNode* node) { return sumOf(x, skipnanOf(a), node); }
Value* rowsum_bf(Value* x, Vector* a, PcNode* node) { return sumLines<true>(x, skipnanOf(a), node); }
Value* columnsum_bf(Value* x, Vector* a, PcNode* node) { return sumLines<false>(x, skipnanOf(a), node); }
Value* mean_bf(Value* x, Vector* a, PcNode* node) { return meanOf(x, skipnanOf(a), node); }
Value* rowmean_bf(Value* x, Vector* a, PcNode* node) { return meanLines<true>(x, skipnanOf(a), node); }
Value* columnmean_bf(Value* x, Vector* a, PcNode* node) { return meanLines<false>(x, skipnanOf(a), node); }
Value* var_bf(Value* x, Vector* a, PcNode* node) { return varOf<false>(x, skipnanOf(a), node); }
// In varLines the first flag means rows and the second the standard deviation.
Value* rowvar_bf(Value* x, Vector* a, PcNode* node) { return varLines<true, false>(x, skipnanOf(a), node); }
Value* columnvar_bf(Value* x, Vector* a, PcNode* node) { return varLines<false, false>(x, skipnanOf(a), node); }
Value* stddev_bf(Value* x, Vector* a, PcNode* node) { return varOf<true>(x, skipnanOf(a), node); }
Value* rowstddev_bf(Value* x, Vector* a, PcNode* node) { return varLines<true, true>(x, skipnanOf(a), node); }
Value* columnstddev_bf(Value* x, Vector* a, PcNode* node) { return varLines<false, true>(x, skipnanOf(a), node); }

// ---- maintainers ----

// The eighteen share one maintainer: a skipnan parameter, 0 or 1.
namespace {
// Slot 0 of attrNames and slot 0 of attrValues belong together: skipnanOf reads the value there
// and setSkipnan checks the name there. The default 0 leaves skipping off.
Bfunc* buildSkipnan(const BfListing& line) {
  Bfunc* f = buildListedBf(line);
  f->nparams = 1;
  f->attrNames = newVector(1);
  addIndexVectorElement(f->attrNames, findFieldIndexByStr("skipnan"));
  appendMatVecEntry(f->attrValues, newIntScalarMat(0));
  return f;
}

Bfunc* spawnSkipnan(Bfunc* bf, Vector* parmvec) {
  // A skipnan that is not a whole number has no meaning: the spawn is refused.
  int k;
  // Exactly one parameter is accepted; a null return means refusal.
  if (!parmvec || parmvec->count != 1) return nullptr;
  if (extract_integer(static_cast<Value*>(elementAt(parmvec, 0)), &k) != 1) return nullptr;
  // Any nonzero whole number is stored as 1, so 5 becomes 1. The vector is changed in place, and
  // only after the checks, so a refused spawn leaves it as it was.
  updateMatVecEntry(parmvec, 0, newIntScalarMat(k != 0));
  return spawnBfWith(bf, parmvec);
}

// Changes bf itself and returns it. Null means the field is not skipnan, or the value is absent or
// not a whole number; bf is then unchanged.
Bfunc* setSkipnan(Bfunc* bf, Value* value, index_t field) {
  int k;
  if (!bf->attrNames || field != indexAt(bf->attrNames, 0)) return nullptr;
  if (!value || extract_integer(value, &k) != 1) return nullptr;
  // An integer scalar is stored as given, so 5 stays 5 and skipnanOf still reads it as on. Other
  // kinds are replaced by a new 0 or 1: a real 2.0 becomes 1.
  updateMatVecEntry(bf->attrValues, 0, value->l2type == L2_INT_SCALAR ? value : newIntScalarMat(k != 0));
  return bf;
}
}  // namespace

// The entries are positional: build, spawn, then set.
const BfMaintainerSteps skipnan_bf_maintainer = {buildSkipnan, spawnSkipnan, setSkipnan};
