// Bodies of the shape, conversion, vector, predicate, reduction and norm builtins.
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

// Shape and evenly spaced points.
VELMO_BF_BODY(reshape)
VELMO_BF_BODY(linspace)

// Element predicates and tiling.
VELMO_BF_BODY(isnan)
VELMO_BF_BODY(hasnan)
VELMO_BF_BODY(isfinite)
VELMO_BF_BODY(reptile)

// Norms.
VELMO_BF_BODY(norm)

// Reductions: the ranges have no parameter; the other eighteen share one maintainer
// (skipnan_bf_maintainer) and its skipnan attribute.
VELMO_BF_BODY(range)
VELMO_BF_BODY(rowrange)
VELMO_BF_BODY(columnrange)
VELMO_BF_BODY(max)
VELMO_BF_BODY(rowmax)
VELMO_BF_BODY(columnmax)
VELMO_BF_BODY(min)
VELMO_BF_BODY(columnmin)
VELMO_BF_BODY(sum)
VELMO_BF_BODY(rowsum)
VELMO_BF_BODY(columnsum)
VELMO_BF_BODY(mean)
VELMO_BF_BODY(rowmean)
VELMO_BF_BODY(columnmean)
VELMO_BF_BODY(var)
VELMO_BF_BODY(rowvar)
VELMO_BF_BODY(columnvar)
VELMO_BF_BODY(stddev)
VELMO_BF_BODY(columnstddev)

// A complex Hermitian matrix's upper triangle as column-major (re, im) pairs, leading
// dimension nrows, from m_malloc (len * 16 bytes); the strict lower triangle is not written.
double* cm_to_uh(Value* x);
