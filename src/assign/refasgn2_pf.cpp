// Two-index assignment x[i, j] = v into targets of the last class: ranges, byte and binary
// matrices, structured matrices, complex values and the empty value.
#include <type_traits>
#include "assign/refasgn2.h"
#include "assign/refasgn_mp.h"
#include "assign/specmat.h"
#include "executor/errors.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/payload.h"

namespace {

using namespace idxasgn;

// Dispatches on the target's kind, then either writes the selected grid directly or first turns
// the target into a kind that another kernel can write. Real and integer values enter through four
// short entry points that meet in numericIntoPF. Values of the last class go through
// ref2AsgnPF_PF, which may call itself once it has converted the target. R and C are the row and
// column counts the target must reach. A replacement matrix is stored in the slot, so callers must
// go on with the returned pointer and not with the t they passed in.
const double kZero = 0.0;

// The first operand of an index node, or the node itself when it has no operands; null stays null.
PcNode* referenceOf(PcNode* node) { return node && node->noperands ? node->operands[0] : node; }

// Structured targets take the selection one position at a time, rows outer.
template <class Src>
Matrix* specmatBySelection(Matrix** slot, Matrix* rows, Matrix* cols, const Src& src,
                           bool broadcast, PcNode* node) {
  // Counts in row-major order of the selection, so a 2 by 3 selection reads value elements 0 to 2
  // for its first row and 3 to 5 for its second.
  uint32_t k = 0;
  forEachPosition(rows, [&](uint32_t, uint32_t r) {
    forEachPosition(cols, [&](uint32_t, uint32_t c) {
      ref2_asgn_specmat(slot, r, c, static_cast<double>(src[broadcast ? 0 : k]), node);
      ++k;
    });
  });
  // Read back from the slot because a store may have put a different matrix there.
  return *slot;
}

// Grows the target first, then scatters the real and imaginary parts in two passes. The parts have
// separate broadcast flags, so a full real matrix can be paired with a single zero as imaginary
// part.
template <class Src, class ImSrc>
Matrix* complexWrite(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, const Src& re,
                     const ImSrc& im, bool broadcast, bool imBroadcast, Matrix** slot) {
  Matrix* z = growForTwoIndices<ComplexGrow>(slot, t, R, C);
  scatter2<RealElems>(compParts(z)->re->rdata, z->ncols, rows, cols, R, C, re, broadcast);
  scatter2<RealElems>(compParts(z)->im->rdata, z->ncols, rows, cols, R, C, im, imBroadcast);
  return z;
}

// A new zero matrix of R x C for the empty target, stored into the slot.
Matrix* newRealBlock(Matrix** slot, Matrix* t, uint32_t R, uint32_t C) {
  return replaceInSlot(slot, t, zeroRealBlock(R, C));
}

// V is the value's element type. The real kernel takes over once the target holds plain doubles;
// intKernel serves only the empty target with an integer value.
template <class V, bool Broadcast>
Matrix* numericIntoPF(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node, Ref2AsgnFun real, Ref2AsgnFun intKernel) {
  if (isMpTarget(t)) return ref2AsgnMP(t, rows, cols, R, C, v, slot, node);
  // An index may be the target itself, as in x[x, 1], and must stay readable after the target is
  // replaced or grown.
  Unaliased ur(rows, t), uc(cols, t);
  rows = ur.get();
  cols = uc.get();
  ArraySource<typename V::T> src{V::data(v)};
  // Called in the supported cases before the target is touched, so a size mismatch leaves it as it
  // was. Unsupported kinds skip it and report an undefined operator instead.
  auto sized = [&] {
    if (!Broadcast) sizeRule(rows, cols, v->len, node);
  };
  switch (t->l2type) {
    case L2_RANGE:
      sized();
      return real(replaceInSlot(slot, t, convToDb(t)), rows, cols, R, C, v, slot, node);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      sized();
      return grownAndWritten2<ByteElems>(t, rows, cols, R, C, src, Broadcast, slot);
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_BAND: case L2_SPARSE:
      sized();
      return specmatBySelection(slot, rows, cols, src, Broadcast, node);
    case L2_PROCESSED:
      sized();
      strip_pm(t);  // the cache would describe the old elements
      return real(t, rows, cols, R, C, v, slot, node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      sized();
      // The imaginary part is overwritten too: storing 5 over 3+4i gives 5+0i.
      return complexWrite(t, rows, cols, R, C, src, RealSource{&kZero}, Broadcast, true, slot);
    case L2_NULL:
      sized();
      // Nothing is selected in one direction, so the target stays empty and no block is made.
      if (R == 0 || C == 0) return t;
      if (std::is_same_v<V, RealElems>) return real(newRealBlock(slot, t, R, C), rows, cols, R, C, v, slot, node);
      // Integer values give an integer block: x[2, 3] = 7 on the empty value makes a 2 by 3 zero
      // matrix with 7 in its last element.
      return intKernel(replaceInSlot(slot, t, zeroFilled(newIntMat(R, C), sizeof(int32_t))), rows, cols, R, C, v, slot, node);
    default:
      break;
  }
  // A broadcast real value reports the indexed operand, other values the whole node. The function
  // has no return after this, so it relies on the error calls not coming back.
  if (Broadcast && std::is_same_v<V, RealElems>) error_undef_opr2(referenceOf(node), t, v, 0);
  error_undef_opr2(node, t, v, 0);
}

bool isComplexKind(unsigned k) { return k == L2_COMPLEX_SCALAR || k == L2_COMPLEX_MATRIX; }

}  // namespace

Matrix* ref2AsgnPF_RS(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  return numericIntoPF<RealElems, true>(t, rows, cols, R, C, v, slot, node, ref2AsgnRM_RS, ref2AsgnIM_RS);
}
Matrix* ref2AsgnPF_RM(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  return numericIntoPF<RealElems, false>(t, rows, cols, R, C, v, slot, node, ref2AsgnRM_RM, ref2AsgnIM_RM);
}
Matrix* ref2AsgnPF_IS(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  return numericIntoPF<IntElems, true>(t, rows, cols, R, C, v, slot, node, ref2AsgnRM_IS, ref2AsgnIM_IS);
}
Matrix* ref2AsgnPF_IM(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  return numericIntoPF<IntElems, false>(t, rows, cols, R, C, v, slot, node, ref2AsgnRM_IM, ref2AsgnIM_IM);
}

// Both sides are of the last class. Cases that need another target kind replace the target and
// call this function again, which then lands in the byte or complex case and writes there.
Matrix* ref2AsgnPF_PF(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  if (isMpTarget(t)) return ref2AsgnMP(t, rows, cols, R, C, v, slot, node);
  Unaliased ur(rows, t), uc(cols, t), uv(v, t);
  rows = ur.get();
  cols = uc.get();
  v = uv.get();
  bool one = v->len == 1;
  // Only a test, where sizeRule raises the error itself; the cases below decide which message
  // fits.
  bool holds = selectionHolds(rows, cols, v->len);
  unsigned vk = v->l2type;
  switch (t->l2type) {
    case L2_RANGE:
      // Kinds are compared by their order in the enum, so the place of a new kind there decides
      // which branches accept it.
      if ((!one && !holds) || vk > L2_COMPLEX_MATRIX) error_refasgn2_size_nomatch(node);
      return ref2AsgnRM_PF(replaceInSlot(slot, t, convToDb(t)), rows, cols, R, C, v, slot, node);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      if (vk == L2_BYTE_MATRIX || vk == L2_BINARY_MATRIX) {
        if (!one) sizeRule(rows, cols, v->len, node);
        return grownAndWritten2<ByteElems>(t, rows, cols, R, C, ByteSource{bytesOf(v), v->len}, one, slot);
      }
      if (isComplexKind(vk)) {
        if (!one) sizeRule(rows, cols, v->len, node);
        return ref2AsgnPF_PF(replaceInSlot(slot, t, convToCM(t)), rows, cols, R, C, v, slot, node);
      }
      error_undef_opr2(node, t, v, 0);
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_BAND: case L2_SPARSE: case L2_PROCESSED:
      if (!one && !holds) error_refasgn2_size_nomatch(node);
      if (isComplexKind(vk))
        return ref2AsgnPF_PF(replaceInSlot(slot, t, convToCM(t)), rows, cols, R, C, v, slot, node);
      if (vk <= L2_PROCESSED)  // ranges, bytes, binaries and the structured kinds
        return specmatBySelection(slot, rows, cols, EntrySource{v}, one, node);
      error_refasgn2_size_nomatch(node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      if (vk == L2_COMPLEX_SCALAR)
        return complexWrite(t, rows, cols, R, C, RealSource{compParts(v)->re->rdata},
                            RealSource{compParts(v)->im->rdata}, true, true, slot);
      // A complex matrix is not broadcast here, even with one element; only the complex scalar is.
      if (vk == L2_COMPLEX_MATRIX) {
        sizeRule(rows, cols, v->len, node);
        return complexWrite(t, rows, cols, R, C, RealSource{compParts(v)->re->rdata},
                            RealSource{compParts(v)->im->rdata}, false, false, slot);
      }
      if (vk > L2_MPF) error_undef_opr2(node, t, v, 0);
      if (!one) sizeRule(rows, cols, v->len, node);
      // A temporary real copy of the value. Its elements are copied into the target before it is
      // released.
      Matrix* d = convToDb(v);
      Matrix* r = complexWrite(t, rows, cols, R, C, RealSource{d->rdata}, RealSource{&kZero}, one, true, slot);
      releaseMat(d);
      return r;
    }
    case L2_NULL:
      // The exemption for single elements is missing on purpose of the test: the value's length
      // itself must fit the selection.
      if (!holds || vk > L2_COMPLEX_MATRIX) error_refasgn2_size_nomatch(node);
      if (R == 0 || C == 0) return t;
      // The new block takes the value's kind, except that a range gives a real block. The second
      // pass then finds a target that can hold the value without conversion.
      switch (vk) {
        case L2_RANGE:
          return ref2AsgnRM_PF(newRealBlock(slot, t, R, C), rows, cols, R, C, v, slot, node);
        case L2_BYTE_MATRIX:
          return ref2AsgnPF_PF(replaceInSlot(slot, t, zeroFilled(newByteMat(R, C), 1)), rows, cols, R, C, v, slot, node);
        case L2_BINARY_MATRIX:
          return ref2AsgnPF_PF(replaceInSlot(slot, t, zeroFilled(newBinaryMat(R, C), 1)), rows, cols, R, C, v, slot, node);
        case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
          return ref2AsgnPF_PF(replaceInSlot(slot, t, zeroComplexBlock(R, C)), rows, cols, R, C, v, slot, node);
        default:
          error_refasgn2_size_nomatch(node);
      }
    default:
      error_undef_opr2(node, t, v, 0);
  }
}
