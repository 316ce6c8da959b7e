// Membership in a type predicate answers as a call of the predicate: `x in P` against `P(x)` for
// every predicate of the list (named and with parameters) and a value of every kind, including
// the stored forms a call hands over as plain copies.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/builtin_names.h"
#include "support/console_harness.h"
#include "support/session_reset.h"
#include "support/velmo_env.h"
#include "values/matrix.h"

namespace {

// The predicates: every name of the list that begins with "_", and some with their parameters
// given (a size, a domain, one interval per entry, a length), held in variables dpr_s<k>.
std::vector<std::string> dprPredicates() {
  std::vector<std::string> names =
      listedBuiltinNames([](const std::string& n) { return n.empty() || n[0] != '_'; });
  for (const char* spawned : {"_Rn[3, []]", "_R[0 to 1]", "_Z[2 to 5-]", "_R2[(0 to 1, 5 to 6)]",
                              "_Rmn[2, 2, 0 to 4]", "_Znn[2, []]", "_Z1n[[], 1 to 3]", "_Cn[4]",
                              "_string[1 to 3, []]", "_string[[], 97 to 99]", "_Dmn[1, []]"})
    names.push_back(spawned);
  return names;
}

// A value of each kind in dpr_x, made by the command given.
struct DprValue {
  const char* what;
  const char* make;
  L2Type kind;  // checked, so that a row cannot pass by making another kind
};
const DprValue kDprValues[] = {
    {"real", "dpr_x = 2.5;", L2_REAL_SCALAR},
    {"whole real", "dpr_x = 3;", L2_REAL_SCALAR},
    {"infinite real", "dpr_x = inf;", L2_REAL_SCALAR},
    {"NaN", "dpr_x = nan;", L2_REAL_SCALAR},
    {"integer", "dpr_x = 3Z;", L2_INT_SCALAR},
    {"integer row", "dpr_x = [1Z, 2Z, 3Z, 4Z];", L2_INT_MATRIX},
    {"range row", "dpr_x = 1:4;", L2_RANGE},
    {"range column", "dpr_x = (1:3)';", L2_RANGE},
    {"range of two", "dpr_x = 0.5:1.5;", L2_RANGE},
    {"real row", "dpr_x = [0.5, 1, 5.5];", L2_REAL_MATRIX},
    {"real 2 by 2", "dpr_x = [1, 2; 3, 4];", L2_REAL_MATRIX},
    {"real column with NaN", "dpr_x = [1; nan; 3; 4];", L2_REAL_MATRIX},
    {"3 by 3", "dpr_x = [4, 1, 2; 1, 5, 3; 2, 3, 6];", L2_REAL_MATRIX},
    {"empty", "dpr_x = [];", L2_NULL},
    {"byte row", "dpr_x = [1B, 2B];", L2_BYTE_MATRIX},
    {"binary row", "dpr_x = binary(1, 3); dpr_x[2] = 1;", L2_BINARY_MATRIX},
    {"sparse", "dpr_x = zeros(2, 2, _sparse); dpr_x[1, 2] = 3;", L2_SPARSE},
    {"band", "dpr_x = band(3, 1, 1); dpr_x[1, 1] = 2;", L2_BAND},
    {"kept factors", "dpr_x = [4, 1, 2; 1, 5, 3; 2, 3, 6]; det(dpr_x);", L2_PROCESSED},
    {"upper triangle", "dpr_x = upper(2); dpr_x[1, 1] = 1; dpr_x[1, 2] = 2; dpr_x[2, 2] = 4;", L2_UPPER},
    {"symmetric", "dpr_x = symm(2); dpr_x[1, 1] = 4; dpr_x[1, 2] = 1; dpr_x[2, 2] = 5;", L2_SYMM},
    {"complex, zero imaginary", "dpr_x = 2 + 0i;", L2_COMPLEX_SCALAR},
    {"complex", "dpr_x = 1 + 2i;", L2_COMPLEX_SCALAR},
    {"complex with NaN", "dpr_x = nan + 1i;", L2_COMPLEX_SCALAR},
    {"complex row", "dpr_x = [1 + 2i, 3, 4 - 1i, 0];", L2_COMPLEX_MATRIX},
    {"big integer", "dpr_x = 5L;", L2_BIGINT},
    {"multiprecision", "dpr_x = 0.5M;", L2_MPF},
    {"string", "dpr_x = \"abc\";", L2_STRING},
    {"empty string", "dpr_x = \"\";", L2_STRING},
    {"list", "dpr_x = (1, 2, 3);", L2_LIST},
    {"grown list", "dpr_x = newlist(0); dpr_x.append(1);", L2_VLIST},
    {"set", "dpr_x = {1, 2};", L2_FINITE_SET},
    {"hash table", "dpr_x = {1 => 2};", L2_HASH},
    {"object", "dpr_x = {v = 1};", L2_OBJECT},
    {"class", "dpr_x = class\n v = 0\nend;", L2_CLASS},
    {"user function", "dpr_x = (a) -> a + 1;", L2_UFUNC},
    {"builtin", "dpr_x = sin;", L2_BFUNC},
    {"function value", "dpr_x = sin + 1;", L2_BFUNC},
    {"interval", "dpr_x = 0 to 1;", L2_INTERVAL},
    {"pointer", "dpr_x = newpointer(1);", L2_POINTER},
};

class DomainPredicateRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetToCommandStart();
  }
  void TearDown() override { resetToCommandStart(); }
};

