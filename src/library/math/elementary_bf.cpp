// The elementary-function builtins: one element-wise scheme over every numeric kind, with the
// table of real functions and complex kernels beside it, and atan2 of two arguments.
#include "library/math/elementary_bf.h"
#include <numbers>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "library/support/bfargs.h"
#include "core/exits.h"
#include "core/symbols.h"
#include "runtime/frames/errors.h"
#include "kernels/elements/complex_fn.h"
#include "kernels/elements/vector_math.h"
#include "kernels/numeric/mpf_elementary.h"
#include "library/math/spfun_args.h"
#include "kernels/special/cephes.h"
#include "values/construct.h"
#include "values/payload.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {


using RealFn = double (*)(double);
using CmplFn = void (*)(const double*, const double*, double*, double*);
using RealToCmplFn = void (*)(const double*, double*, double*);

// How a builtin leaves the real domain: never, below zero (a zero element stays real), or
// at zero and below (the natural logarithm of zero is complex).
enum class RealDomain : uint8_t { All, NonNegative, Positive };

// No vector kernel: the real function runs element by element.
constexpr VecFn kNoVec = VecFn::Count;

struct ElementaryFn {
  const char* name;
  RealFn real;           // also the template argument of the body's loop
  VecFn vec;            // the vector kernel that takes the place of real, or kNoVec
  CmplFn cmpl;          // null: complex arguments are refused
  RealToCmplFn outside; // the complex value of a real outside the real domain (with a vector
                        // kernel: null, the body takes the logarithms of magnitudes)
  RealDomain domain;
  bool structured;      // takes the triangular, symmetric and processed kinds
};

double libSqrt(double x) { return std::sqrt(x); }
// The functions with a vector kernel read their elements through it; this one stands for them
// in the element loop's template, which they never enter.
double viaVectorKernel(double x) { return x; }

// Every builtin of the element-wise scheme, by name.
constexpr ElementaryFn kSin{"sin", viaVectorKernel, VecFn::Sin, cmpl_sin, nullptr, RealDomain::All, true};
constexpr ElementaryFn kCos{"cos", viaVectorKernel, VecFn::Cos, cmpl_cos, nullptr, RealDomain::All, true};
constexpr ElementaryFn kTan{"tan", viaVectorKernel, VecFn::Tan, cmpl_tan, nullptr, RealDomain::All, true};
constexpr ElementaryFn kCot{"cot", viaVectorKernel, VecFn::Cot, cmpl_cot, nullptr, RealDomain::All, true};
constexpr ElementaryFn kSec{"sec", viaVectorKernel, VecFn::Sec, cmpl_sec, nullptr, RealDomain::All, true};
constexpr ElementaryFn kCsc{"csc", viaVectorKernel, VecFn::Csc, cmpl_csc, nullptr, RealDomain::All, true};
constexpr ElementaryFn kAsin{"asin", viaVectorKernel, VecFn::Asin, cmpl_asin, nullptr, RealDomain::All, true};
constexpr ElementaryFn kAcos{"acos", viaVectorKernel, VecFn::Acos, cmpl_acos, nullptr, RealDomain::All, true};
constexpr ElementaryFn kAtan{"atan", viaVectorKernel, VecFn::Atan, cmpl_atan, nullptr, RealDomain::All, true};
constexpr ElementaryFn kSinh{"sinh", viaVectorKernel, VecFn::Sinh, cmpl_sinh, nullptr, RealDomain::All, true};
constexpr ElementaryFn kCosh{"cosh", viaVectorKernel, VecFn::Cosh, cmpl_cosh, nullptr, RealDomain::All, true};
constexpr ElementaryFn kTanh{"tanh", viaVectorKernel, VecFn::Tanh, cmpl_tanh, nullptr, RealDomain::All, true};
constexpr ElementaryFn kAsinh{"asinh", viaVectorKernel, VecFn::Asinh, cmpl_asinh, nullptr, RealDomain::All, true};
constexpr ElementaryFn kAcosh{"acosh", viaVectorKernel, VecFn::Acosh, cmpl_acosh, nullptr, RealDomain::All, true};
constexpr ElementaryFn kAtanh{"atanh", viaVectorKernel, VecFn::Atanh, cmpl_atanh, nullptr, RealDomain::All, true};
constexpr ElementaryFn kExp{"exp", viaVectorKernel, VecFn::Exp, cmpl_exp, nullptr, RealDomain::All, true};
constexpr ElementaryFn kLn{"ln", viaVectorKernel, VecFn::Log, cmpl_log, nullptr, RealDomain::Positive, true};
constexpr ElementaryFn kLog10{"log10", viaVectorKernel, VecFn::Log10, cmpl_log10, nullptr, RealDomain::NonNegative, true};
constexpr ElementaryFn kLog2{"log2", viaVectorKernel, VecFn::Log2, cmpl_log2, nullptr, RealDomain::NonNegative, false};
constexpr ElementaryFn kLog{"log", viaVectorKernel, VecFn::Log, cmpl_log, nullptr, RealDomain::NonNegative, false};
constexpr ElementaryFn kSqrt{"sqrt", libSqrt, kNoVec, cmpl_sqrt, real_sqrt, RealDomain::NonNegative, true};
constexpr ElementaryFn kCbrt{"cbrt", viaVectorKernel, VecFn::Cbrt, nullptr, nullptr, RealDomain::All, true};

