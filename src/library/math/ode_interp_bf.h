// The body of the function value dsolve's "interp" mode returns: the solver's own
// interpolating polynomial of each step.
#pragma once
#include "values/builtin_record.h"

struct PcNode;
struct Vector;

// attrs: the rising knots, the coefficients and the layout OdeDense::toValue makes. Points
// beyond the ends of a completed span continue the first or last piece; past the stop of an
// integration that stopped early they are refused with the stop's message.
Value* odeInterpolant_bf(Value* x, Vector* attrs, PcNode* node);
