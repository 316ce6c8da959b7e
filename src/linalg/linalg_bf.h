// The linear-algebra builtins: factorizations, spectra, inverse, det, trace and sparsity.
#pragma once
#include "builtins/bfunc.h"

// Declares a body and a maintainer for each linear-algebra builtin, both from one macro so that
// their signatures stay alike.
#define LINALG_BF(name)                                                                        \
  Matrix* name##_bf(Matrix* args, Vector* attrs, PcNode* node);                                \
  Bfunc* name##_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t field);

// Case counts in the pasted name: lu_bf and LU_bf are different functions.
LINALG_BF(lu)
LINALG_BF(LU)
LINALG_BF(qr)
LINALG_BF(QR)
LINALG_BF(svd)
LINALG_BF(SVD)
LINALG_BF(rank)
LINALG_BF(cond)
LINALG_BF(eig)
LINALG_BF(cholesky)
LINALG_BF(inverse)
LINALG_BF(det)
LINALG_BF(trace)
LINALG_BF(sparsity)

#undef LINALG_BF
