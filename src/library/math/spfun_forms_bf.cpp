// The special-function builtins with argument forms of their own: gamma, choose, beta, ellpj,
// zeta and yn.
#include <cmath>
#include "library/support/bfargs.h"
#include "kernels/numeric/binomial.h"
#include "kernels/numeric/factorial.h"
#include "kernels/numeric/gamma_bessel.h"
#include "kernels/numeric/special_fast_gamma.h"
#include "kernels/numeric/special_fast_pairs.h"
#include "library/math/spfun_args.h"
#include "library/math/spfun_bf.h"
#include "kernels/special/cephes.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/extract.h"

namespace {

bool isNumericMatrix(const Value* x) {
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_REAL_MATRIX: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return true;
    default:
      return false;
  }
}

// Element k of an integer, real, byte or binary matrix.
double numericEntry(Value* x, uint32_t k) {
  switch (x->l2type) {
    case L2_INT_MATRIX: return intData(x)[k];
    case L2_REAL_MATRIX: return x->rdata[k];
    default: return byteData(x)[k];
  }
}

// The builtins that need exactly two numbers count the argument's elements first.
void requireTwo(Value* x, PcNode* node, const char* name) {
  if (x->len != 2) error_bf_nargs(node, name, static_cast<int>(x->len), 2);
}

// Two numbers by extract_2_reals: a count other than 2 or kinds it does not read are refused.
void twoReals(Value* x, PcNode* node, const char* name, double* a, double* b) {
  int got = extract_2_reals(x, a, b);
  if (got < 0) error_bf_nargs(node, name, static_cast<int>(x->len), 2);
  if (got != 2) error_bf_arg_domain(node, name);
}

}  // namespace

// ---- gamma ----

Value* gamma_bf(Value* x, Vector*, PcNode* node) {
  if (x->l2type == L2_REAL_MATRIX) {
    return mapRealBlocks(x, [](const double* in, double* out, size_t n) {
      gammaFamilyMap(FastGammaFamily::Gamma, in, out, n);
    });
  }
  if (x->l2type != L2_REAL_SCALAR) error_bf_arg_domain(node, "gamma");
  double v = x->rdata[0];
  // Whole numbers are read from the factorial table, whose last entry is +infinity.
  if (v >= 1 && v == std::floor(v))
    return newRealScalarMat(v <= 171 ? get_factorial(static_cast<int>(v) - 1) : HUGE_VAL);
  return newRealScalarMat(gamma_zj(v));
}

// ---- choose ----

Value* choose_bf(Value* x, Vector*, PcNode* node) {
  requireTwo(x, node, "choose");
  double nk[2];
  if (isNumericMatrix(x)) {
    nk[0] = numericEntry(x, 0);
    nk[1] = numericEntry(x, 1);
  } else if (bfArgIsList(x)) {
    for (uint32_t k = 0; k < 2; ++k) {
      Value* item = listData(x)[k];
      switch (item->l2type) {
        case L2_INT_SCALAR: nk[k] = intData(item)[0]; break;
        case L2_REAL_SCALAR: nk[k] = item->rdata[0]; break;
        case L2_BYTE_MATRIX:
        case L2_BINARY_MATRIX:
          if (item->len == 1) {
            nk[k] = byteData(item)[0];
            break;
          }
          [[fallthrough]];
        default:
          error_bf_argk_domain(node, "choose", static_cast<int>(k));
      }
    }
  } else {
    error_bf_arg_domain(node, "choose");
  }
  return newRealScalarMat(choose(nk[0], nk[1]));
}

// ---- beta and ellpj ----

Value* beta_bf(Value* x, Vector*, PcNode* node) {
  double a, b;
  twoReals(x, node, "beta", &a, &b);
  return newRealScalarMat(cephes::beta(a, b));
}

Value* ellpj_bf(Value* x, Vector*, PcNode* node) {
  double u, m, r[4];
  twoReals(x, node, "ellpj", &u, &m);
  cephes::ellpj(u, m, &r[0], &r[1], &r[2], &r[3]);
  Value* list = newListMat(4);
  for (double v : r) listData(list)[list->len++] = linkMat(newRealScalarMat(v));
  return list;
}

// ---- zeta and yn: a two-element vector or a parameter list ----

// The vector form takes [x, q], the list form (q, x): both give ζ(x, q).
Value* zeta_bf(Value* x, Vector*, PcNode* node) {
  requireTwo(x, node, "zeta");
  if (isNumericMatrix(x)) return newRealScalarMat(cephes::zeta(numericEntry(x, 0), numericEntry(x, 1)));
  if (!bfArgIsList(x)) error_bf_arg_domain(node, "zeta");
  return paramListScheme(x, node, "zeta", 2, LeadRule::Real,
                         [](const double* q, double v) { return cephes::zeta(v, q[0]); });
}

Value* yn_bf(Value* x, Vector*, PcNode* node) {
  requireTwo(x, node, "yn");
  if (x->l2type == L2_REAL_MATRIX) {
    double n = x->rdata[0];
    if (n != dbl_to_int32(n)) error_bf_argk_domain(node, "yn", 0);
    double y;
    besselYnFastMap(static_cast<int>(n), &x->rdata[1], &y, 1);
    return newRealScalarMat(y);
  }
  if (!bfArgIsList(x)) error_bf_arg_domain(node, "yn");
  return paramListBlockScheme(x, node, "yn", 2, LeadRule::WholeReal, [](const double* n, const double* in, double* out,
                                                                         size_t k) {
    besselYnFastMap(static_cast<int>(n[0]), in, out, k);
  });
}
