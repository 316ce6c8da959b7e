// Binary - with a value of the last storage class: the numeric kinds, by kind or kind pair.
//
// Band, sparse and big-integer values take part where their difference is that of their real
// copy. Differences built elsewhere (structured, sparse and big-integer kernels,
// multiprecision values) are refused as undefined here; the kinds past them take the cells of
// other_cells.cpp.
#include "linalg/compact_ops.h"
#include "arith/elementwise.h"
#include "arith/mp_kernels.h"
#include "arith/numeric_kernels.h"
#include "arith/other_kinds.h"
#include "arith/pf_roles.h"
#include "linalg/structured_ops.h"

using namespace arith;

namespace {

// A range on the left is the reversed difference negated; the result is our own new
// temporary, so it is negated where it stands.
Matrix* negatedInPlace(Matrix* m) {
  // A range keeps only its start and step in rdata, whatever its length, so exactly two numbers
  // change sign. Running the loop below over len would go past them. For 1, 3, 5 minus 10, the
  // reversed difference has start 9 and step -2, which becomes start -9 and step 2: -9, -7, -5.
  if (m->l2type == L2_RANGE) {
    m->rdata[0] = -m->rdata[0];
    m->rdata[1] = -m->rdata[1];
  } else {
    // This branch takes rdata as one double per element, so it must not be given a matrix of int32
    // elements.
    for (uint32_t k = 0; k < m->len; ++k) m->rdata[k] = -m->rdata[k];
  }
  return m;
}

}  // namespace

// mpOperator is asked first, and a null from it means that the pair is left to the switch. The
// switch has no case for L2_MPF, so this order matters. The same holds for the other cells here.
Matrix* subRS_PF(Matrix* s, Matrix* x, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Sub, s, x, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return subRS_RNG(s, x, node);
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
    case L2_BIGINT: return subRS_XXX(s, x, node);
    // Band and sparse values go to compactSub beside a real number, while subIS_PF reads them as
    // reals through realCombine.
    case L2_BAND: case L2_SPARSE: return compactSub(s, x, node);
    case L2_UPPER:
    case L2_LOWER:
    case L2_PROCESSED: return subRS_RM(s, x, node);
    // Taking each element from one number keeps mirrored elements equal, so the result can be
    // marked symmetric again. A triangular matrix gets no such mark, because its zeros become s: 5
    // - 0 is 5 on the empty side too.
    case L2_SYMM: return asStructured(subRS_RM(s, x, node), L2_SYMM);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(SUB_RS_PF, s, x, node);
      error_undef_opr2(node, s, x, OPR_SUB);
  }
}

// L2_BIGINT has no case of its own here, unlike in subRS_PF, because a big integer beside an
// integer isn't treated as its real copy.
Matrix* subIS_PF(Matrix* n, Matrix* x, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Sub, n, x, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return subIS_RNG(n, x, node);
    case L2_BYTE_MATRIX:
    // Beside an integer, bytes and binary digits are combined as integers; beside a real number
    // they are read as reals.
    case L2_BINARY_MATRIX: return intCombine<'-'>(n, x, node, OPR_SUB);
    case L2_BAND:
    case L2_SPARSE: return realCombine<'-'>(n, x, node, OPR_SUB);
    case L2_UPPER:
    case L2_LOWER:
    case L2_PROCESSED: return subIS_RM(n, x, node);
    case L2_SYMM: return asStructured(subIS_RM(n, x, node), L2_SYMM);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(SUB_IS_PF, n, x, node);
      error_undef_opr2(node, n, x, OPR_SUB);
  }
}

Matrix* subRM_PF(Matrix* m, Matrix* x, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Sub, m, x, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return subRM_RNG(m, x, node);
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
    case L2_BAND:
    case L2_SPARSE:
    case L2_BIGINT: return subRM_XXX(m, x, node);
    // L2_SYMM shares the plain case here and its result isn't marked symmetric, since m itself
    // need not be symmetric.
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM:
    case L2_PROCESSED: return subRM_RM(m, x, node);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(SUB_RM_PF, m, x, node);
      error_undef_opr2(node, m, x, OPR_SUB);
  }
}

Matrix* subIM_PF(Matrix* k, Matrix* x, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Sub, k, x, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return subIM_RNG(k, x, node);
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: return intCombine<'-'>(k, x, node, OPR_SUB);
    case L2_BAND:
    case L2_SPARSE: return realCombine<'-'>(k, x, node, OPR_SUB, false);  // as integer minus real
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM:
    case L2_PROCESSED: return subIM_RM(k, x, node);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(SUB_IM_PF, k, x, node);
      error_undef_opr2(node, k, x, OPR_SUB);
  }
}

