// incbet and incbi over an array work the pair's part once (its whole fractions among it), take
// exact products from fused multiply-adds where the processor has them and, for incbet, the
// factors' exponentials a block at a time; one number's form seeks the fraction's depth term by
// term, splits its products and takes each exponential alone. Wherever that form gives the
// value, the array's element is the same bits: whole second parameters (both sides) up to the
// whole fractions' bound and past it, half and small ones, the tails and both sides of the mean.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "kernels/special/cephes_large.h"
#include "kernels/special/incbet_form.h"
#include "support/checked_share.h"
#include "support/real_elements.h"

namespace {

const double kArrayFormParams[] = {0.5, 1, 2, 3, 2.5, 7, 20, 64, 65, 150};

// Arguments across (0, 1), the tails and the middle among them; a length past one block.
std::vector<double> arrayFormArguments() {
  std::vector<double> v = {1e-300, 1e-12, 1e-5, 0.5, 0.49999999999999994, 0.50000000000000011, 0.999, 1 - 1e-12};
  for (int k = 1; k < 300; ++k) v.push_back(k / 300.0 + 1e-4 * std::sin(k));
  return v;
}

}  // namespace

TEST(IncbetArrayForm, IncbetElementsAreTheOneNumberFormsBits) {
  const std::vector<double> xs = arrayFormArguments();
  std::vector<double> out(xs.size());
  int compared = 0;
  for (double a : kArrayFormParams)
    for (double b : kArrayFormParams) {
      cephes::incbetMap(a, b, xs.data(), out.data(), xs.size());
      const cephes::IncbetPair pair = cephes::incbetPair(a, b);
      for (size_t k = 0; k < xs.size(); ++k) {
        const double own = cephes::incbetForm(pair, xs[k]);
        if (own != own || cephes::large::incbetLargeApplies(a, b, xs[k])) continue;
        ++compared;
        EXPECT_TRUE(sameBits(out[k], own)) << "incbet(" << a << ", " << b << ", " << xs[k] << ") = " << out[k]
                                           << ", one number's form " << own;
      }
    }
  EXPECT_GT(compared, 15000);
}

TEST(IncbetArrayForm, IncbiElementsAreTheOneNumberFormsBits) {
  const std::vector<double> ys = checkedSample(arrayFormArguments());
  std::vector<double> out(ys.size());
  int compared = 0;
  for (double a : kArrayFormParams)
    for (double b : kArrayFormParams) {
      cephes::incbiMap(a, b, ys.data(), out.data(), ys.size());
      const cephes::IncbetPair pair = cephes::incbetPair(a, b);
      for (size_t k = 0; k < ys.size(); ++k) {
        const double own = cephes::incbiForm(pair, ys[k]);
        if (own != own || cephes::large::incbetLargeApplies(a, b, own)) continue;
        ++compared;
        EXPECT_TRUE(sameBits(out[k], own)) << "incbi(" << a << ", " << b << ", " << ys[k] << ") = " << out[k]
                                           << ", one number's form " << own;
      }
    }
  EXPECT_GT(compared, 10000 / kCheckedShare);
}
