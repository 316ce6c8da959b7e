// Fourier transforms of multidimensional arrays and of temporaries transformed in place, and
// of rows, columns and matrices of many lengths against NumPy's.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "library/linalg/fft_bf.h"
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

class FftTest : public ::testing::Test {
 protected:
  void SetUp() override { initVelmoForTests(); }
};

// A 2 x 3 x 2 real array holding 0, 1, ..., 11 in storage order.
Value* ramp3d() {
  Vector* strides = newVector(3);
  for (index_t s : {6, 2, 1}) addIndexVectorElement(strides, s);
  Value* a = newRMDM_Mat(12, strides);
  for (int i = 0; i < 12; ++i) a->rdata[i] = i;
  return a;
}

TEST_F(FftTest, ArrayOverAllDimensions) {
  Value* a = ramp3d();
  Value* f = fft_bf(a, nullptr, nullptr);
  ASSERT_EQ(f->l2type, L2_CMDM);
  EXPECT_DOUBLE_EQ(f->rdata[0], 66);  // the sum of all elements
  // Along the first dimension the halves differ by 6 in each of 6 places: 0 - 6*6.
  EXPECT_NEAR(f->rdata[6], -36, 1e-12);
  EXPECT_NEAR(f->rdata[1], -6, 1e-12);  // the last dimension: 6 pairs differing by 1
  // The inverse divides by the total count, 12, and gives the array back.
  Value* back = ifft_bf(f, nullptr, nullptr);
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(back->rdata[i], i, 1e-12) << i;
    EXPECT_NEAR(back->rdata[12 + i], 0, 1e-12) << i;
  }
  releaseMat(back);
  if (back != f) releaseMat(f);
  releaseMat(a);
}

TEST_F(FftTest, TemporaryComplexIsTransformedInPlace) {
  Value* c = allocCompMat(4, 1, 4);
  for (int i = 0; i < 4; ++i) {
    compParts(c)->re->rdata[i] = i + 1;
    compParts(c)->im->rdata[i] = 0;
  }
  Value* f = fft_bf(c, nullptr, nullptr);
  EXPECT_EQ(f, c);
  EXPECT_DOUBLE_EQ(compParts(f)->re->rdata[0], 10);
  EXPECT_DOUBLE_EQ(compParts(f)->im->rdata[1], 2);
  EXPECT_DOUBLE_EQ(compParts(f)->im->rdata[3], -2);
  releaseMat(f);
}

// Values of one shape in ever other places, as a loop makes them: each must be transformed
// correctly whatever the kit keeps from the previous transform.
TEST_F(FftTest, RepeatedTransformsOfNewValues) {
  for (int r = 0; r < 6; ++r) {
    Value* spacer = allocRealMat(static_cast<uint32_t>(100 + 37 * r), 1, static_cast<uint32_t>(100 + 37 * r));
    Value* a = allocRealMat(8192, 1, 8192);
    for (uint32_t i = 0; i < a->len; ++i) a->rdata[i] = (i % 7) + r;
    Value* f = fft_bf(a, nullptr, nullptr);
    double sum = 0;
    for (uint32_t i = 0; i < a->len; ++i) sum += a->rdata[i];
    EXPECT_NEAR(compParts(f)->re->rdata[0], sum, 1e-6) << r;
    Value* back = ifft_bf(f, nullptr, nullptr);
    EXPECT_NEAR(compParts(back)->re->rdata[5], a->rdata[5], 1e-9) << r;
    releaseMat(back);
    if (back != f) releaseMat(f);
    releaseMat(a);
    releaseMat(spacer);
  }
}

struct FftNumpyRow {
  const char* setup;  // makes fr_y
  int place;          // 1-based element of fr_y
  double re, im;
  double scale;  // the sum of the input's magnitudes (divided by the count for ifft)
};

const FftNumpyRow kFftNumpyRows[] = {
#include "fft_numpy_rows.inc"
};

class FftNumpyTable : public ParsedCommandTest {};

// Every row, the lengths in order and then back again: the kept plans of the lengths met last
// make way for the new ones, and a length met again is planned again or found kept.
TEST_F(FftNumpyTable, EveryLengthAsNumpyTransformsIt) {
  std::vector<const FftNumpyRow*> order;
  for (const FftNumpyRow& row : kFftNumpyRows) order.push_back(&row);
  for (size_t k = std::size(kFftNumpyRows); k-- > 0;) order.push_back(&kFftNumpyRows[k]);
  std::string made;
  for (const FftNumpyRow* row : order) {
    if (made != row->setup) {
      ASSERT_EQ(commandError(row->setup), "") << row->setup;
      made = row->setup;
    }
    std::string place = std::to_string(row->place);
    ASSERT_EQ(commandError("fr_re = real(fr_y[" + place + "]);"), "");
    ASSERT_EQ(commandError("fr_im = imag(fr_y[" + place + "]);"), "");
    // The transforms' error bound grows with the length's logarithm; 1e-13 of the input's
    // total magnitude leaves room for it and catches any wrong element.
    double tol = 1e-13 * row->scale;
    EXPECT_NEAR(topNumber("fr_re"), row->re, tol) << row->setup << " [" << row->place << "]";
    EXPECT_NEAR(topNumber("fr_im"), row->im, tol) << row->setup << " [" << row->place << "]";
  }
}

}  // namespace
