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

// The declarations only pass pointers to a node, so the incomplete type is enough and callers need
// not include its definition.
struct PcNode;

// ---- + on the numeric storage classes ----
// The cells under the names the code calls them by.
inline constexpr auto& sumRS_RS = sumCell<L1_RS, L1_RS>;
// Names and template arguments give the left operand first. Each name is a reference bound to the
// cell itself, so calling it adds no wrapper.
inline constexpr auto& sumRS_RM = sumCell<L1_RS, L1_RM>;
inline constexpr auto& sumRS_IS = sumCell<L1_RS, L1_IS>;
inline constexpr auto& sumRS_IM = sumCell<L1_RS, L1_IM>;
// PF is not one storage layout: negPF and trsPF switch on l2type to tell ranges, bytes, triangles,
// multiprecision values and others apart. The class alone therefore does not say how to read the
// payload.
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
// A numeric value read as reals (XXX) with a real-element matrix.
Value* sumXXX_RM(Value* x, Value* m, PcNode* node);
// The mirror of sumXXX_RM, with the real matrix on the left.
Value* sumRM_XXX(Value* m, Value* x, PcNode* node);
// Ranges: stay ranges where the sum is again evenly spaced.
Value* sumRS_RNG(Value* s, Value* r, PcNode* node);
// Adding a scalar to an evenly spaced sequence moves the start and keeps the step: 10 + (1, 2, 3)
// is 11, 12, 13.
Value* sumIS_RNG(Value* n, Value* r, PcNode* node);
Value* sumRM_RNG(Value* m, Value* r, PcNode* node);
Value* sumIM_RNG(Value* m, Value* r, PcNode* node);
// Element-wise kernels selected by an operator character: '+' '-' (ranges), '+' '-' '*' '/'
// (integers), '+' '-' '*' (bytes).
Value* dot_sbm_RNG_RNG(Value* a, Value* b, PcNode* node, char c);
// Here '*' pairs elements, unlike mpyIM_IM. For the rows (1, 2) and (3, 4) times themselves it
// gives 1, 4, 9, 16, where the matrix product gives 7, 10, 15, 22.
Value* dot_sbm_IM_IM(Value* a, Value* b, PcNode* node, char c);
Value* dot_sbm_BY_BY(Value* a, Value* b, PcNode* node, char c);

// ---- binary - ----
// The cells under the names the code calls them by.
inline constexpr auto& subRS_RS = subCell<L1_RS, L1_RS>;
// The result is left minus right, so the two mixed orders are not interchangeable: 5 - (1, 2) is
// 4, 3 while (1, 2) - 5 is -4, -3.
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
Value* subXXX_RM(Value* x, Value* m, PcNode* node);
Value* subRM_XXX(Value* m, Value* x, PcNode* node);
// Subtracting a range reverses its step: 10 - (1, 2, 3) is 9, 8, 7, with step -1.
Value* subRS_RNG(Value* s, Value* r, PcNode* node);
Value* subIS_RNG(Value* n, Value* r, PcNode* node);
Value* subRM_RNG(Value* m, Value* r, PcNode* node);
Value* subIM_RNG(Value* m, Value* r, PcNode* node);
// With the range on the left the step keeps its sign: (1, 2, 3) - 10 is -9, -8, -7. Swapping the
// operands of subRS_RNG would negate the answer, hence the separate entries.
Value* subRNG_RS(Value* r, Value* s, PcNode* node);
Value* subRNG_IS(Value* r, Value* n, PcNode* node);
Value* subRNG_RM(Value* r, Value* m, PcNode* node);
Value* subRNG_IM(Value* r, Value* m, PcNode* node);

