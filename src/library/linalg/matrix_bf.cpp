// The inverse, det, trace and sparsity builtins.
#include <cstdint>
#include "library/support/bfargs.h"
#include "kernels/elements/mp_kernels.h"
#include "library/builtins/compact_builtins.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/factor_cache.h"
#include "kernels/linalg/gauss.h"
#include "library/linalg/kernels.h"
#include "library/linalg/linalg_bf.h"
#include "library/linalg/linalg_bf_support.h"
#include "kernels/linalg/lu.h"
#include "kernels/linalg/sparse_factor.h"
#include "kernels/linalg/symm_factor.h"
#include "kernels/linalg/triangular.h"
#include "values/clone.h"
#include "values/mpfconv.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/element.h"
#include "values/payload.h"
#include "values/pools.h"

using namespace linalg_bf;

namespace {

// The n x n real identity as a plain matrix (n >= 2).
Value* identityMatrix(uint32_t n) {
  // Only the diagonal is written below, so the allocation has to come back zero-filled.
  Value* x = allocRealMat_ini(n * n, n, n);
  for (uint32_t i = 0; i < n; ++i) x->rdata[size_t(i) * n + i] = 1.0;
  return x;
}

const BandDescriptor* bandOf(const Value* a) { return static_cast<const BandDescriptor*>(a->xdata); }

// The inverse through the held Crout factor: L U X = P, P the permutation of the rows.
Value* inverseFromLU(Value* a) {
  ProcessedMatrix* pm = cacheOf(lu_rm(a));
  const uint32_t n = a->nrows;
  Value* x = allocRealMat_ini(a->len, n, n);
  // Row i of P has its single 1 in column pivots[i]. With n = 2 and pivots {1, 0}, elements 1 and
  // 2 are set, which is the identity with its rows swapped.
  for (uint32_t i = 0; i < n; ++i) x->rdata[size_t(i) * n + intData(pm->pivots)[i]] = 1.0;
  return lusolve(pm->lu, x);
}

// A triangle solved against the identity in place.
Value* inverseTriangle(Value* a) {
  const uint32_t n = a->nrows;
  Value* x = identityMatrix(n);
  // x is both right-hand side and destination, so the solve overwrites the identity with the
  // inverse. inverse_bf sends only the two triangle kinds here, so the else branch means L2_LOWER.
  if (a->l2type == L2_UPPER) backsubs(n, a->rdata, n, x->rdata, x->rdata);
  else forwardsubs(n, a->rdata, n, x->rdata, x->rdata);
  return x;
}

// A diagonal band: the reciprocals of its diagonal.
Value* inverseDiagonalBand(Value* a) {
  const uint32_t n = a->nrows;
  Value* x = newBandMat(n, 0, 0);
  // A diagonal of 2 and 4 becomes 0.5 and 0.25; a zero entry gives an infinity rather than an
  // error.
  for (uint32_t i = 0; i < n; ++i) x->rdata[i] = 1.0 / a->rdata[i];
  return x;
}

// Column by column through the sparse factor; a matrix that cannot be factored is singular and
// is eliminated densely, which gives the infinities and NaN of a singular inverse.
Value* inverseSparse(Value* a) {
  // A null result is the signal that the factorization failed; only then is the dense path below
  // paid for.
  if (Value* x = sp_inverse(a)) return x;
  const uint32_t n = a->nrows;
  Value* d = convToDb(a);
  Value* x = identityMatrix(n);
  // The elimination works on the dense copy d and turns x from the identity into the result, so d
  // is released and x is handed back.
  gmElim(n, n, d->rdata, x->rdata);
  releaseMat(d);
  return x;
}

// The inverse by way of a real copy. The copy is released without comparing it with a, so this
// suits only kinds that convToDb really has to convert, not a matrix that is already real.
Value* inverseOfCopy(Value* a) {
  Value* copy = convToDb(a);
  Value* r = inverseRM(copy);
  releaseMat(copy);
  return r;
}

// det through the held Crout factor: L carries the diagonal.
double detFromLU(Value* a) {
  ProcessedMatrix* pm = cacheOf(lu_rm(a));
  // The product of the diagonal must be corrected by the sign of the row permutation: pivots 2 and
  // 3 with one row swap give -6.
  return pivotProduct(a->nrows, pm->lu->rdata) * get_permutation_sign(a->nrows, intData(pm->pivots));
}

// A determinant of 0 is shown as 0 whatever sign the products left on it.
Value* detValue(double d) { return newRealScalarMat(d == 0.0 ? 0.0 : d); }

double detOfCopy(Value* a) {
  Value* copy = convToDb(a);
  double d = findDet(copy);
  releaseMat(copy);
  return d;
}

}  // namespace

