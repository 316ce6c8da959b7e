// Integer powers of square matrices.
#include "runtime/arith/matpower.h"
#include <cstring>
#include <utility>
#include "runtime/arith/class_tables.h"
#include "runtime/arith/product.h"
#include "runtime/frames/library_hooks.h"
#include "kernels/linalg/dense.h"
#include "kernels/linalg/gauss.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// |n| without overflow for INT_MIN.
unsigned magnitude(int n) { return n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n); }

// base^times (times >= 1) by repeated squaring: about 2 log2(times) products instead of
// times - 1. Integer products wrap modulo 2^32, which is associative, so integer powers come
// out exactly as by successive products. mul makes a new value; copy duplicates base, which
// stays the caller's.
template <class Mul, class Copy>
Matrix* powerBySquaring(Matrix* base, unsigned times, Mul mul, Copy copy) {
  Matrix* result = nullptr;
  Matrix* sq = base;
  for (;;) {
    if (times & 1u) {
      if (!result) {
        result = copy(sq);
      } else {
        Matrix* r = mul(result, sq);
        releaseMat(result);
        result = r;
      }
    }
    times >>= 1;
    if (!times) break;
    Matrix* next = mul(sq, sq);
    if (sq != base) releaseMat(sq);
    sq = next;
  }
  if (sq != base) releaseMat(sq);
  return result;
}

Matrix* realPower(Matrix* base, unsigned times) {
  return powerBySquaring(base, times, [](Matrix* a, Matrix* b) { return arith::realMatmul(a, b); },
                         [](Matrix* a) { return cloneRM(a); });
}

Matrix* intPower(Matrix* base, unsigned times) {
  auto mul = [](Matrix* a, Matrix* b) {
    const uint32_t n = a->nrows;
    Matrix* c = newIntMat(n, n);
    memset(c->xdata, 0, size_t(c->len) * sizeof(int32_t));
    matmul_ii(intData(a), intData(b), intData(c), n, n, n);
    return c;
  };
  return powerBySquaring(base, times, mul, [](Matrix* a) { return cloneMatrix(a); });
}

Matrix* complexPower(Matrix* base, unsigned times) {
  auto mul = [](Matrix* a, Matrix* b) {
    const uint32_t n = a->nrows;
    Matrix* c = allocCompMat(a->len, n, n);
    const CompParts* x = compParts(a);
    const CompParts* y = compParts(b);
    CompParts* z = compParts(c);
    memset(z->re->rdata, 0, size_t(c->len) * sizeof(double));
    memset(z->im->rdata, 0, size_t(c->len) * sizeof(double));
    cmatmul_dd(x->re->rdata, x->im->rdata, y->re->rdata, y->im->rdata, z->re->rdata, z->im->rdata, n, n, n);
    return c;
  };
  return powerBySquaring(base, times, mul, [](Matrix* a) { return cloneMatrix(a); });
}

}  // namespace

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

Matrix* matpow_i(Matrix* a, int n, PcNode* node) {
  if (n == 0) return theEleMat(a->nrows);
  if (n == 1) return cloneMatrix(a);
  if (n < 0) {
    Matrix* real = convToDb(a);
    Matrix* p = matpow_d(real, n, node);
    releaseMat(real);
    return p;
  }
  return intPower(a, static_cast<unsigned>(n));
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
  if (n < 0) base = inv = libraryHooks.inverse(a, nullptr, node);
  if (n == -1) return inv;  // the inverse itself is the result
  PcNode* where = node;
  Matrix* p = powerBySquaring(base, magnitude(n), [where](Matrix* x, Matrix* y) { return getMatProduct(x, y, where); },
                              [](Matrix* x) { return cloneMatrix(x); });
  releaseMat(inv);
  return p;
}
