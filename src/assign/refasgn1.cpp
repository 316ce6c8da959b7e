// One-index assignment x[i] = v into real and integer targets: the table and its kernels.
#include "assign/refasgn1.h"
#include "executor/errors.h"
#include "values/clone.h"
#include "values/element.h"
#include "values/payload.h"

namespace idxasgn {

// The reader is picked by the kind of v on each access, so kinds that don't store one double per
// position, such as band and sparse, can be read by position without a dense copy.
double EntrySource::operator[](size_t k) const {
  return mat_entry_fun[v->l2type](v, static_cast<uint32_t>(k));
}

// In x[x] = v or x[i] = x an operand is the target itself, and growing or writing the target would
// change it while it is still being read. Such an operand is cloned first. The test compares
// pointers, so an operand that is another matrix is used as it stands.
Unaliased::Unaliased(Matrix* m, Matrix* target) : m_(m), own_(m == target) {
  if (own_) m_ = cloneMatrix(m);
}

// Only the clone is released; an operand that was merely borrowed stays with its owner.
Unaliased::~Unaliased() {
  if (own_) releaseMat(m_);
}

}  // namespace idxasgn

namespace {

using namespace idxasgn;

// E is the element type of the target. Callers must go on with the returned matrix rather than t,
// since growing may put another matrix in the slot.
template <class E, class Src>
Matrix* grownAndWritten(Matrix* t, Matrix* index, uint32_t M, const Src& src, bool broadcast,
                        Matrix** slot) {
  return grownAndWritten1<E>(t, index, M, src, broadcast, slot);
}

// Kernels over a value of the four numeric classes: real or integer elements (those of the
// element type V), one broadcast or as many as there are positions.
template <class E, class V, bool Broadcast>
Matrix* numericKernel(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot,
                      PcNode* node) {
  // Both guards live until the kernel has finished writing, so any clone outlasts the last read
  // from it.
  Unaliased i(index, t), val(v, t);
  // The count is checked before the target is grown or written. A broadcast value fits any number
  // of positions and needs no check.
  if (!Broadcast) countRule(i.get(), val.get()->len, node);
  // The source is read with the value's element type V while the target is written with E, so
  // mixed pairs need no converted copy of the value.
  return grownAndWritten<E>(t, i.get(), M, ArraySource<typename V::T>{V::data(val.get())},
                            Broadcast, slot);
}

template <class E>
Matrix* fromBytes(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  return fromBytes1<E>(t, index, M, v, slot, node);
}

// The value converted to the target's element type for the kernel's own use, released when done.
template <class E>
Matrix* fromConversion(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot) {
  // E::convert has to return a new matrix, because it is released below. The release waits until
  // after the write, which reads straight from its storage.
  Matrix* d = E::convert(v);
  Matrix* r = grownAndWritten<E>(t, index, M, ArraySource<typename E::T>{E::data(d)}, d->len == 1,
                                 slot);
  releaseMat(d);
  return r;
}

// A real target becomes complex with zero imaginary parts, grown by the one-index rule on the
// way; then the real parts and the imaginary parts of the positions are written.
Matrix* complexKernel(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  // Only the scalar kind is broadcast; a complex matrix must match the number of positions even
  // when it has one element.
  bool broadcast = v->l2type == L2_COMPLEX_SCALAR;
  if (!broadcast) countRule(index, v->len, node);
  Matrix* z;
  // A target that is long enough keeps its shape. Otherwise one row grows in columns, so 1x3 with
  // M = 5 becomes 1x5, and other shapes gain whole rows, rounded up: 2x3 with M = 8 gives (8 + 3 -
  // 1) / 3 = 3 rows. The sum is taken in 64 bits so that it can't overflow.
  if (t->len >= M) z = toCompVar(slot, t);
  else if (t->nrows == 1) z = toCompWithNewCol(slot, t, M);
  else z = toCompWithNewRow(slot, t, static_cast<uint32_t>((uint64_t(M) + t->ncols - 1) / t->ncols));
  // Real and imaginary parts lie in separate matrices, so the same positions are written twice,
  // now in z, since t may have been replaced.
  scatter1<RealElems>(compParts(z)->re->rdata, index, M, RealSource{compParts(v)->re->rdata}, broadcast);
  scatter1<RealElems>(compParts(z)->im->rdata, index, M, RealSource{compParts(v)->im->rdata}, broadcast);
  return z;
}

}  // namespace

