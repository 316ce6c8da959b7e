// Two-index stores x[i, j] = v: the kernel table and each target class's rules of size and kind.
#include "runtime/assign/store_grid.h"
#include "runtime/assign/store_family.h"
#include "runtime/assign/store_multiprecision.h"
#include "runtime/frames/errors.h"
#include "values/construct.h"
#include "values/payload.h"

using namespace idxasgn;

namespace {

// Writes a value over the crossing of a row index and a column index, with the kernel chosen by
// the storage classes of target and value. For two plain numeric classes the table leads to a
// template whose element kinds and broadcast flag are fixed at compile time. Once either side is
// of the last class, the kernel switches on l2type at run time and checks, converts or grows as
// that kind needs. Conversion may put a new record in the slot, so callers must go on with the
// returned target, not the pointer they passed.
template <class E, class V, bool Broadcast>
Value* numeric(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                Value** slot, PcNode* node) {
  GridSelection sel(t, rows, cols, R, C);
  return storeNumeric<E, V, Broadcast>(t, sel, v, slot, node);
}

// Values of the four numeric classes into targets of the last class; V the value's element kind.
template <class V, bool Broadcast>
Value* numericIntoPF(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                      Value** slot, PcNode* node) {
  if (isMpTarget(t)) return ref2AsgnMP(t, rows, cols, R, C, v, slot, node);
  GridSelection sel(t, rows, cols, R, C);
  constexpr bool isReal = std::is_same_v<V, RealElems>;
  ArraySource<typename V::T> src{V::data(v)};
  switch (t->l2type) {
    case L2_RANGE:
      // The length is checked while the range is still in the slot, so a refused store leaves it
      // unconverted.
      sel.require(v->len, Broadcast, node);
      return storeNumeric<RealElems, V, Broadcast>(replaceInSlot(slot, t, convToDb(t)), sel, v, slot, node);
    // Both kinds are written through ByteElems here, whereas the one-index form gives binary
    // targets a branch of their own.
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      sel.require(v->len, Broadcast, node);
      return grownAndWritten<ByteElems>(t, sel, src, Broadcast, slot);
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_BAND: case L2_SPARSE:
      sel.require(v->len, Broadcast, node);
      return storeStructured(slot, sel, src, Broadcast, node);
    case L2_PROCESSED:
      sel.require(v->len, Broadcast, node);
      makePlainReal(t);  // the cache would describe the old elements
      return storeNumeric<RealElems, V, Broadcast>(t, sel, v, slot, node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      sel.require(v->len, Broadcast, node);
      // The second flag belongs to the imaginary source: one zero serves all selected positions,
      // so storing 5 writes 5+0i even when the real parts come from a longer value.
      return storeComplexParts(t, sel, src, RealSource{&kZeroPart}, Broadcast, true, slot);
    case L2_NULL:
      sel.require(v->len, Broadcast, node);
      // A largest position of 0 means an empty index, so the empty target stays as it is; the
      // length check above still applies.
      if (R == 0 || C == 0) return t;
      // The new target takes the value's own element kind and just enough room: storing an integer
      // at [2, 3] makes a 2 by 3 integer matrix before the write.
      return storeNumeric<V, V, Broadcast>(
          emptyTargetFor(slot, t, isReal ? L2_REAL_MATRIX : L2_INT_MATRIX, R, C), sel, v, slot, node);
    default:
      break;
  }
  if (Broadcast && isReal) error_undef_opr2(referenceOf(node), t, v, 0);
  error_undef_opr2(node, t, v, 0);
}

// The kernels of a value of the last class into a real or integer target, and of the last
// class into itself; the other cells pick a template instance by the classes' element kinds.
Value* ref2AsgnRM_PF(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                      Value** slot, PcNode* node) {
  GridSelection sel(t, rows, cols, R, C);
  switch (v->l2type) {
    case L2_RANGE:
      sel.require(v->len, false, node);
      return storeConverted<RealElems>(t, sel, v, slot);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return storeBytes<RealElems>(t, sel, v, slot, node);
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_PROCESSED:
      sel.require(v->len, false, node);
      return grownAndWritten<RealElems>(t, sel, RealSource{v->rdata}, false, slot);
    case L2_BAND: case L2_SPARSE:
      sel.require(v->len, false, node);
      return grownAndWritten<RealElems>(t, sel, EntrySource{v}, false, slot);
    // Length 1 passes without asking the selection; a refused length is reported as an undefined
    // operation, not as a size mismatch.
    case L2_BIGINT: case L2_MPF:
      if (v->len != 1 && !sel.holds(v->len)) error_undef_opr2(node, t, v, 0);
      return storeConverted<RealElems>(t, sel, v, slot);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      return storeComplexIntoReal(t, sel, v, slot, node);
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

Value* ref2AsgnIM_PF(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                      Value** slot, PcNode* node) {
  GridSelection sel(t, rows, cols, R, C);
  switch (v->l2type) {
    case L2_RANGE:
      sel.require(v->len, false, node);
      return storeConverted<IntElems>(t, sel, v, slot);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return storeBytes<IntElems>(t, sel, v, slot, node);
    case L2_BAND: case L2_SPARSE:
      if (!sel.holds(v->len)) error_undef_opr2(node, t, v, 0);
      return grownAndWritten<IntElems>(t, sel, EntrySource{v}, false, slot);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      // Only a complex matrix has its length tested, and that must precede the conversion below,
      // which already changes the slot.
      if (v->l2type == L2_COMPLEX_MATRIX && !sel.holds(v->len)) error_undef_opr2(node, t, v, 0);
      // The target turns real first; an integer target never holds complex elements.
      Value* real = replaceInSlot(slot, t, convToDb(t));
      return ref2AsgnRM_PF(real, sel.rows(), sel.cols(), R, C, v, slot, node);
    }
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

// Declared early because the two depend on each other: GridStores needs this address, and the body
// needs the complete GridStores.
Value* ref2AsgnPF_PF(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                      Value** slot, PcNode* node);

// The two-index form's kernels, for the table and the shared switch of the last class.
struct GridStores {
  using Fun = Ref2AsgnFun;
  using Sel = GridSelection;
  template <class E, class V, bool Broadcast>
  static constexpr Fun numericKernel = numeric<E, V, Broadcast>;
  template <class V, bool Broadcast>
  static constexpr Fun numericIntoPFKernel = numericIntoPF<V, Broadcast>;
  static constexpr Fun RM_PF = ref2AsgnRM_PF;
  static constexpr Fun IM_PF = ref2AsgnIM_PF;
  static constexpr Fun PF_PF = ref2AsgnPF_PF;
  static constexpr Fun MP = ref2AsgnMP;
  // Meant for storeLastClassByTwo; LinearStores has no such constant because the one-index form
  // writes out its own switch.
  static constexpr bool kEmptyRefusesBySize = true;
};

Value* ref2AsgnPF_PF(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                      Value** slot, PcNode* node) {
  return storeLastClassByTwo<GridStores>(t, rows, cols, R, C, v, slot, node);
}

}  // namespace

CLASS_PAIR_TABLE(Ref2AsgnFun, ref2AsgnFun, STORE_CLASS_CELLS(GridStores));