bool isStructured(uint8_t k) {
  return k == L2_UPPER || k == L2_LOWER || k == L2_SYMM || k == L2_PROCESSED;
}

// The kinds read through a real copy: ranges, integers, bytes, band and sparse matrices.
bool convertsToReal(uint8_t k) {
  switch (k) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: case L2_RANGE: case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: case L2_BAND: case L2_SPARSE: case L2_BIGINT:
      return true;
    default:
      return false;
  }
}

// A real copy released when the body unwinds or returns.
struct RealCopy {
  Value* m;
  explicit RealCopy(Value* x) : m(convToDb(x)) {}
  ~RealCopy() { releaseMat(m); }
  RealCopy(const RealCopy&) = delete;
  RealCopy& operator=(const RealCopy&) = delete;
};

template <RealFn Real, RealDomain D, bool Scaled>
bool mapElements(const double* d, double* o, uint32_t len, double scale) {
  bool inside = true;
  for (uint32_t k = 0; k < len; ++k) {
    const double v = d[k];
    if constexpr (D == RealDomain::Positive) inside &= v > 0;
    else if constexpr (D == RealDomain::NonNegative) inside &= v >= 0;
    o[k] = Scaled ? Real(v) / scale : Real(v);
  }
  return inside;
}

// The square root is one correctly rounded instruction, two elements at a time, with the
// domain test beside it; the rest go through the element loop.
uint32_t sqrtPairs(const double* d, double* o, uint32_t len, double scale, bool* inside) {
  uint32_t k = 0;
#if defined(__SSE2__)
  const __m128d zero = _mm_setzero_pd(), s = _mm_set1_pd(scale);
  __m128d outside = zero;
  for (; k + 2 <= len; k += 2) {
    __m128d v = _mm_loadu_pd(d + k);
    outside = _mm_or_pd(outside, _mm_cmpnge_pd(v, zero));  // NaN too
    __m128d r = _mm_sqrt_pd(v);
    _mm_storeu_pd(o + k, scale == 1 ? r : _mm_div_pd(r, s));
  }
  *inside = _mm_movemask_pd(outside) == 0;
#else
  *inside = true;
#endif
  return k;
}

// f of every element into o; false when an element lies outside the real domain (a NaN
// element included). Either way the elements are read once: a vector kernel returns the least
// of them.
template <RealFn Real, RealDomain D, VecFn V>
bool mapInsideDomain(const double* d, double* o, uint32_t len, double scale) {
  if constexpr (V != kNoVec) {
    const double least = vecMap(V, d, o, len);
    if (scale != 1)
      for (uint32_t k = 0; k < len; ++k) o[k] /= scale;
    if constexpr (D == RealDomain::Positive) return least > 0;
    else if constexpr (D == RealDomain::NonNegative) return least >= 0;
    else return true;
  }
  bool inside = true;
  uint32_t k = 0;
  if constexpr (Real == libSqrt) k = sqrtPairs(d, o, len, scale, &inside);
  bool rest = scale == 1 ? mapElements<Real, D, false>(d + k, o + k, len - k, scale)
                         : mapElements<Real, D, true>(d + k, o + k, len - k, scale);
  return inside && rest;
}

// The complex values of a logarithm with a vector kernel: the kernel's logarithm of the
// modulus, and the angle pi for a negative (or NaN) element, as the scalar rule gives them.
template <VecFn V>
void vectorLogOutside(const double* d, double* re, double* im, uint32_t len) {
  for (uint32_t k = 0; k < len; ++k) re[k] = std::fabs(d[k]);
  vecMap(V, re, re, len);
  for (uint32_t k = 0; k < len; ++k) im[k] = d[k] >= 0.0 ? 0.0 : std::numbers::pi;
}

