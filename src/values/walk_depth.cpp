// The refusal of a walk into a value nested past the limits, and the stack's floor.
#include "values/walk_depth.h"
#include <cstddef>
#include "core/errors.h"
#include "platform/stack_room.h"

uintptr_t g_stackFloor = 0;

namespace {
// What a refusal keeps below it: the frames between two checks (the checked build's are several
// times larger), the unwinding and the error's message.
constexpr uintptr_t kStackReserve = uintptr_t{1} << 20;
}  // namespace

void markStackFloor() {
  uintptr_t low = threadStackLow();
  g_stackFloor = low ? low + kStackReserve : 0;
}

void error_value_too_deep() { raiseWhole("Error: %s", VALUE_NESTED_TOO_DEEPLY); }
