// Values shown in the console by kind, read back from the screen buffer.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "runtime/frames/builtin_descriptors.h"
#include "core/output.h"
#include "console/display.h"
#include "console/dispsettings.h"
#include "library/builtins/setting_domains.h"
#include "console/screen.h"
#include "support/console_harness.h"
#include "support/fake_terminal.h"
#include "support/velmo_env.h"
#include "support/values_builders.h"
#include "values/hash.h"
#include "values/payload.h"
#include "values/vector.h"

namespace {

// printf into a std::string, for rows built from the display formats.
template <class... Args>
std::string fmt(const char* format, Args... args) {
  // Longer text is cut to 255 characters by snprintf, so this suits single entries and not whole
  // wide rows. The format is not a literal at the call, so the caller must match the arguments to
  // it.
  char buf[256];
  snprintf(buf, sizeof buf, format, args...);
  return buf;
}

// The start-up format is spelled out here and not read from the console state, so a changed
// default makes the rows differ instead of changing both sides alike.
std::string realEntry(double x) { return fmt("% -12.6g ", x); }

// Each case starts on an empty output line of its own and sees only the lines it printed.
class Display : public vt::ValuesTest {
 protected:
  void SetUp() override {
    vt::ValuesTest::SetUp();
    resetConsole();
  }
  std::vector<std::string> shown(Value* v) { return displayedLines(v); }
  // The text of lines with their leading indent removed, joined: what a long text became.
  static std::string joined(const std::vector<std::string>& lines, size_t indent) {
    // Each line must be at least as long as the indent, since substr throws when it starts past
    // the end.
    std::string all;
    for (const std::string& l : lines) all += l.substr(indent);
    return all;
  }
};

TEST_F(Display, WideRealMatrixSplitsIntoColumnBlocksThatFitTheWindow) {
  // 80 columns leave 77 for entries of 13 characters: five a block.
  Value* m = allocRealMat(36, 3, 12);
  // Entries are stored row by row, so with 12 columns the last row holds 25 to 36 and the final
  // block ends with 35 and 36.
  for (uint32_t k = 0; k < 36; ++k) m->rdata[k] = k + 1;
  std::vector<std::string> lines = shown(m);
  // Three blocks, each with a heading and the three rows, make 12 lines. The headings are
  // therefore at 0, 4 and 8.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "   Column 1 through column 5");
  EXPECT_EQ(lines[1], "    1            2            3            4            5           ");
  EXPECT_EQ(lines[4], "   Column 6 through column 10");
  EXPECT_EQ(lines[8], "   Column 11 through column 12");
  EXPECT_EQ(lines[11], "   " + realEntry(35) + realEntry(36));
}

TEST_F(Display, NumbersAndSmallMatricesByKind) {
  struct Case {
    const char* name;
    Value* value;
    std::vector<std::string> lines;
  };
  // All four entries are filled, with a zero below the diagonal, because the display writes an
  // upper triangular matrix out in full.
  Value* upper = newUpperMat(2);
  upper->rdata[0] = 1, upper->rdata[1] = 2, upper->rdata[2] = 0, upper->rdata[3] = 4;
  // Compact kinds, such as the identity and the all-zero sparse matrix, are expected with their
  // zeros written out. The last two arguments of an interval say whether its left and right ends
  // are closed, so 1.0, 0.0 gives "[0, 1)". The string holds "%d" to show that text is never taken
  // for a format.
  const Case cases[] = {
      {"real scalar", newRealScalarMat(3.5), {"    3.5         "}},
      {"negative real scalar", newRealScalarMat(-0.25), {"   -0.25        "}},
      {"integer scalar", newIntScalarMat(5), {"             5 "}},
      {"integer row", vt::intMat(1, 3, {1, -2, 30}), {"             1          -2          30 "}},
      {"byte matrix", vt::byteMat(2, 2, {1, 0, 255, 7}), {"    1 0", "    255 7"}},
      {"binary matrix", vt::byteMat(1, 3, {1, 0, 1}, true), {"    1 0 1"}},
      {"upper triangular", upper, {"   " + realEntry(1) + realEntry(2), "   " + realEntry(0) + realEntry(4)}},
      {"band identity", newIdentityMat(2), {"   " + realEntry(1) + realEntry(0), "   " + realEntry(0) + realEntry(1)}},
      {"sparse, all zero", newSparseMat(1, 2, 0), {"   " + realEntry(0) + realEntry(0)}},
      {"interval", newItvMat(0, 1, 1.0, 0.0), {"   [0, 1) "}},
      {"open interval", newItvMat(-2.5, 3, 0.0, 1.0), {"   (-2.5, 3] "}},
      {"string", newStrMatCopy("hello %d"), {"   hello %d"}},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.value), c.lines) << c.name;
}

