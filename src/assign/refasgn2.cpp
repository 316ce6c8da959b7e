// Two-index assignment x[i, j] = v into real and integer targets: the table and its kernels.
#include "assign/refasgn2.h"
#include "assign/refasgn1.h"
#include "executor/errors.h"
#include "values/payload.h"

namespace {

using namespace idxasgn;

// Thin forwarder to the shared two-index kernel, which grows the target before taking its data
// pointer and column count. Growth may put a new record in the slot, so callers go on with the
// returned pointer and not with the t they passed in.
template <class E, class Src>
Matrix* grownAndWritten(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C,
                        const Src& src, bool broadcast, Matrix** slot) {
  return grownAndWritten2<E>(t, rows, cols, R, C, src, broadcast, slot);
}

// The indices and the value read from private copies where one is the target record itself.
struct Operands {
  // The copies last as long as this struct, so it has to stay in scope until the last element is
  // written. In x[x, 1] = 5 the row index is the target itself, and growth could otherwise release
  // it halfway.
  Unaliased rows, cols, value;
  Operands(Matrix* t, Matrix* r, Matrix* c, Matrix* v) : rows(r, t), cols(c, t), value(v, t) {}
};

// V is the element type of the value's numeric class.
template <class E, class V, bool Broadcast>
Matrix* numericKernel(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  Operands o(t, rows, cols, v);
  // The count is compared before anything grows, so a mismatch leaves the target as it was. Rows
  // of length 2 and columns of length 3 take exactly 6 elements; a broadcast value fits any
  // selection and skips the test.
  if (!Broadcast) sizeRule(o.rows.get(), o.cols.get(), o.value.get()->len, node);
  // The source keeps the value's own element type, and E::from converts each element as it is
  // stored, so no converted copy of the whole value is made.
  return grownAndWritten<E>(t, o.rows.get(), o.cols.get(), R, C,
                            ArraySource<typename V::T>{V::data(o.value.get())}, Broadcast, slot);
}

// Unlike the one-index version, this grants no extra position for a terminating NUL: the value has
// one element or exactly as many as the selection.
template <class E>
Matrix* fromBytes(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                  Matrix** slot, PcNode* node) {
  bool broadcast = v->len == 1;
  if (!broadcast) sizeRule(rows, cols, v->len, node);
  return grownAndWritten<E>(t, rows, cols, R, C, ByteSource{bytesOf(v), v->len}, broadcast, slot);
}

// The value converted to the target's element type for the kernel's own use, released when done.
template <class E>
Matrix* fromConversion(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                       Matrix** slot) {
  Matrix* d = E::convert(v);
  // Broadcasting follows the converted length, so callers must have checked the count of any
  // longer value beforehand.
  Matrix* r = grownAndWritten<E>(t, rows, cols, R, C, ArraySource<typename E::T>{E::data(d)},
                                 d->len == 1, slot);
  releaseMat(d);
  return r;
}

// A real target becomes complex with zero imaginary parts, grown to R x C on the way; then the
// real parts and the imaginary parts of the selection are written.
Matrix* complexKernel(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  // Broadcasting goes by kind, not length: a complex matrix with a single element still has to
  // meet a selection of one position.
  bool broadcast = v->l2type == L2_COMPLEX_SCALAR;
  if (!broadcast) sizeRule(rows, cols, v->len, node);
  Matrix* z;
  // Conversion and growth happen in one step, chosen by which bounds are exceeded. For a 2 x 3
  // target, R = 2 and C = 5 add columns only, R = 4 and C = 3 rows only, and R = 4 and C = 5 both.
  if (t->nrows >= R) z = t->ncols < C ? toCompWithNewCol(slot, t, C) : toCompVar(slot, t);
  else z = t->ncols < C ? toCompWithNewRC(slot, t, R, C) : toCompWithNewRow(slot, t, R);
  // The row stride is z's column count, read after growth. With 5 columns, zero-based row 1 and
  // column 2 lie at offset 7, where a stride of 3 from before growth would give 5.
  scatter2<RealElems>(compParts(z)->re->rdata, z->ncols, rows, cols, R, C,
                      RealSource{compParts(v)->re->rdata}, broadcast);
  scatter2<RealElems>(compParts(z)->im->rdata, z->ncols, rows, cols, R, C,
                      RealSource{compParts(v)->im->rdata}, broadcast);
  return z;
}

}  // namespace

