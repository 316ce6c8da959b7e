// The variable record of frame slots, builtin inputs and local-variable addresses.
#pragma once
#include "values/matrix.h"

struct Variable {
  int symbol;       // symbol index of its name; 0x7fffffff for an anonymous slot
  Matrix* value;    // linked; the empty value when unset
  Matrix* domain;   // linked, or null when the variable has none
  Variable* next;   // next input of a builtin; null in frames
};
