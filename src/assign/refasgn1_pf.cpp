// One-index assignment x[i] = v into targets of the last class: ranges, byte and binary
// matrices, structured matrices, complex values, strings and the empty value.
#include <type_traits>
#include "assign/refasgn1.h"
#include "assign/refasgn_mp.h"
#include "assign/specmat.h"
#include "executor/errors.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/payload.h"

namespace {

using namespace idxasgn;

// The statement's reference x[i]: a real scalar put into a value that is no matrix names it.
PcNode* referenceOf(PcNode* node) { return node && node->noperands ? node->operands[0] : node; }

const double kZero = 0.0;

// Structured targets take one position at a time: each store may change their kind or size,
// so the column count is read again from the slot every time.
template <class Src>
Matrix* specmatByPositions(Matrix** slot, Matrix* index, const Src& src, bool broadcast,
                           PcNode* node) {
  forEachPosition(index, [&](uint32_t k, uint32_t p) {
    uint32_t nc = (*slot)->ncols ? (*slot)->ncols : 1;
    ref2_asgn_specmat(slot, p / nc, p % nc, static_cast<double>(src[broadcast ? 0 : k]), node);
  });
  return *slot;
}

// A complex target: real parts from re, imaginary parts from im (one zero for real values).
template <class Src, class ImSrc>
Matrix* complexWrite(Matrix* t, Matrix* index, uint32_t M, const Src& re, const ImSrc& im,
                     bool broadcast, bool imBroadcast, Matrix** slot) {
  Matrix* z = growForOneIndex<ComplexGrow>(slot, t, M);
  scatter1<RealElems>(compParts(z)->re->rdata, index, M, re, broadcast);
  scatter1<RealElems>(compParts(z)->im->rdata, index, M, im, imBroadcast);
  return z;
}

// A string target takes bytes that are not 0 and grows with blanks to M characters.
template <class Src>
Matrix* stringWrite(Matrix* t, Matrix* index, uint32_t M, const Src& src, bool broadcast,
                    Matrix** slot, PcNode* node) {
  uint32_t n = broadcast ? 1 : index->len;
  for (uint32_t k = 0; k < n; ++k)
    if (ByteElems::from(src[k]) == 0) error_zero_string_character(node);
  if (t->len < M) t = txmAddLen(slot, t, M);
  scatter1<ByteElems>(byteData(t), index, M, src, broadcast);
  return t;
}

// A new zero column of M elements for the empty target, stored into the slot.
Matrix* newRealColumn(Matrix** slot, Matrix* t, uint32_t M) {
  return replaceInSlot(slot, t, zeroRealBlock(M, 1));
}

// Values of the four numeric classes; V the value's element type, Real and Int the kernels
// that take over once the target is a real or an integer matrix.
template <class V, bool Broadcast>
Matrix* numericIntoPF(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node,
                      RefAsgnFun real, RefAsgnFun intKernel) {
  if (isMpTarget(t)) return refAsgnMP(t, index, M, v, slot, node);
  Unaliased ui(index, t);
  index = ui.get();
  if (!Broadcast) countRule(index, v->len, node);
  ArraySource<typename V::T> src{V::data(v)};
  switch (t->l2type) {
    case L2_RANGE:
      return real(replaceInSlot(slot, t, convToDb(t)), index, M, v, slot, node);
    case L2_BYTE_MATRIX:
      return grownAndWritten1<ByteElems>(t, index, M, src, Broadcast, slot);
    case L2_BINARY_MATRIX:
      if (Broadcast) {
        // One number stored into a binary matrix keeps only its lowest bit.
        uint8_t bit = ByteElems::from(src[0]) & 1u;
        return grownAndWritten1<BinaryElems>(t, index, M, ArraySource<uint8_t>{&bit}, true, slot);
      }
      return grownAndWritten1<BinaryElems>(t, index, M, src, false, slot);
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_BAND: case L2_SPARSE:
      return specmatByPositions(slot, index, src, Broadcast, node);
    case L2_PROCESSED:
      // The cache would describe the old elements; the result is a plain real matrix.
      strip_pm(t);
      return real(t, index, M, v, slot, node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      return complexWrite(t, index, M, src, RealSource{&kZero}, Broadcast, true, slot);
    case L2_STRING:
      return stringWrite(t, index, M, src, Broadcast, slot, node);
    case L2_NULL:
      if (std::is_same_v<V, RealElems>) return real(newRealColumn(slot, t, M), index, M, v, slot, node);
      return intKernel(replaceInSlot(slot, t, zeroFilled(newIntMat(M, 1), sizeof(int32_t))), index, M, v, slot, node);
    case L2_OBJECT:
      // Objects take no indexed assignment of numbers.
      if (!Broadcast) error_refasgn_size_nomatch(node);
      break;
      error_undef_opr2(node, t, v, 0);
    default:
      break;
  }
  if (Broadcast && std::is_same_v<V, RealElems>) error_undef_opr2(referenceOf(node), t, v, 0);
  error_undef_opr2(node, t, v, 0);
}

// A value of a real kind for a complex target: real parts, zero imaginary parts.
Matrix* complexTargetFromReal(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot,
                              PcNode* node) {
  if (v->len != 1) countRule(index, v->len, node);
  Matrix* d = convToDb(v);
  Matrix* r = complexWrite(t, index, M, RealSource{d->rdata}, RealSource{&kZero}, d->len == 1, true, slot);
  releaseMat(d);
  return r;
}

bool isComplexKind(unsigned k) { return k == L2_COMPLEX_SCALAR || k == L2_COMPLEX_MATRIX; }

}  // namespace

Matrix* refAsgnPF_RS(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  return numericIntoPF<RealElems, true>(t, index, M, v, slot, node, refAsgnRM_RS, refAsgnIM_RS);
}
Matrix* refAsgnPF_RM(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  return numericIntoPF<RealElems, false>(t, index, M, v, slot, node, refAsgnRM_RM, refAsgnIM_RM);
}
Matrix* refAsgnPF_IS(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  return numericIntoPF<IntElems, true>(t, index, M, v, slot, node, refAsgnRM_IS, refAsgnIM_IS);
}
Matrix* refAsgnPF_IM(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  return numericIntoPF<IntElems, false>(t, index, M, v, slot, node, refAsgnRM_IM, refAsgnIM_IM);
}

Matrix* refAsgnPF_PF(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  if (isMpTarget(t)) return refAsgnMP(t, index, M, v, slot, node);
  Unaliased ui(index, t), uv(v, t);
  index = ui.get();
  v = uv.get();
  bool one = v->len == 1;
  unsigned vk = v->l2type;
  switch (t->l2type) {
    case L2_RANGE:
      if ((!one && index->len != v->len) || vk > L2_COMPLEX_MATRIX) error_refasgn_size_nomatch(node);
      return refAsgnRM_PF(replaceInSlot(slot, t, convToDb(t)), index, M, v, slot, node);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: {
      bool byteTarget = t->l2type == L2_BYTE_MATRIX;
      if (vk == L2_BYTE_MATRIX || vk == L2_BINARY_MATRIX || (byteTarget && vk == L2_STRING))
        return byteTarget ? fromBytes1<ByteElems>(t, index, M, v, slot, node)
                          : fromBytes1<BinaryElems>(t, index, M, v, slot, node);
      if (isComplexKind(vk)) {
        if (!one) countRule(index, v->len, node);
        return refAsgnPF_PF(replaceInSlot(slot, t, convToCM(t)), index, M, v, slot, node);
      }
      error_undef_opr2(node, t, v, 0);
    }
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_BAND: case L2_SPARSE: case L2_PROCESSED:
      if (vk <= L2_PROCESSED) {  // ranges, bytes, binaries and the structured kinds
        if (!one) countRule(index, v->len, node);
        return specmatByPositions(slot, index, EntrySource{v}, one, node);
      }
      if (isComplexKind(vk)) {
        if (!one) countRule(index, v->len, node);
        return refAsgnPF_PF(replaceInSlot(slot, t, convToCM(t)), index, M, v, slot, node);
      }
      error_refasgn_size_nomatch(node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      if (vk == L2_COMPLEX_SCALAR)
        return complexWrite(t, index, M, RealSource{compParts(v)->re->rdata},
                            RealSource{compParts(v)->im->rdata}, true, true, slot);
      if (vk == L2_COMPLEX_MATRIX) {
        countRule(index, v->len, node);
        return complexWrite(t, index, M, RealSource{compParts(v)->re->rdata},
                            RealSource{compParts(v)->im->rdata}, false, false, slot);
      }
      if (vk <= L2_MPF) return complexTargetFromReal(t, index, M, v, slot, node);
      error_undef_opr2(node, t, v, 0);
    case L2_STRING: {
      if (!one) countRule(index, v->len, node);
      if (vk == L2_STRING || vk == L2_BYTE_MATRIX)
        return stringWrite(t, index, M, ByteSource{bytesOf(v), v->len}, one, slot, node);
      Matrix* b = convToByteMat(v);
      for (uint32_t k = 0; k < b->len; ++k)
        if (byteData(b)[k] == 0) {
          releaseMat(b);
          error_fail_conv_to_string(node, v);
        }
      Matrix* r = stringWrite(t, index, M, ByteSource{byteData(b), b->len}, one, slot, node);
      releaseMat(b);
      return r;
    }
    case L2_NULL: {
      if (!one) countRule(index, v->len, node);
      switch (vk) {
        case L2_RANGE:
          return refAsgnRM_PF(newRealColumn(slot, t, M), index, M, v, slot, node);
        case L2_BYTE_MATRIX:
          return refAsgnPF_PF(replaceInSlot(slot, t, zeroFilled(newByteMat(M, 1), 1)), index, M, v, slot, node);
        case L2_BINARY_MATRIX:
          return refAsgnPF_PF(replaceInSlot(slot, t, zeroFilled(newBinaryMat(M, 1), 1)), index, M, v, slot, node);
        case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
          return refAsgnPF_PF(replaceInSlot(slot, t, zeroComplexBlock(M, 1)), index, M, v, slot, node);
        }
        default:
          error_undef_opr2(node, t, v, 0);
      }
    }
    default:
      error_undef_opr2(node, t, v, 0);
  }
}
