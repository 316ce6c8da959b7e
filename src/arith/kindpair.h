// The kind-pair code that kernels with two values of the last storage class switch on.
#pragma once
#include "frontend/start_tables.h"
#include "values/matrix.h"

// Kinds past the table (sets, hash tables, files ...) pair with nothing, unread.
inline int kindPairCode(const Matrix* a, const Matrix* b) {
  if (a->l2type >= NUM_TYPE_MATCH_KINDS || b->l2type >= NUM_TYPE_MATCH_KINDS) return NUM_TYPE_NO_MATCH;
  return num_type_match_code[a->l2type * NUM_TYPE_MATCH_KINDS + b->l2type];
}
