// Bodies of the random-number and distribution builtins.
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

// A distribution builtin: its variate body and the bodies of its sub-builtins pdf, cdf, prob
// and quantile.
#define VELMO_DISTRIBUTION_BF(name)                                                            \
  VELMO_BF_BODY(name)                                                                          \
  Value* name##_pdf_bf(Value* args, Vector* attrs, PcNode* node);                            \
  Value* name##_cdf_bf(Value* args, Vector* attrs, PcNode* node);                            \
  Value* name##_prob_bf(Value* args, Vector* attrs, PcNode* node);                           \
  Value* name##_quantile_bf(Value* args, Vector* attrs, PcNode* node);

// Uniform variates of any element kind over a settable range; standard normal variates.
VELMO_BF_BODY(rand)
VELMO_BF_BODY(gauss)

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
VELMO_BF_BODY(multinomial)

#undef VELMO_DISTRIBUTION_BF
