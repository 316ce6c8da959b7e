// The maintainers of builtins without parameters.
#include "library/support/plain_bf.h"
#include "runtime/frames/builtin_descriptors.h"

const BfMaintainerSteps plain_bf_maintainer = {buildListedBf};

