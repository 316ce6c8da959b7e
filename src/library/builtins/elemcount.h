// Element counts of results sized by user input: 64-bit products, checked before allocation.
#pragma once
#include <cstdint>
#include "values/memory.h"

// rows * cols as the 32-bit count a value holds; a count past that is the allocation error
// for that many elements of elemBytes each (the request saturates rather than wrapping).
inline uint32_t checkedElementCount(uint64_t rows, uint64_t cols, uint64_t elemBytes = sizeof(double)) {
  unsigned __int128 n = static_cast<unsigned __int128>(rows) * cols;
  if (n > UINT32_MAX) {
    unsigned __int128 bytes = n * elemBytes;
    allocFailed(bytes > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(bytes));
  }
  // A result past the memory free now is refused at once, not filled until the system gives out.
  refuseBeyondMemory(static_cast<uint64_t>(n) * elemBytes);
  return static_cast<uint32_t>(n);
}