TEST_F(Display, WideIntegerMatrixUsesTwoTrailingBlanksInBlocks) {
  // Twelve characters an entry: six fit in 77 columns.
  Value* m = vt::intMat(1, 8, {1, 2, 3, 4, 5, 6, 7, 8});
  std::vector<std::string> lines = shown(m);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "   Column 1 through column 6");
  // In a split matrix an entry is a field of 11 and two blanks, 13 characters. A matrix shown
  // whole, like the integer row in the test before, has one blank after each entry.
  EXPECT_EQ(lines[1].size(), 3u + 6 * 13);
  EXPECT_EQ(lines[2], "   Column 7 through column 8");
  EXPECT_EQ(lines[3], "   " + fmt("% 11d  ", 7) + fmt("% 11d  ", 8));
}

TEST_F(Display, ComplexValuesShowSignAndPaddedEntries) {
  // The sign of the imaginary part stands between the two parts, so -2 reads "1 - 2i" and not "1 +
  // -2i".
  EXPECT_EQ(shown(newCompScalarMat(1, -2)), std::vector<std::string>{"   1 - 2i"});
  EXPECT_EQ(shown(newCompScalarMat(1.5, 0)), std::vector<std::string>{"   1.5 + 0i"});
  EXPECT_EQ(shown(newCompScalarMat(0, NAN)), std::vector<std::string>{"   0 - nani"});

  // Each entry: the two parts and "i", a blank, and padding up to the entry width.
  Value* c = allocCompMat(3, 1, 3);
  const double re[] = {1, 2, -3}, im[] = {-1, 0.5, 1e-7};
  // The real and imaginary parts are kept in two separate matrices, and entry k has the same index
  // in both.
  for (int k = 0; k < 3; ++k) compParts(c)->re->rdata[k] = re[k], compParts(c)->im->rdata[k] = im[k];
  std::vector<std::string> lines = shown(c);
  ASSERT_EQ(lines.size(), 4u);  // 27 characters an entry: two fit in 77 columns
  EXPECT_EQ(lines[0], "   Column 1 through column 2");
  // The real part is set right in a field of 12, and the padding makes up for the length of the
  // rest: 12 + 3 + 13 and 12 + 5 + 11 are both 28, so the columns line up. The third entry gives
  // 12 + 7 + 9.
  EXPECT_EQ(lines[1], "              1-1i" + std::string(13, ' ') + "           2+0.5i" + std::string(11, ' '));
  EXPECT_EQ(lines[2], "   Column 3 through column 3");
  EXPECT_EQ(lines[3], "             -3+1e-07i" + std::string(9, ' '));
}

TEST_F(Display, RangesShowRowsOrAnElidedMiddle) {
  // One row: every element on one line.
  std::vector<std::string> one = shown(newRngMat(1, 1000, 1, 1));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].substr(0, 25), "   1          2          ");
  // A single row is neither split into blocks nor elided, however long it is. Each element takes a
  // field of 10 and a blank.
  EXPECT_EQ(one[0].size(), 3u + 1000 * 11);

  struct Case {
    uint32_t rows, cols;
    std::vector<std::string> tail;  // the lines after the 27th row
  };
  const Case cases[] = {
      {40, 1, {"   ...", "   38       ", "   39       ", "   40       "}},
      // The last rows are counted by rows, whatever the number of columns.
      {40, 2, {"   ...", "   75       76       ", "   77       78       ", "   79       80       "}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = shown(newRngMat(c.rows, c.cols, 1, 1));
    // The first 27 rows, the dots and the last three rows make 31 lines. With two columns the
    // values run along the rows, so row 38 starts at 37 * 2 + 1 = 75.
    ASSERT_EQ(lines.size(), 31u) << c.cols;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 27, lines.end()), c.tail) << c.cols;
  }
  std::vector<std::string> small = shown(newRngMat(3, 1, 0.5, 0.25));
  EXPECT_EQ(small, (std::vector<std::string>{"   0.5      ", "   0.75     ", "   1        "}));
}

TEST_F(Display, ShortListsShowOnOneLineAndOthersNested) {
  Value* mixed = vt::listOf({newRealScalarMat(1), newRealScalarMat(2.5), newStrMatCopy("ab"), newIntScalarMat(-3)});
  // A list on one line is followed by an empty line, which a nested list and the empty list do not
  // have.
  EXPECT_EQ(shown(mixed), (std::vector<std::string>{"   (1, 2.5, ab, -3)", ""}));

  Value* withRow = vt::listOf({vt::realMat(1, 2, {1, 2})});
  // One item that is a matrix is enough to nest the whole list. Each level moves its items three
  // columns further in.
  EXPECT_EQ(shown(withRow), (std::vector<std::string>{"   (", "      " + realEntry(1) + realEntry(2), "   )"}));

  Value* nested = vt::listOf({vt::listOf({vt::intMat(1, 2, {1, 2})})});
  EXPECT_EQ(shown(nested), (std::vector<std::string>{"   (", "      (", "         " + fmt("% 11d ", 1) + fmt("% 11d ", 2),
                                                      "      )", "   )"}));

  Value* empty = newVListMat(0);
  EXPECT_EQ(shown(empty), std::vector<std::string>{"   ()"});
}

