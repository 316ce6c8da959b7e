// Where the calling thread's C++ stack ends, for recursion that a value's depth drives.
#pragma once
#include <cstddef>
#include <cstdint>

// The calling thread's stack: its lowest address (it grows down to it) and its size, as the
// system's limit for it allows; both 0 when the system does not say.
struct ThreadStack {
  uintptr_t low = 0;
  size_t size = 0;
};
ThreadStack threadStack();
