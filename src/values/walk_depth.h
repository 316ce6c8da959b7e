// The depth limits of the walks that descend into the items of a value (hash codes, equality
// and order, copies, conversions, arithmetic item by item, display): past them a walk stops
// with an error, not a stack overflow.
#pragma once
#include <cstdint>
#include "values/value_state.h"

// Deepest nesting of containers a walk follows. A list in a list a million deep is easy to build
// in a loop, and is dropped without walking it (values/pools.cpp); a walk of it by recursion
// would run the C++ stack out, in the checked build and inside the deepest calls as well.
constexpr uint32_t MAX_VALUE_DEPTH = 10000;
// The refusal of a walk past MAX_VALUE_DEPTH.
constexpr const char* VALUE_NESTED_TOO_DEEPLY = "value nested too deeply";
[[noreturn]] void error_value_too_deep();

// The second limit, for every walk at once: the room left on the C++ stack. Every record
// handed out checks it, so a recursion that makes a value per level stops with the same error
// while the stack still has room for the error's unwinding, whatever its kind and route.
extern uintptr_t g_stackFloor;
// A call of a function checks a little above the floor, so that a recursion which makes values
// at every level stops with its own error rather than with that of the value it was making.
extern uintptr_t g_callFloor;
// Set once on the thread that runs commands, before any value is made.
void markStackFloor();
// How many levels of nesting a command's tree may have for the stack found: the routines that
// read, build, compile, run and free a tree recurse once a level without checking the stack
// (unbounded where the system does not say).
uint32_t stackNestingLevels();
inline bool nearStackEnd() {
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < g_stackFloor;
}
inline bool nearStackEndForCall() {
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < g_callFloor;
}

// Held by a walk while it is inside one container; the error leaves the count as it was.
class WalkDepthGuard {
 public:
  WalkDepthGuard() {
    if (valueState().walkDepth >= MAX_VALUE_DEPTH || nearStackEnd()) error_value_too_deep();
    ++valueState().walkDepth;
  }
  ~WalkDepthGuard() { --valueState().walkDepth; }
  WalkDepthGuard(const WalkDepthGuard&) = delete;
  WalkDepthGuard& operator=(const WalkDepthGuard&) = delete;
};
