// The index of every listed builtin in the global and builtin tables, from the builtin list.
#pragma once

enum BfIndex : int {
#define BUILTIN(name, stem, form) BF_INDEX_##name,
#define BUILTIN_SHADOWED(name, stem, form, n) BF_INDEX_##name##_##n,
#include "library/builtins/builtin_list.h"
#undef BUILTIN_SHADOWED
#undef BUILTIN
  BF_BUILTIN_COUNT
};
