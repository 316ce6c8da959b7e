// The builtin descriptor held by a value of kind L2_BFUNC.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct Vector;
struct Variable;
struct PcNode;
struct Bfunc;

// A builtin body: arguments (one value, or a list), the descriptor's attribute values, the node.
using BfBody = Matrix* (*)(Matrix* args, Vector* attrs, PcNode* node);
// A maintainer: mode 0 registers the builtin; mode 1 makes a bound descriptor from arguments.
using BfMaintainer = Bfunc* (*)(int mode, Bfunc* self, Vector* args);

// A small block; a copy (cloneBfMat) shares the inputs and the attribute names and
// links the attribute values once more.
struct Bfunc {
  int name;             // symbol index
  uint8_t is_volatile;  // non-zero forbids running the builtin at parse time
  BfBody body;
  int ninputs;
  Variable* inputs;     // chain of input variables (name and default each)
  BfMaintainer maintainer;
  uint32_t nparams;     // number of attributes; 0 allows parse-time folding
  Vector* attrNames;    // field indices
  Vector* attrValues;   // linked values, parallel to attrNames
};
