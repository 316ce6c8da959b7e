// User-function records: the part of their layout that the value layer touches.
#pragma once
#include <cstdint>

struct Vector;

// Compiled code shared by every copy of a function value. The executor completes the
// record; only the leading reference count is read by the copies.
struct FuncCode {
  int refs;  // 1 when made; copyUf adds 1; freeing a FuncRec drops 1
};

// Payload of an L2_UFUNC value (a small block).
struct FuncRec {
  FuncCode* code;
  Vector* params;    // Sfield records, or null when the function has none
  uint32_t nparams;  // parameter count
  uint8_t flag;      // 0 for a plain function; set for methods by the definition readers
};
