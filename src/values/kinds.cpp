// Printed names of the value kinds.
#include "values/matrix.h"

namespace {
// nullptr marks the internal kinds that print as "unknown".
const char* const kKindNames[L2_KIND_COUNT] = {
    "integer matrix", "even spaced vector", "integer scalar", "real matrix", "real scalar",
    "byte matrix", "binary matrix", nullptr, nullptr, nullptr,
    nullptr, "sparse matrix", nullptr, "arbitrary precision integer",
    "multiprecision floating point number", "complex scalar", "complex matrix", "list", nullptr,
    "user-defined function", "built-in or system generated function",
    "object of user-defined class", "real multidimensional matrix",
    "complex multidimensional matrix", "string", "interval", "pointer", "finite set", nullptr,
    "null", "set", "class", "regular expression", "automaton", "stack", "queue", "hash table",
    "conditional class", "local variable address", "DNE", "pointer set", "file", nullptr, nullptr};
}  // namespace

const char* getdatatypestr(unsigned l2type) {
  if (l2type >= L2_KIND_COUNT || kKindNames[l2type] == nullptr) return "unknown";
  return kKindNames[l2type];
}
