// The two routes of the dense Cholesky factor: a matrix nobody holds (cholesky(S + 0)) is
// factored where it lies, a held one through a copy; both give the same bits, and the held
// matrix, a literal typed in a loop, and what a failed factorization leaves are as they were.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "values/matrix.h"

namespace {

class CholeskyRoutes : public ParsedCommandTest {};

// The doubles of a dense real value; none for the empty value (or any other kind).
std::vector<double> choleskyRouteDoubles(const char* name) {
  const Value* v = topValue(name);
  if (!v || (v->l2type != L2_REAL_MATRIX && v->l2type != L2_REAL_SCALAR)) return {};
  return std::vector<double>(v->rdata, v->rdata + v->len);
}

bool choleskySameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

TEST_F(CholeskyRoutes, InPlaceAndCopyGiveTheSameFactor) {
  // What the factor is: R with R'R the upper triangle of S, the empty value, or (NaN in S)
  // whatever the library makes of it, the same on both routes.
  enum class Gives { Factor, Empty, Either };
  struct Case {
    const char* make;  // ch_S, n x n
    Gives gives;
  };
  // Sizes below, at and past the copies' tiles; an upper triangle over a lower one that differs
  // (only the upper is read); matrices that are not positive definite, a NaN among them.
  const Case cases[] = {
      {"ch_A = rand(2, 2); ch_S = ch_A * ch_A' + 2 * identity(2)", Gives::Factor},
      {"ch_A = rand(15, 15); ch_S = ch_A * ch_A' + 15 * identity(15)", Gives::Factor},
      {"ch_A = rand(16, 16); ch_S = ch_A * ch_A' + identity(16)", Gives::Factor},
      {"ch_A = rand(17, 17); ch_S = ch_A * ch_A' + 0.01 * identity(17)", Gives::Factor},
      {"ch_A = rand(40, 40); ch_S = ch_A * ch_A' + 40 * identity(40)", Gives::Factor},
      {"ch_S = rand(33, 33) + 33 * identity(33)", Gives::Factor},
      {"ch_S = rand(18, 18) - 18 * identity(18)", Gives::Empty},
      {"ch_A = rand(20, 20); ch_S = ch_A * ch_A' + identity(20); ch_S[7, 9] = nan", Gives::Either},
  };
  for (const Case& c : cases) {
    ASSERT_EQ("", statementsError(c.make)) << c.make;
    const std::vector<double> held = choleskyRouteDoubles("ch_S");
    ASSERT_FALSE(held.empty()) << c.make;
    ASSERT_EQ("", statementsError("ch_copy = cholesky(ch_S); ch_here = cholesky(ch_S + 0)")) << c.make;
    const std::vector<double> copied = choleskyRouteDoubles("ch_copy"), inPlace = choleskyRouteDoubles("ch_here");
    EXPECT_TRUE(choleskySameBits(choleskyRouteDoubles("ch_S"), held)) << c.make << ": the held matrix changed";
    EXPECT_TRUE(choleskySameBits(copied, inPlace)) << c.make;
    if (c.gives == Gives::Empty) {
      EXPECT_TRUE(copied.empty()) << c.make;
    }
    if (c.gives != Gives::Factor) continue;
    // Upper triangular, and R'R gives back the upper triangle of S.
    const size_t n = topValue("ch_S")->nrows;
    ASSERT_EQ(inPlace.size(), n * n) << c.make;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < i; ++j) EXPECT_EQ(inPlace[i * n + j], 0.0) << c.make << " at " << i << ", " << j;
    ASSERT_EQ("", statementsError("ch_d = ch_here' * ch_here - ch_S")) << c.make;
    const std::vector<double> d = choleskyRouteDoubles("ch_d"), s = choleskyRouteDoubles("ch_S");
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i; j < n; ++j)
        EXPECT_LE(std::fabs(d[i * n + j]), 1e-13 * n * std::fabs(s[i * n + i] + s[j * n + j])) << c.make << " at " << i << ", " << j;
  }
}

// A literal's matrix is held by the command: factored again in a loop it gives the same factor.
TEST_F(CholeskyRoutes, ALiteralIsFactoredAfreshEachTime) {
  ASSERT_EQ("", commandError("ch_n = 0;"));
  ASSERT_EQ("", commandError("for k = 1:3, ch_r = cholesky([4, 2; 2, 3]); "
                             "ch_n = ch_n + (ch_r[1, 1] == 2 && ch_r[1, 2] == 1 && ch_r[2, 1] == 0); end"));
  EXPECT_EQ(topNumber("ch_n"), 3);
}

}  // namespace