// The operands keep their order in each call except for a range, where s is passed first and the
// sign is put right afterwards.
Matrix* subPF_RS(Matrix* x, Matrix* s, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Sub, x, s, node)) return r;
  switch (x->l2type) {
    case L2_RANGE: return negatedInPlace(subRS_RNG(s, x, node));
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
    case L2_BAND:
    case L2_SPARSE:
    case L2_BIGINT: return subXXX_RS(x, s, node);
    case L2_UPPER:
    case L2_LOWER:
    case L2_PROCESSED: return subRM_RS(x, s, node);
    // Subtracting one number from all elements leaves mirrored elements equal, so the symmetric
    // mark is restored.
    case L2_SYMM: return asStructured(subRM_RS(x, s, node), L2_SYMM);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(SUB_PF_RS, x, s, node);
      error_undef_opr2(node, x, s, OPR_SUB);
  }
}

Matrix* subPF_IS(Matrix* x, Matrix* n, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Sub, x, n, node)) return r;
  switch (x->l2type) {
    // For 1, 2, 3 minus 5, subIS_RNG gives start 4 and step -1, and the negation turns that into
    // start -4 and step 1: -4, -3, -2.
    case L2_RANGE: return negatedInPlace(subIS_RNG(n, x, node));
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: return intCombine<'-'>(x, n, node, OPR_SUB);
    case L2_BAND:
    case L2_SPARSE: return realCombine<'-'>(x, n, node, OPR_SUB);
    case L2_UPPER:
    case L2_LOWER:
    case L2_PROCESSED: return subRM_IS(x, n, node);
    case L2_SYMM: return asStructured(subRM_IS(x, n, node), L2_SYMM);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(SUB_PF_IS, x, n, node);
      error_undef_opr2(node, x, n, OPR_SUB);
  }
}

Matrix* subPF_RM(Matrix* x, Matrix* m, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Sub, x, m, node)) return r;
  switch (x->l2type) {
    // The reversed difference is a new matrix, so changing its signs leaves both m and x
    // untouched.
    case L2_RANGE: return negatedInPlace(subRM_RNG(m, x, node));
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
    case L2_BAND:
    case L2_SPARSE:
    case L2_BIGINT: return subXXX_RM(x, m, node);
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM:
    case L2_PROCESSED: return subRM_RM(x, m, node);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(SUB_PF_RM, x, m, node);
      error_undef_opr2(node, x, m, OPR_SUB);
  }
}

Matrix* subPF_IM(Matrix* x, Matrix* k, PcNode* node) {
  if (Matrix* r = mpOperator(MpOp::Sub, x, k, node)) return r;
  switch (x->l2type) {
    // The reversed difference is negated through rdata, so it relies on subIM_RNG returning a
    // range or a matrix of doubles.
    case L2_RANGE: return negatedInPlace(subIM_RNG(k, x, node));
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: return intCombine<'-'>(x, k, node, OPR_SUB);
    case L2_BAND:
    case L2_SPARSE: return realCombine<'-'>(x, k, node, OPR_SUB, false);  // as real minus integer
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM:
    case L2_PROCESSED: return subRM_IM(x, k, node);
    default:
      if (isArithOtherKind(x->l2type)) return otherKindCell(SUB_PF_IM, x, k, node);
      error_undef_opr2(node, x, k, OPR_SUB);
  }
}

// The pairs without a case here are those of sumPF_PF.
Matrix* subPF_PF(Matrix* a, Matrix* b, PcNode* node) {
  // numPair puts L2_MPF under None, which would send it on to the kind-pair table, so
  // multiprecision values have to be caught before the switch.
  if (Matrix* r = mpOperator(MpOp::Sub, a, b, node)) return r;
  // The case follows from the roles of both kinds. L2_UPPER with L2_UPPER is SameStructured,
  // L2_UPPER with L2_LOWER is FullFull, and L2_RANGE with L2_SPARSE is RealMix.
  switch (numPair(a, b)) {
    case NumPair::RangeRange: return dot_sbm_RNG_RNG(a, b, node, '-');
    case NumPair::CopyFull: return subXXX_RM(a, b, node);
    case NumPair::RealMix: return realCombine<'-'>(a, b, node, OPR_SUB);
    case NumPair::FullCopy: return subRM_XXX(a, b, node);
    case NumPair::Bytes: return dot_sbm_BY_BY(a, b, node, '-');
    case NumPair::Binary:
      // A null from binaryDigits means it has no result for this pair, and the two are then
      // subtracted as reals.
      if (Matrix* r = binaryDigits(a, b, node, OPR_SUB)) return r;
      return realCombine<'-'>(a, b, node, OPR_SUB);
    case NumPair::FullFull: return subRM_RM(a, b, node);
    // At least one side is built elsewhere; the table cell for its kind-pair code gives the
    // kernel, and an empty cell raises the undefined-operation error.
    case NumPair::None: return subOtherPF_PF(a, b, node);
    case NumPair::SameStructured: return structuredSameKind(a, b, node, '-');
    case NumPair::CompactCompact: return compactSub(a, b, node);
    // BigIntegers is the one NumPair value that gets here, for example L2_BIGINT with
    // L2_BYTE_MATRIX. L2_BIGINT with L2_RANGE is RealMix and is subtracted above.
    default: error_undef_opr2(node, a, b, OPR_SUB);
  }
}
