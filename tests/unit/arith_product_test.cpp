// Matrix products: the dense real product and its special values, integer and byte products,
// ranges multiplied without being expanded, and the library path for large products.
#include <gtest/gtest.h>
#include <cblas.h>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/class_tables.h"
#include "runtime/arith/product.h"
#include "core/exits.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

// Builds small operands, calls product kernels with a null node, and compares the kind, shape and
// elements of the result with hand-worked numbers or with a second, independent computation. The
// helpers supply ranges, their written-out form, seeded random matrices and an extended-precision
// reference. Size errors are expected as a CommandLoopJump together with a printed message, so
// those checks read the recent output after the throw. Where a kernel may write into a factor, the
// expected values are computed before it is called.
class ArithProductTest : public vt::ValuesTest {};

using namespace vt;

Value* rangeOfShape(uint32_t r, uint32_t c, double start, double step) { return newRngMat(r, c, start, step); }

// Gives the dense kernel something to work on as a reference for ranges. A range keeps its start
// in rdata[0] and its step in rdata[1] and counts along the rows: 2 by 3 from 0.5 by 0.25 becomes
// 0.5, 0.75, 1 and then 1.25, 1.5, 1.75.
Value* expanded(Value* r) {
  Value* m = allocRealMat(r->len, r->nrows, r->ncols);
  for (uint32_t k = 0; k < r->len; ++k) m->rdata[k] = r->rdata[0] + k * r->rdata[1];
  return m;
}

// The values depend on how much of gen has been drawn already, so reordering the calls in a test
// changes its matrices even with the same seed.
Value* randomReal(uint32_t r, uint32_t c, std::mt19937& gen) {
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  Value* m = allocRealMat(r * c, r, c);
  for (uint32_t k = 0; k < r * c; ++k) m->rdata[k] = d(gen);
  return m;
}

// The product in extended precision, as the reference for both paths.
std::vector<long double> referenceProduct(Value* a, Value* b) {
  std::vector<long double> c(size_t(a->nrows) * b->ncols, 0.0L);
  // Row i of the result gathers a[i][k] times row k of b. Casting one factor before multiplying
  // keeps each product from being rounded to double first.
  for (uint32_t i = 0; i < a->nrows; ++i)
    for (uint32_t k = 0; k < a->ncols; ++k)
      for (uint32_t j = 0; j < b->ncols; ++j)
        c[i * b->ncols + j] += static_cast<long double>(a->rdata[i * a->ncols + k]) * b->rdata[k * b->ncols + j];
  return c;
}

}  // namespace

