// The special-function builtins that follow one of the three element-wise argument schemes.
#include "library/math/spfun_bf.h"
#include "kernels/numeric/gamma_bessel.h"
#include "kernels/numeric/special_fast.h"
#include "kernels/numeric/special_fast_gamma.h"
#include "kernels/numeric/special_fast_igam.h"
#include "kernels/numeric/special_fast_pairs.h"
#include "library/math/spfun_args.h"
#include "kernels/special/cephes.h"
#include "kernels/special/incbet_form.h"

// Each line is one builtin: its name, the routine applied to each element and, for the
// parameter-list builtins, the count of numbers and how the first one is read.

// The builtins with fast forms map the whole operand through them, a scalar as an array of one.
#define FAST_BF(name, f)                                                                       \
  Value* name##_bf(Value* x, Vector*, PcNode* node) {                                          \
    return blockMapScheme(x, node, #name, [](const double* in, double* out, size_t n) {          \
      specialFastMap(FastSpecial::f, in, out, n);                                              \
    });                                                                                        \
  }
// name is pasted into the function name and quoted for the domain error, while f picks the member
// of FastGammaFamily. A matrix arrives in blocks: 10000 elements make calls of 4096, 4096 and
// 1808.
#define GAMMA_FAMILY_BF(name, f)                                                               \
  Value* name##_bf(Value* x, Vector*, PcNode* node) {                                          \
    return blockMapScheme(x, node, #name, [](const double* in, double* out, size_t n) {          \
      gammaFamilyMap(FastGammaFamily::f, in, out, n);                                          \
    });                                                                                        \
  }

// fn is called once for each element, with an interrupt poll before each one of a matrix, which
// suits a routine that has no array form.
#define ONE_ARGUMENT_BF(name, fn)                                                              \
  Value* name##_bf(Value* x, Vector*, PcNode* node) { return unaryScheme(x, node, #name, fn); }

FAST_BF(j0, J0)
FAST_BF(j1, J1)
FAST_BF(y0, Y0)
FAST_BF(y1, Y1)
FAST_BF(i0, I0)
FAST_BF(i0e, I0e)
FAST_BF(i1, I1)
FAST_BF(i1e, I1e)
FAST_BF(k0, K0)
FAST_BF(k0e, K0e)
FAST_BF(k1, K1)
FAST_BF(k1e, K1e)
ONE_ARGUMENT_BF(ei, cephes::ei)
Value* ellpe_bf(Value* x, Vector*, PcNode* node) { return blockMapScheme(x, node, "ellpe", ellpeFastMap); }
// ellpkFastMap is passed without a lambda because it can be called directly as map(in, out,
// count).
Value* ellpk_bf(Value* x, Vector*, PcNode* node) { return blockMapScheme(x, node, "ellpk", ellpkFastMap); }
GAMMA_FAMILY_BF(psi, Psi)
GAMMA_FAMILY_BF(rgamma, Rgamma)
GAMMA_FAMILY_BF(spence, Spence)
GAMMA_FAMILY_BF(zetac, Zetac)
GAMMA_FAMILY_BF(ndtr, Ndtr)
GAMMA_FAMILY_BF(ndtri, Ndtri)
FAST_BF(erf, Erf)
FAST_BF(erfc, Erfc)

#define PAIR_BF(name, fn)                                                                      \
  Value* name##_bf(Value* x, Vector*, PcNode* node) { return pairScheme(x, node, #name, fn); }

// The derivatives of the Airy functions are dropped.
Value* airy_bf(Value* x, Vector*, PcNode* node) { return blockPairScheme(x, node, "airy", airyFastMap); }
// Both results are allocated before the first block and filled at the same offsets, so entry k of
// each belongs to entry k of x. The list keeps the order of the map's two output arguments.
Value* fresnl_bf(Value* x, Vector*, PcNode* node) { return blockPairScheme(x, node, "fresnl", fresnelFastMap); }
Value* sici_bf(Value* x, Vector*, PcNode* node) { return blockPairScheme(x, node, "sici", siciFastMap); }
// The commas of this lambda all lie inside parentheses. A bare one, as between two captures, would
// split the macro argument.
PAIR_BF(shichi, [](double x, double* shi, double* chi) { cephes::shichi(x, shi, chi); })

#define PARAM_LIST_BF(name, n, rule, fn)                                               \
  Value* name##_bf(Value* x, Vector*, PcNode* node) {                                        \
    return paramListScheme(x, node, #name, n, LeadRule::rule, fn);                             \
  }

