// The norm builtin: vector and matrix norms of every numeric kind, chosen by the order p.
#include <cmath>
#include <cstring>
#include "kernels/mp/mpf_norms.h"
#include "library/support/bfargs.h"
#include "library/builtins/matdata_bf.h"
#include "kernels/linalg/norms.h"
#include "core/output.h"
#include "runtime/frames/errors.h"
#include "core/exits.h"
#include "kernels/linalg/factor_cache.h"
#include "library/linalg/kernels.h"
#include "values/construct.h"
#include "values/mpfcore.h"
#include "values/convert.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// "fro" travels as p = 0, a value no numeric p can take.
constexpr double kFro = 0.0;

double readOrder(Value* args, PcNode* node) {
  if (!bfArgIsList(args)) return 2.0;
  if (args->len != 2) error_bf_nargs(node, "norm", static_cast<int>(args->len), 2);
  Value* p = listData(args)[1];
  if (p->l2type == L2_STRING) {
    if (strcmp(strData(p), "fro") != 0) error_bf_argk_domain(node, "norm", 1);
    return kFro;
  }
  double d;
  if (extract_RS(p, &d) != 1 || !(d > 0)) error_bf_argk_domain(node, "norm", 1);
  return d;
}

// The norm kernels of one element kind, selected by p.
struct NormKernels {
  double (*vec1)(Value*);
  double (*vec2)(Value*);
  double (*vecp)(Value*, double);
  double (*vecInf)(Value*);
  double (*mat1)(Value*);
  double (*matInf)(Value*);
  double (*fro)(Value*);
};
const NormKernels kRealNorms = {rm_norm_vec_1, rm_norm_vec_2, rm_norm_vec_p, rm_norm_vec_inf,
                                rm_norm_1,     rm_norm_inf,   rm_norm_fro};
const NormKernels kComplexNorms = {cm_norm_vec_1, cm_norm_vec_2, cm_norm_vec_p, cm_norm_vec_inf,
                                   cm_norm_1,     cm_norm_inf,   cm_norm_fro};

double vectorNorm(Value* x, double p, const NormKernels& k) {
  if (p == 1) return k.vec1(x);
  if (p == 2) return k.vec2(x);
  if (p == kFro) return k.fro(x);
  if (std::isinf(p)) return k.vecInf(x);
  return k.vecp(x, p);
}

// The largest singular value, from the factorization cache of x.
double twoNorm(Value* x) {
  // A scalar comes back as a processed copy carrying the factors; anything else is x itself.
  Value* carrier = svdValues_rm(x);
  double d = cacheOf(carrier)->s->rdata[0];
  if (carrier != x) releaseMat(carrier);
  return d;
}

double realNorm(Value* x, double p) {
  if (isVector(x) && (x->l2type == L2_REAL_MATRIX || x->l2type == L2_PROCESSED))
    return vectorNorm(x, p, kRealNorms);
  if (p == 1) return rm_norm_1(x);
  if (p == 2) return twoNorm(x);
  if (p == kFro) return rm_norm_fro(x);
  if (std::isinf(p)) return rm_norm_inf(x);
  // Other orders of a matrix norm are not computed; say so rather than end silently.
  xAbort("norm not implemented");
}

double complexNorm(Value* x, double p) {
  if (isVector(x)) return vectorNorm(x, p, kComplexNorms);
  if (p == 1) return cm_norm_1(x);
  if (p == 2) {
    xMesg("Error: complex matrix 2-norm not implemented");
    xAbort(nullptr);
  }
  if (p == kFro) return cm_norm_fro(x);
  if (std::isinf(p)) return cm_norm_inf(x);
  xAbort("norm not implemented");
}

// Orders 1, 2 and infinite of vectors; 1, "fro" and infinite of matrices; a one-element
// multiprecision result.
Value* mpfNorm(Value* x, double p, PcNode* node) {
  Mpf** e = static_cast<Mpf**>(x->xdata);
  Mpf* n = nullptr;
  if (isVector(x)) {
    if (p == 1) n = mpf_vec_norm1(x->len, e);
    else if (p == 2 || p == kFro) n = mpf_vec_norm2(x->len, e);
    else if (std::isinf(p)) n = mpf_vec_norminf(x->len, e);
  } else {
    if (p == 1) n = mpf_mat_norm_1(x->nrows, x->ncols, e);
    else if (p == kFro) n = mpf_vec_norm2(x->len, e);
    else if (std::isinf(p)) n = mpf_mat_norm_inf(x->nrows, x->ncols, e);
  }
  if (!n) error_bf_arg_domain(node, "norm");
  Value* r = allocEmptyMpfMat(1, 1);
  static_cast<Mpf**>(r->xdata)[0] = n;
  return r;
}

}  // namespace

Value* norm_bf(Value* args, Vector*, PcNode* node) {
  double p = readOrder(args, node);
  Value* x = bfArgItem(args, 0);
  switch (x->l2type) {
    case L2_INT_SCALAR: {
      int32_t v = intData(x)[0];
      // The negation wraps like all integer arithmetic: the smallest integer stays itself.
      return v >= 0 ? x : newIntScalarMat(static_cast<int32_t>(0u - static_cast<uint32_t>(v)));
    }
    case L2_REAL_SCALAR:
      return newRealScalarMat(std::fabs(x->rdata[0]));
    case L2_COMPLEX_SCALAR:
      return newRealScalarMat(cm_norm_vec_2(x));
    case L2_REAL_MATRIX: case L2_PROCESSED: case L2_UPPER: case L2_LOWER: case L2_SYMM:
      return newRealScalarMat(realNorm(x, p));
    case L2_COMPLEX_MATRIX:
      return newRealScalarMat(complexNorm(x, p));
    case L2_BAND: case L2_SPARSE:
      if (x->nrows > 1 && x->ncols > 1 && (p == 1 || std::isinf(p))) {
        bool sparse = x->l2type == L2_SPARSE;
        if (p == 1) return newRealScalarMat(sparse ? sparse_norm_1(x) : band_norm_1(x));
        return newRealScalarMat(sparse ? sparse_norm_inf(x) : band_norm_inf(x));
      }
      [[fallthrough]];
    case L2_INT_MATRIX: case L2_RANGE: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: {
      Value* d = convToDb(x);
      double r = d->l2type == L2_REAL_SCALAR ? std::fabs(d->rdata[0]) : realNorm(d, p);
      releaseMat(d);
      return newRealScalarMat(r);
    }
    case L2_BIGINT: {
      Value* m = convToMpf(x);
      Value* r = mpfNorm(m, p, node);
      releaseMat(m);
      return r;
    }
    case L2_MPF:
      return mpfNorm(x, p, node);
    default:
      error_bf_arg_domain(node, "norm");
  }
}
