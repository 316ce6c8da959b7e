// Printed names of the value kinds.
#include "values/kinds.h"
#include <iterator>

namespace {
// nullptr marks the internal kinds that print as "unknown".
constexpr const char* kKindNames[] = {
#define KIND(symbol, number, cls, printed, ...) printed,
#include "values/kind_list.h"
#undef KIND
};
static_assert(std::size(kKindNames) == L2_KIND_COUNT);
}  // namespace

const char* getdatatypestr(unsigned l2type) {
  if (l2type >= L2_KIND_COUNT || kKindNames[l2type] == nullptr) return "unknown";
  return kKindNames[l2type];
}
