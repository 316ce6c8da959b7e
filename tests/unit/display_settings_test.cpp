// The display settings: their domains accept or refuse a value and apply it to the formats.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "runtime/frames/builtin_descriptors.h"
#include "core/output.h"
#include "console/display.h"
#include "console/dispsettings.h"
#include "library/builtins/setting_domains.h"
#include "console/screen.h"
#include "core/symbols.h"
#include "support/console_harness.h"
#include "support/values_builders.h"
#include "values/mpf.h"
#include "values/value_state.h"
#include "values/vector.h"

namespace {

// Every case leaves the settings as start-up made them.
class DisplaySettings : public vt::ValuesTest {
 protected:
  // The base fixture is set up before the console is reset, and TearDown runs the other way round:
  // it puts the settings back first and calls the base last.
  void SetUp() override {
    vt::ValuesTest::SetUp();
    resetConsole();
  }
  // The settings live in state shared by the whole process, so a letter or digit count left behind
  // would change what later tests print. A test that changes a further setting needs a line here
  // too.
  void TearDown() override {
    setDispFormat('g');
    setDispNdigits(6);
    setDispFormatScalar('g');
    setDispNdigitsScalar(6);
    valueState().max_mantissa_nbits = 128;
    vt::ValuesTest::TearDown();
  }
  static std::vector<std::string> shown(Value* v) { return displayedLines(v); }
};

TEST_F(DisplaySettings, StartUpFormats) {
  // The field is six wider than the digit count: 6 digits give 12, and further down 10 give 16 and
  // 17 give 23.
  EXPECT_STREQ(consoleState().rm_disp_format, "% -12.6g ");
  EXPECT_STREQ(consoleState().rs_disp_format, "% -12.6g ");
  // A real entry takes its field of 12 and the trailing blank, 13 in all. This is the number that
  // decides how many columns fit in a block.
  EXPECT_EQ(consoleState().disp_uw_r, 13);
  EXPECT_EQ(consoleState().disp_uw_c, 27);
  EXPECT_STREQ(consoleState().cs_disp_format, "%0.10g % c %0.10gi");
  EXPECT_EQ(consoleState().disp_format, 'g');
  EXPECT_EQ(consoleState().disp_format_scalar, 'g');
  EXPECT_EQ(consoleState().disp_ndigits, 6);
  EXPECT_EQ(consoleState().disp_ndigits_scalar, 6);
}

TEST_F(DisplaySettings, FormatLetterDomain) {
  struct Case {
    Value* value;
    bool accepted;
    char letter;  // the setting afterwards
  };
  // The rows run in order and build on each other: a refused value must leave the letter of the
  // last accepted row. "E" is stored as 'e', so after "x", "eg" and the number 1 the letter is
  // still 'e'.
  const Case cases[] = {
      {newStrMatCopy("E"), true, 'e'}, {newStrMatCopy("x"), false, 'e'}, {newStrMatCopy("eg"), false, 'e'},
      {newRealScalarMat(1), false, 'e'}, {newStrMatCopy("G"), true, 'g'}, {newStrMatCopy("e"), true, 'e'},
      {newStrMatCopy("g"), true, 'g'},
  };
  for (const Case& c : cases) {
    // The answer is compared by address, so a domain has to return the shared true or false matrix
    // and not a new one of equal value.
    EXPECT_EQ(_disp_format_domain_bf(c.value, nullptr, nullptr), c.accepted ? theTrueMat() : theFalseMat());
    EXPECT_EQ(consoleState().disp_format, c.letter);
  }
  EXPECT_EQ(_disp_format_scalar_domain_bf(newStrMatCopy("E"), nullptr, nullptr), theTrueMat());
  EXPECT_EQ(consoleState().disp_format_scalar, 'e');
  EXPECT_EQ(_disp_format_scalar_domain_bf(newStrMatCopy("q"), nullptr, nullptr), theFalseMat());
  EXPECT_EQ(consoleState().disp_format_scalar, 'e');
}

TEST_F(DisplaySettings, ExponentFormatWidensMatrixEntriesOnly) {
  ASSERT_EQ(_disp_format_domain_bf(newStrMatCopy("E"), nullptr, nullptr), theTrueMat());
  // The 7 is only a minimum and has no effect here. A sign or blank, one digit, the point, six
  // digits and "e+00" make 13 characters, and the trailing blank makes 14.
  EXPECT_STREQ(consoleState().rm_disp_format, "% 7.6e ");
  EXPECT_EQ(consoleState().disp_uw_r, 14);
  // Five entries of 14 still fit 77 columns; six do not.
  Value* m = vt::realMat(1, 6, {1, 2, 3, 4, 5, 6});
  std::vector<std::string> lines = shown(m);
  // Five entries take 70 columns and a sixth would take 84, so there are two blocks, each a
  // heading and one row. The last line holds the sixth entry alone.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "    6.000000e+00 ");
  // Scalars and complex numbers keep their own formats.
  EXPECT_EQ(shown(newRealScalarMat(3.5)), std::vector<std::string>{"    3.5         "});
  EXPECT_EQ(shown(newCompScalarMat(1, 2)), std::vector<std::string>{"   1 + 2i"});
}

TEST_F(DisplaySettings, DigitCountDomain) {
  struct Case {
    Value* value;
    bool accepted;
    int digits;  // the setting afterwards
  };
  // These rows also run in order. The ends of the range are pinned from both sides: 17 and 3 are
  // accepted, 18 and 2 refused. A real such as 5.0 passes because it is whole, while 4.5, a string
  // and a two-entry matrix do not.
  const Case cases[] = {
      {newRealScalarMat(17), true, 17},  {newRealScalarMat(18), false, 17}, {newRealScalarMat(2), false, 17},
      {newRealScalarMat(5.0), true, 5},  {newRealScalarMat(4.5), false, 5}, {newIntScalarMat(3), true, 3},
      {newStrMatCopy("8"), false, 3},    {vt::realMat(1, 2, {7, 7}), false, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(_disp_ndigits_domain_bf(c.value, nullptr, nullptr), c.accepted ? theTrueMat() : theFalseMat());
    EXPECT_EQ(consoleState().disp_ndigits, c.digits);
  }
  // The loop ended at 3 digits, so 17 is set again before the strings made from it are checked.
  ASSERT_EQ(_disp_ndigits_domain_bf(newRealScalarMat(17), nullptr, nullptr), theTrueMat());
  EXPECT_STREQ(consoleState().rm_disp_format, "% -23.17g ");
  EXPECT_EQ(consoleState().disp_uw_r, 24);
  // Changing the letter keeps the 17 digits and rebuilds the format and the width: 1 + 1 + 1 + 17
  // + 4 characters and a blank are 25.
  ASSERT_EQ(_disp_format_domain_bf(newStrMatCopy("e"), nullptr, nullptr), theTrueMat());
  EXPECT_STREQ(consoleState().rm_disp_format, "% 18.17e ");
  EXPECT_EQ(consoleState().disp_uw_r, 25);
}

TEST_F(DisplaySettings, ScalarDigitsShapeTheScalarLine) {
  ASSERT_EQ(_disp_ndigits_scalar_domain_bf(newRealScalarMat(10), nullptr, nullptr), theTrueMat());
  EXPECT_STREQ(consoleState().rs_disp_format, "% -16.10g ");
  EXPECT_STREQ(consoleState().rm_disp_format, "% -12.6g ");
  // After the indent of three come the sign's blank and twelve characters, padded to the field of
  // 16, then the trailing blank.
  EXPECT_EQ(shown(newRealScalarMat(1.0 / 3)), std::vector<std::string>{"    0.3333333333    "});
  EXPECT_EQ(_disp_ndigits_scalar_domain_bf(newRealScalarMat(20), nullptr, nullptr), theFalseMat());
  EXPECT_EQ(consoleState().disp_ndigits_scalar, 10);
  ASSERT_EQ(_disp_format_scalar_domain_bf(newStrMatCopy("e"), nullptr, nullptr), theTrueMat());
  EXPECT_EQ(shown(newRealScalarMat(1.0 / 3)), std::vector<std::string>{"    3.3333333333e-01 "});
}

TEST_F(DisplaySettings, MultiprecisionBitsMustBeAMultipleOf32FromSixtyFour) {
  struct Case {
    int bits;
    bool accepted;
  };
  // Each refusal breaks the rule in its own way: 100 is no multiple of 32, 32 is one but lies
  // below 64, and -64 is negative.
  const Case cases[] = {{96, true}, {100, false}, {32, false}, {64, true}, {-64, false}, {160, true}};
  // The count in force is read, not assumed, and then follows the accepted rows, so a refused one
  // is checked against the value before it.
  int expected = get_mpf_ndigits();
  for (const Case& c : cases) {
    EXPECT_EQ(_mpf_ndig_domain_bf(newIntScalarMat(c.bits), nullptr, nullptr), c.accepted ? theTrueMat() : theFalseMat())
        << c.bits;
    if (c.accepted) expected = c.bits;
    EXPECT_EQ(get_mpf_ndigits(), expected) << c.bits;
  }
  // The text spells a count that would be accepted as a number, so it is the type that is refused.
  EXPECT_EQ(_mpf_ndig_domain_bf(newStrMatCopy("128"), nullptr, nullptr), theFalseMat());
}

TEST_F(DisplaySettings, LinesMakeTheDomainDescriptors) {
  struct Case {
    const BfListing& line;
    BfBody body;
    const char* name;
  };
  const Case cases[] = {
      {_disp_format_domain_line, _disp_format_domain_bf, "_disp_format_domain"},
      {_disp_format_scalar_domain_line, _disp_format_scalar_domain_bf, "_disp_format_scalar_domain"},
      {_disp_ndigits_domain_line, _disp_ndigits_domain_bf, "_disp_ndigits_domain"},
      {_disp_ndigits_scalar_domain_line, _disp_ndigits_scalar_domain_bf, "_disp_ndigits_scalar_domain"},
      {_mpf_ndig_domain_line, _mpf_ndig_domain_bf, "_mpf_ndig_domain"},
  };
  for (const Case& c : cases) {
    // The table holds references, so this is the address of the listing itself and not of a copy.
    // The comparison with f->maintainer below relies on that.
    BfMaintainer maintainer(&c.line);
    Bfunc* f = maintainer(BF_BUILD, nullptr, nullptr);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_STREQ(getSymbolName(f->name), c.name);
    EXPECT_EQ(f->body, c.body) << c.name;
    EXPECT_EQ(f->maintainer, maintainer) << c.name;
    EXPECT_EQ(f->is_volatile, 0) << c.name;
    EXPECT_EQ(f->ninputs, 0) << c.name;
    EXPECT_EQ(f->inputs, nullptr) << c.name;
    EXPECT_EQ(f->nparams, 0u) << c.name;
    ASSERT_NE(f->attrValues, nullptr) << c.name;
    EXPECT_EQ(f->attrValues->count, 0u) << c.name;
    // With no parameters there is nothing to spawn or change, so both calls give null. The
    // descriptor f still belongs to the test, which frees it.
    EXPECT_EQ(maintainer(BF_SPAWN, f, nullptr), nullptr) << c.name;
    EXPECT_EQ(changeBfParm(f, findFieldIndexByStr("p"), theTrueMat()), nullptr) << c.name;
    freeBfunc(f);
  }
}

}  // namespace
