// Size arguments of the constructor builtins: counts, pairs, element kinds and dimension vectors.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;
struct Vector;

// Reads a size argument (one value, or a value list of the arguments). Two-dimensional sizes
// give null with *rows, *cols and the element-kind letter ('D' unless a domain builtin names
// another). With multi set, three or more sizes give a dimension vector (strides, last 1)
// with the element count in *rows, *cols 0 and letter 0; with multi clear they give null,
// rows and cols 0 and letter 0. Every output is written on every path. Bad sizes raise the
// dimension errors; an element count past what one value can hold is the allocation error.
Vector* extractMatDims(Value* x, uint32_t* rows, uint32_t* cols, int multi, PcNode* node, char* letter);
// The arguments of reptile(x, m, n) or reptile(x, size): *value the value to tile, *m and *n
// the repetitions; a multidimensional size gives its dimension vector. Any other argument
// count is the argument-count error.
Vector* extractRepMatDims(Value* args, Value** value, uint32_t* m, uint32_t* n, PcNode* node);
// A new real value of the size the argument asks for (multidimensional sizes allowed), its
// elements not set.
Value* allocateNumericalMat(Value* x, PcNode* node);
