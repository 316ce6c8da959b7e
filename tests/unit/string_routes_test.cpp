// The shortcuts of strings (a character read out of a string handed out as its immortal record,
// two strings compared in place in a condition) print what the general route prints: each
// command runs both ways and the texts are compared.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/frames/frame_state.h"
#include "support/console_harness.h"
#include "support/route_comparison.h"
#include "support/velmo_env.h"

namespace {

class StringRoutesTest : public RouteComparisonTest {};

// Every pair of a table of strings (empty, one and two characters, equal prefixes, long ones,
// characters above 127 and the last one below) is ordered by the six operators as strcmp orders
// it: in conditions over variables and literals, as values, and over operands that are
// expressions. The first number printed counts the disagreements.
TEST_F(StringRoutesTest, StringOrderIsStrcmpsOnBothRoutes) {
  const std::vector<std::string> commands = {
      "txr_l = (\"\", \"a\", \"b\", \"ab\", \"abc\", \"abd\", \"ab\" + sprintf(\"%c\", 233), "
      "sprintf(\"%c\", 233), sprintf(\"%c\", 200), sprintf(\"%c\", 127), \"A\", \"a\" * 40, "
      "\"a\" * 39 + \"b\", \"a\" * 39 + sprintf(\"%c\", 255));",
      "txr_bad = 0; txr_n = length(txr_l); for txr_i = 1:txr_n, for txr_j = 1:txr_n, "
      "txr_a = txr_l#txr_i; txr_b = txr_l#txr_j; txr_s = sign(strcmp(txr_a, txr_b)); "
      "txr_w = [txr_s < 0, txr_s <= 0, txr_s == 0, txr_s != 0, txr_s > 0, txr_s >= 0]; "
      "txr_v = [txr_a < txr_b, txr_a <= txr_b, txr_a == txr_b, txr_a != txr_b, txr_a > txr_b, txr_a >= txr_b]; "
      "txr_e = [(txr_a + \"\") < txr_b, txr_a <= (txr_b + \"\"), (txr_a + \"\") == txr_b, "
      "txr_a != (txr_b + \"\"), (txr_a + \"\") > txr_b, txr_a >= (txr_b + \"\")]; "
      "txr_c = [0, 0, 0, 0, 0, 0]; if txr_a < txr_b, txr_c[1] = 1; end; if txr_a <= txr_b, txr_c[2] = 1; end; "
      "if txr_a == txr_b, txr_c[3] = 1; end; if txr_a != txr_b, txr_c[4] = 1; end; "
      "if txr_a > txr_b, txr_c[5] = 1; end; if txr_a >= txr_b, txr_c[6] = 1; end; "
      "if txr_v != txr_w || txr_e != txr_w || txr_c != txr_w, txr_bad = txr_bad + 1; end; end; end; "
      "[txr_bad, txr_i, txr_j]",
      // Literals on either side, and && and || over string comparisons.
      "txr_k = 0; for txr_i = 1:txr_n, txr_a = txr_l#txr_i; if txr_a >= \"a\" && txr_a <= \"b\", txr_k += 1; end; "
      "if \"ab\" < txr_a || txr_a == \"\", txr_k += 10; end; unless txr_a != \"A\", txr_k += 100; end; end; txr_k",
  };
  std::vector<std::string> fast = printed(commands, true);
  EXPECT_EQ(fast, printed(commands, false));
  ASSERT_EQ(fast.size(), 2u);
  EXPECT_EQ(fast[0], "0 15 15");
}

// A string against values of other kinds, and errors in the middle of a comparison.
TEST_F(StringRoutesTest, StringsAgainstOtherKindsAndErrors) {
  expectBothRoutesAlike({
      {"txr_a = \"a\"; txr_e = sprintf(\"%c\", 233); txr_m = [1, 2]; txr_z = 97Z;",
       "[txr_a == 97, txr_a < 98, txr_a > txr_m, \"ab\" < 98, txr_m < \"ab\", txr_e == -23, txr_e < 0]",
       "[txr_a == txr_z, txr_a <= txr_z, txr_a == [97, 97], txr_a == (\"a\", \"b\"), txr_a != 97 + 0i]",
       "if txr_a == 97, 1, else, 2, end", "if txr_a < txr_m, 1, else, 2, end",
       "if txr_e < 0 && txr_e >= -23, 1, else, 2, end", "if txr_a == txr_z, 1, else, 2, end",
       "if txr_a < txr_undefined_name, 1, end", "if txr_undefined_name == \"a\", 1, end",
       "if txr_a < txr_m[3], 1, end", "txr_k = 0; for txr_i = 1:3, if txr_a <= \"b\", txr_k += 1; end; "
       "if txr_i == 2, txr_a = 5; end; end; [txr_k, txr_a]"},
  });
}

// A character read out of a string, then changed by every means a variable's string changes:
// the string it came from and the next read of the same character stay as they were.
TEST_F(StringRoutesTest, CharactersReadOutOfStringsAreValuesOfTheirOwn) {
  expectBothRoutesAlike({
      {"txr_t = \"hello\"; txr_k = 2;",
       "txr_u = txr_t[txr_k]; txr_u.insert(1, \"xy\"); [txr_u, \"|\", txr_t, \"|\", txr_t[2]]",
       "txr_u = txr_t[2]; txr_u.delete(1); txr_u.reverse(); [txr_u, \"|\", txr_t[txr_k]]",
       "txr_u = txr_t[txr_k]; txr_u += \"q\"; [txr_u, \"|\", txr_t[2]]",
       "txr_u = txr_t[txr_k]; txr_u[2] = \"w\"; txr_v = txr_t[txr_k]; txr_v[1] = 66; [txr_u, \"|\", txr_v, \"|\", txr_t[2]]",
       "txr_u = txr_t[5]; txr_u++", "[txr_u, txr_t]",
       "txr_l = (txr_t[1], txr_t[txr_k], \"abc\"[3]); txr_l#1 = \"Z\"; [txr_l#1, txr_l#2, txr_l#3, txr_t[1]]",
       "txr_u = sprintf(\"%c\", 233)[1]; [txr_u == sprintf(\"%c\", 233), length(txr_u), txr_u < \"a\"]",
       "[txr_t[txr_k + 0.5], txr_t[[1, 3]], txr_t[txr_k:4]]", "txr_t[1, 2]",
       "txr_t[txr_k * 0]", "txr_t[txr_k - 10]", "txr_t[txr_k * nan]", "txr_t[txr_k + 4]", "\"\"[1]"},
      // Characters in a loop: gathered, joined, counted, compared, stored back.
      {"txr_s = \"a1 + 22,b-3\"; txr_w = \"\"; txr_d = 0; txr_p = 0; txr_o = txr_s;",
       "for txr_i = 1:length(txr_s), txr_c = txr_s[txr_i]; if txr_c >= \"0\" && txr_c <= \"9\", "
       "txr_d = txr_d * 10 + convert(txr_c, \"D\"); elseif txr_c == \"+\" || txr_c == \"-\", txr_p += 1; "
       "else txr_w = txr_w + txr_c; txr_o[txr_i] = \"_\"; end; end; [txr_d, txr_p]",
       "[txr_w, \"|\", txr_o, \"|\", txr_s, \"|\", txr_c]",
       // The same in a function's frame, over a string argument and one of another kind.
       "txr_f = function (s) -> n, n = 0; for k = 1:length(s), c = s[k]; if c >= \"0\" && c <= \"9\", n += 1; "
       "elseif c == \" \", n -= 100; end; end; end;",
       "[txr_f(txr_s), txr_f(\"\"), txr_f(\"9\")]", "txr_f([1, 2])"},
  });
}

}  // namespace
