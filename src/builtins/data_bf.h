// Data and text builtins and their vector kernels that the value layer calls.
#pragma once
#include <cstdint>
#include "builtins/vecelem.h"  // the element kernels the value layer reads
#include "values/matrix.h"

struct Vector;
struct PcNode;

// The builtin sscanf: args is a two-item list (text, format); returns what the format read.
Matrix* sscanf_bf(Matrix* args, Vector* attrs, PcNode* node);
