// Bodies of the random-number and distribution builtins.
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

// Uniform variates of any element kind over a settable range; standard normal variates.
VELMO_BF_BODY(rand)
VELMO_BF_BODY(gauss)

// Continuous families: the variate bodies (those of the sub-builtins pdf, cdf, prob and
// quantile stay in the family's file).
VELMO_BF_BODY(normal)
VELMO_BF_BODY(gammarv)
VELMO_BF_BODY(betarv)
VELMO_BF_BODY(chi)
VELMO_BF_BODY(frv)
VELMO_BF_BODY(student)

// Discrete families.
VELMO_BF_BODY(binomial)
VELMO_BF_BODY(poisson)
VELMO_BF_BODY(geometric)
VELMO_BF_BODY(hypergeom)

// Rows of multinomial counts.
VELMO_BF_BODY(multinomial)
