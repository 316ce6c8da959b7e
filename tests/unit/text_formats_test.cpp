// The output and input format grammars: conversions and slots read, rebuilt and refused, and
// the prompt of the console line reader.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "library/builtins/builtin_index.h"
#include "runtime/frames/bftable.h"
#include "kernels/text/printf_format.h"
#include "kernels/text/scanf_format.h"
#include "library/builtins/text_bf.h"
#include "core/symbols.h"
#include "support/console_harness.h"
#include "support/value_makers.h"
#include "support/velmo_env.h"
#include "values/pools.h"

namespace {

struct ConvCase {
  const char* format;
  bool valid;
  const char* rebuilt;  // what the C formatter gets
};

// Where the grammar ends, and what of the written conversion reaches the formatter.
TEST(PrintFormatTest, ReadsAndRebuildsConversions) {
  const ConvCase cases[] = {
      {"%d", true, "%d"},
      {"%5.2f", true, "%5.2f"},
      {"%-+ #012.3e", true, "%-+ #012.3e"},
      {"%.f", true, "%.0f"},
      {"%.0g", true, "%.0g"},
      {"%hd", true, "%hd"},
      {"%ld", true, "%d"},    // a long would read past the int passed
      {"%Lx", true, "%x"},    // so would a 64-bit integer
      {"%Lf", true, "%f"},    // and a long double
      {"%ls", true, "%s"},    // and a wide string
      {"%hc", true, "%c"},
      {"%+- #0123.1234lf", true, "%+- #0123.1234f"},  // 15 characters after the '%'
      {"%+- #01234.1234lf", false, ""},               // 16
      {"%--d", false, ""},
      {"%++d", false, ""},
      {"%.05f", false, ""},
      {"%00d", false, ""},
      {"%", false, ""},
      {"%y", false, ""},
      {"%ll", false, ""},
      {"%99999999999999999999d", false, ""},
  };
  for (const ConvCase& c : cases) {
    PrintConv conv;
    bool ok = retrieve_fmt(c.format, &conv);
    EXPECT_EQ(ok, c.valid) << c.format;
    if (!ok || !c.valid) continue;
    // The conversion formats its datum as the rebuilt one does.
    PrintDatum d;
    d.i = 42;
    d.d = 3.25;
    d.s = "ab";
    char got[2048], want[2048];
    formatConv(got, sizeof got, conv, d);
    if (conv.cls == FmtClass::Floating) snprintf(want, sizeof want, c.rebuilt, d.d);
    else if (conv.cls == FmtClass::String) snprintf(want, sizeof want, c.rebuilt, d.s);
    else snprintf(want, sizeof want, c.rebuilt, d.i);
    EXPECT_STREQ(got, want) << c.format;
    EXPECT_EQ(conv.end, c.format + strlen(c.format)) << c.format;
  }
}

TEST(PrintFormatTest, CountsWhatTheWalkFormats) {
  const std::pair<const char*, int> cases[] = {
      {"plain", 0}, {"100%%", -1}, {"%d%%", 1}, {"%%%d", 1}, {"\\%d", 0},
      {"\\%%d", 1}, {"%d %s %c", 3}, {"%", 1}, {"%%%%", -1}, {"", 0},
  };
  for (const auto& [format, n] : cases) EXPECT_EQ(countPercent(format), n) << format;
  // The literal text between conversions: pairs collapse, an escaped '%' stays as written.
  std::string lit;
  const char* at = copyLiteral("a%%b\\%c%d", &lit);
  EXPECT_EQ(lit, "a%b\\%c");
  EXPECT_STREQ(at, "%d");
}

TEST(PrintFormatTest, DatumOfEachValueKind) {
  initVelmoForTests();
  PrintDatum d;
  Value* s = str("xyz");
  EXPECT_TRUE(retrieve_data(s, FmtClass::Char, &d));
  EXPECT_EQ(d.i, 'x');
  EXPECT_FALSE(retrieve_data(s, FmtClass::Integer, &d));
  EXPECT_FALSE(retrieve_data(s, FmtClass::Floating, &d));
  Value* r = newRealScalarMat(-2.9);
  EXPECT_TRUE(retrieve_data(r, FmtClass::Integer, &d));
  EXPECT_EQ(d.i, -2);
  EXPECT_FALSE(retrieve_data(r, FmtClass::String, &d));
  Value* big = newRealScalarMat(1e300);
  EXPECT_TRUE(retrieve_data(big, FmtClass::Integer, &d));
  EXPECT_EQ(d.i, INT32_MIN);
  Value* row = realRow({1, 2});
  EXPECT_FALSE(retrieve_data(row, FmtClass::Floating, &d));
  for (Value* m : {s, r, big, row}) releaseMat(m);
}

// Each slot becomes a piece with its literal text (any '%' doubled) and a "%n" counter.
TEST(ScanFormatTest, RebuildsSlotsIntoPieces) {
  struct Case {
    const char* format;
    int result;
    const char* piece;
  };
  const Case cases[] = {
      {"%d", 1, "%ld%n"},
      {"ab %hd", 1, "ab %ld%n"},
      {"%Lf", 1, "%lf%n"},
      {"%*x", 0, "%*lx%n"},
      {"%05s", 1, "%5s%n"},
      {"%%", 0, "%%%n"},
      {"x\\%%3c", 1, "x\\%%%3c%n"},
      {"%[^]a]", 1, "%[^]a]%n"},
      {"%999999s", 1, "%11s%n"},  // no wider than the text can be
      {"%ls", -1, ""},
      {"%hc", -1, ""},
      {"%l[a]", -1, ""},
      {"%[abc", -1, ""},
      {"%", -1, ""},
      {"%X", -1, ""},
  };
  for (const Case& c : cases) {
    ScanSlot s;
    EXPECT_EQ(retrieve_i_fmt(c.format, &s, 11), c.result) << c.format;
    if (c.result >= 0) {
      EXPECT_EQ(s.piece, c.piece) << c.format;
    }
  }
  EXPECT_EQ(count_i_Percent("%d %% \\%d %s"), 3);
  EXPECT_EQ(count_i_Percent("none"), 0);
}

// A conversion of 0 ends the text; formats holding %n or an escaped '%' never reach the
// formatter as formats (this runs clean under the sanitizers).
TEST(PrintFormatTest, SprintfNeverHandsScriptTextToTheFormatter) {
  initVelmoForTests();
  struct Case {
    std::vector<Value*> args;
    std::string want;
  };
  Value* r = sprintf_bf(vlist({str("%c tail"), newRealScalarMat(0)}), nullptr, nullptr);
  EXPECT_EQ(text(r), "");
  EXPECT_EQ(r->len, 0u);
  releaseMat(r);
  r = sprintf_bf(vlist({str("\\%n\\%s %s"), str("ok")}), nullptr, nullptr);
  EXPECT_EQ(text(r), "\\%n\\%s ok");
  releaseMat(r);
  EXPECT_ANY_THROW(sprintf_bf(vlist({str("%n"), newRealScalarMat(1)}), nullptr, nullptr));
  cleanTempMats();
}

TEST(ReadlineTest, ShowsThePromptAsItIs) {
  initVelmoForTests();
  resetConsole();
  runConsole("s25 = readline(\"50%s %d? \")\ntyped\n");
  std::vector<std::string> lines = bufferLines();
  // The prompt stands as typed, percent signs and all, before the typed text; the value is
  // the typed text alone.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   50%s %d? typed"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   typed"), lines.end());
}

// Field assignments of a matcher: options choose the form and the name, a pattern the engine
// refuses changes nothing, and the substitute is only stored.
TEST(RegexpBuiltinTest, AttributeChangesRecompile) {
  initVelmoForTests();
  Bfunc* f = bfOf(getBf(BF_INDEX_regsub))->maintainer(BF_BUILD, nullptr, nullptr);
  Value* value = newBfMat(f);
  Value* target = str("Capitalism, capitalism");
  Value* r = f->body(target, f->attrValues, nullptr);
  EXPECT_EQ(text(r), "Communism, capitalism");
  releaseMat(r);
  Value* g = str("ig");
  ASSERT_EQ(changeBfParm(f, findFieldIndexByStr("options"), g), f);
  EXPECT_STREQ(bfName(f), "reggsub");
  r = f->body(target, f->attrValues, nullptr);
  EXPECT_EQ(text(r), "Communism, Communism");
  releaseMat(r);
  Value* bad = str("(");
  EXPECT_EQ(changeBfParm(f, findFieldIndexByStr("pattern"), bad), nullptr);
  EXPECT_EQ(text(static_cast<Value*>(elementAt(f->attrValues, 0))), "Capitalism");
  Value* sub = str("X");
  EXPECT_EQ(changeBfParm(f, findFieldIndexByStr("substitute"), sub), f);
  r = f->body(target, f->attrValues, nullptr);
  EXPECT_EQ(text(r), "X, X");
  releaseMat(r);
  EXPECT_EQ(changeBfParm(f, findFieldIndexByStr("options"), newRealScalarMat(1)), nullptr);
  for (Value* m : {value, target, g, bad, sub}) releaseMat(m);
  cleanTempMats();
}

// A short text is read in place and a long one through a stream: the same slots give the same
// values, and a slot that fails part way (a literal matched in part, blanks skipped before a
// number that is not there) has consumed as much either way, which the next slot shows.
TEST(ScanFormatTest, ShortAndLongTextsReadAlike) {
  initVelmoForTests();
  struct Case {
    const char* text;
    const char* format;
    const char* shown;  // the short text's value, as the console shows it
  };
  const Case cases[] = {
      {"  x", "%*d%c", "x"},
      {"abX5", "abc%*d%c", "X"},
      {"xx yy", "xx zz%*s%s", "yy"},
      {"abc", "%*[x]%s", "abc"},
      {"5 x", "%d%%%c", "(5, x)"},
      {" - 7", "%*d%s", "7"},
      {"1e+x", "%*f%s", "x"},
      {"0x", "%*x%s", "()"},
      {"12 34", "%d%*d%d", "12"},
      {"ab", "%*c%*c%*c%c", "()"},
      {"12 3.5 abc", "%d %f %s", "(12, 3.5, abc)"},
      {"-0 nan", "%f %f", "(-0, nan)"},
      // Numbers after blanks alone are converted in place where the scanner would stop where
      // the conversion does; past a letter, sign or point it would not, and it reads them.
      {"42 2.5", "%d %g", "(42, 2.5)"},
      {"\\t-.5e-2 +7", " %f %d", "(-0.005, 7)"},
      {"5-3 1.5.3", "%d%d%g%g", "(5, -3, 1.5, 0.3)"},
      {"-99999999999999999999 3", "%d %d", "(0, 3)"},
      {"1e999 -1e-400", "%e %e", "(inf, -0)"},
      {"1e5x 1e 7", "%g%s%g %d", "(100000, x, 1, 7)"},
      {"2.5e+,0x1p3 inf,5", "%f%*c%g %g,%d", "(2.5, 8, inf, 5)"},
      {"- 5", "%d", "()"},
  };
  for (const Case& c : cases) {
    std::string shortCall = std::string("sscanf(\"") + c.text + "\", \"" + c.format + "\")";
    std::string longCall = std::string("sscanf(1100 * \" \" + \"") + c.text + "\", \"%*1100c" + c.format + "\")";
    std::vector<std::string> shortLines = commandOutput(shortCall, true);
    EXPECT_EQ(shortLines, commandOutput(longCall, true)) << c.text << " | " << c.format;
    ASSERT_FALSE(shortLines.empty()) << c.text << " | " << c.format;
    EXPECT_EQ(shortLines.back(), c.shown) << c.text << " | " << c.format;
  }
}

}  // namespace
