// Real numbers kept in the layers of objects' fields, with no record each: whichever way writes
// a field (a statement, a statement whose value is read, a loop run in doubles, a method, a
// compound assignment, a store by name), every way that reads it after reads that number, on the
// quick route and the general one, in a class of its own fields and in one that inherits them
// through three levels; and the scripts of those cases and of fields of several layers print the
// same both ways.
#include <string>
#include <vector>
#include "support/checked_share.h"
#include "support/route_comparison.h"
#include "support/script_runner.h"

namespace {

const char* const kNumberFieldClasses =
    "nrP = class\n  x = 0\n  y = 0\n  z = 0\n"
    "  common put = function (d) -> r, parent.y = d; r = 0; end\n"
    "  common get = function () -> r, r = parent.y; end\n"
    "  common getTwice = function () -> r, r = parent.get() + parent.get(); end\n"
    "end;\n"
    "nrM = class\n  base = nrP\nend;\n"
    "nrU = class\n  base = nrM\nend;\n"
    "nrL = class\n  base = nrU\nend;\n";

// Each writes nr_k + 0.25 into field y of the object nr_o holds.
const char* const kNumberFieldWriters[] = {
    "nr_o.y = nr_k + 0.25;",
    "nr_o.y = nr_k + 0.25",
    "nr_w = [nr_o.y = nr_k + 0.25, 0];",
    "for nr_i = 1:1, nr_o.y = nr_k + 0.25; end",
    "nr_o.put(nr_k + 0.25);",
    "for nr_i = 1:2, nr_o.put(nr_k + 0.25); end",
    "nr_o@\"y\" = nr_k + 0.25;",
    "nr_o.y = nr_k; nr_o.y += 0.25;",
    "nr_t = nr_k + 0.25; nr_o.y = nr_t; nr_t = 0;",
    "nr_o.y = nr_k + 0.25; nr_o.y = nr_o.y;",
    "nr_l = newlist(0); nr_l.append(nr_o); nr_o = 0; for nr_i = 1:1, (nr_l#nr_i).y = nr_k + 0.25; end; nr_o = nr_l#1;",
    "nr_l = newlist(0); nr_l.append(nr_o); nr_o = 0; for nr_i = 1:2, (nr_l#1).put(nr_k + 0.25); end; nr_o = nr_l#1;",
};

// Each reads field y of the object nr_o holds into nr_v.
const char* const kNumberFieldReaders[] = {
    "nr_v = nr_o.y;",
    "nr_v = 0; for nr_i = 1:1, nr_v = nr_v + nr_o.y; end",
    "nr_v = nr_o.get();",
    "nr_v = 0; for nr_i = 1:2, nr_v = nr_o.get(); end",
    "nr_v = nr_o@\"y\";",
    "nr_l = newlist(0); nr_l.append(nr_o); nr_v = 0; for nr_i = 1:1, nr_v = nr_v + (nr_l#nr_i).y; end",
    "nr_c = nr_o; nr_v = nr_c.y;",
    "nr_v = 0; for nr_i = 1:2, nr_v = nr_o.getTwice() / 2; end",
    "nr_l = newlist(0); nr_l.append(nr_o); nr_v = 0; for nr_i = 1:2, nr_v = (nr_l#1).get(); end",
};

class NumberFieldRoutesTest : public RouteComparisonTest {
 protected:
  void SetUp() override {
    RouteComparisonTest::SetUp();
    runConsole(kNumberFieldClasses);
  }
};

// Writer w then reader r, then the next writer and reader, then w and r again, on one object:
// each reading is the number written last, whatever the ways before left in the field (its
// number, a record a read made of it, a record another holder shares), and no way lets go of a
// record it still hands on (the field stored into itself).
TEST_F(NumberFieldRoutesTest, EveryReaderSeesWhatEveryWriterWroteLast) {
  const size_t writers = std::size(kNumberFieldWriters), readers = std::size(kNumberFieldReaders);
  for (const char* cls : {"nrP", "nrL"})
    for (bool quick : {true, false}) {
      frameState().g_doublesOff = !quick;
      const uint64_t runsBefore = scalarRunsMade();
      for (size_t w = 0; w < writers; ++w)
        for (size_t r = 0; r < readers; ++r) {
          // The checked build takes a diagonal share of the pairs, each writer and reader still among them.
          if ((w + r) % kCheckedShare != 0) continue;
          runConsole(std::string("nr_o = ") + cls + ".new();\n");
          const size_t steps[3][2] = {{w, r}, {(w + 1) % writers, (r + 1) % readers}, {w, r}};
          for (int k = 1; k <= 3; ++k) {
            const char* writer = kNumberFieldWriters[steps[k - 1][0]];
            const char* reader = kNumberFieldReaders[steps[k - 1][1]];
            runConsole("nr_k = " + std::to_string(k) + "; nr_v = -1;\n" + writer + "\n" + reader + "\n");
            EXPECT_EQ(topNumber("nr_v"), k + 0.25)
                << cls << (quick ? " quick: " : " general: ") << writer << " then " << reader;
          }
          expectPoolsConsistent(kNumberFieldWriters[w]);
        }
      EXPECT_EQ(scalarRunsMade() > runsBefore, quick) << cls;
    }
}

// The copies a loop in doubles makes of shared objects (a list holding one object twice, a
// variable holding another's) are changed alone; the originals keep their numbers.
TEST_F(NumberFieldRoutesTest, CopiesChangedInDoublesLeaveTheirOriginals) {
  expectAlikeInDoubles({"for nr_i = 1:3, (nr_l#nr_i).z = nr_i * 0.5; nr_b.x = nr_b.x + nr_i; end",
                        "[(nr_l#1).z, (nr_l#2).z, (nr_l#3).z, nr_a.z, nr_a.x, nr_b.x]"},
                       true,
                       "nr_a = nrL.new(); nr_a.x = 0.5; nr_b = nr_a; nr_l = newlist(0); nr_l.append(nr_a); "
                       "nr_l.append(nr_a); nr_l.append(nrP.new());");
}

// The scripts of number fields and of slots of several layers (a field defined again by derived
// classes) print what they should both ways, the quick one running loops in doubles, and leave
// the pools whole.
TEST_F(NumberFieldRoutesTest, TheFieldScriptsPrintTheSameBothWays) {
  for (const char* script : {"number_fields.vm", "layers.vm"})
    for (bool quick : {true, false}) {
      resetToCommandStart();
      frameState().g_doublesOff = !quick;
      const uint64_t runsBefore = scalarRunsMade();
      for (const std::string& failure : runScriptTest(std::string(VELMO_SCRIPT_TEST_DIR) + "/classes/" + script))
        ADD_FAILURE() << script << (quick ? " quick: " : " general: ") << failure;
      EXPECT_EQ(scalarRunsMade() > runsBefore, quick) << script;
      expectPoolsConsistent(script);
    }
}

}  // namespace
