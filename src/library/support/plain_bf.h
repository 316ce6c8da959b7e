// The maintainers of builtins without parameters: they build the record of their list line and
// refuse every spawn and change.
#pragma once
#include "values/builtin_record.h"

extern const BfMaintainerSteps plain_bf_maintainer;
// The same, for builtins that act on the world (clocks, files, the screen, random numbers):
// their records are volatile, so the parser never runs them on constant arguments.
extern const BfMaintainerSteps volatile_bf_maintainer;
