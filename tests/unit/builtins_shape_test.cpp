// Norm walks, element predicates by kind, the Hermitian layout, and the checked element
// counts of results sized by the user.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include "library/builtins/matdata_bf.h"
#include "kernels/linalg/norms.h"
#include "support/real_elements.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/mpfconv.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// NaN compares unequal even to itself, so expectations on it go through std::isnan or sameBits,
// not EXPECT_EQ. Infinity compares equal to itself and can be checked directly.
const double kShapeNaN = std::numeric_limits<double>::quiet_NaN();
const double kShapeInf = std::numeric_limits<double>::infinity();

using vt::ValuesTest;
using ShapeBuiltinsTest = ValuesTest;

// Takes the real parts first and the imaginary parts second, each row by row; element k is re[k] +
// i*im[k], so both lists describe the same r by c shape.
Value* complexOf(uint32_t r, uint32_t c, std::initializer_list<double> re, std::initializer_list<double> im) {
  return newCompMat(vt::realMat(r, c, re), vt::realMat(r, c, im));
}

TEST_F(ShapeBuiltinsTest, ScaledWalksNeitherOverflowNorLoseZero) {
  // Squaring 1e200 gives 1e400, past the double range, so a plain sum of squares would return
  // infinity although the norm itself is representable.
  EXPECT_DOUBLE_EQ(std::sqrt(2.0) * 1e200, rm_norm_vec_2(vt::realMat(1, 2, {1e200, 1e200})));
  // The opposite end: the square of 1e-200 underflows to zero, and an unscaled sum would report a
  // zero norm for a nonzero vector.
  EXPECT_DOUBLE_EQ(std::sqrt(2.0) * 1e-200, rm_norm_vec_2(vt::realMat(1, 2, {1e-200, -1e-200})));
  // An all-zero vector has no nonzero element to scale by; dividing by its largest modulus would
  // be 0/0 and turn the norm into NaN.
  EXPECT_EQ(0.0, rm_norm_vec_2(vt::realMat(1, 2, {0, 0})));
  EXPECT_EQ(5.0, rm_norm_vec_2(vt::realMat(1, 2, {3, -4})));
  // 27 + 64 = 91. The tolerance leaves room for about one rounding step in the last place, since
  // the general order goes through powers and roots.
  EXPECT_NEAR(std::cbrt(91.0), rm_norm_vec_p(vt::realMat(1, 2, {3, 4}), 3), 1e-15);
  EXPECT_DOUBLE_EQ(std::cbrt(2.0) * 1e200, rm_norm_vec_p(vt::realMat(1, 2, {1e200, 1e200}), 3));
  // Two infinities stay infinite; a NaN anywhere gives NaN.
  EXPECT_EQ(kShapeInf, rm_norm_vec_2(vt::realMat(1, 3, {kShapeInf, 1, -kShapeInf})));
  // NaN is tried in both positions because ordered comparisons with it are false: a running
  // maximum can lose it or keep it depending on whether it comes first.
  EXPECT_TRUE(std::isnan(rm_norm_vec_2(vt::realMat(1, 2, {1, kShapeNaN}))));
  EXPECT_TRUE(std::isnan(rm_norm_vec_2(vt::realMat(1, 2, {kShapeNaN, 1}))));
  // Complex moduli: 3+4i and 1e300(1+i).
  EXPECT_EQ(5.0, cm_norm_vec_2(complexOf(1, 2, {3, 0}, {4, 0})));
  EXPECT_DOUBLE_EQ(std::sqrt(2.0) * 1e300, cm_norm_vec_inf(complexOf(1, 2, {1e300, 1}, {1e300, 0})));
}

