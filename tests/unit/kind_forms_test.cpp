// One value in two internal forms gives one answer: every builtin of the list, called with each
// form in each of its first three argument positions, prints the same text.
#include <gtest/gtest.h>
#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include "support/builtin_names.h"
#include "support/checked_share.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"
#include "values/matrix.h"

namespace {

// Differences that are the language's:
// - the factors LU gives are those of the matrix's kind: the unit factor and the matrix itself
//   for a triangle, the symmetric factorization for a symmetric matrix, each a valid
//   factorization of the same matrix; rank refuses a triangular or symmetric matrix;
// - a range is not the exact real kind that the D domains test; qr, QR and gamma refuse ranges;
//   sparsity measures what the storage holds.
bool formsDifferenceIsTheLanguages(const std::string& name, L2Type kind) {
  if (kind == L2_UPPER || kind == L2_LOWER || kind == L2_SYMM) return name == "LU" || name == "rank";
  if (kind != L2_RANGE) return false;
  return name.rfind("_D", 0) == 0 || name == "qr" || name == "QR" || name == "gamma" || name == "sparsity";
}

// What a range may show otherwise than its row: a message that refuses a value names its kind,
// a range's its own, and a range displays its elements to three digits.
std::string formsRangeShown(const std::string& line, L2Type kind) {
  if (kind != L2_RANGE) return line;
  static const std::regex rangeKind("'even spaced vector'");
  static const std::regex number("-?[0-9]+\\.[0-9]+(e[-+][0-9]+)?");
  std::string out = std::regex_replace(line, rangeKind, "'real matrix'");
  std::string shown;
  auto begin = std::sregex_iterator(out.begin(), out.end(), number);
  size_t at = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    shown += out.substr(at, it->position() - at);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.3g", std::stod(it->str()));
    shown += digits;
    at = it->position() + it->length();
  }
  return shown + out.substr(at);
}

std::vector<std::string> formsBuiltinNames() {
  return listedBuiltinNames(builtinAnswersFromElsewhere);
}

// Two ways of making one value in the variable kfX: a plain form and another, which holds the
// kind named (checked, so that a pair cannot pass by making the plain form twice).
struct FormPair {
  const char* what;
  const char* plain;
  const char* other;
  L2Type otherKind;
};

