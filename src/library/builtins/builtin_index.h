// The index of every listed builtin in the global and builtin tables, from the builtin list.
#pragma once

enum BfIndex : int {
#define BUILTIN(name, body, args, maintainer, ...) BF_INDEX_##name,
#define BUILTIN_SHADOWED(name, body, args, maintainer, n) BF_INDEX_##name##_##n,
#include "library/builtins/builtin_list.h"
#undef BUILTIN_SHADOWED
#undef BUILTIN
  BF_BUILTIN_COUNT
};