Value* inverse_bf(Value* a, Vector*, PcNode* node) {
  // Kinds without an inverse and matrices that are empty or not square stop here, so the cases
  // below may read element 0 and treat nrows as the order. error_bf_arg_domain is relied on not to
  // return.
  if (a->l2type >= L2_LIST || a->l2type == L2_RANGE || !isFilledSquare(a)) error_bf_arg_domain(node, "inverse");
  switch (a->l2type) {
    // The 1.0 makes this a real division: the integer 4 gives 0.25, not 0.
    case L2_INT_SCALAR: return newRealScalarMat(1.0 / intData(a)[0]);
    case L2_REAL_SCALAR: return newRealScalarMat(1.0 / a->rdata[0]);
    case L2_REAL_MATRIX: case L2_PROCESSED: return inverseFromLU(a);
    case L2_UPPER: case L2_LOWER: return inverseTriangle(a);
    case L2_SYMM: return symm_inverse(a);
    case L2_BAND:
      // Only a purely diagonal band keeps its shape when inverted; with even one further diagonal
      // the inverse generally fills in, so it takes the general band routine.
      if (bandOf(a)->lower == 0 && bandOf(a)->upper == 0) return inverseDiagonalBand(a);
      return compact_inverse(a, node);
    case L2_SPARSE: return inverseSparse(a);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: return inverseCM(a);
    case L2_BIGINT: case L2_MPF: {
      // Big integers have no integer inverse: both are inverted in multiprecision floats.
      Value* m = a->l2type == L2_MPF ? a : convToMpf(a);
      const uint32_t n = a->nrows;
      Value* id = allocMpfMat(n, n);
      for (uint32_t i = 0; i < n; ++i) int_to_mpf(1, static_cast<Mpf**>(id->xdata)[size_t(i) * n + i]);
      // Solving m X = id gives the inverse. The identity is released afterwards, and m only if it
      // was converted here, since otherwise it is the caller's argument.
      Value* r = bslMPF_MPF(id, m, node);
      releaseMat(id);
      if (m != a) releaseMat(m);
      return r;
    }
    default: return inverseOfCopy(a);  // integer, byte and binary matrices
  }
}

Value* det_bf(Value* a, Vector*, PcNode* node) {
  switch (a->l2type) {
    case L2_INT_SCALAR: case L2_REAL_SCALAR:
      return a;
    case L2_INT_MATRIX: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      // A single element is its own determinant and is returned as it stands, keeping its kind;
      // larger integer matrices give a real result.
      if (a->len == 1) return a;
      if (!isFilledSquare(a)) error_bf_arg_domain(node, "det");
      return detValue(detOfCopy(a));
    case L2_SPARSE:
      if (!isFilledSquare(a)) error_bf_arg_domain(node, "det");
      return detValue(sp_det(a));
    case L2_REAL_MATRIX: case L2_PROCESSED:
      if (!isFilledSquare(a)) error_bf_arg_domain(node, "det");
      // A temporary's factor would be freed with it: factored in its own elements, unkept.
      if (a->l2type == L2_REAL_MATRIX && a->status == MAT_TEMP)
        return detValue(luDeterminantInPlace(a->nrows, a->rdata));
      // Uses the same held factor as inverseFromLU, unlike the temporary above, whose elements are
      // overwritten.
      return detValue(detFromLU(a));
    case L2_UPPER: case L2_LOWER:
      // The determinant of a triangle is the product of its diagonal, so nothing is factored and
      // no permutation sign is needed.
      return detValue(pivotProduct(a->nrows, a->rdata));
    case L2_SYMM:
      return detValue(findDet(a));
    case L2_BAND: {
      Value* r = compact_det(a);
      // The number is read out before its holder r is released.
      double d = r->rdata[0];
      releaseMat(r);
      return detValue(d);
    }
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      if (!isFilledSquare(a)) error_bf_arg_domain(node, "det");
      double re, im;
      findCMDet(a, &re, &im);
      // Negative zero compares equal to 0.0, so each part is cleared of its sign separately, as
      // detValue does for reals.
      return newCompScalarMat(re == 0.0 ? 0.0 : re, im == 0.0 ? 0.0 : im);
    }
    default:
      error_bf_arg_domain(node, "det");
  }
}

