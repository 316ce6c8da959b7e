// Kernels of +, -, * and the unary operators on the numeric kinds, callable directly.
//
// Every binary kernel takes (left, right, node) and never releases, links or changes an
// operand, except the operand-reusing q-kernels, which may overwrite an unlinked temporary
// operand and return it. The node only words error messages and may be null.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// ---- + on the numeric storage classes ----
Matrix* sumRS_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumRS_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumRS_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumRS_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumRM_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumRM_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumRM_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumRM_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumIS_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumIS_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumIS_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumIS_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumIM_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumIM_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumIM_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumIM_IM(Matrix* a, Matrix* b, PcNode* node);
// Cells with a value of the last class, by its kind.
Matrix* sumRS_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumRM_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumIS_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumIM_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumPF_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumPF_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumPF_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumPF_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumPF_PF(Matrix* a, Matrix* b, PcNode* node);
// A numeric value read as reals (XXX) with a real scalar or a real-element matrix.
Matrix* sumXXX_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* sumXXX_RM(Matrix* x, Matrix* m, PcNode* node);
Matrix* sumRM_XXX(Matrix* m, Matrix* x, PcNode* node);
// Ranges: stay ranges where the sum is again evenly spaced.
Matrix* sumRS_RNG(Matrix* s, Matrix* r, PcNode* node);
Matrix* sumIS_RNG(Matrix* n, Matrix* r, PcNode* node);
Matrix* sumRM_RNG(Matrix* m, Matrix* r, PcNode* node);
Matrix* sumIM_RNG(Matrix* m, Matrix* r, PcNode* node);
// Element-wise kernels selected by an operator character: '+' '-' (ranges), '+' '-' '*' '/'
// (integers), '+' '-' '*' (bytes).
Matrix* dot_sbm_RNG_RNG(Matrix* a, Matrix* b, PcNode* node, char c);
Matrix* dot_sbm_IM_IM(Matrix* a, Matrix* b, PcNode* node, char c);
Matrix* dot_sbm_BY_BY(Matrix* a, Matrix* b, PcNode* node, char c);

// ---- binary - ----
Matrix* subRS_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* subRS_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* subRS_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* subRS_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* subRM_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* subRM_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* subRM_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* subRM_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* subIS_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* subIS_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* subIS_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* subIS_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* subIM_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* subIM_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* subIM_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* subIM_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* subRS_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* subRM_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* subIS_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* subIM_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* subPF_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* subPF_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* subPF_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* subPF_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* subPF_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* subXXX_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* subXXX_RM(Matrix* x, Matrix* m, PcNode* node);
Matrix* subRS_XXX(Matrix* s, Matrix* x, PcNode* node);
Matrix* subRM_XXX(Matrix* m, Matrix* x, PcNode* node);
Matrix* subRS_RNG(Matrix* s, Matrix* r, PcNode* node);
Matrix* subIS_RNG(Matrix* n, Matrix* r, PcNode* node);
Matrix* subRM_RNG(Matrix* m, Matrix* r, PcNode* node);
Matrix* subIM_RNG(Matrix* m, Matrix* r, PcNode* node);

// ---- * (matrix product) ----
Matrix* mpyRS_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyRS_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyRS_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyRS_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyRM_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyRM_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyRM_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyRM_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyIS_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyIS_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyIS_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyIS_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyIM_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyIM_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyIM_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyIM_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyRS_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyRM_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyIS_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyIM_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyPF_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyPF_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyPF_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyPF_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyPF_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyRM_XXX(Matrix* m, Matrix* x, PcNode* node);
Matrix* mpyXXX_RM(Matrix* x, Matrix* m, PcNode* node);
Matrix* mpyRNG_RS(Matrix* r, Matrix* s, PcNode* node);
Matrix* mpyRNG_IS(Matrix* r, Matrix* n, PcNode* node);
Matrix* mpyRNG_RM(Matrix* r, Matrix* b, PcNode* node);
Matrix* mpyRM_RNG(Matrix* a, Matrix* r, PcNode* node);
Matrix* mpyRNG_RNG(Matrix* r1, Matrix* r2, PcNode* node);
// Sum over k < n of (x0 + k·dx)(y0 + k·dy), in closed form.
double rng_rng_dot(uint32_t n, double x0, double dx, double y0, double dy);
Matrix* mpyBY_BY(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyBI_BI(Matrix* a, Matrix* b, PcNode* node);

// ---- operand-reusing variants of +, - and * ----
Matrix* qsumRS_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsumRS_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsumRS_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsumRM_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsumRM_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsumRM_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsumRM_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsumIS_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsumIS_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsumIM_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsumIM_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsubRS_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsubRS_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsubRM_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsubRM_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsubIS_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsubIM_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* qsubIM_IM(Matrix* a, Matrix* b, PcNode* node);
Matrix* qmpyRS_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* qmpyRS_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* qmpyRM_RS(Matrix* a, Matrix* b, PcNode* node);
Matrix* qmpyRM_RM(Matrix* a, Matrix* b, PcNode* node);
Matrix* qmpyIS_IS(Matrix* a, Matrix* b, PcNode* node);
Matrix* qmpyIM_IS(Matrix* a, Matrix* b, PcNode* node);
// a + b through the table, then both released unless one of them is the result.
Matrix* addMatTo(Matrix* a, Matrix* b, PcNode* node);

// ---- unary minus and transpose ----
Matrix* negRS(Matrix* x, PcNode* node);
Matrix* negRM(Matrix* x, PcNode* node);
Matrix* negIS(Matrix* x, PcNode* node);
Matrix* negIM(Matrix* x, PcNode* node);
Matrix* negPF(Matrix* x, PcNode* node);
Matrix* trsRS(Matrix* x, PcNode* node);
Matrix* trsRM(Matrix* x, PcNode* node = nullptr);
Matrix* trsIS(Matrix* x, PcNode* node);
Matrix* trsIM(Matrix* x, PcNode* node);
Matrix* trsPF(Matrix* x, PcNode* node);
// Negated transpose of a real-element value (conjugates), as a new real matrix.
Matrix* ntrsRM(Matrix* x);
// Transpose of x written into y (as many elements, not x itself); y takes the new shape.
void trsCopyRM(Matrix* x, Matrix* y);
void trsCopyIM(Matrix* x, Matrix* y);
void trsCopyBM(Matrix* x, Matrix* y);