// The real-number body: stays real inside the domain, else each element's complex value.
// scale divides every result part (the base of "log"). The real function and its domain are
// template arguments so that the loop compiles inline, as a plain C loop would.
template <RealFn Real, RealDomain D, VecFn V>
Value* realBody(const ElementaryFn& e, const double* d, uint32_t len, uint32_t nrows,
                 uint32_t ncols, double scale) {
  Value* real = allocRealMat(len, nrows, ncols);
  double* o = real->rdata;
  bool inside = true;
  forEachStretch(len, [&](size_t k0, size_t k1) {
    inside &= mapInsideDomain<Real, D, V>(d + k0, o + k0, static_cast<uint32_t>(k1 - k0), scale);
  });
  if (inside) return real;
  releaseMat(real);
  Value* out = allocCompMat(len, nrows, ncols);
  double* re = compParts(out)->re->rdata;
  double* im = compParts(out)->im->rdata;
  forEachStretch(len, [&](size_t k0, size_t k1) {
    const uint32_t n = static_cast<uint32_t>(k1 - k0);
    if constexpr (V != kNoVec) vectorLogOutside<V>(d + k0, re + k0, im + k0, n);
    else
      for (size_t k = k0; k < k1; ++k) e.outside(&d[k], &re[k], &im[k]);
    for (size_t k = k0; k < k1; ++k) {
      re[k] /= scale;
      im[k] /= scale;
    }
  });
  return out;
}

Value* cmplBody(const ElementaryFn& e, Value* x, double scale) {
  Value* out = allocCompMat(x->len, x->nrows, x->ncols);
  const double* xr = compParts(x)->re->rdata;
  const double* xi = compParts(x)->im->rdata;
  double* re = compParts(out)->re->rdata;
  double* im = compParts(out)->im->rdata;
  forEachStretch(x->len, [&](size_t k0, size_t k1) {
    for (size_t k = k0; k < k1; ++k) {
      e.cmpl(&xr[k], &xi[k], &re[k], &im[k]);
      if (scale != 1) {
        re[k] /= scale;
        im[k] /= scale;
      }
    }
  });
  return out;
}

template <RealFn Real, RealDomain D, VecFn V>
Value* elementScheme(const ElementaryFn& e, Value* x, PcNode* node, double scale = 1) {
  if (ISEMPTY(x)) error_bf_arg_domain(node, e.name);
  const uint8_t k = x->l2type;
  // A real matrix nobody holds (as sin(2 * x) gets it) takes its results where it lies, where
  // no element can leave the real domain (which would need the operand again): a new result
  // of many elements costs more in fresh pages than a fast function does.
  if constexpr (D == RealDomain::All && V != kNoVec)
    if (k == L2_REAL_MATRIX && x->status == MAT_TEMP) {
      mapInsideDomain<Real, D, V>(x->rdata, x->rdata, x->len, scale);
      return x;
    }
  if (k == L2_REAL_SCALAR || k == L2_REAL_MATRIX || (isStructured(k) && e.structured))
    return realBody<Real, D, V>(e, x->rdata, x->len, x->nrows, x->ncols, scale);
  if (convertsToReal(k)) {
    RealCopy r(x);
    return realBody<Real, D, V>(e, r.m->rdata, r.m->len, r.m->nrows, r.m->ncols, scale);
  }
  if ((k == L2_COMPLEX_SCALAR || k == L2_COMPLEX_MATRIX) && e.cmpl) return cmplBody(e, x, scale);
  if (k == L2_MPF)
    if (Value* r = mpfElementwise(e.name, x)) return r;
  error_bf_arg_domain(node, e.name);
}

}  // namespace

#define ELEMENT_SCHEME_BF(name, table)                                                        \
  Value* name##_bf(Value* x, Vector*, PcNode* node) { return elementScheme<table.real, table.domain, table.vec>(table, x, node); }