// ---- * (matrix product) ----
// The cells under the names the code calls them by.
inline constexpr auto& mpyRS_RS = mpyCell<L1_RS, L1_RS>;
inline constexpr auto& mpyRS_RM = mpyCell<L1_RS, L1_RM>;
inline constexpr auto& mpyRS_IS = mpyCell<L1_RS, L1_IS>;
inline constexpr auto& mpyRS_IM = mpyCell<L1_RS, L1_IM>;
inline constexpr auto& mpyRS_PF = mpyCell<L1_RS, L1_PF>;
inline constexpr auto& mpyRM_RS = mpyCell<L1_RM, L1_RS>;
// Operand order matters for shape as well as value: 1 x 3 by 3 x 1 gives one element, while 3 x 1
// by 1 x 3 gives a 3 x 3 matrix.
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
// intPower does not come through this cell; it calls matmul_ii directly on square operands.
inline constexpr auto& mpyIM_IM = mpyCell<L1_IM, L1_IM>;
inline constexpr auto& mpyIM_PF = mpyCell<L1_IM, L1_PF>;
inline constexpr auto& mpyPF_RS = mpyCell<L1_PF, L1_RS>;
inline constexpr auto& mpyPF_RM = mpyCell<L1_PF, L1_RM>;
inline constexpr auto& mpyPF_IS = mpyCell<L1_PF, L1_IS>;
inline constexpr auto& mpyPF_IM = mpyCell<L1_PF, L1_IM>;
inline constexpr auto& mpyPF_PF = mpyCell<L1_PF, L1_PF>;
Value* mpyRM_XXX(Value* m, Value* x, PcNode* node);
Value* mpyXXX_RM(Value* x, Value* m, PcNode* node);
// Scaling an evenly spaced sequence scales both start and step: start 1, step 2 times 3 has start
// 3, step 6.
Value* mpyRNG_RS(Value* r, Value* s, PcNode* node);
Value* mpyRNG_IS(Value* r, Value* n, PcNode* node);
Value* mpyRNG_RM(Value* r, Value* b, PcNode* node);
Value* mpyRM_RNG(Value* a, Value* r, PcNode* node);
// This is the matrix product, not a pairing of elements: a 1 x 3 range 1, 2, 3 by a 3 x 1 range 1,
// 2, 3 sums to 14.
Value* mpyRNG_RNG(Value* r1, Value* r2, PcNode* node);
// The matrix product of bytes; the product element by element is dot_sbm_BY_BY with '*'.
Value* mpyBY_BY(Value* a, Value* b, PcNode* node);
Value* mpyBI_BI(Value* a, Value* b, PcNode* node);

// ---- operand-reusing variants of +, - and * ----
Value* qsumRS_RS(Value* a, Value* b, PcNode* node);
// The result may be either operand itself, so compare it with both before releasing them, and do
// not rely on an operand's old elements after the call.
Value* qsumRS_RM(Value* a, Value* b, PcNode* node);
Value* qsumRS_IS(Value* a, Value* b, PcNode* node);
Value* qsumRM_RS(Value* a, Value* b, PcNode* node);
Value* qsumRM_RM(Value* a, Value* b, PcNode* node);
Value* qsumRM_IS(Value* a, Value* b, PcNode* node);
// Mixed real and integer sums have reusing variants only with the real side on the left. An
// integer element takes 4 bytes and a double 8, so the integer matrix has no room for a real
// result.
Value* qsumRM_IM(Value* a, Value* b, PcNode* node);
Value* qsumIS_IS(Value* a, Value* b, PcNode* node);
Value* qsumIS_IM(Value* a, Value* b, PcNode* node);
Value* qsumIM_IS(Value* a, Value* b, PcNode* node);
Value* qsumIM_IM(Value* a, Value* b, PcNode* node);
Value* qsubRS_RS(Value* a, Value* b, PcNode* node);
// Reuse does not change the order: the value is still a - b, even when b's storage receives it.
Value* qsubRS_RM(Value* a, Value* b, PcNode* node);
Value* qsubRM_RS(Value* a, Value* b, PcNode* node);
Value* qsubRM_RM(Value* a, Value* b, PcNode* node);
Value* qsubIS_IS(Value* a, Value* b, PcNode* node);
Value* qsubIM_IS(Value* a, Value* b, PcNode* node);
Value* qsubIM_IM(Value* a, Value* b, PcNode* node);
Value* qmpyRS_RS(Value* a, Value* b, PcNode* node);
Value* qmpyRS_RM(Value* a, Value* b, PcNode* node);
Value* qmpyRM_RS(Value* a, Value* b, PcNode* node);
// A matrix product cannot overwrite an operand entry by entry, since later sums still read it.
// Squaring the rows (1, 2) and (3, 4), storing 7 first would turn the next entry from 10 into 22.
Value* qmpyRM_RM(Value* a, Value* b, PcNode* node);
Value* qmpyIS_IS(Value* a, Value* b, PcNode* node);
Value* qmpyIM_IS(Value* a, Value* b, PcNode* node);
// a + b through the table, then both released unless one of them is the result.
Value* addMatTo(Value* a, Value* b, PcNode* node);

// ---- unary minus and transpose ----
Value* negRS(Value* x, PcNode* node);
// The result is a plain real matrix even for a triangular or symmetric x; negPF puts the structure
// tag back.
Value* negRM(Value* x, PcNode* node);
Value* negIS(Value* x, PcNode* node);
Value* negIM(Value* x, PcNode* node);
// The meaning follows l2type: a range negates start and step, a byte wraps modulo 256 (3 becomes
// 253), and a binary digit is flipped.
Value* negPF(Value* x, PcNode* node);
// A value whose status is at least MAT_LINK comes back as x itself, otherwise a new scalar is
// made. Callers must not assume the result is distinct from the operand.
Value* trsRS(Value* x, PcNode* node);
Value* trsIS(Value* x, PcNode* node);
// Structure follows the transpose: upper becomes lower and the reverse, and a symmetric matrix is
// simply copied. A 2 x 3 range block 1 to 6 is laid out as 1, 4, 2, 5, 3, 6, which has no single
// step.
Value* trsPF(Value* x, PcNode* node);
