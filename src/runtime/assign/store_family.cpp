// The out-of-line parts of the indexed-store family: band and sparse reads, the zero values
// empty targets become, the reference a message names.
#include "runtime/assign/store_family.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/element.h"

namespace idxasgn {

double EntrySource::operator[](size_t k) const {
  return mat_entry_fun[v->l2type](v, k);
}

Value* emptyTargetFor(Value** slot, Value* t, unsigned valueKind, uint32_t rows, uint32_t cols) {
  Value* m;
  switch (valueKind) {
    case L2_REAL_SCALAR: case L2_REAL_MATRIX: case L2_RANGE:
      m = zeroRealBlock(rows, cols);
      break;
    case L2_INT_SCALAR: case L2_INT_MATRIX:
      m = zeroFilled(newIntMat(rows, cols), sizeof(int32_t));
      break;
    case L2_BYTE_MATRIX:
      m = zeroFilled(newByteMat(rows, cols), 1);
      break;
    case L2_BINARY_MATRIX:
      m = zeroFilled(newBinaryMat(rows, cols), 1);
      break;
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      m = zeroComplexBlock(rows, cols);
      break;
    default:
      return nullptr;
  }
  return replaceInSlot(slot, t, m);
}

PcNode* referenceOf(PcNode* node) { return node && node->noperands ? node->operands[0] : node; }

}  // namespace idxasgn
