// Comparison and logical nodes, the truth of a condition node, and the subset tests.
#pragma once
#include "core/opcodes.h"
#include "runtime/eval/scalar_leaf.h"
#include "values/equality.h"
#include "values/matrix.h"

struct PcNode;

// a == b, a != b, a < b, a > b, a <= b, a >= b: the truth singletons.
Value* testPcEqual(PcNode* node);
Value* testPcNotequal(PcNode* node);
Value* testPcLess(PcNode* node);
Value* testPcGreater(PcNode* node);
Value* testPcLequal(PcNode* node);
Value* testPcGequal(PcNode* node);
// !a, a && b, a || b: the truth singletons; the right operand runs only when it decides.
Value* testPcNot(PcNode* node);
Value* testPcAnd(PcNode* node);
Value* testPcOr(PcNode* node);

// The truth of a condition node without the first test of conditionHolds below: non-zero for
// true, without building a truth value where it can.
int conditionValue(PcNode* node);

// Two real scalars compared as the kernels compare them: NaN equals NaN and orders nothing;
// > and >= are < and <= with the operands exchanged.
inline int compareScalars(uint32_t opcode, double x, double y) {
  switch (opcode) {
    case OP_EQ: return realValuesEqual(x, y);
    case OP_NE: return !realValuesEqual(x, y);
    case OP_LT: return x < y;
    case OP_GT: return y < x;
    case OP_LE: return x <= y;
    default: return y <= x;  // OP_GE
  }
}

// The truth of a condition node, non-zero for true; the conditional jumps call it. Its
// commonest case is taken where the caller stands: a comparison of two variables or literals
// holding real scalars.
inline int conditionHolds(PcNode* node) {
  double x, y;
  if (isComparison(node->opcode) && readScalarLeaf(node->operands[0], &x) &&
      readScalarLeaf(node->operands[1], &y))
    return compareScalars(node->opcode, x, y);
  return conditionValue(node);
}

// 1 when a is a subset (a proper subset) of b; pairs that cannot be decided raise "unable to
// determine if subset relation between the two arguments is true".
int testMatSubset(Value* a, Value* b, PcNode* node);
int testMatTsubset(Value* a, Value* b, PcNode* node);
