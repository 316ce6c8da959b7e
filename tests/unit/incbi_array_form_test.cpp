// incbi over an array works the pair's part once (its whole fractions among it) and takes exact
// products from fused multiply-adds where the processor has them; one number's form seeks the
// fraction's depth term by term and splits its products. Wherever that form gives the root, the
// array's element is the same bits: whole second parameters (both sides) up to the whole
// fractions' bound and past it, half and small ones, the tails and both sides of the median.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "kernels/special/cephes_large.h"
#include "kernels/special/incbet_form.h"
#include "support/real_elements.h"

TEST(IncbiArrayForm, ElementsAreTheOneNumberFormsBits) {
  const double params[] = {0.5, 1, 2, 3, 2.5, 7, 20, 64, 65, 150};
  std::vector<double> ys = {1e-300, 1e-12, 1e-5, 0.5, 0.49999999999999994, 0.50000000000000011, 0.999, 1 - 1e-12};
  for (int k = 1; k < 40; ++k) ys.push_back(k / 40.0 + 1e-3 * std::sin(k));
  std::vector<double> out(ys.size());
  int compared = 0;
  for (double a : params)
    for (double b : params) {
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
  EXPECT_GT(compared, 1500);
}
