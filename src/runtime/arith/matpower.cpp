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
Value* powerBySquaring(Value* base, unsigned times, Mul mul, Copy copy) {
  // Null stands for the identity, so the lowest set bit costs a copy and no product. Before each
  // test sq is base^(2^k) and result the product of the powers already picked. For times = 6
  // (binary 110), bit 0 is skipped, base^2 is copied, then base^2 * base^4 gives base^6: three
  // products instead of five.
  Value* result = nullptr;
  Value* sq = base;
  for (;;) {
    if (times & 1u) {
      if (!result) {
        // A copy is needed because sq is either the caller's base or a square released further on.
        result = copy(sq);
      } else {
        Value* r = mul(result, sq);
        releaseMat(result);
        result = r;
      }
    }
    times >>= 1;
    // Leaving before the squaring saves a product that no remaining bit would use.
    if (!times) break;
    Value* next = mul(sq, sq);
    if (sq != base) releaseMat(sq);
    sq = next;
  }
  if (sq != base) releaseMat(sq);
  return result;
}

Value* realPower(Value* base, unsigned times) {
  return powerBySquaring(base, times, [](Value* a, Value* b) { return arith::realMatmul(a, b); },
                         [](Value* a) { return cloneRM(a); });
}

Value* intPower(Value* base, unsigned times) {
  auto mul = [](Value* a, Value* b) {
    const uint32_t n = a->nrows;
    // The squaring step passes one matrix as both a and b, so the product needs storage of its
    // own.
    Value* c = newIntMat(n, n);
    memset(c->xdata, 0, size_t(c->len) * sizeof(int32_t));
    matmul_ii(intData(a), intData(b), intData(c), n, n, n);
    return c;
  };
  return powerBySquaring(base, times, mul, [](Value* a) { return cloneMatrix(a); });
}

Value* complexPower(Value* base, unsigned times) {
  auto mul = [](Value* a, Value* b) {
    const uint32_t n = a->nrows;
    Value* c = allocCompMat(a->len, n, n);
    const CompParts* x = compParts(a);
    const CompParts* y = compParts(b);
    CompParts* z = compParts(c);
    memset(z->re->rdata, 0, size_t(c->len) * sizeof(double));
    memset(z->im->rdata, 0, size_t(c->len) * sizeof(double));
    cmatmul_dd(x->re->rdata, x->im->rdata, y->re->rdata, y->im->rdata, z->re->rdata, z->im->rdata, n, n, n);
    return c;
  };
  return powerBySquaring(base, times, mul, [](Value* a) { return cloneMatrix(a); });
}

}  // namespace

Value* matpow_d(Value* a, int n, PcNode*) {
  if (n == 0) return theEleMat(a->nrows);
  if (n == 1) return cloneRM(a);
  if (n > 0) return realPower(a, static_cast<unsigned>(n));
  // Inverting once and powering the inverse keeps the exponent positive: A^-3 is formed as
  // (A^-1)^3.
  Value* inv = inverseRM(a);
  if (n == -1) return inv;
  // For INT_MIN the magnitude is 2147483648, which fits unsigned but not int.
  Value* p = realPower(inv, magnitude(n));
  releaseMat(inv);
  return p;
}

Value* matpow_i(Value* a, int n, PcNode* node) {
  if (n == 0) return theEleMat(a->nrows);
  if (n == 1) return cloneMatrix(a);
  if (n < 0) {
    // The inverse of an integer matrix is in general fractional, as 2 has 0.5, so negative powers
    // are taken in reals. The sign of n is passed on unchanged and matpow_d does the inverting.
    // Its result is a separate value, so the converted copy can be released.
    Value* real = convToDb(a);
    Value* p = matpow_d(real, n, node);
    releaseMat(real);
    return p;
  }
  return intPower(a, static_cast<unsigned>(n));
}

Value* matpow_c(Value* a, int n, PcNode*) {
  if (n == 0) return theEleMat(a->nrows);
  if (n == 1) return cloneMatrix(a);
  if (n > 0) return complexPower(a, static_cast<unsigned>(n));
  Value* inv = inverseCM(a);
  if (n == -1) return inv;
  Value* p = complexPower(inv, magnitude(n));
  releaseMat(inv);
  return p;
}

Value* matpow_generic(Value* a, int n, PcNode* node) {
  if (n == 0) return theEleMat(a->nrows);
  if (n == 1) return cloneMatrix(a);
  Value* base = a;
  Value* inv = nullptr;
  // base only aliases inv here. powerBySquaring leaves its base alone, so the inverse is still
  // this function's to release afterwards.
  if (n < 0) base = inv = libraryHooks.inverse(a, nullptr, node);
  if (n == -1) return inv;  // the inverse itself is the result
  PcNode* where = node;
  Value* p = powerBySquaring(base, magnitude(n), [where](Value* x, Value* y) { return getMatProduct(x, y, where); },
                              [](Value* x) { return cloneMatrix(x); });
  releaseMat(inv);
  return p;
}
