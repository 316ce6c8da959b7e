// Where the calling thread's C++ stack ends, for recursion that a value's depth drives.
#pragma once
#include <cstdint>

// The lowest address of the calling thread's stack (it grows down to it); 0 when the system
// does not say.
uintptr_t threadStackLow();
