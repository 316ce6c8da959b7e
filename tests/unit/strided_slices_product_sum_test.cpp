// Two quick routes against the general ones, value for value and bit for bit: a real value read
// by a range of positions (x[a:s:b], copied as a stride) against the same positions written out
// as a real matrix, and x .* y + z (one pass) against the product and the sum taken apart.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/recent_lines.h"
#include "support/velmo_env.h"
#include "values/matrix.h"

namespace {

class StridedSlicesProductSumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetToCommandStart();
    resetConsole();
  }
  void TearDown() override { resetToCommandStart(); }

  // The two variables hold values of one kind and shape whose doubles are the same bytes.
  static void expectSameBits(const char* a, const char* b, const std::string& where) {
    const Value* x = topValue(a);
    const Value* y = topValue(b);
    ASSERT_TRUE(x && y) << where;
    EXPECT_EQ(x->l2type, y->l2type) << where;
    EXPECT_EQ(x->nrows, y->nrows) << where;
    EXPECT_EQ(x->ncols, y->ncols) << where;
    ASSERT_EQ(x->len, y->len) << where;
    ASSERT_TRUE(x->l2type == L2_REAL_MATRIX || x->l2type == L2_REAL_SCALAR) << where;
    EXPECT_EQ(memcmp(x->rdata, y->rdata, x->len * sizeof(double)), 0) << where;
  }
};

// Lengths on both sides of a vector's eight elements and of its tail, every stride a slice has
// (forwards, backwards, one apart, none apart), over the kinds a slice reads as real storage.
// The elements hold a negative zero, NaN, infinities and a subnormal number where they fit.
TEST_F(StridedSlicesProductSumTest, SlicesCopyWhatEachPositionReads) {
  struct Sample {
    const char* make;  // makes ss_x, of at least two elements
    uint32_t len;
  };
  const Sample values[] = {
      {"ss_x = rand(1, 3)", 3},         {"ss_x = rand(1, 9)", 9},        {"ss_x = rand(16, 1)", 16},
      {"ss_x = rand(1, 17)", 17},       {"ss_x = rand(1, 18)", 18},      {"ss_x = rand(33, 1)", 33},
      {"ss_x = rand(1, 1000)", 1000},   {"ss_x = rand(7, 5)", 35},
      {"ss_x = upper(rand(6, 6))", 36}, {"ss_x = symm(rand(5, 5))", 25},
      {"ss_x = rand(6, 6) + 6 * identity(6); ss_y = ss_x \\ ones(6, 1)", 36},
  };
  for (const Sample& v : values) {
    const std::string len = std::to_string(v.len);
    runConsole(std::string(v.make) + ";\n");
    const Value* made = topValue("ss_x");
    ASSERT_TRUE(made) << v.make;
    // Special numbers where they keep the kind: a plain matrix's elements are its own.
    if (made->l2type == L2_REAL_MATRIX) {
      runConsole("ss_x[1] = -0; ss_x[$] = nan;\n");
      if (v.len > 4) runConsole("ss_x[2] = inf; ss_x[3] = -inf; ss_x[4] = 4.9e-324;\n");
    }
    const std::vector<std::string> slices = {
        "1:" + len,           "2:" + len,        "1:" + std::to_string(v.len - 1), "1:2:" + len,
        "2:2:" + len,         "3:2:" + len,      "1:3:" + len,                     "2:5:" + len,
        len + ":-1:1",        len + ":-2:1",     std::to_string(v.len - 1) + ":-3:1",
        "[1, 1, 1]",          "ones(1, 9)",      "2 * ones(3, 1)",
    };
    for (const std::string& s : slices) {
      const std::string where = std::string(v.make) + "; ss_x[" + s + "]";
      runConsole("ss_r = " + s + "; ss_a = ss_x[ss_r]; ss_b = ss_x[convert(ss_r, \"D\")];\n");
      runConsole("ss_c = ss_x[" + s + "];\n");
      expectSameBits("ss_a", "ss_b", where);
      expectSameBits("ss_c", "ss_b", where);
    }
  }
}

