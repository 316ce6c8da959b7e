// Unary minus and transpose of the kinds past the numbers; an unnamed kind is an undefined
// operation. Their binary cells are rows of each operator's kind grid (kind_grid.h).
#include "runtime/arith/elementwise.h"
#include "runtime/arith/kind_grid_kernels.h"

using namespace arith;

Value* negOtherPF(Value* x, PcNode* node) {
  switch (x->l2type) {
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: return negCX(x, node);
    case L2_LIST: case L2_VLIST: return negLS(x, node);
    case L2_UFUNC: case L2_BFUNC: return negFN(x, node);
    case L2_RMDM: case L2_CMDM: return negMD(x, node);
    default: error_undef_opr(node, x, OPR_NEG);
  }
}

Value* trsOtherPF(Value* x, PcNode* node) {
  if (isComplex(x)) return trsCX(x, node);
  error_undef_opr(node, x, OPR_TRS);
}
