// The console output functions and the pending error message, read back from the screen buffer.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "core/output.h"
#include "console/editor.h"
#include "console/screen.h"
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

// Output starts on its own empty output line, so each case sees only what it printed.
class Output : public testing::Test {
 protected:
  void SetUp() override {
    resetConsole();
    xPrintLineBrk(0, VS_OUTPUT_LINE);
    start_ = persistent().vscr.currentLine;
  }
  std::vector<BufferLine> printed() const {
    std::vector<BufferLine> out;
    for (vsline* l = start_; l; l = l->next) out.push_back({l->type, std::string(l->text, l->length)});
    return out;
  }
  vsline* start_ = nullptr;
};

TEST_F(Output, EachFunctionPlacesItsTextAndLineBreaks) {
  struct Case {
    const char* name;
    void (*print)();
    std::vector<BufferLine> lines;  // from the empty output line the case starts on
  };
  const Case cases[] = {
      {"xMesg", [] { xMesg("n=%d", 5); }, {{3, ""}, {3, "   n=5"}}},
      {"xPrint continues the line", [] { xPrint("abc"); xPrint("def\n"); }, {{3, "abcdef"}, {4, ""}}},
      {"xPrint splits at inner line ends", [] { xPrint("a\nb"); }, {{3, "a"}, {4, "b"}}},
      {"xPrint empty", [] { xPrint("%s", ""); }, {{3, ""}}},
      {"xOpenLine level 0", [] { xOpenLine(0, "v"); }, {{3, ""}, {3, "   v"}}},
      {"xOpenLine level 2", [] { xOpenLine(2, "v"); }, {{3, ""}, {3, "         v"}}},
      {"xContinueLine", [] { xContinueLine("%s", "x"); xContinueLine("y"); }, {{3, "xy"}}},
      {"xFinishLine", [] { xFinishLine(0, "end"); }, {{3, "end"}, {4, ""}}},
      {"xCloseLine level 1", [] { xCloseLine(1, "]"); }, {{3, ""}, {4, "      ]"}}},
      {"xPrintLineBrk", [] { xPrintLineBrk(1, VS_OUTPUT_CONT_LINE); xPrint("t"); }, {{3, ""}, {4, "t"}}},
      {"null formats print nothing",
       [] {
         xMesg(nullptr);
         xOpenLine(0, nullptr);
         xFinishLine(0, nullptr);
         xCloseLine(0, nullptr);
         xPrint(nullptr);
         xContinueLine(nullptr);
       },
       {{3, ""}}},
  };
  for (const Case& c : cases) {
    SetUp();
    c.print();
    EXPECT_EQ(printed(), c.lines) << c.name;
  }
}

TEST_F(Output, AFormatIsNeverTakenFromTheText) {
  xMesg("%s", "100%s %d");
  EXPECT_EQ(printed().back().text, "   100%s %d");
}

// A message and an error message are kept whole: they may name a path of thousands of
// characters. Any other one output call contributes at most 509.
TEST_F(Output, OneCallContributesAtMost509CharactersButAMessageIsWhole) {
  std::string big(600, 'x');
  xMesg("%s", big.c_str());
  EXPECT_EQ(printed().back().text, "   " + big);
  xContinueLine("%s", big.c_str());
  EXPECT_EQ(printed().back().text.size(), 3u + 600 + 509);  // the line grows past its first buffer
  std::string huge(6000, 'e');
  EXPECT_EQ(saveErrorMesg("%s", huge.c_str()), 6000);
  printErrorMesg();
  EXPECT_EQ(printed().back().text, "   " + huge);
}

TEST_F(Output, PendingErrorMessage) {
  saveErrorMesg("Error: %s", "bad");
  EXPECT_EQ(printed().size(), 1u);  // saved, not shown
  printErrorMesg();
  EXPECT_EQ(printed().back(), (BufferLine{3, "   Error: bad"}));
  size_t n = printed().size();
  printErrorMesg();  // printed once only
  EXPECT_EQ(printed().size(), n);
  EXPECT_EQ(saveErrorMesg(nullptr), 0);
  EXPECT_EQ(consoleState().has_error_msg, 0);
}

TEST_F(Output, OtherOutputDiscardsThePendingError) {
  void (*const others[])() = {
      [] { xMesg("other"); },
      [] { xPrint("p"); },
      [] { xOpenLine(0, "o"); },
      [] { xContinueLine("c"); },
      [] { xFinishLine(1, "f"); },
      [] { xCloseLine(1, "c"); },
      [] { xPrintLineBrk(0, VS_OUTPUT_LINE); },
  };
  for (auto other : others) {
    SetUp();
    saveErrorMesg("Error: lost");
    other();
    printErrorMesg();
    for (const BufferLine& l : printed()) EXPECT_EQ(l.text.find("lost"), std::string::npos) << l.text;
  }
}

TEST_F(Output, ErrorLineAfterTextOnTheLineStartsItsOwnLine) {
  xPrint("partial");
  saveErrorMesg("Error: e");
  printErrorMesg();
  EXPECT_EQ(printed(), (std::vector<BufferLine>{{3, "partial"}, {3, "   Error: e"}}));
}

// Command and message flow around a completed command, driven through the key loop alone.
TEST(OutputAfterCommand, FirstMessageTakesTheEmptyLineBelowTheCommand) {
  resetConsole();
  vsline* prompt = persistent().vscr.currentLine;
  testTerminal().type("abc\n");
  EXPECT_EQ(grabLine(), 0);
  ASSERT_EQ(prompt->next, persistent().vscr.currentLine);
  EXPECT_EQ(persistent().vscr.currentLine->type, VS_CONT_LINE);  // the empty line Enter leaves
  xMesg("one");
  xMesg("two");
  std::vector<BufferLine> lines;
  for (vsline* l = prompt; l; l = l->next) lines.push_back({l->type, std::string(l->text, l->length)});
  EXPECT_EQ(lines, (std::vector<BufferLine>{{0, ">> abc"}, {3, "   one"}, {3, "   two"}}));
  EXPECT_EQ(consoleState().cmd.first, prompt);
  EXPECT_EQ(consoleState().cmd.last, prompt);  // the command shrank back to its one line
}

TEST(OutputAfterCommand, NewPromptsOnAnEmptyPromptReuseIt) {
  resetConsole();
  int lines = persistent().vscr.lineCount;
  vsline* prompt = persistent().vscr.currentLine;
  initVideoBuf();
  initVideoBuf();
  EXPECT_EQ(persistent().vscr.lineCount, lines);
  EXPECT_EQ(persistent().vscr.currentLine, prompt);
  EXPECT_EQ(std::string(prompt->text, prompt->length), ">> ");
  EXPECT_EQ(consoleState().cmd.first, prompt);
  EXPECT_EQ(consoleState().cmd.readCol, 3);
}

TEST(OutputAfterCommand, OutputWhileTypingGoesAboveTheCommand) {
  resetConsole();
  runConsole("x\n");  // the prompt is not on the window's first row
  testTerminal().type("typed");
  try {
    grabLine();
  } catch (const KeysExhausted&) {
  }
  vsline* cmd = consoleState().cmd.first;
  xMesg("note");
  EXPECT_EQ(cmd->prev, persistent().vscr.currentLine);
  EXPECT_EQ(std::string(persistent().vscr.currentLine->text, persistent().vscr.currentLine->length), "   note");
  EXPECT_EQ(std::string(cmd->text, cmd->length), ">> typed");
  resetConsole();  // the unfinished command would keep later messages above it
}

}  // namespace