TEST_F(Display, LongListsShowEachItemOnItsOwnLine) {
  // 129 numbers exceed the item limit; 33 numbers exceed the width of one line.
  for (uint32_t n : {129u, 33u}) {
    Value* list = newListMat(n);
    // The new list has room for n items but a length of 0, so each item is stored at the current
    // length, which then grows. linkMat counts the list's hold on the item.
    for (uint32_t k = 0; k < n; ++k) listData(list)[list->len++] = linkMat(newRealScalarMat(k));
    std::vector<std::string> lines = shown(list);
    ASSERT_EQ(lines.size(), n + 2) << n;
    EXPECT_EQ(lines.front(), "   (");
    EXPECT_EQ(lines[2], "      " + realEntry(1));
    EXPECT_EQ(lines.back(), "   )");
  }
  // 32 numbers measure exactly the limit and still share one line.
  Value* list = newListMat(32);
  for (uint32_t k = 0; k < 32; ++k) listData(list)[list->len++] = linkMat(newIntScalarMat(7));
  // The two lines are the list itself and the empty line after it.
  EXPECT_EQ(shown(list).size(), 2u);
}

TEST_F(Display, FiniteSetsAlwaysNest) {
  Xset* set = newXSet();
  addSetMember(set, newRealScalarMat(1));
  addSetMember(set, newRealScalarMat(2));
  // The same two numbers in a list would share one line, so the nesting here comes from the kind
  // of value and not from its size.
  EXPECT_EQ(shown(newSetMat(set)),
            (std::vector<std::string>{"   (", "      " + realEntry(1), "      " + realEntry(2), "   )"}));
}

TEST_F(Display, BigIntegersShowEveryDigit) {
  const char* forty = "1234567890123456789012345678901234567890";
  // In a matrix each number follows two blanks, on top of the indent of three. A single number, as
  // in the next check, has the indent alone.
  EXPECT_EQ(shown(vt::bigIntsOf(1, 3, {forty, "5", "-7"})),
            std::vector<std::string>{std::string("     ") + forty + "  5  -7"});
  EXPECT_EQ(shown(vt::bigIntsOf(1, 1, {"-12"})), std::vector<std::string>{"   -12"});
  EXPECT_EQ(shown(vt::bigIntsOf(2, 1, {"1", "2"})), (std::vector<std::string>{"     1", "     2"}));
}

TEST_F(Display, TextLongerThanOneOutputCallGoesOnWhole) {
  std::string digits(1200, '7');
  // Different first and last digits make a lost or repeated end visible, which a run of equal
  // digits could hide.
  digits[0] = '1';
  digits[1199] = '9';
  std::vector<std::string> big = shown(vt::bigIntsOf(1, 1, {digits.c_str()}));
  ASSERT_EQ(big.size(), 3u);
  EXPECT_EQ(joined(big, 3), digits);

  std::string text;
  for (int k = 0; k < 600; ++k) text += "\xc3\xa9";  // two bytes a character
  std::vector<std::string> lines = shown(newStrMatCopy(text.c_str()));
  // A piece holds at most 509 bytes, and with two bytes a character a whole number of characters
  // fills 508 at most. The 1200 bytes therefore need three lines.
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), 3u + 509);
    // A UTF-8 continuation byte has 10 as its top two bits. Finding one right after the indent
    // would mean the piece before ended inside a character.
    EXPECT_NE(static_cast<unsigned char>(l[3]) & 0xC0, 0x80) << "a character was split";
  }
  EXPECT_EQ(joined(lines, 3), text);

  // Inside a list the pieces keep the item's indent.
  std::string word(700, 'w');
  Value* list = vt::listOf({newStrMatCopy(word.c_str())});
  std::vector<std::string> nested = shown(list);
  // The two parentheses enclose two pieces of the word, since 700 bytes exceed one piece but not
  // two.
  ASSERT_EQ(nested.size(), 4u);
  EXPECT_EQ(joined({nested[1], nested[2]}, 6), word);
}

