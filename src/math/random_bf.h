// Bodies and maintainers of the random-number and distribution builtins.
#pragma once
#include "builtins/bfunc.h"

#define VELMO_RANDOM_BF(name)                                                                  \
  Matrix* name##_bf(Matrix* args, Vector* attrs, PcNode* node);                                \
  Bfunc* name##_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t field);

// A distribution builtin: its variate body and maintainer, and the bodies of its sub-builtins
// pdf, cdf, prob and quantile.
#define VELMO_DISTRIBUTION_BF(name)                                                            \
  VELMO_RANDOM_BF(name)                                                                        \
  Matrix* name##_pdf_bf(Matrix* args, Vector* attrs, PcNode* node);                            \
  Matrix* name##_cdf_bf(Matrix* args, Vector* attrs, PcNode* node);                            \
  Matrix* name##_prob_bf(Matrix* args, Vector* attrs, PcNode* node);                           \
  Matrix* name##_quantile_bf(Matrix* args, Vector* attrs, PcNode* node);

// Uniform variates of any element kind over a settable range; standard normal variates.
VELMO_RANDOM_BF(rand)
VELMO_RANDOM_BF(gauss)

// Continuous families.
VELMO_DISTRIBUTION_BF(normal)
VELMO_DISTRIBUTION_BF(gammarv)
VELMO_DISTRIBUTION_BF(betarv)
VELMO_DISTRIBUTION_BF(chi)
VELMO_DISTRIBUTION_BF(frv)
VELMO_DISTRIBUTION_BF(student)

// Discrete families.
VELMO_DISTRIBUTION_BF(binomial)
VELMO_DISTRIBUTION_BF(poisson)
VELMO_DISTRIBUTION_BF(geometric)
VELMO_DISTRIBUTION_BF(hypergeom)

// Rows of multinomial counts.
VELMO_RANDOM_BF(multinomial)

#undef VELMO_DISTRIBUTION_BF
#undef VELMO_RANDOM_BF
