// The maintainers of builtins without parameters.
#include "library/support/plain_bf.h"
#include "runtime/frames/builtin_descriptors.h"

const BfMaintainerSteps plain_bf_maintainer = {buildListedBf};

const BfMaintainerSteps volatile_bf_maintainer = {[](const BfListing& line) {
  Bfunc* f = buildListedBf(line);
  f->is_volatile = 1;
  return f;
}};
