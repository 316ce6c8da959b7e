// CXSparse's allocations through our checks: these definitions stand in for the library's own,
// so a refused or failed request is recorded for the caller, which raises the allocation error.
#include "kernels/linalg/cs_alloc.h"
#include <suitesparse/cs.h>
#include <malloc.h>
#include <algorithm>
#include <cstdlib>
#include "core/exits.h"
#include "values/memory.h"
#include "values/value_state.h"

CsAllocHooks csAllocHooks{};

namespace {

// Bytes the library holds. Its work arrays for one call are all requested before any is
// filled, so refusing those that together exceed the machine stops a call on a huge
// dimension before it touches memory it cannot have.
uint64_t liveBytes = 0;

// Whether n items (at least one, as CXSparse asks) can be granted in place of a block of
// `replaced` bytes, and their bytes: not when the size overflows, exceeds the machine with
// what the library holds already, or a test refuses the request.
bool grantable(cs_long_t n, size_t size, size_t* bytes, size_t replaced = 0) {
  size_t count = n > 1 ? size_t(n) : 1;
  if (__builtin_mul_overflow(count, size ? size : 1, bytes)) {
    valueState().csFailedBytes = UINT64_MAX;
    return false;
  }
  uint64_t others = liveBytes - std::min<uint64_t>(liveBytes, replaced);
  if (!m_request_possible(*bytes) || !m_request_possible(others + *bytes) || (csAllocHooks.refuse && csAllocHooks.refuse(*bytes))) {
    valueState().csFailedBytes = *bytes;
    return false;
  }
  return true;
}

void* taken(void* p, size_t bytes) {
  if (p) liveBytes += malloc_usable_size(p);
  else valueState().csFailedBytes = bytes;
  return p;
}

void release(void* p) {
  if (p) liveBytes -= std::min<uint64_t>(liveBytes, malloc_usable_size(p));
}

}  // namespace

extern "C" {

void* cs_dl_malloc(cs_long_t n, size_t size) {
  size_t bytes;
  return grantable(n, size, &bytes) ? taken(malloc(bytes), bytes) : nullptr;
}

void* cs_dl_calloc(cs_long_t n, size_t size) {
  size_t bytes;
  return grantable(n, size, &bytes) ? taken(calloc(bytes, 1), bytes) : nullptr;
}

void* cs_dl_free(void* p) {
  release(p);
  free(p);
  return nullptr;
}

// As CXSparse's: on failure the old block stays, and ok says so.
void* cs_dl_realloc(void* p, cs_long_t n, size_t size, cs_long_t* ok) {
  size_t bytes, before = p ? malloc_usable_size(p) : 0;
  if (!grantable(n, size, &bytes, before)) {
    *ok = 0;
    return p;
  }
  void* q = realloc(p, bytes);
  *ok = q != nullptr;
  if (!q) {
    valueState().csFailedBytes = bytes;
    return p;
  }
  liveBytes -= std::min<uint64_t>(liveBytes, before);
  liveBytes += malloc_usable_size(q);
  return q;
}

}  // extern "C"

void csRaiseIfAllocFailed(bool succeeded) {
  noteLibraryRun();  // every check follows a routine of the library, which no poll reached
  uint64_t bytes = valueState().csFailedBytes;
  valueState().csFailedBytes = 0;
  if (!succeeded && bytes) allocFailed(bytes);
}

void csNoMemory() { allocFailed(kAllocSizeUnknown); }
