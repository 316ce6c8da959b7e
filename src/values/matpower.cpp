// Integer powers of square matrices.
#include "values/matpower.h"
#include <cstring>
#include <utility>
#include "arith/class_tables.h"
#include "linalg/kernels.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// |n| without overflow for INT_MIN.
unsigned magnitude(int n) { return n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n); }

// base^times (times >= 1) by successive real products, alternating between two buffers.
Matrix* realPower(Matrix* base, unsigned times) {
  uint32_t n = base->nrows;
  Matrix* p = cloneRM(base);
  Matrix* q = allocRealMat(p->len, n, n);
  // Makes times - 1 products: times = 4 runs three passes, p going from base to its square, cube
  // and fourth power, while times = 1 returns the plain copy.
  for (unsigned t = 1; t < times; ++t) {
    // After a swap q still holds an older power, so it is cleared before each product.
    memset(q->rdata, 0, size_t(q->len) * sizeof(double));
    matmul_dd(p->rdata, base->rdata, q->rdata, n, n, n);
    std::swap(p, q);
  }
  releaseMat(q);
  return p;
}

// Same two-buffer scheme as realPower, with the real and imaginary parts in separate arrays; times
// must be at least 1.
Matrix* complexPower(Matrix* base, unsigned times) {
  uint32_t n = base->nrows;
  Matrix* p = cloneMatrix(base);
  Matrix* q = allocCompMat(p->len, n, n);
  const CompParts* b = compParts(base);
  for (unsigned t = 1; t < times; ++t) {
    // Fetched anew on each pass, because the swap below exchanges the records these parts belong
    // to.
    CompParts* pp = compParts(p);
    CompParts* qp = compParts(q);
    memset(qp->re->rdata, 0, size_t(q->len) * sizeof(double));
    memset(qp->im->rdata, 0, size_t(q->len) * sizeof(double));
    cmatmul_dd(pp->re->rdata, pp->im->rdata, b->re->rdata, b->im->rdata, qp->re->rdata,
               qp->im->rdata, n, n, n);
    std::swap(p, q);
  }
  releaseMat(q);
  return p;
}

}  // namespace

// A negative power inverts once and then multiplies the inverse: n = -3 takes one inversion and
// two products. For n = 0 only the order of a is read, not its elements.
Matrix* matpow_d(Matrix* a, int n, PcNode*) {
  if (n == 0) return theEleMat(a->nrows);
  if (n == 1) return cloneRM(a);
  if (n > 0) return realPower(a, static_cast<unsigned>(n));
  Matrix* inv = inverseRM(a);
  if (n == -1) return inv;
  Matrix* p = realPower(inv, magnitude(n));
  releaseMat(inv);
  return p;
}

// Powers from 0 up stay in integer storage; a negative one goes through a real copy, since an
// integer matrix's inverse generally has fractions.
Matrix* matpow_i(Matrix* a, int n, PcNode* node) {
  if (n == 0) return theEleMat(a->nrows);
  if (n == 1) return cloneMatrix(a);
  if (n < 0) {
    Matrix* real = convToDb(a);
    Matrix* p = matpow_d(real, n, node);
    releaseMat(real);
    return p;
  }
  uint32_t order = a->nrows;
  Matrix* p = cloneMatrix(a);
  Matrix* q = newIntMat(order, order);
  for (int t = 1; t < n; ++t) {
    memset(q->xdata, 0, size_t(q->len) * sizeof(int32_t));
    matmul_ii(intData(p), intData(a), intData(q), order, order, order);
    std::swap(p, q);
  }
  releaseMat(q);
  return p;
}

Matrix* matpow_c(Matrix* a, int n, PcNode*) {
  if (n == 0) return theEleMat(a->nrows);
  if (n == 1) return cloneMatrix(a);
  if (n > 0) return complexPower(a, static_cast<unsigned>(n));
  Matrix* inv = inverseCM(a);
  if (n == -1) return inv;
  Matrix* p = complexPower(inv, magnitude(n));
  releaseMat(inv);
  return p;
}

Matrix* matpow_generic(Matrix* a, int n, PcNode* node) {
  if (n == 0) return theEleMat(a->nrows);
  if (n == 1) return cloneMatrix(a);
  Matrix* base = a;
  Matrix* inv = nullptr;
  if (n < 0) base = inv = inverse_bf(a, nullptr, node);
  // p starts as base itself, not a copy, so the loop must not release it while it is still the
  // right-hand factor; only intermediate products are released.
  Matrix* p = base;
  for (unsigned t = 1; t < magnitude(n); ++t) {
    Matrix* next = getMatProduct(p, base, node);
    if (p != base) releaseMat(p);
    p = next;
  }
  if (p == inv) return inv;  // n = -1: the inverse itself is the result
  releaseMat(inv);
  return p;
}
