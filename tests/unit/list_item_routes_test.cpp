// Objects held in a list whose fields loops read and write through the list, (x#i).f and
// (x#i).f = e, and whose methods they call, (x#i).f(args), print what the general route prints:
// fields of every access and kind, items that are no objects, lists and objects held twice (the
// store copies them as the general route's change of the place does), methods of no output whose
// value goes to ans, classes mixed in one list. Each command runs both ways and the texts are
// compared.
#include <random>
#include <string>
#include <vector>
#include "support/interrupt_polls.h"
#include "support/route_comparison.h"

namespace {

const char* const kItemClasses =
    "LiP = class\n"
    "  x = 0\n"
    "  v = 1\n"
    "  hits = 0\n"
    "  readonly r = 3\n"
    "  private p = 2\n"
    "  d = 0 in (0 to 50)\n"
    "  common move = function (dt) ->\n"
    "    parent.x = parent.x + parent.v * dt;\n"
    "    if parent.x > 10 || parent.x < 0\n"
    "      parent.v = -parent.v;\n"
    "      parent.hits = parent.hits + 1;\n"
    "    end\n"
    "  end\n"
    "  common energy = function () -> e\n"
    "    e = 0.5 * parent.v * parent.v + parent.p;\n"
    "  end\n"
    "  common push = function (k) -> y\n"
    "    parent.d = parent.d + k;\n"
    "    y = parent.d;\n"
    "  end\n"
    "  common root = function () -> y\n"
    "    parent.x = parent.x + 1;\n"
    "    y = sqrt(parent.x - 5);\n"
    "  end\n"
    "  common spin = function () ->\n"
    "    while 1\n"
    "      parent.hits = parent.hits + 1;\n"
    "    end\n"
    "  end\n"
    "end;\n"
    "LiQ = class\n"
    "  base = LiP\n"
    "  w = 2\n"
    "  common energy = function () -> e\n"
    "    e = parent.w * parent.v;\n"
    "  end\n"
    "end;\n"
    "LiV = class\n"
    "  x = 0\n"
    "  common validate = function () -> ok, ok = parent.x < 7; end\n"
    "  common move = function (dt) ->\n"
    "    parent.x = parent.x + dt;\n"
    "  end\n"
    "end;\n";

class ListItemRoutesTest : public RouteComparisonTest {
 protected:
  void SetUp() override {
    RouteComparisonTest::SetUp();
    runConsole(kItemClasses);
  }
};

// A list of n objects of class C with x = 1..n and v alternating in sign, made anew.
std::string listOf(const std::string& name, const std::string& cls, int n) {
  return name + " = newlist(0); for li_k = 1:" + std::to_string(n) + ", li_o = " + cls + ".new(); li_o.x = li_k; " +
         "li_o.v = (-1) ^ li_k * li_k / 4; " + name + ".append(li_o); end; ";
}

TEST_F(ListItemRoutesTest, FieldsAndMethodsOfListItemsPrintWhatTheGeneralRoutePrints) {
  const std::vector<std::vector<std::string>> cases = {
      // Reads of public and readonly fields, and a private one, a common member and a field the
      // class does not have, which the general route reads or raises on; an index outside, a
      // fractional one, an item that is no object or holds a field of another kind.
      {listOf("li_l", "LiP", 5) + "li_s = 0; for li_i = 1:5, li_s = li_s + (li_l#li_i).x * 2 + li_l#li_i.v - (li_l#li_i).r; end; li_s",
       "li_s = 0; for li_i = 1:6, li_s = li_s + (li_l#li_i).x; end", "[li_s, li_i]",
       "li_s = 0; for li_i = 1:0.5:3, li_s = li_s + (li_l#li_i).x; end", "[li_s, li_i]",
       "li_s = 0; for li_i = 1:3, li_s = li_s + (li_l#li_i).p; end", "[li_s, li_i]",
       "li_s = 0; for li_i = 1:3, li_s = li_s + (li_l#li_i).more; end", "[li_s, li_i]",
       "li_m = (1, li_l#2, \"t\"); li_s = 0; for li_i = 1:3, li_s = li_s + (li_m#li_i).x; end", "[li_s, li_i]",
       "(li_l#3).x = \"text\"; li_s = 0; for li_i = 1:5, li_s = li_s + (li_l#li_i).x; end", "[li_s, li_i]",
       "(li_l#4).extra = 7; li_s = 0; for li_i = 4:5, li_s = li_s + (li_l#li_i).v + (li_l#4).extra; end; li_s"},
      // Stores: into fields as they stand, fields of another kind, a class's shared default, a
      // dynamic field; a list held twice, an object held by a variable too, a readonly field, a
      // field with a domain, a class with a validator, a list variable with a domain.
      {listOf("li_l", "LiP", 4) + "li_c = li_l; li_o = li_l#2; li_z = LiP.new(); "
       "for li_i = 1:4, (li_l#li_i).x = li_i * 10; (li_l#li_i).hits = (li_l#li_i).hits + (li_l#li_i).x; end; "
       "[(li_l#1).x, (li_l#2).hits, (li_c#1).x, li_o.x, li_z.hits]",
       "(li_l#3).x = \"s\"; for li_i = 1:4, (li_l#li_i).x = -li_i; end; [(li_l#3).x, (li_c#3).x]",
       "(li_l#1).extra = 1; for li_i = 1:3, (li_l#1).extra = (li_l#1).extra * 3; end; (li_l#1).extra",
       "for li_i = 1:3, (li_l#li_i).r = 1; end", "li_i",
       "for li_i = 1:3, (li_l#li_i).d = li_i * 20; end", "[li_i, (li_l#2).d]",
       listOf("li_w", "LiV", 3) + "for li_i = 1:3, (li_w#li_i).x = li_i * 3; end", "[li_i, (li_w#2).x]",
       "li_dd = function (o) -> r, l = newlist(0) in _list; l.append(o); for i = 1:2, (l#1).x = i; end; r = (l#1).x; end; "
       "li_dd(LiP.new())",
       "for li_i = 1:3, (li_l#li_i + 3).x = li_i; end", "[li_i, (li_l#4).x]"},
      // Methods: of no output, whose value goes to ans at the command line and nowhere inside a
      // function; of one; overridden in a subclass mixed into the list; reaching a private field;
      // a domain and a validator; receivers held twice; a method that changes its receiver and
      // then meets a complex square root.
      {listOf("li_l", "LiP", 3) + "li_l.append(LiQ.new()); li_c = li_l; li_o = li_l#1; li_e = 0; "
       "for li_t = 1:20, for li_i = 1:4, (li_l#li_i).move(0.75); li_e = li_e + (li_l#li_i).energy(); end; end; "
       "[li_e, (li_l#1).x, (li_l#4).hits, (li_c#1).x, li_o.x]",
       "for li_i = 1:4, (li_l#li_i).move(1); end; ans",
       "li_mv = function (l, n) -> r, r = 0; for t = 1:n, for i = 1:#l, (l#i).move(0.5); r = r + (l#i).x; end; end; end; "
       "li_mv(li_l, 7)",
       "li_s = 0; for li_i = 1:4, li_s = li_s + (li_l#li_i).push(li_i * 6); end", "[li_s, li_i, (li_l#2).d]",
       listOf("li_w", "LiV", 2) + "for li_i = 1:4, (li_w#1).move(2); end", "[li_i, (li_w#1).x]",
       "li_s = 0; for li_i = 1:3, li_s = li_s + (li_l#1).root(); end", "[li_s, li_i, (li_l#1).x]",
       "li_p = LiP.new(); li_p.x = 3; li_s = 0; for li_i = 1:4, li_s = li_s + li_p.root(); end", "[li_s, li_i, li_p.x]",
       "li_s = 0; for li_i = 1:3, li_s = li_s + (li_l#li_i).energy() + (li_l#li_i).x; end; li_s",
       "for li_i = 1:2, (li_l#li_i).move(); end", "li_n = (1, 2); for li_i = 1:2, (li_n#li_i).move(1); end"},
      // A method that changes its receiver, its statement going on past it: refused in doubles,
      // as the general route would run it again after a stop there.
      {listOf("li_l", "LiP", 3) + "li_u = [1, 2]; li_s = 0; for li_i = 1:3, li_s = li_s + (li_l#li_i).push(1) + li_u[li_i]; end",
       "[li_s, li_i, (li_l#3).d]"},
  };
  expectBothRoutesAlike(cases, 3);
}

// Stopped by the interrupt inside a method of an item, or between calls, the item keeps every
// change made so far, whichever route the loop took.
TEST_F(ListItemRoutesTest, AnInterruptedLoopOfItemMethodsLeavesItsItemsConsistent) {
  expectInterruptedBothWays(
      listOf("li_l", "LiP", 3) + "li_c = li_l;", "for li_i = 1:1e15, (li_l#(li_i % 3 + 1)).push(1); (li_l#2).spin(); end",
      kLoopStops, [](const Stopped&) {
        runConsole("li_a = (li_l#2).d + (li_l#1).d; li_b = (li_l#2).hits; li_k = (li_c#2).d + (li_c#2).hits;\n");
        EXPECT_EQ(topNumber("li_a"), 1);
        EXPECT_GT(topNumber("li_b"), 0);
        EXPECT_EQ(topNumber("li_k"), 0);
      });
}

// Random loops (fixed seed) over a list of objects of two classes, now and then an item that is
// no object: reads, stores and method calls through computed positions (some outside the list),
// the list or an item held twice part way.
class ItemProgram {
 public:
  explicit ItemProgram(uint32_t seed) : rng_(seed) {}
  // Whether the program holds the list, or one of its objects, in a second variable.
  bool copied = false, held = false;
  std::string make() {
    std::string s = listOf("li_l", "LiP", 4) + "li_l.append(LiQ.new()); li_a = 1; li_b = 0.5; ";
    if (pick(5) == 0) s += "li_l.append(3); ";
    copied = pick(4) == 0;
    held = pick(4) == 0;
    if (copied) s += "li_c = li_l; ";
    if (held) s += "li_o = li_l#" + std::to_string(1 + pick(4)) + "; ";
    s += "for li_i = 1:" + std::to_string(2 + pick(6)) + ", ";
    for (int k = 0; k < 4; ++k) s += statement();
    return s + "end;";
  }