TEST_F(ShapeBuiltinsTest, MatrixNorms) {
  // Row by row this is [1 -2; 3 4]. Column sums of moduli are 4 and 6, row sums 3 and 7, so
  // swapping rows and columns would exchange the 1-norm and the infinity norm. The squares add up
  // to 30.
  Value* a = vt::realMat(2, 2, {1, -2, 3, 4});
  EXPECT_EQ(6.0, rm_norm_1(a));
  EXPECT_EQ(7.0, rm_norm_inf(a));
  EXPECT_DOUBLE_EQ(std::sqrt(30.0), rm_norm_fro(a));
  EXPECT_EQ(6.0, rmatnorm(a->rdata, 2, 2, 1));
  EXPECT_EQ(7.0, rvecnorm(2, vt::realMat(1, 2, {3, -4})->rdata, 1));
  EXPECT_EQ(4.0, rvecnorm(2, vt::realMat(1, 2, {3, -4})->rdata, kShapeInf));
  // The elements are 3+4i, i, 0 and 1, with moduli 5, 1, 0 and 1. Columns sum to 5 and 2, rows to
  // 6 and 1, and the squared moduli to 27.
  Value* c = complexOf(2, 2, {3, 0, 0, 1}, {4, 1, 0, 0});
  EXPECT_EQ(5.0, cm_norm_1(c));
  EXPECT_EQ(6.0, cm_norm_inf(c));
  EXPECT_DOUBLE_EQ(std::sqrt(27.0), cm_norm_fro(c));
  EXPECT_EQ(5.0, cmatnorm(compParts(c)->re->rdata, compParts(c)->im->rdata, 2, 2, 1));
}

TEST_F(ShapeBuiltinsTest, NormBuiltinByKindAndOrder) {
  // With an order the builtin gets a two-element list; without one it gets the bare value, not a
  // list of one.
  auto norm = [](Value* x, Value* p) {
    Value* args = p ? vt::listOf({x, p}) : x;
    return norm_bf(args, nullptr, nullptr);
  };
  EXPECT_EQ(7.0, norm(vt::intMat(1, 2, {3, -4}), newIntScalarMat(1))->rdata[0]);
  EXPECT_EQ(5.0, norm(vt::realMat(1, 2, {3, 4}), newStrMatCopy("fro"))->rdata[0]);
  EXPECT_EQ(2.5, norm(newRealScalarMat(-2.5), nullptr)->rdata[0]);
  Value* five = norm(newIntScalarMat(-5), nullptr);
  EXPECT_EQ(L2_INT_SCALAR, five->l2type);
  EXPECT_EQ(5, intData(five)[0]);
  Value* seven = newIntScalarMat(7);
  // A nonnegative integer scalar comes back as the same object, so the result may alias the
  // argument.
  EXPECT_EQ(seven, norm(seven, nullptr));
  // The magnitude of INT32_MIN does not fit in 32 bits; the expected result is the same negative
  // value, still an integer.
  EXPECT_EQ(INT32_MIN, intData(norm(newIntScalarMat(INT32_MIN), nullptr))[0]);
  // Zero, negative, NaN and unknown-name orders all end in the same message. Its argument number
  // counts from zero, so No. 1 is the order.
  for (Value* p : {newRealScalarMat(0), newRealScalarMat(-1), newRealScalarMat(kShapeNaN), newStrMatCopy("frob")}) {
    EXPECT_TRUE(endsWithError([&] { norm(vt::realMat(1, 2, {3, 4}), p); }));
    EXPECT_EQ("   Error: calling 'norm', invalid value for argument No. 1 ", lastErrorMessage());
  }
  EXPECT_TRUE(endsWithError([&] { norm(complexOf(2, 2, {1, 2, 3, 4}, {1, 0, 0, 1}), newIntScalarMat(2)); }));
  EXPECT_EQ("   Error: complex matrix 2-norm not implemented", lastErrorMessage());
  // Big integers take the multiprecision norms; a matrix has no multiprecision 2-norm.
  Value* bigNorm = norm(vt::bigIntsOf(1, 2, {"3", "4"}), nullptr);
  // The kind must be settled before xdata is read as an array of Mpf pointers, hence the ASSERT.
  ASSERT_EQ(L2_MPF, bigNorm->l2type);
  EXPECT_EQ(5.0, mpf_to_double(static_cast<Mpf**>(bigNorm->xdata)[0]));
  EXPECT_TRUE(endsWithError([&] { norm(vt::bigIntsOf(2, 2, {"3", "4", "5", "6"}), nullptr); }));
  EXPECT_EQ("   Error: in  while calling 'norm' argument not in domain", lastErrorMessage());
}

