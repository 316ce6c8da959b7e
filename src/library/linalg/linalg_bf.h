// The linear-algebra builtins: factorizations, spectra, inverse, det, trace and sparsity.
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

VELMO_BF_BODY(lu)
VELMO_BF_BODY(qr)
VELMO_BF_BODY(svd)
VELMO_BF_BODY(rank)
VELMO_BF_BODY(cond)
VELMO_BF_BODY(eig)
VELMO_BF_BODY(inverse)
VELMO_BF_BODY(det)
VELMO_BF_BODY(trace)
VELMO_BF_BODY(sparsity)
