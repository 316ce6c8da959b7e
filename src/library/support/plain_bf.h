// Maintainers of builtins without parameters: they build their record and refuse every other mode.
#pragma once
#include "runtime/executor/builtin_descriptors.h"
#include "values/matrix.h"

// The one-input record, its input defaulting to the empty value.
inline Bfunc* buildPlainBf(int mode, const char* name, const char* input, BfBody body, BfMaintainer self) {
  if (bfMode(mode) != BF_BUILD) return nullptr;
  return make_1i0p_bf(name, input, theEmptyMat(), body, self);
}

// Defines name_bf_maintainer for the one-input builtin name with that input name: a build
// step alone, so it refuses every spawn and change.
#define VELMO_PLAIN_MAINTAINER(name, input)                                                 \
  const BfMaintainerSteps name##_bf_maintainer = {                                          \
      []() { return make_1i0p_bf(#name, input, theEmptyMat(), name##_bf, &name##_bf_maintainer); }};
