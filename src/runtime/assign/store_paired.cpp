// Paired-index stores x[r; c] = v: the kernel table and each target class's rules of size and
// kind.
#include "runtime/assign/store_paired.h"
#include "runtime/assign/store_family.h"
#include "runtime/assign/store_multiprecision.h"
#include "runtime/frames/errors.h"
#include "values/construct.h"
#include "values/payload.h"

namespace {

using namespace idxasgn;

// Real and integer targets with values of the four numeric classes; the real target with a
// real value has every pairing.
template <class E, class V, bool Broadcast>
Value* numeric(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                Value** slot, PcNode* node) {
  // Positions are matched one to one: rows 1, 2 with columns 3, 4 name the cells (1,3) and (2,4),
  // not the four cells of a grid.
  PairedSelection sel(t, rows, cols, R, C);
  return storeNumeric<E, V, Broadcast>(t, sel, v, slot, node);
}

// Declared ahead because the integer kernel hands its converted target to it, while its definition
// needs PairedStores, which in turn names that kernel.
Value* refMAsgnPF_PF(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                      Value** slot, PcNode* node);

Value* refMAsgnRM_PF(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                      Value** slot, PcNode* node) {
  PairedSelection sel(t, rows, cols, R, C);
  switch (v->l2type) {
    case L2_RANGE: {
      // The count is tested before the conversion, so a refusal comes while there is no temporary
      // to release.
      if (!sel.holds(v->len)) error_refasgnm_size_nomatch(node);
      Value* d = convToDb(v);
      // Broadcast is false, so number k of the range goes to pair k: a range of 5 and 6 stored at
      // (1,3) and (2,4) puts 5 in the first and 6 in the second.
      Value* r = numeric<RealElems, RealElems, false>(t, sel.rows(), sel.cols(), R, C, d, slot, node);
      releaseMat(d);
      return r;
    }
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return storeBytes<RealElems>(t, sel, v, slot, node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      return storeComplexIntoReal(t, sel, v, slot, node);
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

Value* refMAsgnIM_PF(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                      Value** slot, PcNode* node) {
  PairedSelection sel(t, rows, cols, R, C);
  switch (v->l2type) {
    case L2_RANGE: {
      if (!sel.holds(v->len)) error_refasgnm_size_nomatch(node);
      Value* d = convToIntMat(v);
      Value* r = numeric<IntElems, IntElems, false>(t, sel.rows(), sel.cols(), R, C, d, slot, node);
      releaseMat(d);
      return r;
    }
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return storeBytes<IntElems>(t, sel, v, slot, node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      // The size test has to precede the replacement below; otherwise a refused statement would
      // already have turned the integer target into a complex one.
      sel.require(v->len, v->len == 1, node);
      // The store restarts with the complex replacement as its target, since the old record has
      // lost the slot's link and must not be written.
      return refMAsgnPF_PF(replaceInSlot(slot, t, convToCM(t)), sel.rows(), sel.cols(), R, C, v, slot, node);
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

// Targets of the last class with values of the four numeric classes; V the value's element kind.
template <class V, bool Broadcast>
Value* numericIntoPF(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                      Value** slot, PcNode* node) {
  // Taken before a selection is built, because the multiprecision kernel makes its own and
  // converts the value itself.
  if (isMpTarget(t)) return refMAsgnMP(t, rows, cols, R, C, v, slot, node);
  PairedSelection sel(t, rows, cols, R, C);
  constexpr bool isReal = std::is_same_v<V, RealElems>;
  ArraySource<typename V::T> src{V::data(v)};
  unsigned tk = t->l2type;
  if (tk == L2_PROCESSED) {
    // The cache would describe the old elements; the real kernel chooses the pairing.
    makePlainReal(t);
    return storeNumeric<RealElems, V, Broadcast>(t, sel, v, slot, node);
  }
  // Sizes are settled before a case below replaces the target. An integer value for a structured
  // target therefore meets the size test first and the refusal of its kind afterwards.
  bool structured = tk == L2_UPPER || tk == L2_LOWER || tk == L2_SYMM || tk == L2_BAND || tk == L2_SPARSE;
  if (structured && isReal && !Broadcast) {
    if (!sel.holds(v->len)) error_refasgn2_size_nomatch(node);
  } else {
    sel.require(v->len, Broadcast, node);
  }
  switch (tk) {
    case L2_RANGE:
      // A range has no elements of its own to overwrite, so it is expanded into a real matrix in
      // the slot and the store works on that.
      return storeNumeric<RealElems, V, Broadcast>(replaceInSlot(slot, t, convToDb(t)), sel, v, slot, node);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return grownAndWritten<ByteElems>(t, sel, src, Broadcast, slot);
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_BAND: case L2_SPARSE:
      if (isReal) return storeStructured(slot, sel, src, Broadcast, node);
      break;
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      // The value supplies the real parts and the zero the imaginary ones, so 5 stored over 2+3i
      // leaves 5+0i.
      return storeComplexParts(t, sel, src, RealSource{&kZeroPart}, Broadcast, true, slot);
    case L2_NULL:
      // An empty target takes the value's own kind, so nothing is converted; pairs (1,3) and (2,1)
      // give R = 2 and C = 3.
      return storeNumeric<V, V, Broadcast>(
          emptyTargetFor(slot, t, isReal ? L2_REAL_MATRIX : L2_INT_MATRIX, R, C), sel, v, slot, node);
    default:
      break;
  }
  error_undef_opr2(node, t, v, 0);
}

// The paired form's kernels, for the table and the shared switch of the last class.
struct PairedStores {
  using Fun = RefMAsgnFun;
  using Sel = PairedSelection;
  template <class E, class V, bool Broadcast>
  static constexpr Fun numericKernel = numeric<E, V, Broadcast>;
  template <class V, bool Broadcast>
  static constexpr Fun numericIntoPFKernel = numericIntoPF<V, Broadcast>;
  static constexpr Fun RM_PF = refMAsgnRM_PF;
  static constexpr Fun IM_PF = refMAsgnIM_PF;
  static constexpr Fun PF_PF = refMAsgnPF_PF;
  static constexpr Fun MP = refMAsgnMP;
  static constexpr bool kEmptyRefusesBySize = false;
};

Value* refMAsgnPF_PF(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                      Value** slot, PcNode* node) {
  return storeLastClassByTwo<PairedStores>(t, rows, cols, R, C, v, slot, node);
}

}  // namespace

// Stands outside the unnamed namespace because the header declares the table extern; the cells
// must keep the order oprCell computes.
CLASS_PAIR_TABLE(RefMAsgnFun, refMAsgnFun, STORE_CLASS_CELLS(PairedStores));
