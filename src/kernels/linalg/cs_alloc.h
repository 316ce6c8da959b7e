// CXSparse's allocations through our checks, and the checks of its results.
#pragma once
#include <cstddef>
#include <cstdint>

// A test may refuse CXSparse's requests; null lets every request the machine can meet through.
struct CsAllocHooks {
  bool (*refuse)(size_t bytes);
};
extern CsAllocHooks csAllocHooks;

// CXSparse answers null both when memory ran out inside it and when the matrix has no such
// factor; only its allocators know which. Each check reads and forgets what they recorded, and
// notes the routine before it as a library run (noteLibraryRun, core/exits.h).
void csRaiseIfAllocFailed(bool succeeded);

// A result that may be null for a reason of the matrix (singular, not positive definite):
// null after a failed allocation is the allocation error instead.
template <class T>
T* csChecked(T* result) {
  csRaiseIfAllocFailed(result != nullptr);
  return result;
}
// A result that is null only when memory ran out.
[[noreturn]] void csNoMemory();
template <class T>
T* csMust(T* result) {
  csRaiseIfAllocFailed(result != nullptr);
  if (!result) csNoMemory();
  return result;
}
