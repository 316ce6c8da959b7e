// The workspace listing of the shell command ws: one line per variable of the current frame.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "console/console_state.h"
#include "core/output.h"
#include "console/screen.h"
#include "library/builtins/varlist.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "core/symbols.h"
#include "support/console_harness.h"
#include "support/values_builders.h"
#include "values/payload.h"

namespace {

// The listing of a frame of our own, made current for the call only, so the command line's
// variables are left alone.
std::vector<std::string> listing(CallFrame* frame) {
  xPrintLineBrk(0, VS_OUTPUT_LINE);
  vsline* start = persistent().vscr.currentLine;
  CallFrame* saved = persistent().top;
  persistent().top = frame;
  disp_top_varvec_info();
  persistent().top = saved;
  std::vector<std::string> out;
  for (vsline* l = start->next; l; l = l->next) out.emplace_back(l->text, static_cast<size_t>(l->length));
  return out;
}

class WorkspaceListing : public vt::ValuesTest {
 protected:
  void SetUp() override {
    vt::ValuesTest::SetUp();
    resetConsole();
    frame_ = newFunction(4);
  }
  void TearDown() override {
    destroyFunction(frame_);
    vt::ValuesTest::TearDown();
  }
  // A named slot appended to the frame, as a top-level name gets one, then given the value.
  void add(const char* name, Value* value) {
    CallFrame* saved = persistent().top;
    persistent().top = frame_;
    addVar(findSymbolIndex(name), nullptr);
    persistent().top = saved;
    refreshTopVarVec();  // the command line's slots again, as the frame switch found them
    Variable* v = static_cast<Variable*>(frame_->vars->slots[frame_->vars->count - 1]);
    v->value = linkMat(value);  // the slot held the empty value, which needs no release
  }
  CallFrame* frame_ = nullptr;
};

TEST_F(WorkspaceListing, OnlyTheResultSlotListsNothing) {
  add("ans", newRealScalarMat(1));
  EXPECT_TRUE(listing(frame_).empty());
}

TEST_F(WorkspaceListing, NameKindAndSizeByKind) {
  Value* list = vt::listOf({newRealScalarMat(1), newRealScalarMat(2)});
  add("ans", newRealScalarMat(3));
  add("x", vt::realMat(2, 3, {1, 2, 3, 4, 5, 6}));
  add("band", newBandMat(3, 1, 1));
  add("bits", vt::byteMat(1, 2, {1, 0}, true));
  add("s", newStrMatCopy("text"));
  add("nothing", theEmptyMat());
  add("items", list);
  add("z", newCompScalarMat(1, 2));
  add("a_rather_long_name", newIntScalarMat(4));
  EXPECT_EQ(listing(frame_), (std::vector<std::string>{
                                 "   x            real matrix        2x3",
                                 "   band         unknown            3x3",
                                 "   bits         binary matrix     ",
                                 "   s            string            ",
                                 "   nothing      null              ",
                                 "   items        list               2",
                                 "   z            complex scalar     1x1",
                                 "   a_rather_long_name integer scalar     1x1",
                             }));
}

// Typed at the console, ws lists the command line's variables; ans is never among them.
TEST(WorkspaceCommand, ListsTheCommandLineVariables) {
  resetConsole();
  runConsole("wsreal = 2.5\n1 + 1\n");
  std::vector<std::string> lines = runConsole("ws\n");
  bool found = false;
  for (const std::string& l : lines) {
    if (l == "   wsreal       real scalar        1x1") found = true;
    EXPECT_NE(l.rfind("   ans ", 0), 0u) << l;
  }
  EXPECT_TRUE(found);
}

// A library call keeps a factor on its argument; the user still sees the real matrix made.
TEST(WorkspaceCommand, AFactoredMatrixIsListedAsTheRealMatrixItIs) {
  resetConsole();
  runConsole("wsfac = [4, 1, 2; 1, 5, 3]; wsfac2 = [4, 1; 1, 3]; det(wsfac2); svd(wsfac);\n");
  std::vector<std::string> lines = runConsole("ws\n");
  int found = 0;
  for (const std::string& l : lines)
    found += l == "   wsfac        real matrix        2x3" || l == "   wsfac2       real matrix        2x2";
  EXPECT_EQ(found, 2);
}

}  // namespace