// Scalar values pass true and are broadcast; matrix values pass false and are counted.
Matrix* refAsgnRM_RS(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  return numericKernel<RealElems, RealElems, true>(t, index, M, v, slot, node);
}
Matrix* refAsgnRM_RM(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  return numericKernel<RealElems, RealElems, false>(t, index, M, v, slot, node);
}
Matrix* refAsgnRM_IS(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  return numericKernel<RealElems, IntElems, true>(t, index, M, v, slot, node);
}
Matrix* refAsgnRM_IM(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  return numericKernel<RealElems, IntElems, false>(t, index, M, v, slot, node);
}
// An integer target keeps integer elements even when the value is real.
Matrix* refAsgnIM_RS(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  return numericKernel<IntElems, RealElems, true>(t, index, M, v, slot, node);
}
Matrix* refAsgnIM_RM(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  return numericKernel<IntElems, RealElems, false>(t, index, M, v, slot, node);
}
Matrix* refAsgnIM_IS(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  return numericKernel<IntElems, IntElems, true>(t, index, M, v, slot, node);
}
Matrix* refAsgnIM_IM(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  return numericKernel<IntElems, IntElems, false>(t, index, M, v, slot, node);
}

// The index is guarded once here for all the cases, as the kernels called below don't do it
// themselves. The value needs no guard, because its kind is never that of a real target.
Matrix* refAsgnRM_PF(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  Unaliased i(index, t);
  index = i.get();
  switch (v->l2type) {
    case L2_RANGE: {
      // A range is always counted, even when it has a single element.
      countRule(index, v->len, node);
      return fromConversion<RealElems>(t, index, M, v, slot);
    }
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: case L2_STRING:
      return fromBytes<RealElems>(t, index, M, v, slot, node);
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_PROCESSED:
      countRule(index, v->len, node);
      // Full storage already holds one double per position, so it is read in place.
      return grownAndWritten<RealElems>(t, index, M, RealSource{v->rdata}, false, slot);
    case L2_BAND: case L2_SPARSE:
      // A single element is broadcast, so only longer values are counted.
      if (v->len != 1) countRule(index, v->len, node);
      return grownAndWritten<RealElems>(t, index, M, EntrySource{v}, v->len == 1, slot);
    case L2_BIGINT: case L2_MPF: {
      if (v->len != 1) countRule(index, v->len, node);
      return fromConversion<RealElems>(t, index, M, v, slot);
    }
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      return complexKernel(t, index, M, v, slot, node);
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

Matrix* refAsgnIM_PF(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  Unaliased i(index, t);
  index = i.get();
  switch (v->l2type) {
    case L2_RANGE: {
      countRule(index, v->len, node);
      return fromConversion<IntElems>(t, index, M, v, slot);
    }
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: case L2_STRING:
      return fromBytes<IntElems>(t, index, M, v, slot, node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      // The target turns real first; an integer target never holds complex elements.
      if (v->l2type == L2_COMPLEX_MATRIX) countRule(index, v->len, node);
      // The slot now holds the real copy, so t must not be used from here on. An index that was
      // the target itself stays valid, because it was cloned above.
      Matrix* real = replaceInSlot(slot, t, convToDb(t));
      return refAsgnRM_PF(real, index, M, v, slot, node);
    }
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

// Rows go by the target's class and columns by the value's, both in the order RS, RM, IS, IM, PF.
// An integer matrix target (row 3) with a real scalar value (column 0) is entry 3*5 + 0 = 15,
// refAsgnIM_RS. The scalar rows repeat the matrix rows, since a scalar target may grow like a
// matrix.
const RefAsgnFun refAsgnFun[25] = {
    refAsgnRM_RS,     refAsgnRM_RM,     refAsgnRM_IS,     refAsgnRM_IM,     refAsgnRM_PF,
    refAsgnRM_RS,     refAsgnRM_RM,     refAsgnRM_IS,     refAsgnRM_IM,     refAsgnRM_PF,
    refAsgnIM_RS,     refAsgnIM_RM,     refAsgnIM_IS,     refAsgnIM_IM,     refAsgnIM_PF,
    refAsgnIM_RS,     refAsgnIM_RM,     refAsgnIM_IS,     refAsgnIM_IM,     refAsgnIM_PF,
    refAsgnPF_RS,     refAsgnPF_RM,     refAsgnPF_IS,     refAsgnPF_IM,     refAsgnPF_PF,
};
