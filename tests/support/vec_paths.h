// The vector-loop paths the processor has, for tests that run a kernel on each of them.
#pragma once
#include <vector>
#include "kernels/elements/vector_math.h"

// Every path that can be chosen here, the baseline first; the path in use is kept.
inline std::vector<VecPath> availableVecPaths() {
  const VecPath before = vecPath();
  std::vector<VecPath> p;
  for (int k = 0; k < static_cast<int>(VecPath::Count); ++k)
    if (setVecPath(static_cast<VecPath>(k))) p.push_back(static_cast<VecPath>(k));
  setVecPath(before);
  return p;
}