// A symmetric positive definite matrix of small whole numbers, inside the domain of most
// functions, as the plain real matrix and as the same matrix after each factorizing call; its
// upper and lower triangles, and the matrix itself, as the triangular and symmetric kinds.
#define KF_SPD "[4, 1, 2; 1, 5, 3; 2, 3, 6]"
#define KF_UPPER_FILL "kfX[1, 1] = 4; kfX[1, 2] = 1; kfX[1, 3] = 2; kfX[2, 2] = 5; kfX[2, 3] = 3; kfX[3, 3] = 6;"
#define KF_LOWER_FILL "kfX[1, 1] = 4; kfX[2, 1] = 1; kfX[3, 1] = 2; kfX[2, 2] = 5; kfX[3, 2] = 3; kfX[3, 3] = 6;"
// A 9 x 9 divisor is the smallest that a left division factors and keeps.
#define KF_NINE "kfX = 10 * identity(9) + ones(9, 9);"
// Non-square matrices keep the factors of least squares (QR, SVD): a tall one and a wide one.
#define KF_TALL "kfX = [4, 1; 1, 5; 2, 3];"
#define KF_WIDE "kfX = [4, 1, 2; 1, 5, 3];"
const FormPair kFormPairs[] = {
    {"after det", "kfX = " KF_SPD ";", "kfX = " KF_SPD "; det(kfX);", L2_PROCESSED},
    {"after inverse", "kfX = " KF_SPD ";", "kfX = " KF_SPD "; inverse(kfX);", L2_PROCESSED},
    {"after lu", "kfX = " KF_SPD ";", "kfX = " KF_SPD "; lu(kfX);", L2_PROCESSED},
    {"after qr", "kfX = " KF_SPD ";", "kfX = " KF_SPD "; qr(kfX);", L2_PROCESSED},
    {"after svd", "kfX = " KF_SPD ";", "kfX = " KF_SPD "; svd(kfX);", L2_PROCESSED},
    {"after norm", "kfX = " KF_SPD ";", "kfX = " KF_SPD "; norm(kfX);", L2_PROCESSED},
    {"after rank", "kfX = " KF_SPD ";", "kfX = " KF_SPD "; rank(kfX);", L2_PROCESSED},
    {"after cond", "kfX = " KF_SPD ";", "kfX = " KF_SPD "; cond(kfX);", L2_PROCESSED},
    {"after a left division", KF_NINE, KF_NINE " kfX \\ ones(9, 1);", L2_PROCESSED},
    {"tall after qr", KF_TALL, KF_TALL " qr(kfX);", L2_PROCESSED},
    {"tall after svd", KF_TALL, KF_TALL " svd(kfX);", L2_PROCESSED},
    {"tall after norm", KF_TALL, KF_TALL " norm(kfX);", L2_PROCESSED},
    {"tall after rank", KF_TALL, KF_TALL " rank(kfX);", L2_PROCESSED},
    {"tall after cond", KF_TALL, KF_TALL " cond(kfX);", L2_PROCESSED},
    {"tall after a left division", KF_TALL, KF_TALL " kfX \\ [1; 2; 3];", L2_PROCESSED},
    {"wide after qr", KF_WIDE, KF_WIDE " qr(kfX);", L2_PROCESSED},
    {"wide after svd", KF_WIDE, KF_WIDE " svd(kfX);", L2_PROCESSED},
    {"wide after norm", KF_WIDE, KF_WIDE " norm(kfX);", L2_PROCESSED},
    {"wide after rank", KF_WIDE, KF_WIDE " rank(kfX);", L2_PROCESSED},
    {"wide after cond", KF_WIDE, KF_WIDE " cond(kfX);", L2_PROCESSED},
    {"tall after SVD", KF_TALL, KF_TALL " SVD(kfX);", L2_PROCESSED},
    {"wide after QR", KF_WIDE, KF_WIDE " QR(kfX);", L2_PROCESSED},
    {"upper triangular", "kfX = [4, 1, 2; 0, 5, 3; 0, 0, 6];", "kfX = upper(3); " KF_UPPER_FILL, L2_UPPER},
    {"lower triangular", "kfX = [4, 0, 0; 1, 5, 0; 2, 3, 6];", "kfX = lower(3); " KF_LOWER_FILL, L2_LOWER},
    {"symmetric", "kfX = " KF_SPD ";", "kfX = symm(3); " KF_UPPER_FILL, L2_SYMM},
    {"range", "kfX = [1, 2, 3, 4, 5];", "kfX = 1:5;", L2_RANGE},
    {"range of fractions", "kfX = [0.5, 1.25, 2, 2.75];", "kfX = 0.5:0.75:2.75;", L2_RANGE},
    // Ranges of step 0: the value at every position.
    {"range of equal elements", "kfX = [2, 2, 2, 2];", "kfX = 2 * ones(1, 4);", L2_RANGE},
    {"column range of equal elements", "kfX = [0.5; 0.5; 0.5; 0.5];", "kfX = 0.5 * ones(4, 1);", L2_RANGE},
    {"symmetric after det", "kfX = " KF_SPD ";", "kfX = symm(3); " KF_UPPER_FILL " det(kfX);", L2_SYMM},
    // Positions and elements at the top of the int range (four of them, as the range above
    // has a length of its own: a range against a column of its length is another matter).
    {"range near 2^31", "kfX = [2147483644, 2147483645, 2147483646, 2147483647];", "kfX = 2147483644:2147483647;",
     L2_RANGE},
    // One union of two pieces, written in order and as three pieces out of order that merge.
    {"interval of several pieces", "kfX = (0 to 1) \\/ (2 to 3);",
     "kfX = (2 to 2.5) \\/ (0 to 1) \\/ (2.5 to 3);", L2_INTERVAL},
    // A byte matrix written out, and grown by a store.
    {"bytes", "kfX = [1B, 2B, 3B];", "kfX = [1B, 2B]; kfX[3] = 3B;", L2_BYTE_MATRIX},
    // A pointer, and one that a domain guards.
    {"pointer with a domain", "kfX = newpointer(3);", "kfX = newpointer(3) in newptrset(_R);", L2_POINTER},
    // A three-dimensional array made whole, and made by arithmetic on another one.
    {"multidimensional array", "kfX = ones([2, 3, 2]);", "kfX = 2 * zeros([2, 3, 2]) + 1;", L2_RMDM},
};
#undef KF_SPD
#undef KF_UPPER_FILL
#undef KF_LOWER_FILL
#undef KF_NINE
#undef KF_TALL
#undef KF_WIDE

