// Two-index reference A[i, j]: the rows and columns that two indices select.
#pragma once
#include "values/matrix.h"

struct PcNode;

// OP_REF2: operand 0 the value, operand 1 a sequence of the row and the column index.
Value* getMatRef2(PcNode* node);
// OP_REF2 on a local variable indexed by two real-scalar variables or literals: value and
// indices are read from their slots; cases it does not serve go to getMatRef2.
Value* getMatRef2_v_vrs(PcNode* node);
// The same selection of an evaluated real or complex value (upper, lower and symmetric
// included) by operands 0 and 1 of the index list; releases the index values, not the value.
Value* matref2(Value* value, PcNode* indexList);

// A user-function value re-made with the evaluated items as its first k parameter values (the
// function must declare exactly k settable parameters; the index list names the count in the
// error). The new value shares the code; parameters past k keep their values. A value outside
// its parameter's domain is the spawning error. The function value is neither released nor
// changed. A value outside its domain is reported with node (the reference) when given.
Value* doUfRemake(Value* function, PcNode* indexList, PcNode* node = nullptr);
// The same over k item nodes, the count already known to match; errors are raised with node.
Value* remakeUf(Value* function, PcNode** items, uint32_t k, PcNode* node);
