// The maintainers of builtins without parameters: they build the record of their list line and
// refuse every spawn and change.
#pragma once
#include "values/builtin_record.h"

extern const BfMaintainerSteps plain_bf_maintainer;