PARAM_LIST_BF(jn, 2, Integer, [](const double* p, double x) { return jn_func(x, static_cast<int>(p[0])); })
Value* jv_bf(Value* x, Vector*, PcNode* node) {
  // The count 2 covers v and x together. LeadRule::Real admits a fractional order such as 2.5,
  // which jn refuses because it reads a whole number.
  return paramListBlockScheme(x, node, "jv", 2, LeadRule::Real, [](const double* v, const double* in, double* out,
                                                                   size_t n) { besselJvFastMap(v[0], in, out, n); });
}
Value* iv_bf(Value* x, Vector*, PcNode* node) {
  // The order is read once and passed again with each block: 5000 elements give calls of 4096 and
  // 904, both with the same v[0].
  return paramListBlockScheme(x, node, "iv", 2, LeadRule::Real, [](const double* v, const double* in, double* out,
                                                                   size_t n) { besselIvFastMap(v[0], in, out, n); });
}
// An array takes the map, which gathers the elements R_F takes several at a time; one number
// the routine of one.
Value* ellik_bf(Value* x, Vector*, PcNode* node) {
  return paramListBlockScheme(x, node, "ellik", 2, LeadRule::Real, [](const double* m, const double* in, double* out,
                                                                      size_t n) {
    // n is the size of the block, not of the operand. A matrix of 4097 elements ends in a block of
    // one, so its last entry comes from the single-number routine and the others from the map; the
    // two must agree closely.
    if (n == 1) out[0] = cephes::ellik(in[0], m[0]);
    else cephes::ellikMap(m[0], in, out, n);
  });
}
Value* ellie_bf(Value* x, Vector*, PcNode* node) {
  return paramListBlockScheme(x, node, "ellie", 2, LeadRule::Real, [](const double* m, const double* in, double* out,
                                                                      size_t n) {
    // The argument order differs between the two: the single-number routine takes the element
    // first and m second, the map takes m first.
    if (n == 1) out[0] = cephes::ellie(in[0], m[0]);
    else cephes::ellieMap(m[0], in, out, n);
  });
}
Value* igam_bf(Value* x, Vector*, PcNode* node) {
  // The final flag is all that separates this call from the one in igamc: false here, true there.
  return paramListBlockScheme(x, node, "igam", 2, LeadRule::Real, [](const double* a, const double* in, double* out,
                                                                     size_t n) { igamFastMap(a[0], in, out, n, false); });
}
Value* igamc_bf(Value* x, Vector*, PcNode* node) {
  return paramListBlockScheme(x, node, "igamc", 2, LeadRule::Real, [](const double* a, const double* in, double* out,
                                                                      size_t n) { igamFastMap(a[0], in, out, n, true); });
}
Value* igami_bf(Value* x, Vector*, PcNode* node) {
  // a must be a single number; only the last item may hold many elements, and the result takes its
  // shape.
  return paramListBlockScheme(x, node, "igami", 2, LeadRule::Real, [](const double* a, const double* in, double* out,
                                                                      size_t n) { igamiFastMap(a[0], in, out, n); });
}
Value* incbet_bf(Value* x, Vector*, PcNode* node) {
  // The count 3 leaves two leading numbers, p[0] and p[1], in list order. The third slot of lead
  // stays 0 and is not read.
  return paramListBlockScheme(x, node, "incbet", 3, LeadRule::Real, [](const double* p, const double* in, double* out,
                                                                       size_t n) { cephes::incbetMap(p[0], p[1], in, out, n); });
}
Value* incbi_bf(Value* x, Vector*, PcNode* node) {
  // A last item of a kind RealOperand does not take is reported as argument 2, since positions
  // count from 0.
  return paramListBlockScheme(x, node, "incbi", 3, LeadRule::Real, [](const double* p, const double* in, double* out,
                                                                      size_t n) { cephes::incbiMap(p[0], p[1], in, out, n); });
}
Value* hyperg_bf(Value* x, Vector*, PcNode* node) {
  // p points into an array local to paramListBlockScheme, so it is valid only during the call; the
  // map receives the two numbers by value.
  return paramListBlockScheme(x, node, "hyperg", 3, LeadRule::Real, [](const double* p, const double* in, double* out,
                                                                       size_t n) { hypergFastMap(p[0], p[1], in, out, n); });
}
Value* hyp2f1_bf(Value* x, Vector*, PcNode* node) {
  // Four items is the limit for this scheme: paramListItems writes n - 1 = 3 numbers, which
  // exactly fill lead. A builtin with more parameters needs that array enlarged first.
  return paramListBlockScheme(x, node, "hyp2f1", 4, LeadRule::Real, [](const double* p, const double* in, double* out,
                                                                       size_t n) { cephes::hyp2f1Map(p[0], p[1], p[2], in, out, n); });
}
