// Printed names of the value kinds.
#include "values/kinds.h"

namespace {
// nullptr marks the internal kinds that print as "unknown".
constexpr auto kKindNames = kindTable<const char*>({
    {L2_INT_MATRIX, "integer matrix"},
    {L2_RANGE, "even spaced vector"},
    {L2_INT_SCALAR, "integer scalar"},
    {L2_REAL_MATRIX, "real matrix"},
    {L2_REAL_SCALAR, "real scalar"},
    {L2_BYTE_MATRIX, "byte matrix"},
    {L2_BINARY_MATRIX, "binary matrix"},
    {L2_UPPER, nullptr},
    {L2_LOWER, nullptr},
    {L2_SYMM, nullptr},
    {L2_BAND, nullptr},
    {L2_SPARSE, "sparse matrix"},
    {L2_PROCESSED, nullptr},
    {L2_BIGINT, "arbitrary precision integer"},
    {L2_MPF, "multiprecision floating point number"},
    {L2_COMPLEX_SCALAR, "complex scalar"},
    {L2_COMPLEX_MATRIX, "complex matrix"},
    {L2_LIST, "list"},
    {L2_VLIST, nullptr},
    {L2_UFUNC, "user-defined function"},
    {L2_BFUNC, "built-in or system generated function"},
    {L2_OBJECT, "object of user-defined class"},
    {L2_RMDM, "real multidimensional matrix"},
    {L2_CMDM, "complex multidimensional matrix"},
    {L2_STRING, "string"},
    {L2_INTERVAL, "interval"},
    {L2_POINTER, "pointer"},
    {L2_FINITE_SET, "finite set"},
    {L2_RNG0, nullptr},
    {L2_NULL, "null"},
    {L2_SET, "set"},
    {L2_CLASS, "class"},
    {L2_REGEXP, "regular expression"},
    {L2_AUTOMATON, "automaton"},
    {L2_STACK, "stack"},
    {L2_QUEUE, "queue"},
    {L2_HASH, "hash table"},
    {L2_COND_CLASS, "conditional class"},
    {L2_LOCAL_ADDR, "local variable address"},
    {L2_DNE, "DNE"},
    {L2_POINTER_SET, "pointer set"},
    {L2_FILE, "file"},
    {L2_GV, nullptr},
    {L2_ODE_IVP, nullptr},
});
}  // namespace

const char* getdatatypestr(unsigned l2type) {
  if (l2type >= L2_KIND_COUNT || kKindNames[l2type] == nullptr) return "unknown";
  return kKindNames[l2type];
}
