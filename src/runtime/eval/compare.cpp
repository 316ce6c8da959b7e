// The order tables over pairs of storage classes: less-than and less-or-equal over numbers of
// every storage by the all-elements rule, strings by their text.
#include "runtime/eval/compare.h"
#include "runtime/frames/errors.h"
#include "values/numcompare.h"
#include "values/kinds.h"
#include "values/text_order.h"

namespace {

using numcmp::Rel;

// The codes the size error names the operator by.
constexpr int kLessCode = 58;
constexpr int kLessEqualCode = 61;

// Ranges and the triangular, symmetric and factor-keeping forms are the matrices they stand for.
bool isMatrixClass(const Value* m) {
  // Used only to decide whether a shape mismatch is an error; one operand of these classes is
  // enough.
  return m->l1type == L1_RM || m->l1type == L1_IM || isFullStorage(m) || m->l2type == L2_RANGE;
}
bool isScalarClass(const Value* m) { return m->l1type == L1_RS || m->l1type == L1_IS; }
// Callers check isScalarClass first, because anything that is not L1_RS is read as integer data.
double scalarValue(Value* m) { return m->l1type == L1_RS ? m->rdata[0] : intData(m)[0]; }

bool isCharacter(const Value* m) { return isString(m) && m->len == 1; }

// With a NaN on either side all three tests fail, so relHolds receives kUnordered instead of a
// sign.
int compareNumbers(double x, double y) { return x < y ? -1 : x > y ? 1 : x == y ? 0 : numcmp::kUnordered; }

// Texts order by their bytes (textOrderSign); a lone character meets a lone byte by the two
// unsigned bytes and a scalar by its code as a signed char, on either side.
int textOrder(Rel r, Value* a, Value* b) {
  // Two strings are settled here whatever their lengths; the cases below see at most one string.
  if (isString(a) && isString(b)) return numcmp::relHolds(r, textOrderSign(strData(a), strData(b)));
  auto byteOf = [](Value* m) -> double {
    return isString(m) ? static_cast<unsigned char>(strData(m)[0]) : byteData(m)[0];
  };
  bool lone = a->len == 1 && b->len == 1;
  // Both sides count as unsigned here: the character 0xC8 is 200 and orders above a byte of 100.
  if (lone && ((isCharacter(a) && b->l2type == L2_BYTE_MATRIX) || (a->l2type == L2_BYTE_MATRIX && isCharacter(b))))
    return numcmp::relHolds(r, compareNumbers(byteOf(a), byteOf(b)));
  // Against a scalar the same character 0xC8 is -56, so it orders below 0. Merging this with
  // byteOf would change results for every character above 127.
  auto codeOf = [](Value* m) -> double { return static_cast<signed char>(strData(m)[0]); };
  if (isCharacter(a) && isScalarClass(b)) return numcmp::relHolds(r, compareNumbers(codeOf(a), scalarValue(b)));
  if (isScalarClass(a) && isCharacter(b)) return numcmp::relHolds(r, compareNumbers(scalarValue(a), codeOf(b)));
  // Any other pair, such as a two-character string and the number 5, gives 0 for both relations
  // and in both directions. So a result of 0 from less-than does not imply greater-or-equal.
  return 0;
}

// Numbers of every storage compare exactly; two values of many elements must have the same
// shape, and a matrix of the numeric classes against a value of another shape is an error.
template <Rel R>
int order(Value* a, Value* b, PcNode* node) {
  // Both operands must be numeric to take this path; a pair with only one number falls through to
  // textOrder, where a lone character may still meet a scalar.
  if (numcmp::isNumeric(a) && numcmp::isNumeric(b)) {
    bool mismatch = false;
    int held = numcmp::compareAll(R, a, b, &mismatch);
    // A mismatch between values outside the matrix classes is no error, and the answer of
    // compareAll stands. For a > b the caller passes b first, so the error then carries the
    // less-than code and the exchanged operands.
    if (mismatch && (isMatrixClass(a) || isMatrixClass(b)))
      error_size_nomatch(node, a, b, R == Rel::LT ? kLessCode : kLessEqualCode);
    return held;
  }
  return textOrder(R, a, b);
}

// Two real scalars have no shape to mismatch, so the node goes unused and order() is skipped. A
// NaN on either side makes both this and the less-or-equal kernel give 0.
int lesRS_RS(Value* a, Value* b, PcNode*) { return a->rdata[0] < b->rdata[0]; }
int leqRS_RS(Value* a, Value* b, PcNode*) { return a->rdata[0] <= b->rdata[0]; }
// Integers are compared in their stored type, without the conversion to double that scalarValue
// makes.
int lesIS_IS(Value* a, Value* b, PcNode*) { return intData(a)[0] < intData(b)[0]; }
int leqIS_IS(Value* a, Value* b, PcNode*) { return intData(a)[0] <= intData(b)[0]; }
// From here on the kernels share one body. The cell only picks out the two scalar shortcuts above;
// order() examines the operands' classes again for itself, so a pair that is not wholly numeric
// reaches textOrder whichever of these cells it came from.
int lesRS_RM(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesRS_IS(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesRS_IM(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesRM_RS(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesRM_RM(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesRM_IS(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesRM_IM(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesRM_PF(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesIS_RS(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesIS_RM(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesIS_IM(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesIS_PF(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesIM_RS(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesIM_RM(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesIM_IS(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesIM_IM(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesIM_PF(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesPF_RM(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesPF_IS(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesPF_IM(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesPF_PF(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
// Less-or-equal needs its own kernels because, under the all-elements rule, it is not the negation
// of greater-than: (1, 5) against (3, 3) gives 0 for <= and 0 for > as well.
int leqRS_RM(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqRS_IS(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqRS_IM(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqRM_RS(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqRM_RM(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqRM_IS(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqRM_IM(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqRM_PF(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqIS_RS(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqIS_RM(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqIS_IM(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqIS_PF(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqIM_RS(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqIM_RM(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqIM_IS(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqIM_IM(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqIM_PF(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqPF_RM(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqPF_IS(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqPF_IM(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqPF_PF(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }

// These four complete the PF row and column; the tables place kernels by name, so the order of
// definition does not matter.
int lesRS_PF(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int lesPF_RS(Value* a, Value* b, PcNode* node) { return order<Rel::LT>(a, b, node); }
int leqRS_PF(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }
int leqPF_RS(Value* a, Value* b, PcNode* node) { return order<Rel::LE>(a, b, node); }

}  // namespace

// Rows follow the class of a and columns that of b, in the order RS, RM, IS, IM, PF, which must
// match the l1type values 0 to 4. A real matrix against an integer scalar is cell 1 * 5 + 2 = 7,
// lesRM_IS. For a > b the caller exchanges the operands in both the cell and the call, giving cell
// 2 * 5 + 1 = 11, lesIS_RM; exchanging only one would run a kernel on the wrong classes.
const OrdKernel lesfun[25] = {
    lesRS_RS, lesRS_RM, lesRS_IS, lesRS_IM, lesRS_PF,  //
    lesRM_RS, lesRM_RM, lesRM_IS, lesRM_IM, lesRM_PF,  //
    lesIS_RS, lesIS_RM, lesIS_IS, lesIS_IM, lesIS_PF,  //
    lesIM_RS, lesIM_RM, lesIM_IS, lesIM_IM, lesIM_PF,  //
    lesPF_RS, lesPF_RM, lesPF_IS, lesPF_IM, lesPF_PF,
};

// The layout must stay parallel to lesfun, since callers compute the cell in the same way for both
// tables. The last entry, leqPF_PF, is cell 4 * 5 + 4 = 24.
const OrdKernel leqfun[25] = {
    leqRS_RS, leqRS_RM, leqRS_IS, leqRS_IM, leqRS_PF,  //
    leqRM_RS, leqRM_RM, leqRM_IS, leqRM_IM, leqRM_PF,  //
    leqIS_RS, leqIS_RM, leqIS_IS, leqIS_IM, leqIS_PF,  //
    leqIM_RS, leqIM_RM, leqIM_IS, leqIM_IM, leqIM_PF,  //
    leqPF_RS, leqPF_RM, leqPF_IS, leqPF_IM, leqPF_PF,
};
