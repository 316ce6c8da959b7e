// The two routes of the symmetric eigen-decomposition: a real matrix nobody holds (eig(S + 0))
// is worked on where it lies, a held one through a copy; both give the same bits, and the held
// matrix and a literal typed in a loop are as they were.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "support/command_fixtures.h"
#include "support/console_harness.h"
#include "values/matrix.h"
#include "values/payload.h"

namespace {

class EigRoutes : public ParsedCommandTest {};

// The doubles of a dense real or complex value (the imaginary parts after the real); none for
// any other kind.
std::vector<double> eigRouteDoubles(const char* name) {
  const Value* v = topValue(name);
  if (!v) return {};
  if (v->l2type == L2_REAL_MATRIX || v->l2type == L2_REAL_SCALAR) return std::vector<double>(v->rdata, v->rdata + v->len);
  if (v->l2type != L2_COMPLEX_MATRIX && v->l2type != L2_COMPLEX_SCALAR) return {};
  const CompParts* c = compParts(const_cast<Value*>(v));
  std::vector<double> out(c->re->rdata, c->re->rdata + v->len);
  out.insert(out.end(), c->im->rdata, c->im->rdata + v->len);
  return out;
}

bool eigSameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

TEST_F(EigRoutes, InPlaceAndCopyGiveTheSameDecomposition) {
  // Orders 1 to 9 and past the library's blocks (none a multiple of them), a singular matrix,
  // one with repeated eigenvalues, a NaN (every output NaN on both routes), a Hermitian complex
  // matrix and a general real one (neither goes the symmetric way; both routes still agree).
  const char* const cases[] = {
      "er_S = 3",
      "er_A = rand(2, 2); er_S = er_A + er_A'",
      "er_A = rand(5, 5); er_S = er_A + er_A'",
      "er_A = rand(9, 9); er_S = er_A * er_A'",
      "er_A = rand(37, 37); er_S = er_A + er_A'",
      "er_A = rand(70, 70); er_S = er_A + er_A' + 70 * identity(70)",
      "er_A = rand(12, 12); er_A[:, 4] = er_A[:, 4] * 0; er_S = er_A * er_A'",
      "er_S = rand(11, 11) * 0 + 2 * identity(11)",
      "er_A = rand(8, 8); er_S = er_A + er_A'; er_S[3, 5] = nan; er_S[5, 3] = nan",
      "er_A = rand(6, 6) + 1i * rand(6, 6); er_S = er_A + er_A'",
      "er_S = rand(7, 7)",
  };
  for (const char* make : cases) {
    ASSERT_EQ("", statementsError(make)) << make;
    const std::vector<double> held = eigRouteDoubles("er_S");
    ASSERT_FALSE(held.empty()) << make;
    ASSERT_EQ("", statementsError("[er_w1, er_v1] = eig(er_S); [er_w2, er_v2] = eig(er_S + 0)")) << make;
    EXPECT_TRUE(eigSameBits(eigRouteDoubles("er_S"), held)) << make << ": the held matrix changed";
    const std::vector<double> w1 = eigRouteDoubles("er_w1"), v1 = eigRouteDoubles("er_v1");
    ASSERT_FALSE(w1.empty() || v1.empty()) << make;
    EXPECT_TRUE(eigSameBits(w1, eigRouteDoubles("er_w2"))) << make;
    EXPECT_TRUE(eigSameBits(v1, eigRouteDoubles("er_v2"))) << make;
  }
  // The symmetric route's answer itself: S V = V diag(w), V orthonormal.
  ASSERT_EQ("", statementsError("er_A = rand(70, 70); er_S = er_A + er_A'; [er_w, er_v] = eig(er_S + 0); "
                                "er_r = max(max(abs(er_S * er_v - er_v .* (ones(70, 1) * trans(er_w))))); "
                                "er_o = max(max(abs(er_v' * er_v - identity(70))))"));
  EXPECT_LT(topNumber("er_r"), 1e-11);
  EXPECT_LT(topNumber("er_o"), 1e-12);
}

// A literal's matrix is held by the command: decomposed again in a loop it gives the same answer.
TEST_F(EigRoutes, ALiteralIsDecomposedAfreshEachTime) {
  ASSERT_EQ("", commandError("er_n = 0;"));
  ASSERT_EQ("", commandError("for k = 1:3, [er_w, er_v] = eig([2, 1; 1, 2]); "
                             "er_n = er_n + (er_w[1] == 1 && er_w[2] == 3); end"));
  EXPECT_EQ(topNumber("er_n"), 3);
}

}  // namespace
