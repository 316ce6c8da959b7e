// The inverse builtin and the dense and Gauss routines it brings along, for the operators and
// builtins that invert.
#pragma once
#include <cstdint>
#include "kernels/linalg/dense.h"
#include "kernels/linalg/gauss.h"
#include "values/matrix.h"

struct Vector;
struct PcNode;

// Body of the inverse builtin: any supported square matrix; raises its own domain errors.
Value* inverse_bf(Value* value, Vector* attrs, PcNode* node);