// x .* y + z in one pass against the product and the sum as statements of their own, for the
// operands it takes (real matrices of one shape, variables, temporaries, one value twice) and
// those it leaves to the two operators (a column or a row spread, other kinds, a scalar, a sum
// whose right side runs code); elements with negative zeros, NaN, infinities and products that
// round.
TEST_F(StridedSlicesProductSumTest, ProductSumIsTheProductThenTheSum) {
  runConsole("ps_x = rand(3, 7) - 0.5; ps_y = rand(3, 7) * 1e300; ps_z = rand(3, 7) - 0.5;\n");
  runConsole("ps_x[1] = -0; ps_x[2] = inf; ps_y[3] = 0; ps_x[3] = inf; ps_z[4] = nan; ps_z[5] = -0;\n");
  runConsole("ps_x[6] = 1e-300; ps_y[6] = -1e-300; ps_z[6] = -0; ps_y[7] = nan;\n");
  runConsole("ps_v = rand(1, 1001); ps_w = rand(1, 1001); ps_u = rand(1, 1001); ps_c = rand(3, 1);\n");
  runConsole("ps_r = 1:7; ps_i = convert(ps_x * 100, \"Z\"); ps_s = 2.5;\n");
  struct Case {
    const char* x;
    const char* y;
    const char* z;
  };
  const Case cases[] = {
      {"ps_x", "ps_y", "ps_z"},       {"ps_y", "ps_x", "ps_x"},         {"ps_x", "ps_x", "ps_x"},
      {"ps_v", "ps_w", "ps_u"},       {"(ps_v + 0)", "ps_w", "ps_u"},   {"ps_v", "(ps_w - 0)", "ps_v"},
      {"(ps_x + 1)", "(ps_y * 2)", "ps_z"},
      {"ps_x", "ps_y", "[1, 2, 3, 4, 5, 6, 7; 1, 2, 3, 4, 5, 6, 7; 1, 2, 3, 4, 5, 6, 7]"},
      {"ps_x", "ps_y", "ps_c"},       {"ps_x", "ps_c", "ps_z"},         {"ps_x", "ps_y", "ps_s"},
      {"ps_s", "ps_y", "ps_z"},       {"ps_x", "ps_i", "ps_z"},         {"ps_x", "ps_y", "ps_i"},
      {"ps_x[1, :]", "ps_r", "ps_r"}, {"ps_x", "ps_y", "(ps_z + 0)"},
  };
  for (const Case& c : cases) {
    const std::string x = c.x, y = c.y, z = c.z;
    const std::string where = x + " .* " + y + " + " + z;
    runConsole("ps_a = " + where + "; ps_t = " + x + " .* " + y + "; ps_b = ps_t + " + z + ";\n");
    expectSameBits("ps_a", "ps_b", where);
  }
  // The operands are left as they were, and a result that is a variable's is a value of its own.
  runConsole("ps_k = ps_v; ps_q = ps_v .* ps_w + ps_u;\n");
  expectSameBits("ps_k", "ps_v", "operands unchanged");
  runConsole("ps_q[1] = 7; ps_f = ps_v[1] == 7;\n");
  const Value* changed = topValue("ps_f");
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->rdata[0], 0.0);
}

// Shapes the two operators refuse are refused as they refuse them, each error naming the
// operator at fault.
TEST_F(StridedSlicesProductSumTest, ProductSumRefusesAsTheOperatorsDo) {
  runConsole("pe_x = rand(2, 3); pe_y = rand(3, 2); pe_z = rand(2, 2);\n");
  const struct {
    const char* command;
    const char* fault;
  } cases[] = {
      {"pe_x .* pe_y + pe_x", "\"pe_x.*pe_y\":  sizes don't match"},
      {"pe_x .* pe_x + pe_z", "\"pe_x.*pe_x+pe_z\":  sizes don't match"},
      {"pe_x .* pe_x + pe_y", "\"pe_x.*pe_x+pe_y\":  sizes don't match"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = runConsole(std::string(c.command) + "\n");
    ASSERT_GE(lines.size(), 2u) << c.command;
    EXPECT_NE(lines[1].find(c.fault), std::string::npos) << c.command << ": " << lines[1];
  }
}

}  // namespace