Value* trace_bf(Value* a, Vector*, PcNode* node) {
  const uint32_t n = a->nrows;
  switch (a->l2type) {
    case L2_INT_SCALAR: case L2_REAL_SCALAR:
      return a;
    case L2_BAND: {
      double s = 0.0;
      // Band storage holds n slots per diagonal, starting with the uppermost, so the main diagonal
      // follows the upper ones: with upper = 1 and n = 4 it starts at element 4.
      const double* diagonal = a->rdata + size_t(bandOf(a)->upper) * n;
      for (uint32_t i = 0; i < n; ++i) s += diagonal[i];
      return newRealScalarMat(s);
    }
    default:
      break;
  }
  // Scalars and bands have already returned. Multiprecision kinds must be refused here because the
  // default case below would read their elements as doubles.
  if (a->l2type >= L2_LIST || a->l2type == L2_RANGE || a->l2type == L2_BIGINT || a->l2type == L2_MPF ||
      !isFilledSquare(a))
    error_bf_arg_domain(node, "trace");
  switch (a->l2type) {
    case L2_INT_MATRIX: {
      // The sum is unsigned because signed overflow is undefined in C++: 2147483647 + 1 comes out
      // as -2147483648 after the cast back.
      uint32_t s = 0;  // wraps like the integer kind
      for (uint32_t i = 0; i < n; ++i) s += static_cast<uint32_t>(intData(a)[size_t(i) * n + i]);
      return newIntScalarMat(static_cast<int32_t>(s));
    }
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: {
      if (a->len == 1) return a;
      int32_t s = 0;
      for (uint32_t i = 0; i < n; ++i) s += byteData(a)[size_t(i) * n + i];
      return newIntScalarMat(s);
    }
    case L2_SPARSE: {
      double s = 0.0;
      // Sparse storage has no fixed offset for a diagonal element, so each is looked up by row and
      // column.
      for (uint32_t i = 0; i < n; ++i) s += SPARSE_entry2(a, i, i);
      return newRealScalarMat(s);
    }
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      double re = 0.0, im = 0.0;
      for (uint32_t i = 0; i < n; ++i) {
        re += compParts(a)->re->rdata[size_t(i) * n + i];
        im += compParts(a)->im->rdata[size_t(i) * n + i];
      }
      return newCompScalarMat(re, im);
    }
    default: {  // the real kinds with full storage
      double s = 0.0;
      // Diagonal elements lie n + 1 apart: 0, 4 and 8 for n = 3.
      for (uint32_t i = 0; i < n; ++i) s += a->rdata[size_t(i) * n + i];
      return newRealScalarMat(s);
    }
  }
}

Value* sparsity_bf(Value* a, Vector*, PcNode* node) {
  switch (a->l2type) {
    case L2_RANGE:
      return newRealScalarMat(1.0 - 2.0 / a->len);
    case L2_BAND: {
      const BandDescriptor* d = bandOf(a);
      // Counts the diagonals from lower to upper, where those below the main one have negative
      // offsets: upper = 1 and lower = -1 make 3, so 6 rows give 1 - 3/6 = 0.5. The subtraction is
      // done in 64 bits.
      return newRealScalarMat(1.0 - double(int64_t(d->upper) - d->lower + 1) / a->nrows);
    }
    case L2_SPARSE: {
      const SparseMatrix* sp = static_cast<const SparseMatrix*>(a->xdata);
      uint64_t stored = 0;
      for (uint32_t i = 0; i < sp->nlines; ++i) stored += sp->counts[i];
      // The element count is formed in double, since the 32-bit product could wrap. 5 stored
      // entries in a 10 by 10 matrix give 0.95.
      return newRealScalarMat(1.0 - double(stored) / (double(sp->nlines) * sp->linelen));
    }
    case L2_BIGINT: case L2_MPF: case L2_LIST: case L2_VLIST: case L2_UFUNC: case L2_BFUNC: case L2_OBJECT:
      error_bf_arg_domain(node, "sparsity");
    default:
      if (a->l2type >= L2_STRING) error_bf_arg_domain(node, "sparsity");
      // The other matrix kinds are not scanned for zeros; they all get the shared false value.
      return theFalseMat();
  }
}
