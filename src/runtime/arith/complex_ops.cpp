// +, -, * and the unary operators on complex scalars and matrices, with numbers and each other.
//
// A complex value is worked part by part through the operator tables, so a number of any
// class on the other side meets each part with the kernel of its own class pair.
#include <cstring>
#include "runtime/arith/elementwise.h"
#include "runtime/arith/kind_grid_kernels.h"
#include "kernels/elements/complex_products.h"
#include "kernels/linalg/dense.h"
#include "values/payload.h"

using namespace arith;

namespace {

// A side as the two parts of a complex value: a complex side gives its own (linked) parts; a
// number gives itself, or its real copy when of the last class, and no imaginary part.
struct Parts {
  Value* re;
  Value* im;
  Value* copy;  // the real copy to release, if any
  explicit Parts(Value* m) : re(m), im(nullptr), copy(nullptr) {
    if (isComplex(m)) {
      re = compParts(m)->re;
      im = compParts(m)->im;
    } else if (m->l1type == L1_PF) {
      re = copy = convToDb(m);
    }
  }
  ~Parts() { releaseMat(copy); }
  Parts(const Parts&) = delete;
  Parts& operator=(const Parts&) = delete;
};

// Sums and differences act on the real parts and on the imaginary parts alone; a side with
// no imaginary part leaves the other's as it is (negated when it is subtracted).
Value* sumOrDiff(bool diff, Value* a, Value* b, PcNode* node) {
  OprFunc op = diff ? getMatSub : getMatSum;
  Parts pa(a), pb(b);
  Value* re = op(pa.re, pb.re, node);
  Value* im;
  const Value* alone = pa.im ? pa.im : pb.im;
  if (pa.im && pb.im) {
    im = op(pa.im, pb.im, node);
  } else if (alone->len != 1 && (alone->nrows != re->nrows || alone->ncols != re->ncols)) {
    // A column or row spread over the other side's shape: the lone imaginary part spreads
    // with it, paired with zeros of that shape.
    Value* zeros = pa.im ? newZerosMat(pb.re->nrows, pb.re->ncols) : newZerosMat(pa.re->nrows, pa.re->ncols);
    im = pa.im ? op(pa.im, zeros, node) : op(zeros, pb.im, node);
    releaseMat(zeros);
  } else if (pa.im) {
    im = pa.im;  // a linked part: the complex constructor copies it
  } else {
    im = diff ? getMatNeg(pb.im, node) : pb.im;
  }
  return newCompMat(re, im);
}

// Each part of the complex side times the other side, in the written order.
Value* partsTimes(Value* a, Value* b, PcNode* node) {
  Parts pa(a), pb(b);
  if (pa.im) return newCompMat(getMatProduct(pa.re, pb.re, node), getMatProduct(pa.im, pb.re, node));
  return newCompMat(getMatProduct(pa.re, pb.re, node), getMatProduct(pa.re, pb.im, node));
}

// The products of two complex values, below.
Value* mpyCS_CS(Value* a, Value* b, PcNode* node);
Value* mpyCS_CM(Value* s, Value* m, PcNode* node);
Value* mpyCM_CM(Value* a, Value* b, PcNode* node);

}  // namespace

