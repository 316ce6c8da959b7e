// Operator kernels of the upper, lower and symmetric kinds: the structure is kept where the
// operation preserves it and exploited in products; the divisions are linear-algebra kernels.
#pragma once
#include "kernels/linalg/structured_solve.h"  // the divisions
#include "values/matrix.h"

struct PcNode;

// Two values of the same structured kind: +, -, .* keep the kind; * keeps a triangle and
// makes a symmetric product dense. op is one of '+', '-', '.', '*' ('.' for .*).
Value* structuredSameKind(Value* a, Value* b, PcNode* node, char op);
// s times a structured value: its kind kept, except that a zero scalar gives dense zeros.
Value* structuredTimesScalar(Value* x, double s);
// A structured value divided by s: its kind kept, except that a triangle divided by zero or
// NaN fills its zero half with NaN and so becomes an ordinary matrix.
Value* structuredByScalar(Value* x, double s);
// Products with a dense real matrix (the triangle's zero half skipped): t is the triangle,
// which stands on the left when triangleLeft. Symmetric values are handled as dense.
Value* triangleTimesDense(Value* t, Value* d, bool triangleLeft, PcNode* node);
// d .* t (either order) for a triangle t and a dense real d of t's shape, a column or a row:
// the triangle's kind, zeros outside it. Null when neither side is a triangle beside a real
// matrix, so the caller goes on with its own cases.
Value* structuredDmu(Value* a, Value* b, PcNode* node);

// ./ of two symmetric values, the kind kept.
Value* ddvSYMM_SYMM(Value* a, Value* b, PcNode* node);
