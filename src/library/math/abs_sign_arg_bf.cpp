// The builtins abs, sign and arg: element-wise, but each with its own rule per kind.
#include <numbers>
#include <cmath>
#include <cstdint>
#include "core/exits.h"
#include "runtime/frames/errors.h"
#include "kernels/elements/complex_fn.h"
#include "kernels/elements/vector_math.h"
#include "kernels/numeric/mpf_elementary.h"
#include "library/math/elementary_bf.h"
#include "library/math/spfun_args.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/payload.h"
#include "values/structured_copies.h"
#include "values/convert.h"
#include "values/pools.h"

namespace {


double fsign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }
int32_t isign(int32_t x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
uint8_t bsign(uint8_t x) { return x != 0; }
// The most negative integer stays itself, as 32-bit negation wraps.
int32_t iabs(int32_t x) {
  return x < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(x)) : x;
}

// F a function object, not a pointer: the loop by stretches inlines it only so.
template <class F>
Value* intMap(Value* x, F f) {
  Value* out = newIntMat(x->nrows, x->ncols);
  const int32_t* in = intData(x);
  int32_t* o = intData(out);
  mapByStretches(in, o, x->len, f);
  return out;
}

// f of each element of a real, range, integer, byte, band or sparse value as a plain real
// value of its shape; null for other kinds.
template <class F>
Value* realMap(Value* x, F f) {
  switch (x->l2type) {
    case L2_REAL_SCALAR:
    case L2_REAL_MATRIX:
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM:
    case L2_PROCESSED: {
      Value* out = allocRealMat(x->len, x->nrows, x->ncols);
      mapByStretches(x->rdata, out->rdata, x->len, f);
      return out;
    }
    case L2_RANGE:
    case L2_INT_MATRIX:
    case L2_INT_SCALAR:
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
    case L2_BAND:
    case L2_SPARSE: {
      Value* r = convToDb(x);
      mapByStretches(r->rdata, r->rdata, r->len, f);
      return r;
    }
    default:
      return nullptr;
  }
}

}  // namespace

// Band and sparse values keep their pattern, as their "abs" field does.
Value* absBand(Value* x, PcNode*) {
  BandDescriptor* d = static_cast<BandDescriptor*>(x->xdata);
  uint32_t kl = static_cast<uint32_t>(-d->lower), ku = static_cast<uint32_t>(d->upper);
  Value* m = newBandMat(x->nrows, kl, ku);
  size_t slots = (size_t(kl) + ku + 1) * x->nrows;
  for (size_t i = 0; i < slots; ++i) m->rdata[i] = std::fabs(x->rdata[i]);
  return m;
}

Value* absSparse(Value* x, PcNode*) {
  Value* m = copySparseMat(x, 1.0);
  SparseMatrix* sp = static_cast<SparseMatrix*>(m->xdata);
  for (uint32_t line = 0; line < sp->nlines; ++line)
    for (uint32_t e = 0; e < sp->counts[line]; ++e) sp->values[line][e] = std::fabs(sp->values[line][e]);
  return m;
}

Value* abs_bf(Value* x, Vector* attrs, PcNode* node) {
  if (ISEMPTY(x)) error_bf_arg_domain(node, "abs");
  switch (x->l2type) {
    case L2_INT_MATRIX:
    case L2_INT_SCALAR:
      return intMap(x, [](int32_t v) { return iabs(v); });
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      return x;
    case L2_RANGE:
    case L2_REAL_MATRIX:
    case L2_REAL_SCALAR:
    case L2_PROCESSED:
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM:
      return realMap(x, [](double v) { return std::fabs(v); });
    case L2_COMPLEX_SCALAR:
    case L2_COMPLEX_MATRIX: {
      Value* out = allocRealMat(x->len, x->nrows, x->ncols);
      const double* re = compParts(x)->re->rdata;
      const double* im = compParts(x)->im->rdata;
      forEachStretch(x->len, [&](size_t k0, size_t k1) {
        cmpl_norms(static_cast<uint32_t>(k1 - k0), re + k0, im + k0, out->rdata + k0);
      });
      return out;
    }
    case L2_LIST:
    case L2_VLIST: {
      Value* out = newListMat(x->len);
      Value** in = listData(x);
      Value** o = listData(out);
      // Each finished item is linked at once, so an error further on frees it with the list.
      for (uint32_t k = 0, n = x->len; k < n; ++k) {
        o[k] = linkMat(abs_bf(in[k], attrs, node));
        out->len = k + 1;
      }
      return out;
    }
    case L2_BIGINT: {
      Value* out = allocBigIntMat(x->nrows, x->ncols);
      BigInt** in = static_cast<BigInt**>(x->xdata);
      BigInt** o = static_cast<BigInt**>(out->xdata);
      for (uint32_t k = 0, n = x->len; k < n; ++k) mp_int_abs(in[k], o[k]);
      return out;
    }
    case L2_BAND:
      return absBand(x, node);
    case L2_SPARSE:
      return absSparse(x, node);
    case L2_MPF:
      return mpfElementwise("abs", x);
    default:
      error_bf_arg_domain(node, "abs");
  }
}

Value* sign_bf(Value* x, Vector*, PcNode* node) {
  if (ISEMPTY(x)) error_bf_arg_domain(node, "sign");
  switch (x->l2type) {
    case L2_INT_MATRIX:
    case L2_INT_SCALAR:
      return intMap(x, [](int32_t v) { return isign(v); });
    case L2_REAL_SCALAR: {
      double v = x->rdata[0];
      return v > 0 ? theTrueMat() : (v < 0 ? theNegOneMat() : theFalseMat());
    }
    case L2_RANGE:
    case L2_REAL_MATRIX:
      return realMap(x, [](double v) { return fsign(v); });
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: {
      Value* out = newBinaryMat(x->nrows, x->ncols);
      const uint8_t* in = byteData(x);
      uint8_t* o = byteData(out);
      mapByStretches(in, o, x->len, [](uint8_t v) { return bsign(v); });
      return out;
    }
    case L2_BIGINT: {
      // The real copy keeps each integer's sign, which is all that is read.
      Value* r = convToDb(x);
      for (uint32_t k = 0, n = r->len; k < n; ++k) r->rdata[k] = fsign(r->rdata[k]);
      return r;
    }
    case L2_MPF:
      return mpfElementwise("sign", x);
    default:
      error_bf_arg_domain(node, "sign");
  }
}

Value* arg_bf(Value* x, Vector*, PcNode* node) {
  if (ISEMPTY(x)) error_bf_arg_domain(node, "arg");
  if (x->l2type == L2_COMPLEX_SCALAR || x->l2type == L2_COMPLEX_MATRIX) {
    Value* out = allocRealMat(x->len, x->nrows, x->ncols);
    const double* re = compParts(x)->re->rdata;
    const double* im = compParts(x)->im->rdata;
    // The angle is atan2 of the parts, through the kernel of the builtin atan2.
    vecAtan2(im, re, out->rdata, x->len);
    return out;
  }
  // The angle of zero is undefined; negative numbers and NaN lie on the negative axis.
  Value* out = realMap(x, [](double v) { return v == 0 ? NAN : (v > 0 ? 0.0 : std::numbers::pi); });
  if (!out) error_bf_arg_domain(node, "arg");
  return out;
}
