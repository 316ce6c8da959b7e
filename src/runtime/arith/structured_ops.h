// Operator kernels of the upper, lower and symmetric kinds: the structure is kept where the
// operation preserves it and exploited in products; the divisions are linear-algebra kernels.
#pragma once
#include "kernels/linalg/structured_solve.h"  // the divisions
#include "values/matrix.h"

struct PcNode;

// Two values of the same structured kind: +, -, .* keep the kind; * keeps a triangle and
// makes a symmetric product dense. op is one of '+', '-', '.', '*' ('.' for .*).
Matrix* structuredSameKind(Matrix* a, Matrix* b, PcNode* node, char op);
// s times a structured value: its kind kept, except that a zero scalar gives dense zeros.
Matrix* structuredTimesScalar(Matrix* x, double s);
// A structured value divided by s: its kind kept, except that a triangle divided by zero or
// NaN fills its zero half with NaN and so becomes an ordinary matrix.
Matrix* structuredByScalar(Matrix* x, double s);
// Products with a dense real matrix (the triangle's zero half skipped): t is the triangle,
// which stands on the left when triangleLeft. Symmetric values are handled as dense.
Matrix* triangleTimesDense(Matrix* t, Matrix* d, bool triangleLeft, PcNode* node);
// d .* t (either order) for a triangle t and a dense real d of t's shape, a column or a row:
// the triangle's kind, zeros outside it. Null when neither side is a triangle beside a real
// matrix, so the caller goes on with its own cases.
Matrix* structuredDmu(Matrix* a, Matrix* b, PcNode* node);

// The named kernels of the kind pairs.
Matrix* sumUPPER_UPPER(Matrix* a, Matrix* b, PcNode* node);
Matrix* subUPPER_UPPER(Matrix* a, Matrix* b, PcNode* node);
Matrix* dmuUPPER_UPPER(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyUPPER_UPPER(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumLOWER_LOWER(Matrix* a, Matrix* b, PcNode* node);
Matrix* subLOWER_LOWER(Matrix* a, Matrix* b, PcNode* node);
Matrix* dmuLOWER_LOWER(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyLOWER_LOWER(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumSYMM_SYMM(Matrix* a, Matrix* b, PcNode* node);
Matrix* subSYMM_SYMM(Matrix* a, Matrix* b, PcNode* node);
Matrix* dmuSYMM_SYMM(Matrix* a, Matrix* b, PcNode* node);
Matrix* ddvSYMM_SYMM(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpySYMM_SYMM(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyRM_UPPER(Matrix* d, Matrix* u, PcNode* node);
Matrix* mpyRM_LOWER(Matrix* d, Matrix* l, PcNode* node);
Matrix* mpyUPPER_RM(Matrix* u, Matrix* d, PcNode* node);
Matrix* mpyLOWER_RM(Matrix* l, Matrix* d, PcNode* node);
Matrix* mpyRS_UPPER(Matrix* s, Matrix* u, PcNode* node);
Matrix* mpyRS_LOWER(Matrix* s, Matrix* l, PcNode* node);
Matrix* mpyRS_SYMM(Matrix* s, Matrix* x, PcNode* node);
Matrix* dmuRM_UPPER(Matrix* d, Matrix* u, PcNode* node);
Matrix* dmuRM_LOWER(Matrix* d, Matrix* l, PcNode* node);
