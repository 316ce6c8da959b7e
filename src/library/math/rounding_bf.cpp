// The rounding builtins ceil, floor, fix and round, and factorial over the factorial table.
#include <cmath>
#include <cstdint>
#include "core/exits.h"
#include "runtime/frames/errors.h"
#include "library/math/elementary_bf.h"
#include "kernels/elements/rounding_lanes.h"
#include "kernels/numeric/factorial.h"
#include "kernels/numeric/mpf_elementary.h"
#include "library/math/spfun_args.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/payload.h"
#include "values/convert.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {

// Rounds every stored element of a real copy in place.
template <RoundTo To>
Value* roundInPlace(Value* r) {
  roundLanes(To, r->rdata, r->rdata, r->len);
  return r;
}

template <RoundTo To>
Value* roundScheme(Value* x, PcNode* node, const char* name) {
  if (ISEMPTY(x)) error_bf_arg_domain(node, name);
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
    case L2_BIGINT:
      // Whole numbers already: the value itself, not a copy.
      return x;
    case L2_REAL_SCALAR: {
      double r;
      roundLanes(To, x->rdata, &r, 1);
      return newRealScalarMat(r);
    }
    case L2_REAL_MATRIX: case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_PROCESSED: {
      // A real matrix nobody holds (as ceil(x * 100) gets it) is rounded where it lies: a new
      // result of many elements costs more in fresh pages than the rounding itself.
      if (x->l2type == L2_REAL_MATRIX && x->status == MAT_TEMP) return roundInPlace<To>(x);
      Value* out = allocRealMat(x->len, x->nrows, x->ncols);
      roundLanes(To, x->rdata, out->rdata, x->len);
      return out;
    }
    case L2_RANGE: case L2_BAND: case L2_SPARSE:
      return roundInPlace<To>(convToDb(x));
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      Value* out = allocCompMat(x->len, x->nrows, x->ncols);
      roundLanes(To, compParts(x)->re->rdata, compParts(out)->re->rdata, x->len);
      roundLanes(To, compParts(x)->im->rdata, compParts(out)->im->rdata, x->len);
      return out;
    }
    case L2_MPF:
      return mpfElementwise(name, x);
    default:
      error_bf_arg_domain(node, name);
  }
}

// n! from the table; past its end the product overflows.
double tableFactorial(uint32_t n) {
  return n < FACTORIAL_ENTRIES ? get_factorial(static_cast<int>(n)) : INFINITY;
}

// A real element must be a whole number that a 32-bit integer holds, and not negative.
double realFactorial(double v, PcNode* node) {
  if (!(v >= 0) || v > 2147483647.0 || v != std::trunc(v)) error_bf_arg_domain(node, "factorial");
  return tableFactorial(static_cast<uint32_t>(v));
}

constexpr int kLargestExactFactorial = 1000000;

Value* bigFactorial(Value* x, PcNode* node) {
  Value* out = allocBigIntMat(x->nrows, x->ncols);
  BigInt** in = static_cast<BigInt**>(x->xdata);
  BigInt** o = static_cast<BigInt**>(out->xdata);
  for (uint32_t k = 0, n = x->len; k < n; ++k) {
    int v = 0;
    // Negative numbers have no factorial. The integer library ends the program when memory
    // runs out, so products past a few megabytes are refused before they are started.
    if (mp_int_compare_zero(in[k]) < 0 || mp_int_to_int(in[k], &v) != MP_OK ||
        v > kLargestExactFactorial)
      error_bf_arg_domain(node, "factorial");
    pollInterrupt();  // each may take a fifth of a second
    mpz_fac_ui(o[k], static_cast<unsigned long>(v));
  }
  return out;
}

}  // namespace

#define ROUNDING_BF(name, op)                                                                 \
  Value* name##_bf(Value* x, Vector*, PcNode* node) { return roundScheme<op>(x, node, #name); }

// round is half to even: the default rounding mode, which nothing here changes.
ROUNDING_BF(ceil, RoundTo::Ceil)
ROUNDING_BF(floor, RoundTo::Floor)
ROUNDING_BF(fix, RoundTo::Trunc)
ROUNDING_BF(round, RoundTo::Even)

Value* factorial_bf(Value* x, Vector*, PcNode* node) {
  if (ISEMPTY(x)) error_bf_arg_domain(node, "factorial");
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: {
      const int32_t* in = intData(x);
      for (uint32_t k = 0, n = x->len; k < n; ++k)
        if (in[k] < 0) error_bf_arg_domain(node, "factorial");
      Value* out = allocRealMat(x->len, x->nrows, x->ncols);
      for (uint32_t k = 0, n = x->len; k < n; ++k) out->rdata[k] = tableFactorial(static_cast<uint32_t>(in[k]));
      return out;
    }
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: {
      Value* out = allocRealMat(x->len, x->nrows, x->ncols);
      for (uint32_t k = 0, n = x->len; k < n; ++k) out->rdata[k] = tableFactorial(byteData(x)[k]);
      return out;
    }
    case L2_REAL_SCALAR:
      return newRealScalarMat(realFactorial(x->rdata[0], node));
    case L2_REAL_MATRIX: {
      Value* out = allocRealMat(x->len, x->nrows, x->ncols);
      for (uint32_t k = 0, n = x->len; k < n; ++k) out->rdata[k] = realFactorial(x->rdata[k], node);
      return out;
    }
    case L2_RANGE: {
      Value* out = allocRealMat(x->len, x->nrows, x->ncols);
      for (uint32_t k = 0, n = x->len; k < n; ++k)
        out->rdata[k] = realFactorial(static_cast<double>(rangeEntry(x, k)), node);
      return out;
    }
    case L2_BIGINT:
      return bigFactorial(x, node);
    case L2_MPF: {
      // A whole number only, through a big integer; the result is exact.
      Value* b = x->len == 1 ? convToBigInt_noloss(x) : nullptr;
      if (!b) error_bf_arg_domain(node, "factorial");
      Value* r = bigFactorial(b, node);
      releaseMat(b);
      return r;
    }
    default:
      error_bf_arg_domain(node, "factorial");
  }
}
