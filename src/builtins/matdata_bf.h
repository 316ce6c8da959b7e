// Bodies and maintainers of the shape, conversion, vector, predicate, reduction and norm builtins.
#pragma once
#include "builtins/bfunc.h"

#define VELMO_BF(name)                                                                         \
  Matrix* name##_bf(Matrix* args, Vector* attrs, PcNode* node);                                \
  Bfunc* name##_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t field);

// Shape and element kind.
VELMO_BF(size)
VELMO_BF(length)
VELMO_BF(nrows)
VELMO_BF(ncols)
VELMO_BF(identity)
VELMO_BF(diff)
VELMO_BF(real)
VELMO_BF(imag)
VELMO_BF(conj)
VELMO_BF(trans)
VELMO_BF(convert)
VELMO_BF(reshape)

// Evenly spaced points and vector products.
VELMO_BF(linspace)
VELMO_BF(dot)
VELMO_BF(cross)

// Element predicates and tiling.
VELMO_BF(isnan)
VELMO_BF(hasnan)
VELMO_BF(isfinite)
VELMO_BF(reptile)

// Norms.
VELMO_BF(norm)

// Reductions: the ranges have no parameter; the other eighteen share max's maintainer and
// its skipnan attribute.
VELMO_BF(range)
VELMO_BF(rowrange)
VELMO_BF(columnrange)
VELMO_BF(max)
VELMO_BF(rowmax)
VELMO_BF(columnmax)
VELMO_BF(min)
VELMO_BF(rowmin)
VELMO_BF(columnmin)
VELMO_BF(sum)
VELMO_BF(rowsum)
VELMO_BF(columnsum)
VELMO_BF(mean)
VELMO_BF(rowmean)
VELMO_BF(columnmean)
VELMO_BF(var)
VELMO_BF(rowvar)
VELMO_BF(columnvar)
VELMO_BF(stddev)
VELMO_BF(rowstddev)
VELMO_BF(columnstddev)

#undef VELMO_BF

// A complex Hermitian matrix's upper triangle as column-major (re, im) pairs, leading
// dimension nrows, from m_malloc (len * 16 bytes); the strict lower triangle is not written.
double* cm_to_uh(Matrix* x);