TEST_F(ShapeBuiltinsTest, PredicatesByKind) {
  struct Case {
    Value* (*body)(Value*, Vector*, PcNode*);
    Value* x;
    // The result kind depends on the source: real and complex inputs give integer flags, while
    // integer, byte and string inputs, which cannot hold NaN or infinity, give real ones.
    L2Type kind;
    std::vector<double> want;
  } cases[] = {
      {isnan_bf, vt::realMat(1, 2, {1, kShapeNaN}), L2_INT_MATRIX, {0, 1}},
      {isnan_bf, newRealScalarMat(kShapeNaN), L2_INT_SCALAR, {1}},
      {isnan_bf, vt::intMat(1, 2, {1, 2}), L2_REAL_MATRIX, {0, 0}},
      {isfinite_bf, vt::realMat(1, 4, {1, kShapeInf, -kShapeInf, kShapeNaN}), L2_INT_MATRIX, {1, 0, 0, 0}},
      {isfinite_bf, vt::intMat(1, 2, {1, 2}), L2_REAL_MATRIX, {1, 1}},
      {isfinite_bf, vt::byteMat(1, 1, {7}), L2_REAL_SCALAR, {1}},
      {isnan_bf, complexOf(1, 2, {1, 2}, {kShapeNaN, 0}), L2_INT_MATRIX, {1, 0}},
      {isfinite_bf, complexOf(1, 2, {1, 2}, {kShapeInf, 0}), L2_INT_MATRIX, {0, 1}},
      {hasnan_bf, complexOf(1, 2, {1, 2}, {0, kShapeNaN}), L2_INT_SCALAR, {1}},
      {hasnan_bf, vt::realMat(1, 2, {1, 2}), L2_INT_SCALAR, {0}},
      {hasnan_bf, vt::intMat(1, 2, {1, 2}), L2_REAL_SCALAR, {0}},
      {isnan_bf, newStrMatCopy("x"), L2_REAL_SCALAR, {0}},
  };
  // Iterating by reference keeps &c inside the array, so &c - cases is the index of the failing
  // case.
  for (const Case& c : cases) {
    Value* r = c.body(c.x, nullptr, nullptr);
    ASSERT_EQ(c.kind, r->l2type) << &c - cases;
    std::vector<double> got;
    for (uint32_t i = 0; i < r->len; ++i)
      got.push_back(r->l2type == L2_INT_MATRIX || r->l2type == L2_INT_SCALAR ? intData(r)[i] : r->rdata[i]);
    EXPECT_EQ(c.want, got) << &c - cases;
  }
}

TEST_F(ShapeBuiltinsTest, HermitianLayoutIsColumnMajorUpperTriangle) {
  // The matrix is [1, 2+5i; 2-5i, 3]. Element (i,j) goes to pair i + 2j, and pair k fills z[2k]
  // and z[2k+1]; the +5 at z[5] shows that the entry above the diagonal was taken.
  Value* h = complexOf(2, 2, {1, 2, 2, 3}, {0, 5, -5, 0});
  double* z = cm_to_uh(h);
  // (0,0) at pair 0; (0,1) at pair 2; (1,1) at pair 3.
  EXPECT_EQ(1, z[0]);
  EXPECT_EQ(2, z[4]);
  EXPECT_EQ(5, z[5]);
  EXPECT_EQ(3, z[6]);
  // The caller owns the buffer and hands back its byte size: four pairs of two doubles.
  m_free(z, 4 * 2 * sizeof(double));
}

