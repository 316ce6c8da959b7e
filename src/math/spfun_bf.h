// Bodies and maintainers of the special-function builtins.
#pragma once
#include "builtins/bfunc.h"

#define SPFUN_BF(name)                                                                         \
  Matrix* name##_bf(Matrix* args, Vector* attrs, PcNode* node);                                \
  Bfunc* name##_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t field);

// Gamma, binomial coefficients, beta and the Jacobian elliptic functions.
SPFUN_BF(gamma)
SPFUN_BF(choose)
SPFUN_BF(beta)
SPFUN_BF(ellpj)
// Bessel functions of integer and real order, modified Bessel functions.
SPFUN_BF(j0)
SPFUN_BF(j1)
SPFUN_BF(y0)
SPFUN_BF(y1)
SPFUN_BF(jn)
SPFUN_BF(yn)
SPFUN_BF(jv)
SPFUN_BF(iv)
SPFUN_BF(i0)
SPFUN_BF(i0e)
SPFUN_BF(i1)
SPFUN_BF(i1e)
SPFUN_BF(k0)
SPFUN_BF(k0e)
SPFUN_BF(k1)
SPFUN_BF(k1e)
// Elliptic integrals.
SPFUN_BF(ellpk)
SPFUN_BF(ellpe)
SPFUN_BF(ellik)
SPFUN_BF(ellie)
// Incomplete gamma and beta functions and their inverses, hypergeometric functions.
SPFUN_BF(igam)
SPFUN_BF(igamc)
SPFUN_BF(igami)
SPFUN_BF(incbet)
SPFUN_BF(incbi)
SPFUN_BF(hyperg)
SPFUN_BF(hyp2f1)
// Exponential integral, digamma, reciprocal gamma, dilogarithm, zeta functions.
SPFUN_BF(ei)
SPFUN_BF(psi)
SPFUN_BF(rgamma)
SPFUN_BF(spence)
SPFUN_BF(zeta)
SPFUN_BF(zetac)
// Normal distribution, error functions, Airy functions and the integrals with two results.
SPFUN_BF(ndtr)
SPFUN_BF(ndtri)
SPFUN_BF(erf)
SPFUN_BF(erfc)
SPFUN_BF(airy)
SPFUN_BF(fresnl)
SPFUN_BF(sici)
SPFUN_BF(shichi)

#undef SPFUN_BF
