// Running a function whose body is arithmetic over real numbers with its locals held as doubles.
#pragma once
#include <cstdint>
#include "frontend/funccode.h"

// Whether the body is made only of what the runner below knows: assignments to locals of
// +, -, *, / over locals, real-number literals and calls of `this` with every input given,
// and jumps on comparisons of locals and such literals. Such a body has no effect but its
// result, so a run may be abandoned at any point and the call made again the general way.
bool isScalarBody(const FuncCode* c);

// Runs the body for the inputs in doubles, as the frame would run it, the calls of `this`
// included. False when the run meets what only the general route can do (a local read before
// it is set, an unset result, the depth limit); the caller then calls the general way.
bool runScalarBody(FuncCode* c, const double* inputs, double* result);