TEST_F(ArithProductTest, DenseRealProductsTakeTheirShapeFromBothFactors) {
  Value* a = realMat(2, 2, {1, 2, 3, 4});
  Value* col = mpyRM_RM(a, realMat(2, 1, {5, 6}), nullptr);
  EXPECT_EQ(col->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(doubles(col), (std::vector<double>{17, 39}));
  // A 1 by 1 result must carry the scalar kind, not the matrix kind: 1*3 + 2*4 = 11.
  Value* dot = mpyRM_RM(realMat(1, 2, {1, 2}), realMat(2, 1, {3, 4}), nullptr);
  EXPECT_EQ(dot->l2type, L2_REAL_SCALAR);
  EXPECT_EQ(dot->rdata[0], 11);
  Value* sq = mpyRM_RM(a, a, nullptr);
  EXPECT_EQ(doubles(sq), (std::vector<double>{7, 10, 15, 22}));
  Value* outer = mpyRM_RM(realMat(2, 1, {1, 2}), realMat(1, 3, {1, 2, 3}), nullptr);
  EXPECT_EQ(outer->nrows, 2u);
  EXPECT_EQ(outer->ncols, 3u);
  EXPECT_EQ(doubles(outer), (std::vector<double>{1, 2, 3, 2, 4, 6}));

  struct Mismatch { Value* (*f)(Value*, Value*, PcNode*); Value* a; Value* b; };
  // Each pair is 2 by 3 times 2 by 2, so 3 columns meet 2 rows whatever the operand kinds; the
  // table varies only the kernel.
  const Mismatch bad[] = {
      {mpyRM_RM, realMat(2, 3, {1, 2, 3, 4, 5, 6}), realMat(2, 2, {1, 2, 3, 4})},
      {mpyRM_IM, realMat(2, 3, {1, 2, 3, 4, 5, 6}), intMat(2, 2, {1, 2, 3, 4})},
      {mpyIM_RM, intMat(2, 3, {1, 2, 3, 4, 5, 6}), realMat(2, 2, {1, 2, 3, 4})},
      {mpyIM_IM, intMat(2, 3, {1, 2, 3, 4, 5, 6}), intMat(2, 2, {1, 2, 3, 4})},
      {mpyRM_PF, realMat(2, 3, {1, 2, 3, 4, 5, 6}), rangeOfShape(2, 2, 1, 1)},
      {mpyPF_RM, rangeOfShape(2, 3, 1, 1), realMat(2, 2, {1, 2, 3, 4})},
      {mpyPF_PF, rangeOfShape(2, 3, 1, 1), rangeOfShape(2, 2, 1, 1)},
  };
  for (const Mismatch& m : bad) {
    EXPECT_THROW(m.f(m.a, m.b, nullptr), CommandLoopJump);
    EXPECT_TRUE(recentLinesContain("Error:  sizes don't match", 2));
  }
}

TEST_F(ArithProductTest, NoProductIsSkippedAndZeroSumsArePositive) {
  const double inf = INFINITY;
  // 0 times infinity is NaN, and adding 1*1 keeps it NaN. A kernel that skipped zero factors would
  // answer 1.
  Value* nanDot = mpyRM_RM(realMat(1, 2, {0, 1}), realMat(2, 1, {inf, 1}), nullptr);
  EXPECT_TRUE(std::isnan(nanDot->rdata[0]));
  Value* nanRow = mpyRM_RM(realMat(1, 2, {0, 1}), realMat(2, 2, {inf, 1, 1, 1}), nullptr);
  EXPECT_TRUE(std::isnan(nanRow->rdata[0]));
  // The second column has no infinity, 0*1 + 1*1, so the NaN must stay in its own column.
  EXPECT_EQ(nanRow->rdata[1], 1);
  // Products that are all -0: the column path and the general path both give +0.
  Value* zc = mpyRM_RM(realMat(1, 2, {-1, 1}), realMat(2, 1, {0, -0.0}), nullptr);
  EXPECT_EQ(zc->rdata[0], 0.0);
  // -0 compares equal to 0, so only the sign bit shows the difference. Both products, -1*0 and
  // 1*-0, are -0; a sum that starts from +0 ends as +0.
  EXPECT_FALSE(std::signbit(zc->rdata[0]));
  Value* zg = mpyRM_RM(realMat(1, 2, {-1, 1}), realMat(2, 2, {0, 0, -0.0, -0.0}), nullptr);
  EXPECT_FALSE(std::signbit(zg->rdata[0]));
  EXPECT_FALSE(std::signbit(zg->rdata[1]));
}

TEST_F(ArithProductTest, MixedRealAndIntegerProductsAreReal) {
  // 0.5*2 + 1*6 = 7 and 0.5*4 + 1*8 = 10.
  Value* ri = mpyRM_IM(realMat(1, 2, {0.5, 1}), intMat(2, 2, {2, 4, 6, 8}), nullptr);
  EXPECT_EQ(ri->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(doubles(ri), (std::vector<double>{7, 10}));
  Value* ir = mpyIM_RM(intMat(1, 2, {2, 4}), realMat(2, 1, {0.25, 0.5}), nullptr);
  EXPECT_EQ(ir->l2type, L2_REAL_SCALAR);
  EXPECT_EQ(ir->rdata[0], 2.5);
  Value* ii = mpyIM_IM(intMat(1, 2, {2, 4}), intMat(2, 1, {3, 5}), nullptr);
  EXPECT_EQ(ii->l2type, L2_INT_SCALAR);
  EXPECT_EQ(intData(ii)[0], 26);
  EXPECT_EQ(doubles(mpyRS_IM(realMat(1, 1, {0.5}), intMat(1, 2, {3, 5}), nullptr)), (std::vector<double>{1.5, 2.5}));
  EXPECT_EQ(doubles(mpyRM_IS(realMat(1, 2, {0.5, 1}), newIntScalarMat(3), nullptr)), (std::vector<double>{1.5, 3}));
  // Integer products wrap at 32 bits: INT_MAX*2 is 2^32 - 2, which reads back as -2.
  EXPECT_EQ(ints(mpyIM_IS(intMat(1, 2, {INT_MAX, 2}), newIntScalarMat(2), nullptr)), (std::vector<int32_t>{-2, 4}));
  EXPECT_EQ(mpyRS_IS(realMat(1, 1, {0.5}), newIntScalarMat(3), nullptr)->rdata[0], 1.5);
}

// An integer one times a value held elsewhere gives that value back; a temporary is copied.
TEST_F(ArithProductTest, IntegerOneTimesALinkedMatrixIsThatMatrix) {
  Value* one = newIntScalarMat(1);
  Value* held = linkMat(intMat(1, 2, {3, 4}));
  Value* heldReal = linkMat(realMat(1, 2, {3, 4}));
  EXPECT_EQ(mpyIS_IM(one, held, nullptr), held);
  EXPECT_EQ(mpyIM_IS(held, one, nullptr), held);
  EXPECT_EQ(mpyIS_RM(one, heldReal, nullptr), heldReal);
  // Being returned as a result twice adds no link: the record still has only the one from linkMat.
  EXPECT_EQ(held->status, MAT_TEMP + MAT_LINK);
  Value* temp = intMat(1, 2, {3, 4});
  Value* copy = mpyIS_IM(one, temp, nullptr);
  EXPECT_NE(copy, temp);
  EXPECT_EQ(ints(copy), ints(temp));
  Value* realCopy = mpyRM_IS(heldReal, one, nullptr);  // only the integer on the left returns it
  EXPECT_NE(realCopy, heldReal);
}

TEST_F(ArithProductTest, RangesMultiplyWithoutBeingExpanded) {
  Value* row = rangeOfShape(1, 3, 1, 1);
  Value* col = rangeOfShape(3, 1, 1, 1);
  Value* dot = mpyPF_PF(row, col, nullptr);
  EXPECT_EQ(dot->l2type, L2_REAL_SCALAR);
  EXPECT_EQ(dot->rdata[0], 14);
  // Against the expanded product for each shape pairing.
  struct Case { Value* a; Value* b; };
  // The pairs cover a range on either side, against another range, real matrices, a column and
  // integers. Both integer matrices hold 1 to 4 in a 2 by 2 shape, which the reference below
  // relies on.
  const Case cases[] = {
      {rangeOfShape(2, 3, 0.5, 0.25), rangeOfShape(3, 2, -1, 0.5)},   // range x range, general form
      {rangeOfShape(2, 3, 1, 2), realMat(3, 2, {1, 2, 3, 4, 5, 6})},
      {realMat(2, 3, {1, 2, 3, 4, 5, 6}), rangeOfShape(3, 2, 1, 2)},
      {realMat(2, 3, {1, 2, 3, 4, 5, 6}), rangeOfShape(3, 1, 1, 2)},
      {realMat(2, 1, {1, 2}), rangeOfShape(1, 3, 1, 2)},
      {rangeOfShape(2, 2, 1, 1), intMat(2, 2, {1, 2, 3, 4})},
      {intMat(2, 2, {1, 2, 3, 4}), rangeOfShape(2, 2, 1, 1)},
  };
  for (const Case& c : cases) {
    // Goes through the general entry point, so the choice of kernel from the operand kinds is
    // tested along with the arithmetic.
    Value* got = getMatProduct(c.a, c.b, nullptr);
    Value* a = c.a->l2type == L2_RANGE ? expanded(c.a) : c.a;
    Value* b = c.b->l2type == L2_RANGE ? expanded(c.b) : c.b;
    // mpyRM_RM reads doubles from rdata, so an integer operand is replaced by a real matrix of the
    // same numbers. An integer case with another shape or other values needs its own replacement
    // here.
    if (a->l2type == L2_INT_MATRIX) a = realMat(2, 2, {1, 2, 3, 4});
    if (b->l2type == L2_INT_MATRIX) b = realMat(2, 2, {1, 2, 3, 4});
    Value* want = mpyRM_RM(a, b, nullptr);
    EXPECT_EQ(got->nrows, want->nrows);
    EXPECT_EQ(got->ncols, want->ncols);
    // A tolerance is needed because a range product need not add its terms in the dense loop's
    // order, so the last bits can differ.
    for (uint32_t k = 0; k < want->len; ++k) EXPECT_NEAR(got->rdata[k], want->rdata[k], 1e-12) << k;
  }
  // 0 + 1 + 4 + 9, up to the closed form's rounding.
  EXPECT_DOUBLE_EQ(mpyPF_PF(rangeOfShape(1, 4, 0, 1), rangeOfShape(4, 1, 0, 1), nullptr)->rdata[0], 14);
}

TEST_F(ArithProductTest, ByteAndBinaryProductsWrapAndMayReturnAnOperand) {
  // Byte arithmetic is modulo 256: 16*16 = 256 gives 0.
  Value* p = mpyPF_PF(byteMat(1, 1, {16}), byteMat(1, 1, {16}), nullptr);
  EXPECT_EQ(p->l2type, L2_BYTE_MATRIX);
  EXPECT_EQ(bytes(p), (std::vector<int>{0}));
  // Binary arithmetic is modulo 2: 1*1 + 1*1 = 2 gives 0, and the result keeps the binary kind.
  Value* gf2 = mpyPF_PF(byteMat(1, 2, {1, 1}, true), byteMat(2, 1, {1, 1}, true), nullptr);
  EXPECT_EQ(gf2->l2type, L2_BINARY_MATRIX);
  EXPECT_EQ(bytes(gf2), (std::vector<int>{0}));
  Value* mm = mpyBY_BY(byteMat(2, 2, {16, 1, 0, 2}), byteMat(2, 2, {16, 3, 5, 7}), nullptr);
  EXPECT_EQ(bytes(mm), (std::vector<int>{5, 55, 10, 14}));  // 256 + 5 wraps to 5

  // A single byte 1 that cannot be an inner factor gives back the other operand when held.
  Value* heldRow = linkMat(byteMat(1, 3, {1, 2, 3}));
  Value* heldCol = linkMat(byteMat(3, 1, {1, 2, 3}));
  Value* one = byteMat(1, 1, {1});
  EXPECT_EQ(mpyBY_BY(one, heldCol, nullptr), heldCol);
  EXPECT_EQ(mpyBY_BY(heldRow, one, nullptr), heldRow);
  // Here the sizes do conform, so the general product runs and builds a new record even though the
  // left factor is 1.
  Value* inner = mpyBY_BY(one, heldRow, nullptr);  // 1x1 times 1x3 is a product
  EXPECT_NE(inner, heldRow);
  EXPECT_EQ(bytes(inner), (std::vector<int>{1, 2, 3}));
  Value* tempRow = byteMat(1, 3, {1, 2, 3});
  Value* copy = mpyBY_BY(tempRow, one, nullptr);
  EXPECT_NE(copy, tempRow);
  EXPECT_EQ(bytes(copy), (std::vector<int>{1, 2, 3}));
  // 3*100 = 300 wraps to 44, from either side.
  EXPECT_EQ(bytes(mpyBY_BY(byteMat(1, 1, {100}), tempRow, nullptr)), (std::vector<int>{100, 200, 44}));
  EXPECT_EQ(bytes(mpyBY_BY(tempRow, byteMat(1, 1, {100}), nullptr)), (std::vector<int>{100, 200, 44}));
  EXPECT_THROW(mpyBY_BY(byteMat(1, 2, {1, 2}), byteMat(1, 2, {1, 2}), nullptr), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("Error:  sizes don't match", 2));
  // Bytes with numbers: reals with reals, integers with integers.
  EXPECT_EQ(mpyPF_RS(byteMat(1, 2, {1, 2}), realMat(1, 1, {2}), nullptr)->l2type, L2_REAL_MATRIX);
  // With an integer operand the bytes are widened first, so 200*2 stays 400 instead of wrapping to
  // 144.
  Value* bi = mpyPF_IS(byteMat(1, 2, {200, 2}), newIntScalarMat(2), nullptr);
  EXPECT_EQ(bi->l2type, L2_INT_MATRIX);
  EXPECT_EQ(ints(bi), (std::vector<int32_t>{400, 4}));
  EXPECT_EQ(ints(mpyIM_PF(intMat(1, 2, {1, 2}), byteMat(2, 1, {3, 4}), nullptr)), (std::vector<int32_t>{11}));
  Value* heldInts = linkMat(intMat(1, 2, {1, 2}));
  EXPECT_EQ(mpyIM_PF(heldInts, byteMat(1, 1, {1}), nullptr), heldInts);
}

// Large finite products go to the library; values agree with the plain loop up to rounding.
TEST_F(ArithProductTest, LargeProductsAgreeWithThePlainLoop) {
  std::mt19937 gen(7);
  Value* a = randomReal(70, 80, gen);
  Value* b = randomReal(80, 90, gen);
  // Without this the test could pass on the plain loop alone and say nothing about the library
  // path.
  ASSERT_TRUE(arith::productFitsBlas(a, b));
  Value* c = mpyRM_RM(a, b, nullptr);
  std::vector<long double> ref = referenceProduct(a, b);
  // Each element sums 80 products of magnitude at most 1, so an absolute bound is enough; the two
  // paths may add in different orders.
  for (uint32_t k = 0; k < c->len; ++k) EXPECT_NEAR(c->rdata[k], static_cast<double>(ref[k]), 1e-12) << k;
  Value* small = randomReal(3, 4, gen);
  EXPECT_FALSE(arith::productFitsBlas(small, randomReal(4, 5, gen)));
}

// A large product is the library's, bit for bit, when both factors are finite (an overflow
// included), and the plain loop's, NaN for 0·Inf included, when either holds an infinity or
// NaN, wherever it stands: both for a new result and for one written into a temporary factor.
TEST_F(ArithProductTest, LargeProductsWithNonFiniteFactorsKeepThePlainLoop) {
  // p equals n so that the 70 by 80 result has A's shape and can be written into A.
  constexpr uint32_t m = 70, n = 80, p = 80;
  const double inf = INFINITY, nan = NAN;
  // side names the factor to change, i and k are the row and column within it, and v is the value
  // put there. zeroLine also clears the row or column of the other factor that meets v.
  struct Case { const char* name; char side; uint32_t i, k; double v; bool zeroLine; };
  const Case cases[] = {
      {"finite", 'A', 0, 0, 0.5, false},
      {"inf at A's last corner", 'A', m - 1, n - 1, inf, false},
      {"-inf at B's last corner", 'B', n - 1, p - 1, -inf, false},
      {"NaN inside A", 'A', 33, 41, nan, false},
      {"inf in A times a zero row of B", 'A', 5, 30, inf, true},
      {"inf in B times a zero column of A", 'B', 30, 6, inf, true},
      {"overflow at the first element", 'A', 0, 0, 1e300, false},
  };
  for (const Case& t : cases) {
    for (bool intoTemp : {false, true}) {
      std::mt19937 gen(11);
      Value* a = randomReal(m, n, gen);
      Value* b = randomReal(n, p, gen);
      if (t.side == 'A') {
        a->rdata[t.i * n + t.k] = t.v;
        // Column k of A multiplies only row k of B, so every product with the infinity becomes
        // Inf*0 = NaN.
        if (t.zeroLine)
          for (uint32_t j = 0; j < p; ++j) b->rdata[t.k * p + j] = 0.0;
      } else {
        b->rdata[t.i * p + t.k] = t.v;
        // The mirror case: row i of B is multiplied only by column i of A.
        if (t.zeroLine)
          for (uint32_t r = 0; r < m; ++r) a->rdata[r * n + t.i] = 0.0;
      }
      // 1e300*1e300 overflows to infinity although both factors are finite, so this case must
      // still match the library. The prefix of the case name switches it on, so renaming the case
      // changes what is tested.
      if (std::string(t.name).rfind("overflow", 0) == 0) b->rdata[0] = 1e300;
      // Decides which reference applies, and so has to run after all the changes to a and b.
      bool finite = true;
      for (Value* f : {a, b})
        for (uint32_t k = 0; k < f->len; ++k) finite = finite && std::isfinite(f->rdata[k]);
      std::vector<double> want(size_t(m) * p, 0.0);
      if (finite) {
        // In row-major order the leading dimensions are the column counts: n for A, p for B and
        // for the result.
        cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, m, p, n, 1.0, a->rdata, n, b->rdata, p,
                    0.0, want.data(), p);
      } else {
        // Bit-for-bit agreement needs the same order of additions as the kernel: k ascending for
        // each element, starting from +0.
        for (uint32_t i = 0; i < m; ++i)
          for (uint32_t k = 0; k < n; ++k)
            for (uint32_t j = 0; j < p; ++j)
              want[i * p + j] = want[i * p + j] + b->rdata[k * p + j] * a->rdata[i * n + k];
      }
      // Both factors are temporaries here, so qmpyRM_RM may overwrite one; want had to be finished
      // before this call.
      Value* got = intoTemp ? qmpyRM_RM(a, b, nullptr) : mpyRM_RM(a, b, nullptr);
      ASSERT_EQ(got->len, m * p) << t.name;
      size_t differ = 0;
      for (uint32_t k = 0; k < got->len; ++k) {
        const double g = got->rdata[k], w = want[k];
        // Any NaN matches any other NaN, whatever its payload. Everything else is compared by its
        // bytes, so +0 and -0 count as different. Counting gives one failure per case instead of
        // up to 5600.
        if (!(std::isnan(g) ? std::isnan(w) : std::memcmp(&g, &w, sizeof g) == 0)) ++differ;
      }
      EXPECT_EQ(differ, 0u) << t.name << (intoTemp ? ", into a temporary" : "");
    }
  }
}
