// Running a function whose body is arithmetic over real numbers with its locals held as doubles.
#pragma once
#include <cstdint>
#include "frontend/funccode.h"

// Whether the body is made only of what the runner below knows: assignments to locals of
// +, -, *, / over locals, real-number literals and calls of `this` with every input given,
// and jumps on comparisons of locals and such literals, every local read and the result set
// on every path before it is read. Such a body has no effect but its result; its compiled
// form is made here, once per code.
bool isScalarBody(const FuncCode* c);

// Runs the body for the inputs in doubles, as the frame would run it, the calls of `this`
// included. False when a call would pass the depth limit: the run is abandoned and the
// caller calls the general way, which raises the error where it belongs.
bool runScalarBody(FuncCode* c, const double* inputs, double* result);