TEST_F(Display, MultiprecisionNumbersAndBlocksOfFive) {
  Value* one = allocMpfMat(1, 1);
  // The arguments are a whole number and a power of two: 3 * 2^-1 is 1.5.
  vt::setMpf(vt::mpfAt(one, 0), 3, -1);
  EXPECT_EQ(shown(one), std::vector<std::string>{"   1.5"});

  Value* row = allocMpfMat(1, 7);
  for (uint32_t k = 0; k < 7; ++k) vt::setMpf(vt::mpfAt(row, k), k + 1, 0);
  // The seven short numbers would fit easily in the window, yet the row is split after five.
  EXPECT_EQ(shown(row), (std::vector<std::string>{"   Column 1 through column 5", "   1  2  3  4  5  ",
                                                  "   Column 6 through column 7", "   6  7  "}));
}

TEST_F(Display, MultidimensionalArraysShowThreeDimensionsOnly) {
  Vector* strides = newVector(3);
  // The strides fix the dimensions: 12 / 6 = 2, 6 / 3 = 2 and 3 / 1 = 3. Filling the entries goes
  // with setting count by hand, here and for the four-dimensional case.
  setIndexAt(strides, 0, 6), setIndexAt(strides, 1, 3), setIndexAt(strides, 2, 1);
  strides->count = 3;
  Value* a = newRMDM_Mat(12, strides);
  for (uint32_t k = 0; k < 12; ++k) a->rdata[k] = k;
  std::vector<std::string> lines = shown(a);
  // A title, then for each of the two planes a heading and two rows. The second plane starts at
  // element 6, so its last row is 9, 10 and 11.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "   multidimensional real matrix with dims 2, 2, 3");
  EXPECT_EQ(lines[1], "   [1, :, :]");
  EXPECT_EQ(lines[2], "   " + realEntry(0) + realEntry(1) + realEntry(2));
  EXPECT_EQ(lines[4], "   [2, :, :]");
  EXPECT_EQ(lines[6], "   " + realEntry(9) + realEntry(10) + realEntry(11));

  Vector* four = newVector(4);
  for (uint32_t k = 0; k < 4; ++k) setIndexAt(four, k, 1);
  four->count = 4;
  EXPECT_EQ(shown(newRMDM_Mat(1, four)), std::vector<std::string>{"   multidimensional matrix"});
}

TEST_F(Display, WordsNamesAndValuesWithNothingToShow) {
  Bfunc* bf = BfMaintainer(&_disp_format_domain_line)(BF_BUILD, nullptr, nullptr);
  struct Case {
    const char* name;
    Value* value;
    std::vector<std::string> lines;
  };
  // No lines at all differs from a line with only the indent: the null value, a hash table, the
  // universal set and the marker print nothing, while the empty string still takes its line.
  const Case cases[] = {
      {"empty value", theEmptyMat(), {"   []"}},
      {"null value", theNullMat(), {}},
      {"DNE", theDneMat(), {"   DNE"}},
      {"user function", newUfMat(nullptr), {"   function"}},
      {"builtin", newBfMat(bf), {"   _disp_format_domain"}},
      {"hash table", newHashMat(newHashTable(4)), {}},
      {"universal set", theCompleteMat(), {}},
      {"whole-dimension marker", theRng0Mat(), {}},
      {"empty string", theEmptyStrMat(), {"   "}},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.value), c.lines) << c.name;
}

TEST_F(Display, ReturnsTheValueAndShowsNothingInScreenMode) {
  Value* x = newRealScalarMat(2);
  // Normally the argument itself comes back. In screen mode the result is the shared null value,
  // so a caller cannot count on getting its value back.
  EXPECT_EQ(dispMat(x), x);
  int saved = consoleState().cwmode;
  consoleState().cwmode = CWMODE_SCREEN;
  std::vector<std::string> lines = shown(x);
  EXPECT_EQ(dispMat(x), theNullMat());
  // The mode is shared state, so it is restored once the output has been collected.
  consoleState().cwmode = saved;
  EXPECT_TRUE(lines.empty());
}

TEST_F(Display, ANarrowWindowStillShowsOneEntryABlock) {
  // Ten columns leave fewer than the 13 that one real entry needs. The block size must still be at
  // least one, or the display would never move on to the next column.
  testTerminal().resize(24, 10);
  resizeWindow();
  std::vector<std::string> reals = shown(vt::realMat(1, 2, {1, 2}));
  std::vector<std::string> ints = shown(vt::intMat(1, 2, {1, 2}));
  // Both results are collected while the window is narrow, and the console is reset before they
  // are compared.
  resetConsole();
  EXPECT_EQ(reals, (std::vector<std::string>{"   Column 1 through column 1", "   " + realEntry(1),
                                             "   Column 2 through column 2", "   " + realEntry(2)}));
  EXPECT_EQ(ints.size(), 4u);
}

}  // namespace