namespace arith {

// A complex matrix beside a matrix pairs shapes by the reduced rules: a column and a row of
// one length are refused.
Value* sumCX_XX(Value* x, Value* y, PcNode* node) {
  if (x->l2type == L2_COMPLEX_MATRIX && (y->l1type == L1_RM || y->l1type == L1_IM) &&
      planShape(x, y, false).rule == Rule::None)
    error_size_nomatch(node, x, y, OPR_SUM);
  return sumOrDiff(false, x, y, node);
}
Value* subCX_XX(Value* x, Value* y, PcNode* node) { return sumOrDiff(true, x, y, node); }
Value* subXX_CX(Value* y, Value* x, PcNode* node) { return sumOrDiff(true, y, x, node); }
Value* mpyCX_XX(Value* x, Value* y, PcNode* node) { return partsTimes(x, y, node); }
Value* mpyXX_CX(Value* y, Value* x, PcNode* node) { return partsTimes(y, x, node); }

Value* sumCX_PF(Value* a, Value* b, PcNode* node) { return sumOrDiff(false, a, b, node); }
Value* subCX_PF(Value* a, Value* b, PcNode* node) { return sumOrDiff(true, a, b, node); }

Value* mpyCX_PF(Value* a, Value* b, PcNode* node) {
  const bool ca = isComplex(a), cb = isComplex(b);
  if (!ca || !cb) return partsTimes(a, b, node);
  if (a->l2type == L2_COMPLEX_SCALAR)
    return b->l2type == L2_COMPLEX_SCALAR ? mpyCS_CS(a, b, node) : mpyCS_CM(a, b, node);
  return b->l2type == L2_COMPLEX_SCALAR ? mpyCS_CM(b, a, node) : mpyCM_CM(a, b, node);
}

Value* negCX(Value* x, PcNode* node) {
  return newCompMat(getMatNeg(compParts(x)->re, node), getMatNeg(compParts(x)->im, node));
}

// The conjugate transpose.
Value* trsCX(Value* x, PcNode* node) {
  return newCompMat(trsRM(compParts(x)->re, node), ntrsRM(compParts(x)->im));
}

}  // namespace arith

namespace {

// The product stays complex when its imaginary part is zero.
Value* mpyCS_CS(Value* a, Value* b, PcNode*) {
  const double ar = compParts(a)->re->rdata[0], ai = compParts(a)->im->rdata[0];
  const double br = compParts(b)->re->rdata[0], bi = compParts(b)->im->rdata[0];
  double re, im;
  cmpl_mul(&ar, &ai, &br, &bi, &re, &im);
  return newCompScalarMat(re, im);
}

Value* mpyCS_CM(Value* s, Value* m, PcNode*) {
  Value* r = newCompMat(cloneRM(compParts(m)->re), cloneRM(compParts(m)->im));
  cmpl_scale(r->len, compParts(s)->re->rdata[0], compParts(s)->im->rdata[0], compParts(r)->re->rdata,
             compParts(r)->im->rdata);
  return r;
}

// A new complex array of a's dimensions: a's real block, and its imaginary block or zeros,
// scaled by the complex scalar s.
Value* scaledComplexArray(Value* s, Value* a) {
  Value* r = dupCMDM(a);
  const size_t n = a->len;
  memcpy(r->rdata, a->rdata, n * sizeof(double));
  if (a->l2type == L2_CMDM) memcpy(r->rdata + n, a->rdata + n, n * sizeof(double));
  else memset(r->rdata + n, 0, n * sizeof(double));
  cmpl_scale(a->len, compParts(s)->re->rdata[0], compParts(s)->im->rdata[0], r->rdata, r->rdata + n);
  return r;
}

}  // namespace

Value* mpyCS_RMDM(Value* s, Value* a, PcNode*) { return scaledComplexArray(s, a); }
Value* mpyCS_CMDM(Value* s, Value* a, PcNode*) { return scaledComplexArray(s, a); }

namespace {

// Unequal inner sizes are an undefined product here, not a size mismatch.
Value* mpyCM_CM(Value* a, Value* b, PcNode* node) {
  if (a->ncols != b->nrows) error_undef_opr2(node, a, b, OPR_MPY);
  const uint64_t n = uint64_t(a->nrows) * b->ncols;
  if (n == 0) return theEmptyMat();
  if (n > UINT32_MAX) allocFailed(n * 2 * sizeof(double));
  Value* c = allocRealMat_ini(static_cast<uint32_t>(n), a->nrows, b->ncols);
  Value* d = allocRealMat_ini(static_cast<uint32_t>(n), a->nrows, b->ncols);
  cmatmul_dd(compParts(a)->re->rdata, compParts(a)->im->rdata, compParts(b)->re->rdata,
             compParts(b)->im->rdata, c->rdata, d->rdata, a->nrows, a->ncols, b->ncols);
  return newCompMat(c, d);
}

}  // namespace
