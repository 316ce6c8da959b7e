// Bodies and maintainers of the general builtins over collections: sorting, searching,
// reversal, finite sets from values, and gcd and lcm.
#pragma once
#include "builtins/bfunc.h"

#define VELMO_COLLECTION_BF(name)                                                              \
  Matrix* name##_bf(Matrix* args, Vector* attrs, PcNode* node);                                \
  Bfunc* name##_bf_maintainer(int mode, Bfunc* bf, Vector* parmvec, Matrix* value, index_t field);

// Sorting; only sort has parameters (order, compare, wise).
VELMO_COLLECTION_BF(sort)
VELMO_COLLECTION_BF(rowsort)
VELMO_COLLECTION_BF(columnsort)
VELMO_COLLECTION_BF(indexsort)
VELMO_COLLECTION_BF(rowindexsort)
VELMO_COLLECTION_BF(columnindexsort)
// Searching and substitution.
VELMO_COLLECTION_BF(find)
VELMO_COLLECTION_BF(findall)
VELMO_COLLECTION_BF(subs)
// Reversal, sets, gcd and lcm.
VELMO_COLLECTION_BF(reverse)
VELMO_COLLECTION_BF(rowreverse)
VELMO_COLLECTION_BF(columnreverse)
VELMO_COLLECTION_BF(to_set)
VELMO_COLLECTION_BF(gcd)
VELMO_COLLECTION_BF(lcm)

#undef VELMO_COLLECTION_BF