ELEMENT_SCHEME_BF(sin, kSin)
ELEMENT_SCHEME_BF(cos, kCos)
ELEMENT_SCHEME_BF(tan, kTan)
ELEMENT_SCHEME_BF(cot, kCot)
ELEMENT_SCHEME_BF(sec, kSec)
ELEMENT_SCHEME_BF(csc, kCsc)
ELEMENT_SCHEME_BF(asin, kAsin)
ELEMENT_SCHEME_BF(acos, kAcos)
ELEMENT_SCHEME_BF(atan, kAtan)
ELEMENT_SCHEME_BF(sinh, kSinh)
ELEMENT_SCHEME_BF(cosh, kCosh)
ELEMENT_SCHEME_BF(tanh, kTanh)
ELEMENT_SCHEME_BF(asinh, kAsinh)
ELEMENT_SCHEME_BF(acosh, kAcosh)
ELEMENT_SCHEME_BF(atanh, kAtanh)
ELEMENT_SCHEME_BF(exp, kExp)
ELEMENT_SCHEME_BF(ln, kLn)
ELEMENT_SCHEME_BF(log10, kLog10)
ELEMENT_SCHEME_BF(log2, kLog2)
ELEMENT_SCHEME_BF(sqrt, kSqrt)
ELEMENT_SCHEME_BF(cbrt, kCbrt)

// atan2(y, x): the angle of each point (x, y); two real matrices go straight to the vector
// kernel, other real kinds through a real copy.
Value* atan2_bf(Value* args, Vector*, PcNode* node) {
  if (!bfArgIsList(args) || args->len != 2) error_bf_arg_domain(node, "atan2");
  Value* y = listData(args)[0];
  Value* x = listData(args)[1];
  if (y->l2type == L2_REAL_SCALAR && x->l2type == L2_REAL_SCALAR)
    return newRealScalarMat(vecAtan21(y->rdata[0], x->rdata[0]));
  if (y->len != x->len)
    error_bf_args_len_nomatch(node, "atan2", static_cast<int>(y->len), static_cast<int>(x->len));
  if (y->l2type == L2_REAL_MATRIX && x->l2type == L2_REAL_MATRIX) {
    Value* out = allocRealMat(y->len, y->nrows, y->ncols);
    vecAtan2(y->rdata, x->rdata, out->rdata, y->len);
    return out;
  }
  Value* yr = convToDb(y);
  Value* xr = convToDb(x);
  Value* out = allocRealMat(y->len, y->nrows, y->ncols);
  vecAtan2(yr->rdata, xr->rdata, out->rdata, y->len);
  releaseMat(yr);
  releaseMat(xr);
  return out;
}

// "log": the base is attribute 0, a real scalar checked when it is set.
Value* log_bf(Value* x, Vector* attrs, PcNode* node) {
  double b = M_E;
  if (attrs && attrs->count > 0) extract_RS(static_cast<Value*>(elementAt(attrs, 0)), &b);
  if (x->l2type == L2_MPF && !ISEMPTY(x)) return mpfLogBase(x, b);
  return elementScheme<kLog.real, kLog.domain, kLog.vec>(kLog, x, node, std::log(b));
}

namespace {
Bfunc* buildLog(const BfListing& line) {
  Bfunc* f = buildListedBf(line);
  f->nparams = 1;
  f->attrNames = newVector(1);
  addIndexVectorElement(f->attrNames, findFieldIndexByStr("base"));
  appendMatVecEntry(f->attrValues, newRealScalarMat(M_E));
  return f;
}

Bfunc* spawnLog(Bfunc* bf, Vector* parmvec) {
  // A base of 1 would make every logarithm infinite or NaN: refused as setting it is.
  if (!parmvec || parmvec->count != 1 || !adjustParmvec(parmvec, 1)) return nullptr;
  Value* b = static_cast<Value*>(elementAt(parmvec, 0));
  if (b->l2type != L2_REAL_SCALAR || !(b->rdata[0] > 0) || b->rdata[0] == 1) return nullptr;
  Bfunc* f = newBfuncRecord();
  COPY_BF_COMMON(f, bf);
  f->attrValues = parmvec;
  return f;
}

Bfunc* setLog(Bfunc* bf, Value* value, index_t fieldindex) {
  double d = 0;
  if (!value || !bf->attrNames || bf->attrNames->count < 1 || fieldindex != indexAt(bf->attrNames, 0))
    return nullptr;
  if (!extract_RS(value, &d) || !(d > 0) || d == 1) return nullptr;
  Value* v = value->l2type == L2_REAL_SCALAR ? value : newRealScalarMat(d);
  updateMatVecEntry(bf->attrValues, 0, v);
  return bf;
}
}  // namespace

const BfMaintainerSteps log_bf_maintainer = {buildLog, spawnLog, setLog};
