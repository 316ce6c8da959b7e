// A request refused inside the sparse library is the allocation error, never "singular", "not
// positive definite" or an empty factor; nothing leaks and the variables stay as they were.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "kernels/linalg/cs_alloc.h"
#include "support/console_harness.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"

namespace {

// The request to refuse, counted down; the requests the library made and the refusals.
long refuseAt = 0;
long requests = 0;
long refusals = 0;

bool refuseCounted(size_t) {
  ++requests;
  if (--refuseAt != 0) return false;
  ++refusals;
  return true;
}

size_t countLinesWith(const std::vector<std::string>& lines, const std::string& text) {
  size_t n = 0;
  for (const std::string& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

class SparseAllocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetParseState();
    resetConsole();
    // Symmetric positive definite (stored in full and as a triangle), unsymmetric, and
    // rectangular both ways: every factorization the solves and builtins make.
    runConsole(
        "sa_D = zeros(12, 12); sa_D[\\] = 4 * ones(12, 1); for sa_i = 1:11, sa_D[sa_i, sa_i + 1] = 1; "
        "sa_D[sa_i + 1, sa_i] = 1; end; sa_D[1, 12] = 0.5; sa_D[12, 1] = 0.5;\n"
        "sa_N = sa_D; sa_N[3, 9] = 2; sa_N[10, 2] = -1;\n"
        "sa_Y = symm(12); for sa_i = 1:12, sa_Y[sa_i, sa_i] = 5; end; sa_Y[2, 7] = 1; sa_Y[4, 5] = -1;\n"
        "sa_T = sa_N[1:12, 1:9]; sa_W = sa_N[1:8, 1:12]; sa_b = (1:12)'; sa_c = (1:8)';\n");
  }
  void TearDown() override {
    csAllocHooks = {};
    resetParseState();
  }
};

}  // namespace

TEST_F(SparseAllocTest, EachRefusedRequestIsTheAllocationErrorAndTheVariablesStay) {
  struct Case {
    const char* fresh;    // the sparse operand anew, holding no factor
    const char* command;  // sets sa_r, reading the operand sa_S
  };
  const Case cases[] = {
      {"sa_S = convert(sa_D, \"S\")", "sa_r = sa_S \\ sa_b"},
      {"sa_S = convert(sa_Y, \"S\")", "sa_r = sa_S \\ sa_b"},
      {"sa_S = convert(sa_N, \"S\")", "sa_r = sa_S \\ sa_b"},
      {"sa_S = convert(sa_N, \"S\")", "sa_r = sa_b' / sa_S"},
      {"sa_S = convert(sa_T, \"S\")", "sa_r = sa_S \\ sa_b"},
      {"sa_S = convert(sa_W, \"S\")", "sa_r = sa_S \\ sa_c"},
      {"sa_S = convert(sa_D, \"S\")", "sa_r = cholesky(sa_S)"},
      {"sa_S = convert(sa_Y, \"S\")", "sa_r = cholesky(sa_S)"},
      {"sa_S = convert(sa_Y, \"S\")", "sa_r = LU(sa_S)"},
      {"sa_S = convert(sa_N, \"S\")", "sa_r = LU(sa_S, 1)"},
      {"sa_S = convert(sa_N, \"S\")", "sa_r = qr(sa_S, 1)"},
      {"sa_S = convert(sa_W, \"S\")", "sa_r = qr(sa_S)"},
  };
  for (const Case& c : cases) {
    runConsole(std::string(c.fresh) + "; sa_r = -1;\n");
    const std::vector<std::string> want = runConsole(std::string(c.command) + "; sa_r\n");
    ASSERT_EQ(countLinesWith(want, "Error"), 0u) << c.command << ": " << (want.empty() ? "" : want.back());
    requests = 0;
    csAllocHooks.refuse = refuseCounted;
    refuseAt = -1;
    runConsole(std::string(c.fresh) + ";\n" + c.command + ";\n");
    const long total = requests;
    // The library's requests reach our allocator, or no refusal below could be tested.
    EXPECT_GT(total, 0) << c.command;
    long raised = 0;
    for (long k = 1; k <= total; ++k) {
      csAllocHooks = {};
      runConsole(std::string(c.fresh) + "; sa_r = -1;\n");
      csAllocHooks.refuse = refuseCounted;
      refuseAt = k;
      refusals = 0;
      std::vector<std::string> out = runConsole(std::string(c.command) + ";\n");
      csAllocHooks = {};
      EXPECT_EQ(refusals, 1) << c.command << ", request " << k;
      EXPECT_EQ(countLinesWith(out, "singular"), 0u) << c.command << ", request " << k;
      if (countLinesWith(out, "Attempt to allocate") == 1) {
        ++raised;
        EXPECT_EQ(countLinesWith(runConsole("sa_r\n"), "-1"), 1u) << c.command << ", request " << k;
      } else {
        // The library does without a block it only meant to shrink: the result is the same.
        EXPECT_EQ(countLinesWith(out, "Error"), 0u) << c.command << ", request " << k;
        std::vector<std::string> now = runConsole("sa_r\n");
        EXPECT_EQ(std::vector<std::string>(now.begin() + 1, now.end()), std::vector<std::string>(want.begin() + 1, want.end()))
            << c.command << ", request " << k;
      }
      // The operand holds no broken factor: the command now gives what it gave before.
      EXPECT_EQ(runConsole(std::string(c.command) + "; sa_r\n"), want) << c.command << ", request " << k;
    }
    EXPECT_GT(raised, total / 2) << c.command;
  }
}
