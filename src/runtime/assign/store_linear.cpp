// One-index stores x[i] = v: the kernel table and each target class's rules of size and kind.
#include "runtime/assign/store_linear.h"
#include "runtime/assign/store_family.h"
#include "runtime/assign/store_multiprecision.h"
#include "runtime/frames/errors.h"
#include "values/construct.h"
#include "values/payload.h"

using namespace idxasgn;

namespace {

// Writes a value at the positions of a single index, with the kernel chosen by the storage classes
// of target and value. Plain numeric pairs go straight to a template, while kernels involving the
// last class switch on l2type at run time. Several of those convert the target in the slot and
// then call a sibling kernel, or themselves again, with the new record, so each conversion must
// lead to a kind that the next call handles. Lengths are checked before such conversions, because
// a refusal afterwards would leave the slot already changed.
template <class E, class V, bool Broadcast>
Value* numeric(Value* t, Value* index, uint32_t M, Value* v, Value** slot, PcNode* node) {
  LinearSelection sel(t, index, M);
  return storeNumeric<E, V, Broadcast>(t, sel, v, slot, node);
}

// A string target takes bytes that are not 0 and grows with blanks to M characters.
template <class Src>
Value* storeString(Value* t, const LinearSelection& sel, uint32_t M, const Src& src, bool broadcast,
                    Value** slot, PcNode* node) {
  // Callers have already matched the value's length to the index, so reading one source entry per
  // index position stays in bounds.
  uint32_t n = broadcast ? 1 : sel.index()->len;
  // All bytes are tested in their converted form before anything grows or is written, so a zero
  // late in the value leaves the string untouched.
  for (uint32_t k = 0; k < n; ++k)
    if (ByteElems::from(src[k]) == 0) error_zero_string_character(node);
  // Growth may return another record, so the data pointer and ncols are read only afterwards.
  // Storing byte 100 at position 5 of a 3-character string gives M = 5: position 4 becomes a blank
  // and position 5 gets the byte.
  if (t->len < M) t = txmAddLen(slot, t, M);
  writeSelection<ByteElems>(sel, byteData(t), t->ncols, src, broadcast);
  return t;
}

// Values of the four numeric classes into targets of the last class; V the value's element kind.
template <class V, bool Broadcast>
Value* numericIntoPF(Value* t, Value* index, uint32_t M, Value* v, Value** slot, PcNode* node) {
  if (isMpTarget(t)) return refAsgnMP(t, index, M, v, slot, node);
  LinearSelection sel(t, index, M);
  // This one check covers all the kinds below, so a wrong length is reported before an unsupported
  // target kind.
  sel.require(v->len, Broadcast, node);
  constexpr bool isReal = std::is_same_v<V, RealElems>;
  ArraySource<typename V::T> src{V::data(v)};
  switch (t->l2type) {
    case L2_RANGE:
      return storeNumeric<RealElems, V, Broadcast>(replaceInSlot(slot, t, convToDb(t)), sel, v, slot, node);
    case L2_BYTE_MATRIX:
      return grownAndWritten<ByteElems>(t, sel, src, Broadcast, slot);
    case L2_BINARY_MATRIX:
      if (Broadcast) {
        // One number stored into a binary matrix keeps only its lowest bit.
        uint8_t bit = ByteElems::from(src[0]) & 1u;
        // With the mask, 7 is stored as 1 and 6 as 0. The source points at the local bit, which
        // stays alive until the call has returned.
        return grownAndWritten<BinaryElems>(t, sel, ArraySource<uint8_t>{&bit}, true, slot);
      }
      return grownAndWritten<BinaryElems>(t, sel, src, false, slot);
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_BAND: case L2_SPARSE:
      return storeStructured(slot, sel, src, Broadcast, node);
    case L2_PROCESSED:
      // The cache would describe the old elements; the result is a plain real matrix.
      makePlainReal(t);
      return storeNumeric<RealElems, V, Broadcast>(t, sel, v, slot, node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      return storeComplexParts(t, sel, src, RealSource{&kZeroPart}, Broadcast, true, slot);
    case L2_STRING:
      return storeString(t, sel, M, src, Broadcast, slot, node);
    case L2_NULL:
      // The empty value becomes a single column of M rows in the value's own element kind, so
      // storing at position 4 makes a 4 by 1 matrix.
      return storeNumeric<V, V, Broadcast>(
          emptyTargetFor(slot, t, isReal ? L2_REAL_MATRIX : L2_INT_MATRIX, M, 1), sel, v, slot, node);
    case L2_OBJECT:
      // Objects take no indexed assignment of numbers.
      if (!Broadcast) error_refasgn_size_nomatch(node);
      break;
    default:
      break;
  }
  if (Broadcast && isReal) error_undef_opr2(referenceOf(node), t, v, 0);
  error_undef_opr2(node, t, v, 0);
}

// The kernels of a value of the last class into a real or integer target, and of the last
// class into itself; the other cells pick a template instance by the classes' element kinds.
Value* refAsgnRM_PF(Value* t, Value* index, uint32_t M, Value* v, Value** slot, PcNode* node) {
  LinearSelection sel(t, index, M);
  switch (v->l2type) {
    case L2_RANGE:
      sel.require(v->len, false, node);
      return storeConverted<RealElems>(t, sel, v, slot);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: case L2_STRING:
      return storeBytes<RealElems>(t, sel, v, slot, node);
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_PROCESSED:
      sel.require(v->len, false, node);
      return grownAndWritten<RealElems>(t, sel, RealSource{v->rdata}, false, slot);
    // These kinds are read through EntrySource, not rdata. A value of length 1 is repeated over
    // the whole index, so one entry can fill three positions.
    case L2_BAND: case L2_SPARSE:
      sel.require(v->len, v->len == 1, node);
      return grownAndWritten<RealElems>(t, sel, EntrySource{v}, v->len == 1, slot);
    case L2_BIGINT: case L2_MPF:
      sel.require(v->len, v->len == 1, node);
      return storeConverted<RealElems>(t, sel, v, slot);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      return storeComplexIntoReal(t, sel, v, slot, node);
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

Value* refAsgnIM_PF(Value* t, Value* index, uint32_t M, Value* v, Value** slot, PcNode* node) {
  LinearSelection sel(t, index, M);
  switch (v->l2type) {
    case L2_RANGE:
      sel.require(v->len, false, node);
      return storeConverted<IntElems>(t, sel, v, slot);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: case L2_STRING:
      return storeBytes<IntElems>(t, sel, v, slot, node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      // The target turns real first; an integer target never holds complex elements.
      sel.require(v->len, v->l2type == L2_COMPLEX_SCALAR, node);
      Value* real = replaceInSlot(slot, t, convToDb(t));
      return refAsgnRM_PF(real, sel.index(), M, v, slot, node);
    }
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

// Targets of the last class: ranges, bytes, binaries, structured, complex, strings, the empty
// value; the rest refuse.
Value* refAsgnPF_PF(Value* t, Value* index, uint32_t M, Value* v, Value** slot, PcNode* node) {
  if (isMpTarget(t)) return refAsgnMP(t, index, M, v, slot, node);
  LinearSelection sel(t, index, M);
  // In x[i] = x the value is the target itself, and growing or converting it would disturb the
  // elements still to be read. uv must live until the store is done, because v points to what it
  // provides.
  Unaliased uv(v, t);
  v = uv.get();
  bool one = v->len == 1;
  unsigned vk = v->l2type;
  switch (t->l2type) {
    case L2_RANGE:
      // The comparison relies on the order of the kind constants: kinds after L2_COMPLEX_MATRIX
      // are refused here with the size message, whatever their length.
      if ((!one && sel.index()->len != v->len) || vk > L2_COMPLEX_MATRIX) error_refasgn_size_nomatch(node);
      return refAsgnRM_PF(replaceInSlot(slot, t, convToDb(t)), sel.index(), M, v, slot, node);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: {
      bool byteTarget = t->l2type == L2_BYTE_MATRIX;
      // A string is accepted by a byte target only; for a binary target it falls through to the
      // undefined-operation error.
      if (isBytesKind(vk) || (byteTarget && vk == L2_STRING))
        return byteTarget ? storeBytes<ByteElems>(t, sel, v, slot, node)
                          : storeBytes<BinaryElems>(t, sel, v, slot, node);
      if (isComplexKind(vk)) {
        sel.require(v->len, one, node);
        // The second call finds a complex target and ends in the complex case, so this recursion
        // goes one level deep.
        return refAsgnPF_PF(replaceInSlot(slot, t, convToCM(t)), sel.index(), M, v, slot, node);
      }
      error_undef_opr2(node, t, v, 0);
    }
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_BAND: case L2_SPARSE: case L2_PROCESSED:
      if (vk <= L2_PROCESSED) {  // ranges, bytes, binaries and the structured kinds
        sel.require(v->len, one, node);
        // A structured target may lose its shape through the store, so the returned record can
        // differ from t.
        return storeStructured(slot, sel, EntrySource{v}, one, node);
      }
      if (isComplexKind(vk)) {
        sel.require(v->len, one, node);
        return refAsgnPF_PF(replaceInSlot(slot, t, convToCM(t)), sel.index(), M, v, slot, node);
      }
      error_refasgn_size_nomatch(node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      if (isComplexKind(vk)) {
        // Broadcasting follows the kind here, not the length: a complex matrix with one element is
        // not repeated over a longer index.
        bool broadcast = vk == L2_COMPLEX_SCALAR;
        sel.require(v->len, broadcast, node);
        return storeComplexParts(t, sel, RealSource{compParts(v)->re->rdata},
                                 RealSource{compParts(v)->im->rdata}, broadcast, broadcast, slot);
      }
      // Another test on the order of the kind constants; the complex kinds have already been taken
      // above.
      if (vk <= L2_MPF) return storeRealIntoComplex(t, sel, v, slot, node);
      error_undef_opr2(node, t, v, 0);
    case L2_STRING: {
      sel.require(v->len, one, node);
      if (vk == L2_STRING || vk == L2_BYTE_MATRIX)
        return storeString(t, sel, M, ByteSource{bytesOf(v), v->len}, one, slot, node);
      // The converted copy belongs to this case and is released on both ways out.
      Value* b = convToByteMat(v);
      for (uint32_t k = 0; k < b->len; ++k)
        if (byteData(b)[k] == 0) {
          // storeString tests for zeros too, but its error does not come back here, so b would
          // never be released. Testing first also lets the message name the original value v.
          releaseMat(b);
          error_fail_conv_to_string(node, v);
        }
      Value* r = storeString(t, sel, M, ByteSource{byteData(b), b->len}, one, slot, node);
      releaseMat(b);
      return r;
    }
    case L2_NULL: {
      sel.require(v->len, one, node);
      // A null result means that this value kind has no matching target, so it must be tested
      // before z is used.
      Value* z = emptyTargetFor(slot, t, vk, M, 1);
      if (!z) error_undef_opr2(node, t, v, 0);
      // A range value gets a real target, which refAsgnRM_PF handles; the other kinds go round
      // again with z as a target of the last class.
      if (vk == L2_RANGE) return refAsgnRM_PF(z, sel.index(), M, v, slot, node);
      return refAsgnPF_PF(z, sel.index(), M, v, slot, node);
    }
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

// The one-index form's kernels, for the table.
struct LinearStores {
  using Fun = RefAsgnFun;
  template <class E, class V, bool Broadcast>
  static constexpr Fun numericKernel = numeric<E, V, Broadcast>;
  template <class V, bool Broadcast>
  static constexpr Fun numericIntoPFKernel = numericIntoPF<V, Broadcast>;
  static constexpr Fun RM_PF = refAsgnRM_PF;
  static constexpr Fun IM_PF = refAsgnIM_PF;
  // No early declaration is needed, since refAsgnPF_PF is defined above and does not use
  // LinearStores.
  static constexpr Fun PF_PF = refAsgnPF_PF;
};

}  // namespace

CLASS_PAIR_TABLE(RefAsgnFun, refAsgnFun, STORE_CLASS_CELLS(LinearStores));

// Makes room for position M in a real target without writing the value. The empty value becomes an
// M by 1 real matrix; other targets must already hold real elements, because growth treats them as
// such. Callers continue with the returned record.
Value* growRealForOneIndex(Value** slot, Value* t, uint32_t M) {
  if (t->l2type == L2_NULL) return emptyTargetFor(slot, t, L2_REAL_MATRIX, M, 1);
  return idxasgn::growForOneIndex<idxasgn::RealElems>(slot, t, M);
}