TEST_F(ShapeBuiltinsTest, UserSizedCountsAreCheckedNotWrapped) {
  // The other products also pass 2^32. Tiling two columns by 65536 and 32769 needs 4295098368
  // elements, which wraps to 131072, though the tile count alone still fits. 70000 * 70000 wraps
  // to 605032704.
  struct Case {
    Value* (*body)(Value*, Vector*, PcNode*);
    Value* args;
  } cases[] = {
      // 65536 * 65537 wraps to 65536 in 32 bits.
      {reshape_bf, vt::listOf({vt::realMat(1, 2, {1, 2}), newIntScalarMat(65536), newIntScalarMat(65537)})},
      {reshape_bf, vt::listOf({vt::realMat(1, 2, {1, 2}), newRealScalarMat(1e30), newIntScalarMat(2)})},
      {reptile_bf, vt::listOf({vt::realMat(1, 2, {1, 2}), newIntScalarMat(65536), newIntScalarMat(32769)})},
      {reptile_bf, vt::listOf({newRealScalarMat(1), newIntScalarMat(65536), newIntScalarMat(65537)})},
      {linspace_bf, vt::listOf({newIntScalarMat(0), newIntScalarMat(1), newIntScalarMat(65536),
                                newIntScalarMat(65537)})},
      {linspace_bf, vt::listOf({vt::realMat(1, 70000, {}), vt::realMat(1, 70000, {}), newIntScalarMat(70000)})},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(endsWithError([&] { c.body(c.args, nullptr, nullptr); })) << &c - cases;
    // Matching the text ties the failure to the allocation size, not to some unrelated argument
    // error.
    EXPECT_NE(std::string::npos, lastErrorMessage().find("Attempt to allocate")) << lastErrorMessage();
    cleanTempMats();
  }
}

TEST_F(ShapeBuiltinsTest, ReptileRefusesListsAndTilesEveryDenseKindAsReal) {
  Value* list = vt::listOf({newIntScalarMat(1), newIntScalarMat(2)});
  EXPECT_TRUE(endsWithError(
      [&] { reptile_bf(vt::listOf({list, newIntScalarMat(2), newIntScalarMat(2)}), nullptr, nullptr); }));
  // This refusal is looked up in the recent output lines instead of through lastErrorMessage.
  EXPECT_EQ("   not implemented", recentLines(1).back());
  // Index 2, below the diagonal, is not assigned here, and the tiled result must show 0 in its
  // place.
  Value* u = newUpperMat(2);
  u->rdata[0] = 1;
  u->rdata[1] = 2;
  u->rdata[3] = 4;
  Value* r = reptile_bf(vt::listOf({u, newIntScalarMat(1), newIntScalarMat(2)}), nullptr, nullptr);
  EXPECT_EQ(L2_REAL_MATRIX, r->l2type);
  EXPECT_EQ((std::vector<double>{1, 2, 1, 2, 0, 4, 0, 4}), vt::doubles(r));
  // A one-row range starting at 5 with step 1 holds 5 and 6; two tiles down repeat that row.
  Value* rng = reptile_bf(vt::listOf({newRngMat(1, 2, 5, 1), newIntScalarMat(2), newIntScalarMat(1)}), nullptr,
                           nullptr);
  EXPECT_EQ((std::vector<double>{5, 6, 5, 6}), vt::doubles(rng));
}

