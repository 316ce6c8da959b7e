// Data and text builtins (the extremum kernels they share are in values/extrema.h).
#pragma once
#include <cstdint>
#include "values/vecelem.h"  // the element kernels the value layer reads
#include "values/matrix.h"

struct Vector;
struct PcNode;

// The builtin sscanf: args is a two-item list (text, format); returns what the format read.
Matrix* sscanf_bf(Matrix* args, Vector* attrs, PcNode* node);
