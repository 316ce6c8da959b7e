// + with a value of the last storage class: the numeric kinds, chosen by kind or kind pair.
//
// Band, sparse and big-integer values take part where their sum is that of their real copy.
// Sums built elsewhere (structured, sparse and big-integer kernels, multiprecision values) are
// refused as undefined here; the kinds past them take the cells of other_cells.cpp.
#include "arith/elementwise.h"
#include "arith/mp_kernels.h"
#include "arith/numeric_kernels.h"
#include "arith/other_kinds.h"
#include "arith/pf_roles.h"
#include "linalg/structured_ops.h"
#include "linalg/compact_ops.h"

using namespace arith;

// The other operand always stands on the right: a sum with a value of the last class is
// taken as if written the other way round.
Matrix* sumRS_PF(Matrix* s, Matrix* x, PcNode* n) { return sumPF_RS(x, s, n); }
Matrix* sumRM_PF(Matrix* m, Matrix* x, PcNode* n) { return sumPF_RM(x, m, n); }
Matrix* sumIS_PF(Matrix* k, Matrix* x, PcNode* n) { return sumPF_IS(x, k, n); }
Matrix* sumIM_PF(Matrix* m, Matrix* x, PcNode* n) { return sumPF_IM(x, m, n); }

Matrix* sumPF_RS(Matrix* x, Matrix* s, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Sum, x, s, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return sumRS_RNG(s, x, node);
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
    case L2_BAND:
    case L2_SPARSE:
    case L2_BIGINT: return sumXXX_RS(x, s, node);
    case L2_UPPER:
    case L2_LOWER:
    case L2_PROCESSED: return sumRM_RS(x, s, node);
    case L2_SYMM: return asStructured(sumRM_RS(x, s, node), L2_SYMM);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(SUM_PF_RS, x, s, node);
      error_undef_opr2(node, x, s, OPR_SUM);
  }
}

Matrix* sumPF_RM(Matrix* x, Matrix* m, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Sum, x, m, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return sumRM_RNG(m, x, node);
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
    case L2_BAND:
    case L2_BIGINT: return sumXXX_RM(x, m, node);
    case L2_SPARSE: return compactSum(x, m, node);
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM:
    case L2_PROCESSED: return sumRM_RM(x, m, node);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(SUM_PF_RM, x, m, node);
      error_undef_opr2(node, x, m, OPR_SUM);
  }
}

// Bytes with integers are integers: the byte side is read as int32.
Matrix* sumPF_IS(Matrix* x, Matrix* k, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Sum, x, k, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return sumIS_RNG(k, x, node);
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: return intCombine<'+'>(x, k, node, OPR_SUM);
    case L2_BAND:
    case L2_SPARSE: return realCombine<'+'>(x, k, node, OPR_SUM);
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM:
    case L2_PROCESSED: return sumRM_IS(x, k, node);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(SUM_PF_IS, x, k, node);
      error_undef_opr2(node, x, k, OPR_SUM);
  }
}

Matrix* sumPF_IM(Matrix* x, Matrix* m, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Sum, x, m, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return sumIM_RNG(m, x, node);
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: return intCombine<'+'>(x, m, node, OPR_SUM);
    case L2_BAND: return sumXXX_RM(x, m, node);
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM:
    case L2_PROCESSED: return sumRM_IM(x, m, node);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(SUM_PF_IM, x, m, node);
      error_undef_opr2(node, x, m, OPR_SUM);
  }
}

// Big integers, structure-keeping sums, band and sparse pairs and the kinds built elsewhere
// have kernels of their own.
Matrix* sumPF_PF(Matrix* a, Matrix* b, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Sum, a, b, node)) return r;
  switch (numPair(a, b)) {
    case NumPair::RangeRange: return dot_sbm_RNG_RNG(a, b, node, '+');
    case NumPair::CopyFull: return sumXXX_RM(a, b, node);
    case NumPair::RealMix: return realCombine<'+'>(a, b, node, OPR_SUM);
    case NumPair::FullCopy: return sumRM_XXX(a, b, node);
    case NumPair::Bytes: return dot_sbm_BY_BY(a, b, node, '+');
    case NumPair::Binary:
      if (Matrix* r = binaryDigits(a, b, node, OPR_SUM)) return r;
      return realCombine<'+'>(b, a, node, OPR_SUM);  // the right operand's shape leads
    case NumPair::FullFull: return sumRM_RM(a, b, node);
    case NumPair::None: return sumOtherPF_PF(a, b, node);
    case NumPair::SameStructured: return structuredSameKind(a, b, node, '+');
    case NumPair::CompactCompact: return compactSum(a, b, node);
    default: error_undef_opr2(node, a, b, OPR_SUM);
  }
}