// Digits masked, for the random builtins.
std::string formsMaskNumbers(const std::string& s) {
  static const std::regex digits("[0-9.eE+-]+");
  return std::regex_replace(s, digits, "#");
}

// The lines printed by the setup and then the call, the setup's own lines left out.
std::vector<std::string> formsCallOutput(const std::string& setup, const std::string& call, bool random,
                                         L2Type kind) {
  outputsWithoutLineNumbers({setup});
  std::vector<std::string> lines = outputsWithoutLineNumbers({call});
  for (auto& l : lines) {
    l = formsRangeShown(l, kind);
    if (random) l = formsMaskNumbers(l);
  }
  return lines;
}

// The calls that put kfX in each of the first three argument positions, the others 1.
std::vector<std::string> formsCalls(const std::string& name) {
  return {name + "(kfX)", name + "(kfX, 2)", name + "(1, kfX)", name + "(1, 2, kfX)"};
}

// Enough differences to show the pattern without drowning it.
constexpr int kFormsShown = 400;

void expectFormsAlike(const FormPair& pair) {
  outputsWithoutLineNumbers({pair.other});
  const Value* made = topValue("kfX");
  ASSERT_TRUE(made && made->l2type == pair.otherKind) << pair.what << " makes another kind";
  int differing = 0;
  size_t row = 0;
  for (const std::string& name : formsBuiltinNames()) {
    if (!checkedTakes(row++, checkedOffset(pair.what))) continue;
    if (formsDifferenceIsTheLanguages(name, pair.otherKind)) continue;
    bool random = builtinDrawsRandomNumbers(name);
    for (const std::string& call : formsCalls(name)) {
      std::vector<std::string> plain = formsCallOutput(pair.plain, call, random, pair.otherKind);
      std::vector<std::string> other = formsCallOutput(pair.other, call, random, pair.otherKind);
      if (plain != other && ++differing <= kFormsShown) {
        ADD_FAILURE() << pair.what << ": " << call << "\n  plain: "
                      << ::testing::PrintToString(plain) << "\n  other: " << ::testing::PrintToString(other);
      }
    }
  }
  EXPECT_EQ(differing, 0) << pair.what;
}

// The operators and index forms of the language, each with the value on either side, beside a
// number, a column, a matrix of its own shape and itself.
std::vector<std::string> formsOperatorCommands() {
  std::vector<std::string> commands;
  const char* binary[] = {"+", "-", "*", "/", "\\", "%", ".*", "./", "^", ".^", "==", "!=", "<", ">", "<=",
                          ">=", "&&", "||", "in"};
  // ones(2, 2) solves against a tall divisor from the right and a wide one from the left.
  const char* others[] = {"2", "[1; 2; 3]", "ones(3, 3)", "ones(2, 2)", "kfX"};
  for (const char* op : binary)
    for (const char* other : others) {
      commands.push_back(std::string("kfX ") + op + " " + other);
      commands.push_back(std::string(other) + " " + op + " kfX");
    }
  for (const char* unary : {"-kfX", "+kfX", "!kfX", "kfX'", "kfX[2]", "kfX[2, 1]", "kfX[2, :]", "kfX[:, 2]",
                            "kfX[$]", "kfX[[1, 2]]", "#kfX", "(kfX, 1)", "[kfX, kfX]", "[kfX; kfX]",
                            "kfX.length", "kfX.sum", "kfX.max"})
    commands.push_back(unary);
  return commands;
}

