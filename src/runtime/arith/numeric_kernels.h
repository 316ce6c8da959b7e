// Kernels of +, -, * and the unary operators on the numeric kinds, callable directly.
//
// Every binary kernel takes (left, right, node) and never releases, links or changes an
// operand, except the operand-reusing q-kernels, which may overwrite an unlinked temporary
// operand and return it. The node only words error messages and may be null.
#pragma once
#include <cstdint>
#include "kernels/linalg/transpose.h"  // trsRM, trsIM and the other dense transposes
#include "runtime/arith/sum_product_cells.h"
#include "values/matrix.h"

struct PcNode;

// ---- + on the numeric storage classes ----
// The cells under the names the code calls them by.
inline constexpr auto& sumRS_RS = sumCell<L1_RS, L1_RS>;
inline constexpr auto& sumRS_RM = sumCell<L1_RS, L1_RM>;
inline constexpr auto& sumRS_IS = sumCell<L1_RS, L1_IS>;
inline constexpr auto& sumRS_IM = sumCell<L1_RS, L1_IM>;
inline constexpr auto& sumRS_PF = sumCell<L1_RS, L1_PF>;
inline constexpr auto& sumRM_RS = sumCell<L1_RM, L1_RS>;
inline constexpr auto& sumRM_RM = sumCell<L1_RM, L1_RM>;
inline constexpr auto& sumRM_IS = sumCell<L1_RM, L1_IS>;
inline constexpr auto& sumRM_IM = sumCell<L1_RM, L1_IM>;
inline constexpr auto& sumRM_PF = sumCell<L1_RM, L1_PF>;
inline constexpr auto& sumIS_RS = sumCell<L1_IS, L1_RS>;
inline constexpr auto& sumIS_RM = sumCell<L1_IS, L1_RM>;
inline constexpr auto& sumIS_IS = sumCell<L1_IS, L1_IS>;
inline constexpr auto& sumIS_IM = sumCell<L1_IS, L1_IM>;
inline constexpr auto& sumIS_PF = sumCell<L1_IS, L1_PF>;
inline constexpr auto& sumIM_RS = sumCell<L1_IM, L1_RS>;
inline constexpr auto& sumIM_RM = sumCell<L1_IM, L1_RM>;
inline constexpr auto& sumIM_IS = sumCell<L1_IM, L1_IS>;
inline constexpr auto& sumIM_IM = sumCell<L1_IM, L1_IM>;
inline constexpr auto& sumIM_PF = sumCell<L1_IM, L1_PF>;
inline constexpr auto& sumPF_RS = sumCell<L1_PF, L1_RS>;
inline constexpr auto& sumPF_RM = sumCell<L1_PF, L1_RM>;
inline constexpr auto& sumPF_IS = sumCell<L1_PF, L1_IS>;
inline constexpr auto& sumPF_IM = sumCell<L1_PF, L1_IM>;
inline constexpr auto& sumPF_PF = sumCell<L1_PF, L1_PF>;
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
// The cells under the names the code calls them by.
inline constexpr auto& subRS_RS = subCell<L1_RS, L1_RS>;
inline constexpr auto& subRS_RM = subCell<L1_RS, L1_RM>;
inline constexpr auto& subRS_IS = subCell<L1_RS, L1_IS>;
inline constexpr auto& subRS_IM = subCell<L1_RS, L1_IM>;
inline constexpr auto& subRS_PF = subCell<L1_RS, L1_PF>;
inline constexpr auto& subRM_RS = subCell<L1_RM, L1_RS>;
inline constexpr auto& subRM_RM = subCell<L1_RM, L1_RM>;
inline constexpr auto& subRM_IS = subCell<L1_RM, L1_IS>;
inline constexpr auto& subRM_IM = subCell<L1_RM, L1_IM>;
inline constexpr auto& subRM_PF = subCell<L1_RM, L1_PF>;
inline constexpr auto& subIS_RS = subCell<L1_IS, L1_RS>;
inline constexpr auto& subIS_RM = subCell<L1_IS, L1_RM>;
inline constexpr auto& subIS_IS = subCell<L1_IS, L1_IS>;
inline constexpr auto& subIS_IM = subCell<L1_IS, L1_IM>;
inline constexpr auto& subIS_PF = subCell<L1_IS, L1_PF>;
inline constexpr auto& subIM_RS = subCell<L1_IM, L1_RS>;
inline constexpr auto& subIM_RM = subCell<L1_IM, L1_RM>;
inline constexpr auto& subIM_IS = subCell<L1_IM, L1_IS>;
inline constexpr auto& subIM_IM = subCell<L1_IM, L1_IM>;
inline constexpr auto& subIM_PF = subCell<L1_IM, L1_PF>;
inline constexpr auto& subPF_RS = subCell<L1_PF, L1_RS>;
inline constexpr auto& subPF_RM = subCell<L1_PF, L1_RM>;
inline constexpr auto& subPF_IS = subCell<L1_PF, L1_IS>;
inline constexpr auto& subPF_IM = subCell<L1_PF, L1_IM>;
inline constexpr auto& subPF_PF = subCell<L1_PF, L1_PF>;
Matrix* subXXX_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* subXXX_RM(Matrix* x, Matrix* m, PcNode* node);
Matrix* subRS_XXX(Matrix* s, Matrix* x, PcNode* node);
Matrix* subRM_XXX(Matrix* m, Matrix* x, PcNode* node);
Matrix* subRS_RNG(Matrix* s, Matrix* r, PcNode* node);
Matrix* subIS_RNG(Matrix* n, Matrix* r, PcNode* node);
Matrix* subRM_RNG(Matrix* m, Matrix* r, PcNode* node);
Matrix* subIM_RNG(Matrix* m, Matrix* r, PcNode* node);
Matrix* subRNG_RS(Matrix* r, Matrix* s, PcNode* node);
Matrix* subRNG_IS(Matrix* r, Matrix* n, PcNode* node);
Matrix* subRNG_RM(Matrix* r, Matrix* m, PcNode* node);
Matrix* subRNG_IM(Matrix* r, Matrix* m, PcNode* node);

