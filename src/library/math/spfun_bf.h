// The special-function builtins: their maintainers come from the builtin list, and no body has
// a caller outside its own file.
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"
