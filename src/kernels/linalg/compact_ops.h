// Operators on band and sparse matrices: the kernels and the table that picks them by kinds.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Each entry answers the pairs its table lists and returns null for every other pair, which
// the operator then computes as before (on dense readings of the operands).
Matrix* compactSum(Matrix* a, Matrix* b, PcNode* node);
Matrix* compactSub(Matrix* a, Matrix* b, PcNode* node);
Matrix* compactMpy(Matrix* a, Matrix* b, PcNode* node);
Matrix* compactDmu(Matrix* a, Matrix* b, PcNode* node);
// x .^ e with a real or integer scalar e.
Matrix* compactDpw(Matrix* x, Matrix* e, PcNode* node);
Matrix* compactNeg(Matrix* x, PcNode* node);
Matrix* compactTrs(Matrix* x, PcNode* node);
// a \ b and b / a with a band or sparse divisor a (called (b, a) like the operator cells).
Matrix* compactBsl(Matrix* b, Matrix* a, PcNode* node);
Matrix* compactDvd(Matrix* b, Matrix* a, PcNode* node);

// The kernels themselves.
Matrix* mpyRS_BAND(double s, Matrix* b);
Matrix* mpyRS_SPARSE(double s, Matrix* sp);
Matrix* subRS_BAND(double s, Matrix* b);
Matrix* subRS_SPARSE(double s, Matrix* sp);
Matrix* mpyRM_BAND(Matrix* d, Matrix* b, PcNode* node);
Matrix* mpyBAND_RM(Matrix* b, Matrix* d, PcNode* node);
Matrix* sumBAND_BAND(Matrix* a, Matrix* b, PcNode* node);
Matrix* subBAND_BAND(Matrix* a, Matrix* b, PcNode* node);
Matrix* dmuBAND_BAND(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyBAND_BAND(Matrix* a, Matrix* b, PcNode* node);
Matrix* dmuBAND_RM(Matrix* b, Matrix* d, PcNode* node);
Matrix* dmuUPPER_BAND(Matrix* u, Matrix* b, PcNode* node);
Matrix* dmuLOWER_BAND(Matrix* l, Matrix* b, PcNode* node);
Matrix* sumBAND_SPARSE(Matrix* b, Matrix* s, PcNode* node);
Matrix* subBAND_SPARSE(Matrix* b, Matrix* s, PcNode* node);
Matrix* subSPARSE_BAND(Matrix* s, Matrix* b, PcNode* node);
Matrix* dmuBAND_SPARSE(Matrix* b, Matrix* s, PcNode* node);
Matrix* mpyBAND_SPARSE(Matrix* b, Matrix* s, PcNode* node);
Matrix* mpySPARSE_BAND(Matrix* s, Matrix* b, PcNode* node);
Matrix* dmuSPARSE_RM(Matrix* s, Matrix* d, PcNode* node);
void add_rs_to_rm(Matrix* m, double s);