// ---- * (matrix product) ----
// The cells under the names the code calls them by.
inline constexpr auto& mpyRS_RS = mpyCell<L1_RS, L1_RS>;
inline constexpr auto& mpyRS_RM = mpyCell<L1_RS, L1_RM>;
inline constexpr auto& mpyRS_IS = mpyCell<L1_RS, L1_IS>;
inline constexpr auto& mpyRS_IM = mpyCell<L1_RS, L1_IM>;
inline constexpr auto& mpyRS_PF = mpyCell<L1_RS, L1_PF>;
inline constexpr auto& mpyRM_RS = mpyCell<L1_RM, L1_RS>;
inline constexpr auto& mpyRM_RM = mpyCell<L1_RM, L1_RM>;
inline constexpr auto& mpyRM_IS = mpyCell<L1_RM, L1_IS>;
inline constexpr auto& mpyRM_IM = mpyCell<L1_RM, L1_IM>;
inline constexpr auto& mpyRM_PF = mpyCell<L1_RM, L1_PF>;
inline constexpr auto& mpyIS_RS = mpyCell<L1_IS, L1_RS>;
inline constexpr auto& mpyIS_RM = mpyCell<L1_IS, L1_RM>;
inline constexpr auto& mpyIS_IS = mpyCell<L1_IS, L1_IS>;
inline constexpr auto& mpyIS_IM = mpyCell<L1_IS, L1_IM>;
inline constexpr auto& mpyIS_PF = mpyCell<L1_IS, L1_PF>;
inline constexpr auto& mpyIM_RS = mpyCell<L1_IM, L1_RS>;
inline constexpr auto& mpyIM_RM = mpyCell<L1_IM, L1_RM>;
inline constexpr auto& mpyIM_IS = mpyCell<L1_IM, L1_IS>;
inline constexpr auto& mpyIM_IM = mpyCell<L1_IM, L1_IM>;
inline constexpr auto& mpyIM_PF = mpyCell<L1_IM, L1_PF>;
inline constexpr auto& mpyPF_RS = mpyCell<L1_PF, L1_RS>;
inline constexpr auto& mpyPF_RM = mpyCell<L1_PF, L1_RM>;
inline constexpr auto& mpyPF_IS = mpyCell<L1_PF, L1_IS>;
inline constexpr auto& mpyPF_IM = mpyCell<L1_PF, L1_IM>;
inline constexpr auto& mpyPF_PF = mpyCell<L1_PF, L1_PF>;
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
Matrix* trsIS(Matrix* x, PcNode* node);
Matrix* trsPF(Matrix* x, PcNode* node);
