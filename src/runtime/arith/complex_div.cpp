// Complex division: element-wise quotients by Smith's method and complex elimination solves.
#include "runtime/arith/complex_div.h"
#include "runtime/frames/errors.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/gauss.h"
#include "kernels/linalg/scratch.h"
#include "kernels/elements/complex_fn.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/payload.h"

namespace {

// The two parts of an operand; a real operand has no imaginary array (zero).
struct Parts {
  // Both pointers are borrowed from the operand's own arrays, so a Parts must not outlive the
  // value it was made from, and nothing is written through it.
  const double* re;
  const double* im;
};

Parts partsOf(Value* m) {
  if (isComplex(m)) return {compParts(m)->re->rdata, compParts(m)->im->rdata};
  return {m->rdata, nullptr};
}

// Reads a missing imaginary array as zero, so a caller can take an element's imaginary part
// without first asking whether the operand is real.
double imAt(const Parts& p, size_t k) { return p.im ? p.im[k] : 0.0; }

// A complex value of shape's rows and columns whose element k is q(k).
template <class Quotient>
Value* elementwise(const Value* shape, Quotient q) {
  Value* r = allocCompMat(shape->len, shape->nrows, shape->ncols);
  double* re = compParts(r)->re->rdata;
  double* im = compParts(r)->im->rdata;
  // q writes both parts of element k through the pointers. It runs only inside this loop, so the
  // callers' lambdas may capture their locals by reference.
  for (uint32_t k = 0; k < shape->len; ++k) q(k, &re[k], &im[k]);
  return r;
}

// The quotient of every element of the matrix side by the scalar side, or the other way.
Value* matrixByScalar(Value* B, Value* a) {
  Parts x = partsOf(B), y = partsOf(a);
  double ar = y.re[0], ai = imAt(y, 0);
  // A real divisor divides each part on its own: (3+4i)/2 gives 1.5 and 2.
  if (!y.im)
    return elementwise(B, [&](uint32_t k, double* re, double* im) {
      *re = x.re[k] / ar;
      *im = imAt(x, k) / ar;
    });
  // The divisor is complex from here on. A real dividend takes the kernel without an imaginary
  // numerator: 2/(1+i) gives 1-i.
  if (!x.im)
    return elementwise(B, [&](uint32_t k, double* re, double* im) {
      real_cmpl_div(&x.re[k], &ar, &ai, re, im);
    });
  // Both imaginary arrays exist once the two tests above have failed, so x.im is indexed directly.
  return elementwise(B, [&](uint32_t k, double* re, double* im) {
    cmpl_div(x.re[k], x.im[k], ar, ai, re, im);
  });
}

// The mirror of matrixByScalar: the result takes its shape from the divisor A, and the one
// dividend is divided by each element of A in turn.
Value* scalarByMatrix(Value* b, Value* A) {
  Parts x = partsOf(b), y = partsOf(A);
  double br = x.re[0], bi = imAt(x, 0);
  if (!y.im)
    return elementwise(A, [&](uint32_t k, double* re, double* im) {
      *re = br / y.re[k];
      *im = bi / y.re[k];
    });
  if (!x.im)
    return elementwise(A, [&](uint32_t k, double* re, double* im) {
      real_cmpl_div(&br, &y.re[k], &y.im[k], re, im);
    });
  return elementwise(A, [&](uint32_t k, double* re, double* im) {
    cmpl_div(br, bi, y.re[k], y.im[k], re, im);
  });
}

// Copies one part of an operand into scratch, since elimination overwrites the arrays it is given.
// An absent imaginary part is written out as zeros.
void fillPart(Scratch& dst, const Parts& p, bool imag, uint32_t len) {
  const double* src = imag ? p.im : p.re;
  if (src)
    dcopy(len, src, dst.data());
  else
    resetd(dst.data(), len);
}

// As fillPart, but transposed; rows and cols are the operand's dimensions before transposing. No
// sign changes, so this is the plain transpose and not the conjugate one.
void transposePart(Scratch& dst, const Parts& p, bool imag, uint32_t rows, uint32_t cols) {
  const double* src = imag ? p.im : p.re;
  if (src)
    transpose(rows, cols, src, dst.data());
  else
    resetd(dst.data(), rows * cols);
}

// X A = B as A' X' = B' on transposed copies; A real or complex, B real or complex.
Value* rightSystem(Value* B, Value* A, PcNode* node) {
  // n is the order of A and k the number of right-hand sides. With B 2x3 and A 3x3, n = 3 and k =
  // 2: B' is 3x2, and the solution X' is turned back into a 2x3 X.
  uint32_t n = A->nrows, k = B->nrows;
  if (A->ncols != n || B->ncols != n) error_size_nomatch(node, B, A, OPR_DVD);
  Parts pa = partsOf(A), pb = partsOf(B);
  Scratch ar(A->len), br(B->len), bi(B->len);
  transposePart(ar, pa, false, n, n);
  transposePart(br, pb, false, k, n);
  transposePart(bi, pb, true, k, n);
  if (pa.im) {
    Scratch ai(A->len);
    transposePart(ai, pa, true, n, n);
    cgmElim(n, k, ar.data(), ai.data(), br.data(), bi.data());
  } else {
    // A real A needs no imaginary copy: both parts of B are right-hand sides of the same real
    // matrix.
    gmElim2(n, k, ar.data(), br.data(), bi.data());
  }
  Value* X = allocCompMat(B->len, k, n);
  // Elimination has left X' in br and bi, n by k, where B' stood.
  transpose(n, k, br.data(), compParts(X)->re->rdata);
  transpose(n, k, bi.data(), compParts(X)->im->rdata);
  return X;
}

// A X = B on copies; the solution is written straight into the result's parts.
Value* leftSystem(Value* B, Value* A, PcNode* node) {
  uint32_t n = A->nrows, k = B->ncols;
  if (A->ncols != n || B->nrows != n) error_size_nomatch(node, A, B, OPR_BSL);
  Parts pa = partsOf(A), pb = partsOf(B);
  Value* X = allocCompMat(B->len, n, k);
  double* xr = compParts(X)->re->rdata;
  double* xi = compParts(X)->im->rdata;
  // X has B's shape, so its parts first hold the right-hand sides and elimination turns them into
  // the solution in place; B itself stays unchanged.
  dcopy(B->len, pb.re, xr);
  if (pb.im)
    dcopy(B->len, pb.im, xi);
  else
    resetd(xi, B->len);
  Scratch ar(A->len);
  fillPart(ar, pa, false, A->len);
  if (pa.im) {
    Scratch ai(A->len);
    fillPart(ai, pa, true, A->len);
    cgmElim(n, k, ar.data(), ai.data(), xr, xi);
  } else {
    gmElim2(n, k, ar.data(), xr, xi);
  }
  return X;
}

}  // namespace