 private:
  std::mt19937 rng_;
  uint32_t pick(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
  std::string index() {
    switch (pick(8)) {
      case 0: return "li_i";
      case 1: return std::to_string(pick(6) + 1);
      case 2: return "(li_i + " + std::to_string(pick(4)) + ")";
      default: return "(li_i % 5 + 1)";
    }
  }
  std::string field() { static const char* f[] = {"x", "v", "hits"}; return f[pick(3)]; }
  std::string number(int depth) {
    switch (depth > 1 ? pick(3) : pick(6)) {
      case 0: return pick(2) ? "li_a" : "li_b";
      case 1: { static const char* k[] = {"0", "1", "2", "-1", "0.5"}; return k[pick(5)]; }
      case 2: return "(li_l#" + index() + ")." + field();
      case 3: return "(li_l#" + index() + ").energy()";
      default: {
        static const char* op[] = {" + ", " - ", " * "};
        return "(" + number(depth + 1) + op[pick(3)] + number(depth + 1) + ")";
      }
    }
  }
  std::string statement() {
    switch (pick(5)) {
      case 0: return std::string(pick(2) ? "li_a" : "li_b") + " = " + number(0) + "; ";
      case 1: return "(li_l#" + index() + ")." + field() + " = " + number(1) + "; ";
      case 2: return "(li_l#" + index() + ").move(" + number(2) + "); ";
      case 3: return "if " + number(1) + " > " + number(1) + ", (li_l#" + index() + ").x = li_a; end; ";
      default: return "li_a = li_a + (li_l#" + index() + ").push(1) * 0.5; ";
    }
  }
};

TEST_F(ListItemRoutesTest, RandomLoopsOverListItemsPrintWhatTheGeneralRoutePrints) {
  ItemProgram gen(20260414);
  ProgramsCompared done = compareProgramsBothWays(120, [&gen] { return gen.make(); }, [&gen](const std::string& path) {
    std::string fields;
    for (int k = 1; k <= 5; ++k)
      for (const char* name : {"x", "v", "hits", "d"})
        fields += std::string(fields.empty() ? "" : ", ") + "(li_l#" + std::to_string(k) + ")." + name;
    std::vector<std::string> commands = {"run(\"" + path + "\")", "sprintf(\"%.17g %.17g %.17g\", li_a, li_b, li_i)",
                                         everyDigit("[" + fields + "]")};
    if (gen.copied) commands.push_back("[(li_c#1).x, (li_c#2).v, (li_c#5).hits]");
    if (gen.held) commands.push_back("[li_o.x, li_o.v, li_o.hits]");
    return commands;
  });
  EXPECT_GT(done.quickRuns, uint64_t(checkedRows(60)));
}

}  // namespace