Matrix* ref2AsgnRM_RS(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  return numericKernel<RealElems, RealElems, true>(t, rows, cols, R, C, v, slot, node);
}
Matrix* ref2AsgnRM_RM(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  // Elements are taken in storage order with columns running fastest. In a target of 4 columns,
  // zero-based rows 0, 2 and columns 1, 3 put elements 0 to 3 at offsets 1, 3, 9 and 11.
  return numericKernel<RealElems, RealElems, false>(t, rows, cols, R, C, v, slot, node);
}
Matrix* ref2AsgnRM_IS(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  return numericKernel<RealElems, IntElems, true>(t, rows, cols, R, C, v, slot, node);
}
Matrix* ref2AsgnRM_IM(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  return numericKernel<RealElems, IntElems, false>(t, rows, cols, R, C, v, slot, node);
}
Matrix* ref2AsgnIM_RS(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  // An integer target stays integer here: the real number goes through dbl_to_int32 and the target
  // is not widened.
  return numericKernel<IntElems, RealElems, true>(t, rows, cols, R, C, v, slot, node);
}
Matrix* ref2AsgnIM_RM(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  return numericKernel<IntElems, RealElems, false>(t, rows, cols, R, C, v, slot, node);
}
Matrix* ref2AsgnIM_IS(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  return numericKernel<IntElems, IntElems, true>(t, rows, cols, R, C, v, slot, node);
}
Matrix* ref2AsgnIM_IM(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  return numericKernel<IntElems, IntElems, false>(t, rows, cols, R, C, v, slot, node);
}

Matrix* ref2AsgnRM_PF(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  // Only the indices need guarding. By the table the target is a real matrix and the value belongs
  // to the last class, so those two cannot be the same record.
  Unaliased ur(rows, t), uc(cols, t);
  rows = ur.get();
  cols = uc.get();
  switch (v->l2type) {
    case L2_RANGE: {
      // The count must match even for a range of one element, which is therefore not spread over a
      // larger selection as a single byte is.
      sizeRule(rows, cols, v->len, node);
      return fromConversion<RealElems>(t, rows, cols, R, C, v, slot);
    }
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return fromBytes<RealElems>(t, rows, cols, R, C, v, slot, node);
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_PROCESSED:
      sizeRule(rows, cols, v->len, node);
      return grownAndWritten<RealElems>(t, rows, cols, R, C, RealSource{v->rdata}, false, slot);
    case L2_BAND: case L2_SPARSE:
      sizeRule(rows, cols, v->len, node);
      return grownAndWritten<RealElems>(t, rows, cols, R, C, EntrySource{v}, false, slot);
    case L2_BIGINT: case L2_MPF: {
      // A single number passes for any selection, since the conversion broadcasts it; other
      // mismatches are reported as an undefined operation, not as a size error.
      if (v->len != 1 && !selectionHolds(rows, cols, v->len)) error_undef_opr2(node, t, v, 0);
      return fromConversion<RealElems>(t, rows, cols, R, C, v, slot);
    }
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      return complexKernel(t, rows, cols, R, C, v, slot, node);
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

Matrix* ref2AsgnIM_PF(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  Unaliased ur(rows, t), uc(cols, t);
  rows = ur.get();
  cols = uc.get();
  switch (v->l2type) {
    case L2_RANGE: {
      sizeRule(rows, cols, v->len, node);
      return fromConversion<IntElems>(t, rows, cols, R, C, v, slot);
    }
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return fromBytes<IntElems>(t, rows, cols, R, C, v, slot, node);
    case L2_BAND: case L2_SPARSE:
      if (!selectionHolds(rows, cols, v->len)) error_undef_opr2(node, t, v, 0);
      return grownAndWritten<IntElems>(t, rows, cols, R, C, EntrySource{v}, false, slot);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      // Checked before the conversion below, so a refused value leaves the integer target in the
      // slot. A complex scalar needs no check because it is broadcast.
      if (v->l2type == L2_COMPLEX_MATRIX && !selectionHolds(rows, cols, v->len))
        error_undef_opr2(node, t, v, 0);
      // The target turns real first; an integer target never holds complex elements.
      Matrix* real = replaceInSlot(slot, t, convToDb(t));
      // The real kernel then makes the target complex, so the slot goes from integer to real to
      // complex. The indices are already protected from the loss of the old record.
      return ref2AsgnRM_PF(real, rows, cols, R, C, v, slot, node);
    }
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

// The order must follow the numbering of l1type: each line is a target class, each column a value
// class. Target class 2 with value class 4 gives 2 * 5 + 4 = 14, ref2AsgnIM_PF. Classes 0 and 1
// share their kernels, as do 2 and 3, because growth looks only at the target's dimensions.
const Ref2AsgnFun ref2AsgnFun[25] = {
    ref2AsgnRM_RS,     ref2AsgnRM_RM,     ref2AsgnRM_IS,     ref2AsgnRM_IM,     ref2AsgnRM_PF,
    ref2AsgnRM_RS,     ref2AsgnRM_RM,     ref2AsgnRM_IS,     ref2AsgnRM_IM,     ref2AsgnRM_PF,
    ref2AsgnIM_RS,     ref2AsgnIM_RM,     ref2AsgnIM_IS,     ref2AsgnIM_IM,     ref2AsgnIM_PF,
    ref2AsgnIM_RS,     ref2AsgnIM_RM,     ref2AsgnIM_IS,     ref2AsgnIM_IM,     ref2AsgnIM_PF,
    ref2AsgnPF_RS,     ref2AsgnPF_RM,     ref2AsgnPF_IS,     ref2AsgnPF_IM,     ref2AsgnPF_PF,
};
