// The general builtins over collections (sorting, searching, reversal, finite sets from values,
// gcd and lcm): their maintainers come from the builtin list.
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

// The sort body, which the record builder names before its definition.
VELMO_BF_BODY(sort)
