// The refusal of a walk into a value nested past the limits, and the stack's floor.
#include "values/walk_depth.h"
#include <algorithm>
#include <cstddef>
#include "core/errors.h"
#include "platform/stack_room.h"

uintptr_t g_stackFloor = 0;
uintptr_t g_callFloor = 0;
uint32_t g_stackNestingLevels = UINT32_MAX;

namespace {
// What a refusal keeps below it: the frames between two checks (the checked build's are several
// times larger), the unwinding and the error's message. A quarter of a small stack: the rest
// must still run the console and a recursion of some depth, where a fixed megabyte left a stack
// of one megabyte no room to start in.
constexpr size_t kStackReserve = size_t{1} << 20;
constexpr size_t kStackReserveShare = 4;
// The calls' margin above the floor, an eighth of the reserve: many levels of a recursion.
constexpr size_t kCallMarginShare = 8;
// The stack a level of a command's nesting may take in the deepest of the routines of its tree:
// the most measured is about 430 bytes (a chain of unary minus), and the checked build's frames
// are several times larger. Stacks of 1 MiB (8 MiB checked) hold the parser's own limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kStackPerNestingLevel = size_t{7} << 10;
#else
constexpr size_t kStackPerNestingLevel = 768;
#endif
}  // namespace

void markStackFloor() {
  ThreadStack stack = threadStack();
  if (!stack.low) {
    g_stackFloor = g_callFloor = 0;
    g_stackNestingLevels = UINT32_MAX;
    return;
  }
  size_t reserve = std::min(kStackReserve, stack.size / kStackReserveShare);
  g_stackFloor = stack.low + reserve;
  g_callFloor = g_stackFloor + reserve / kCallMarginShare;
  g_stackNestingLevels =
      static_cast<uint32_t>(std::min<size_t>(UINT32_MAX, (stack.size - reserve) / kStackPerNestingLevel));
}

uint32_t stackNestingLevels() { return g_stackNestingLevels; }

void error_value_too_deep() { raiseWhole("Error: %s", VALUE_NESTED_TOO_DEEPLY); }