// A solve by the form's own factorization (the kept LU, Cholesky for a symmetric matrix) leaves
// other rounding than a fresh one: residues below 1e-12 count as 0.
std::vector<std::string> formsSnapTiny(std::vector<std::string> lines) {
  static const std::regex tiny("-?[0-9.]+e-(1[2-9]|[2-9][0-9]|[0-9]{3})");
  for (auto& l : lines) l = std::regex_replace(l, tiny, "0");
  return lines;
}

// Two indices outside a range name the index; outside a real matrix, the kind.
void expectOperatorFormsAlike(const FormPair& pair) {
  int differing = 0;
  size_t row = 0;
  for (const std::string& command : formsOperatorCommands()) {
    if (!checkedTakes(row++, checkedOffset(pair.what))) continue;
    if (pair.otherKind == L2_RANGE && command == "kfX[2, 1]") continue;  // messages of their own, below
    std::vector<std::string> plain = formsSnapTiny(formsCallOutput(pair.plain, command, false, pair.otherKind));
    std::vector<std::string> other = formsSnapTiny(formsCallOutput(pair.other, command, false, pair.otherKind));
    if (plain != other && ++differing <= kFormsShown)
      ADD_FAILURE() << pair.what << ": " << command << "\n  plain: " << ::testing::PrintToString(plain)
                    << "\n  other: " << ::testing::PrintToString(other);
  }
  EXPECT_EQ(differing, 0) << pair.what;
}

class KindFormsTest : public ::testing::TestWithParam<FormPair> {
 protected:
  void SetUp() override { initVelmoForTests(); }
};

TEST_P(KindFormsTest, EveryBuiltinPrintsTheSameForBothForms) { expectFormsAlike(GetParam()); }
TEST_P(KindFormsTest, EveryOperatorPrintsTheSameForBothForms) { expectOperatorFormsAlike(GetParam()); }

INSTANTIATE_TEST_SUITE_P(DenseForms, KindFormsTest, ::testing::ValuesIn(kFormPairs));

}  // namespace

namespace {

// What a user meets: the matrix after det is the matrix, to builtins, domains and parameters,
// while a solve still finds the kept factor.
TEST(KindFormsConsoleTest, AMatrixAfterDetIsTheMatrix) {
  initVelmoForTests();
  commandOutput("kfc_m = [4, 1, 2; 1, 5, 3; 2, 3, 6]; det(kfc_m);");
  const struct {
    const char* command;
    std::vector<std::string> printed;
  } cases[] = {
      {"log(kfc_m)", {"1.38629 0 0.693147", "0 1.60944 1.09861", "0.693147 1.09861 1.79176"}},
      {"columnindexsort(kfc_m)", {"2 1 1", "3 3 2", "1 2 3"}},
      {"_D33(kfc_m), max(kfc_m, 3)", {"1", "6"}},
      {"kfc_f = function (u in _D33) -> y, y = trace(u); end; kfc_f(kfc_m)", {"15"}},
  };
  for (const auto& c : cases) {
    commandOutput("det(kfc_m);");
    EXPECT_EQ(commandOutput(c.command, true), c.printed) << c.command;
  }
  // The factor stays with a builtin that reads it: det, then a solve.
  commandOutput("kfc_n = 10 * identity(9) + ones(9, 9); det(kfc_n);");
  ASSERT_EQ(topValue("kfc_n")->l2type, L2_PROCESSED);
  commandOutput("kfc_y = kfc_n \\ ones(9, 1);");
  EXPECT_EQ(topValue("kfc_n")->l2type, L2_PROCESSED);
  EXPECT_EQ(commandOutput("kfc_y[1] * 19", true), std::vector<std::string>{"1"});
}

}  // namespace