// The row of truths a command left in a variable (a real row, as brackets join them).
std::vector<int> dprTruths(const char* name) {
  const Value* v = topValue(name);
  std::vector<int> out;
  if (!v || v->l2type != L2_REAL_MATRIX) return out;
  for (uint32_t k = 0; k < v->len; ++k) out.push_back(static_cast<int>(v->rdata[k]));
  return out;
}

TEST_F(DomainPredicateRoutesTest, MembershipAnswersAsTheCallForEveryKind) {
  const std::vector<std::string> predicates = dprPredicates();
  std::string held;
  for (size_t k = 0; k < predicates.size(); ++k)
    held += "dpr_s" + std::to_string(k) + " = " + predicates[k] + ";";
  runConsole(held + "\n");
  // Written names test the list's own records; the variables, every predicate alike.
  std::string asked = "dpr_in = [", called = "dpr_call = [";
  for (size_t k = 0; k < predicates.size(); ++k) {
    const std::string p = predicates[k][0] == '_' && predicates[k].find('[') == std::string::npos
                              ? predicates[k]
                              : "dpr_s" + std::to_string(k);
    asked += (k ? ", dpr_x in " : "dpr_x in ") + p;
    called += (k ? ", " : "") + p + "(dpr_x)";
  }
  asked += "];";
  called += "];";
  // The same questions as conditions of jumps, each its own step read where x and P lie: in a
  // function naming the list's predicates (globals), and one walking a list of them all
  // (a variable). Each is read once; the kinds below only call them.
  std::string written = "dpr_cg = function (x) -> r, r = [];", every = "dpr_ds = (";
  std::vector<size_t> writtenAt;
  for (size_t k = 0; k < predicates.size(); ++k) {
    every += (k ? ", dpr_s" : "dpr_s") + std::to_string(k);
    if (predicates[k][0] != '_' || predicates[k].find('[') != std::string::npos) continue;
    written += " if x in " + predicates[k] + ", r = [r, 1]; else r = [r, 0]; end;";
    writtenAt.push_back(k);
  }
  runConsole(written + " end;\n" + every +
             ");\ndpr_cv = function (x, ds) -> r, r = []; for k = 1:#ds, d = ds#k; if x in d, r = [r, 1]; "
             "else r = [r, 0]; end; end; end;\n");
  const std::string tested = "dpr_if = dpr_cg(dpr_x); dpr_iv = dpr_cv(dpr_x, dpr_ds);";
  int members = 0;
  for (const DprValue& v : kDprValues) {
    runConsole(std::string(v.make) + "\n");
    ASSERT_NE(topValue("dpr_x"), nullptr) << v.what;
    ASSERT_EQ(topValue("dpr_x")->l2type, v.kind) << v.what;
    runConsole(asked + "\n" + called + "\n" + tested + "\n");
    std::vector<int> in = dprTruths("dpr_in"), call = dprTruths("dpr_call");
    std::vector<int> byName = dprTruths("dpr_if"), byVariable = dprTruths("dpr_iv");
    ASSERT_EQ(in.size(), predicates.size()) << v.what;
    ASSERT_EQ(call.size(), predicates.size()) << v.what;
    ASSERT_EQ(byVariable.size(), predicates.size()) << v.what;
    ASSERT_EQ(byName.size(), writtenAt.size()) << v.what;
    for (size_t j = 0; j < writtenAt.size(); ++j)
      EXPECT_EQ(byName[j], call[writtenAt[j]]) << v.what << " in " << predicates[writtenAt[j]] << " as a condition";
    for (size_t k = 0; k < predicates.size(); ++k) {
      EXPECT_EQ(in[k], call[k]) << v.what << " in " << predicates[k];
      EXPECT_EQ(byVariable[k], call[k]) << v.what << " in " << predicates[k] << " as a condition";
      members += in[k];
    }
  }
  // Most values are members of some predicates: the rows are no table of zeros.
  EXPECT_GT(members, 150);
}

// A condition asks the same, the value's form kept: a matrix keeping its factors or its
// structure is tested as the call tests it and is the same value afterwards.
TEST_F(DomainPredicateRoutesTest, ConditionsOnStoredFormsAnswerAsTheCall) {
  runConsole(
      "dpr_f = function (v) -> r\n"
      "  r = 0;\n"
      "  if v in _R22, r = r + 1; end\n"
      "  if v in _D22, r = r + 10; end\n"
      "  if v in _Rn[4, 0 to 4], r = r + 100; end\n"
      "  if v in _hash, r = r + 1000; end\n"
      "end;\n");
  for (const char* make : {"dpr_x = [4, 1; 1, 3];", "dpr_x = [4, 1; 1, 3]; det(dpr_x);",
                           "dpr_x = upper(2); dpr_x[1, 1] = 4; dpr_x[1, 2] = 1; dpr_x[2, 2] = 3;",
                           "dpr_x = symm(2); dpr_x[1, 1] = 4; dpr_x[1, 2] = 1; dpr_x[2, 2] = 3;"}) {
    runConsole(std::string(make) + "\ndpr_a = dpr_f(dpr_x); dpr_b = _R22(dpr_x) + 10 * _D22(dpr_x) + "
                                   "100 * _Rn[4, 0 to 4](dpr_x);\n");
    EXPECT_EQ(topNumber("dpr_a"), topNumber("dpr_b")) << make;
    EXPECT_EQ(topNumber("dpr_a"), 111) << make;
  }
}

}  // namespace