// Each element of the tiling is the source's at (i mod r, j mod c), bit for bit (NaN and -0
// among them), for sources of one row, one column and several of both, real and complex.
TEST_F(ShapeBuiltinsTest, ReptileCopiesEachElementFromItsPlaceInTheSource) {
  const double nan = kShapeNaN;
  auto realFrom = [](uint32_t r, uint32_t c, const std::vector<double>& x) {
    Value* v = allocRealMat(uint32_t(x.size()), r, c);
    std::copy(x.begin(), x.end(), v->rdata);
    return v;
  };
  struct Source {
    uint32_t r, c;
    std::vector<double> x;
  } sources[] = {{1, 3, {1, -0.0, nan}}, {3, 1, {4, 5, -6}}, {3, 2, {1, 2, nan, -0.0, 5, 6}}};
  for (const Source& src : sources)
    for (uint32_t m : {1u, 2u, 3u})
      for (uint32_t n : {1u, 2u, 3u}) {
        // The imaginary parts 10, 11, 12 and so on are distinct, so a value fetched from the wrong
        // place cannot match by chance.
        std::vector<double> im(src.x.size());
        for (size_t k = 0; k < im.size(); ++k) im[k] = 10.0 + double(k);
        Value* real = reptile_bf(vt::listOf({realFrom(src.r, src.c, src.x), newIntScalarMat(int32_t(m)),
                                             newIntScalarMat(int32_t(n))}),
                                 nullptr, nullptr);
        Value* cx = reptile_bf(vt::listOf({newCompMat(realFrom(src.r, src.c, src.x), realFrom(src.r, src.c, im)),
                                           newIntScalarMat(int32_t(m)),
                                           newIntScalarMat(int32_t(n))}),
                               nullptr, nullptr);
        // Shapes are asserted first because the loops below index the copied vectors by these
        // dimensions.
        ASSERT_EQ(src.r * m, real->nrows);
        ASSERT_EQ(src.c * n, real->ncols);
        std::vector<double> re = vt::doubles(real), cre = vt::reParts(cx), cim = vt::imParts(cx);
        for (uint32_t i = 0; i < src.r * m; ++i)
          for (uint32_t j = 0; j < src.c * n; ++j) {
            // For the 3 by 2 source with m = n = 2, row 4 and column 3 give at = 4*2*2 + 3 = 19
            // and from = 1*2 + 1 = 3, the -0.0 element.
            const size_t at = size_t(i) * src.c * n + j, from = size_t(i % src.r) * src.c + j % src.c;
            // Ordinary equality would reject matching NaNs and accept +0 for -0, so the real parts
            // are compared by bits.
            EXPECT_TRUE(sameBits(src.x[from], re[at])) << src.r << "x" << src.c << " " << i << "," << j;
            EXPECT_TRUE(sameBits(src.x[from], cre[at]));
            EXPECT_EQ(im[from], cim[at]);
          }
      }
}

TEST_F(ShapeBuiltinsTest, ReshapeKeepsKindsAndPads) {
  Value* c = complexOf(1, 3, {1, 2, 3}, {4, 5, 6});
  // Three elements go into four places: the source order is kept and the last place is filled with
  // zero in both parts.
  Value* r = reshape_bf(vt::listOf({c, newIntScalarMat(2), newIntScalarMat(2)}), nullptr, nullptr);
  EXPECT_EQ(L2_COMPLEX_MATRIX, r->l2type);
  EXPECT_EQ((std::vector<double>{1, 2, 3, 0}), vt::reParts(r));
  EXPECT_EQ((std::vector<double>{4, 5, 6, 0}), vt::imParts(r));
  // The dimensions may also come as one two-element vector instead of two scalars.
  Value* b = reshape_bf(vt::listOf({vt::byteMat(1, 4, {1, 0, 1, 1}, true), vt::intMat(1, 2, {2, 2})}), nullptr,
                         nullptr);
  EXPECT_EQ(L2_BYTE_MATRIX, b->l2type);
  EXPECT_EQ(2u, b->nrows);
  // A fractional dimension is refused, not rounded, and the message prints both values as given.
  EXPECT_TRUE(endsWithError(
      [&] { reshape_bf(vt::listOf({vt::realMat(1, 2, {1, 2}), vt::realMat(1, 2, {0.5, 2})}), nullptr, nullptr); }));
  EXPECT_EQ("   Error: invalid matrix dimension values rows = 0.5, columns = 2", lastErrorMessage());
}

}  // namespace
