// Data and text builtins: sscanf and the element readers they share with the value layer.
#pragma once
#include <cstdint>
#include "kernels/elements/vecelem.h"  // the element kernels the value layer reads
#include "values/matrix.h"

struct Vector;
struct PcNode;

// The builtin sscanf: args is a two-item list (text, format); returns what the format read.
Value* sscanf_bf(Value* args, Vector* attrs, PcNode* node);