// Two scalars are the one-element case of the same loop.
Value* dvdCS_CS(Value* b, Value* a, PcNode*) { return matrixByScalar(b, a); }
Value* dvdCS_RS(Value* b, Value* s, PcNode*) { return matrixByScalar(b, s); }
Value* dvdRS_CS(Value* s, Value* a, PcNode*) { return matrixByScalar(s, a); }
Value* dvdCM_CS(Value* B, Value* a, PcNode*) { return matrixByScalar(B, a); }
Value* dvdCM_RS(Value* B, Value* s, PcNode*) { return matrixByScalar(B, s); }
Value* dvdRM_CS(Value* M, Value* a, PcNode*) { return matrixByScalar(M, a); }
Value* dvdCS_CM(Value* b, Value* A, PcNode*) { return scalarByMatrix(b, A); }
Value* dvdCS_RM(Value* b, Value* M, PcNode*) { return scalarByMatrix(b, M); }
Value* dvdRS_CM(Value* s, Value* A, PcNode*) { return scalarByMatrix(s, A); }

// The three pairings share one routine, which picks the real or complex elimination by whether A
// has an imaginary part.
Value* dvdCM_CM(Value* B, Value* A, PcNode* node) { return rightSystem(B, A, node); }
Value* dvdCM_RM(Value* B, Value* A, PcNode* node) { return rightSystem(B, A, node); }
Value* dvdRM_CM(Value* B, Value* A, PcNode* node) { return rightSystem(B, A, node); }
Value* bslCM_CM(Value* B, Value* A, PcNode* node) { return leftSystem(B, A, node); }
Value* bslRM_CM(Value* B, Value* A, PcNode* node) { return leftSystem(B, A, node); }
Value* bslCM_RM(Value* B, Value* A, PcNode* node) { return leftSystem(B, A, node); }
