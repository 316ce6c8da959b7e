// Where the errors of scripts point: the file and the line that holds the failing text, the
// opening a script leaves unclosed, and the prompt after the command that ran a script.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "frontend/input.h"
#include "support/console_harness.h"
#include "support/recent_lines.h"
#include "support/script_files.h"
#include "support/velmo_env.h"

namespace {

class ScriptErrorPlacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetConsole();
  }
};

// The error lines (from "Error" on) a typed command printed.
std::vector<std::string> errorsOf(const std::string& command) {
  std::vector<std::string> out;
  for (const std::string& l : runConsole(command + "\n")) {
    size_t at = l.find("Error");
    if (at != std::string::npos && l.rfind(">> ", 0) != 0) out.push_back(l.substr(at));
  }
  return out;
}

struct ScriptCase {
  const char* what;
  const char* text;                  // the script a.vm
  std::vector<std::string> errors;   // what run("a.vm") prints, from "Error" on
};

TEST_F(ScriptErrorPlacesTest, ErrorsNameTheFileAndTheLineOfTheFailingText) {
  const ScriptCase cases[] = {
      {"first line", "c = zz + 1;\nb = 2;\n", {"Error a.vm 1: symbol \"zz\" not defined"}},
      {"middle line", "a = 1;\nb = 2;\nc = zz + 1;\nd = 4;\n", {"Error a.vm 3: symbol \"zz\" not defined"}},
      {"last line", "a = 1;\nb = 2;\nc = zz + 1;\n", {"Error a.vm 3: symbol \"zz\" not defined"}},
      // The end of the file ends the statement, which is still the file's.
      {"last line without a line end", "a = 1;\nb = zz", {"Error a.vm 2: symbol \"zz\" not defined"}},
      {"name ended by a line end", "a = 1;\nb = zz\n", {"Error a.vm 2: symbol \"zz\" not defined"}},
      {"after a statement on the same line", "a = 1; b = zz;\n", {"Error a.vm 1: symbol \"zz\" not defined"}},
      {"run time", "d = [1, 2, 3];\na = 1;\nb = 2;\nc = 3;\ne = d[5];\n",
       {"Error a.vm 5 \"d[5]\": index value 5 out of bound 1-3"}},
      {"CR LF line ends", "a = 1;\r\nb = 2;\r\nc = zz;\r\n", {"Error a.vm 3: symbol \"zz\" not defined"}},
      {"lone CR line ends", "a = 1;\rb = zz;\r", {"Error a.vm 2: symbol \"zz\" not defined"}},
      // Inside a multi-line statement: the line of the failing part.
      {"continued line", "x = [1, 2, 3];\ny = x[1] + ...\n  x[9];\n",
       {"Error a.vm 3 \"x[9]\": index value 9 out of bound 1-3"}},
      {"group over lines", "z = (1 +\n\n zz);\n", {"Error a.vm 3: symbol \"zz\" not defined"}},
      {"after a block comment over lines", "/* a\n b */ q = zz;\n", {"Error a.vm 2: symbol \"zz\" not defined"}},
      {"lexer", "a = 1;\nb = 1 ? 2;\n", {"Error a.vm 2: unrecognized token"}},
      // Inside a function body: when it is read, and when it runs.
      {"function body read", "g = function (x) -> y,\n  y = x + 1;\n  y = y + qq;\nend;\n",
       {"Error a.vm 3: symbol \"qq\" not defined"}},
      {"function body run", "g = function (x) -> y,\n  y = x + 1;\n  y = y[7];\nend;\ng(1);\n",
       {"Error a.vm 3 \"y[7]\": index value 7 out of bound 1-1"}},
      {"in a loop", "s = 0;\nfor k = 1:2\n  s = s + k;\n  t = s[4];\nend\n",
       {"Error a.vm 4 \"s[4]\": index value 4 out of bound 1-1"}},
      {"several", "zz1\nok = 1;\n\nzz2\n", {"Error a.vm 1: symbol \"zz1\" not defined", "Error a.vm 4: symbol \"zz2\" not defined"}},
      // An argument refused by its input's domain: the call's line and text, the function it
      // names and the kind of the value, not the definition's line.
      {"argument out of domain", "f = function (n in _Z) -> y, y = n + 1; end;\na = 1;\nb = f(2.5);\n",
       {"Error a.vm 3 \"f(2.5)\": in function call of 'f', argument No. 1 (real scalar) is out of domain"}},
      {"argument of a function called in a function",
       "f = function (n in _Z) -> y, y = n + 1; end;\ng = function (h, x) -> y,\n  y = 0;\n  y = h(x);\nend;\nc = g(f, \"s\");\n",
       {"Error a.vm 4 \"h(x)\": in function call of 'h', argument No. 1 (string) is out of domain"}},
      {"argument of a method",
       "acct = class\n  balance = 0\n  common deposit = function (v in _R) -> y,\n"
       "    parent.balance = parent.balance + v; y = parent.balance;\n  end\nend;\n"
       "a = acct.new();\na.deposit(5);\na.deposit(\"fifty\");\n",
       {"Error a.vm 9 \"a.deposit(fifty)\": in function call of 'a.deposit', argument No. 1 (string) is out of domain"}},
      // A constant default outside its builtin domain is refused as the function is read.
      {"default outside its domain", "a = 1;\nfd = function () -> y,\n  q = 2.5 in _Z;\n  y = q;\nend;\n",
       {"Error a.vm 3: default of variable is not in domain"}},
  };
  std::string dir = makeTempDir("velmo-places");
  Libpaths paths(dir);
  for (const ScriptCase& c : cases) {
    writeFile(dir + "/a.vm", c.text);
    EXPECT_EQ(errorsOf("run(\"a.vm\")"), c.errors) << c.what;
  }
  // Statements after an error run.
  writeFile(dir + "/a.vm", "a = 1;\nb = zz;\nd = 4;\n");
  errorsOf("run(\"a.vm\")");
  EXPECT_EQ(topNumber("d"), 4);
}

TEST_F(ScriptErrorPlacesTest, AFileRunByAFileIsNamedAndTheCallerKeepsItsCount) {
  std::string dir = makeTempDir("velmo-places");
  Libpaths paths(dir);
  writeFile(dir + "/outer.vm", "ao = 1;\nrun(\"inner.vm\");\nbo = zz;\n");
  writeFile(dir + "/inner.vm", "\n\nci = yy;\n");
  EXPECT_EQ(errorsOf("run(\"outer.vm\")"),
            (std::vector<std::string>{"Error inner.vm 3: symbol \"yy\" not defined",
                                      "Error outer.vm 3: symbol \"zz\" not defined"}));
  // The inner script's last statement, with no line end, is still its own.
  writeFile(dir + "/outer.vm", "run(\"inner.vm\")\nbo = zz;\n");
  writeFile(dir + "/inner.vm", "x = [1];\nci = x[3]");
  EXPECT_EQ(errorsOf("run(\"outer.vm\")"),
            (std::vector<std::string>{"Error inner.vm 2 \"x[3]\": index value 3 out of bound 1-1",
                                      "Error outer.vm 2: symbol \"zz\" not defined"}));
  // A run on a script's last line without a line end: the caller ends after the callee.
  writeFile(dir + "/outer.vm", "oa = 1;\nrun(\"inner.vm\")");
  writeFile(dir + "/inner.vm", "ib = 2;\nic = zz;\n");
  EXPECT_EQ(errorsOf("run(\"outer.vm\"); after = 3"),
            (std::vector<std::string>{"Error inner.vm 2: symbol \"zz\" not defined"}));
  EXPECT_EQ(topNumber("after"), 3);
  EXPECT_TRUE(readingConsole());
}

TEST_F(ScriptErrorPlacesTest, AScriptEndingInsideAnOpeningNamesItsFileAndWhereItBegan) {
  const ScriptCase cases[] = {
      {"bracket", "a = 1;\nb = (2 + 3;\nc = 4;\nd = 5;\n",
       {"Error a.vm 2: unexpected EOF while reading token -- '(' opened on line 2 is not closed"}},
      {"matrix", "a = [1, 2\n", {"Error a.vm 1: unexpected EOF while reading token -- '[' opened on line 1 is not closed"}},
      {"string", "a = 1;\ns = \"abc\n\n", {"Error a.vm 2: unexpected EOF -- string opened on line 2 is not closed"}},
      {"comment", "a = 1;\n/* note\n\n", {"Error a.vm 2: unexpected EOF -- comment opened on line 2 is not closed"}},
      {"definition", "g = function (x) -> y,\n  y = x + 1;\n\n",
       {"Error a.vm 1: unexpected EOF while reading token -- 'function' opened on line 1 is not closed"}},
  };
  std::string dir = makeTempDir("velmo-places");
  Libpaths paths(dir);
  for (const ScriptCase& c : cases) {
    writeFile(dir + "/a.vm", c.text);
    EXPECT_EQ(errorsOf("run(\"a.vm\")"), c.errors) << c.what;
    EXPECT_TRUE(readingConsole()) << c.what;
  }
  // Every script goes: the caller's statements after the run do not run.
  writeFile(dir + "/outer.vm", "run(\"a.vm\");\nnotrun = 1;\n");
  writeFile(dir + "/a.vm", "\nx = {1,\n");
  EXPECT_EQ(errorsOf("run(\"outer.vm\")"),
            (std::vector<std::string>{"Error a.vm 2: unexpected EOF while reading token -- '{' opened on line 2 is not closed"}));
  EXPECT_EQ(topValue("notrun"), nullptr);
  EXPECT_TRUE(readingConsole());
}

// Typed commands keep the console's numbering (its lines from the start of the session), the
// line of the failing text included.
TEST_F(ScriptErrorPlacesTest, TypedCommandsNameTheConsoleLineOfTheFailingText) {
  runConsole("tq = 1\n");
  runConsole("zz + 1\n");
  EXPECT_TRUE(recentLinesContain(undefinedSymbolLine("zz"), 2));
  runConsole("tq = 1 + ...\n zz\n");
  EXPECT_TRUE(recentLinesContain(undefinedSymbolLine("zz"), 2));
  int last = getCurrLineNum();
  runConsole("tq = (1 +\n zz +\n 2)\n");
  EXPECT_TRUE(recentLinesContain("   Error  " + std::to_string(last + 2) + ": symbol \"zz\" not defined", 2));
}

// The prompt comes back after the command that ran a script, however the script ends.
TEST_F(ScriptErrorPlacesTest, ThePromptComesBackAfterEveryScript) {
  const struct { const char* what; const char* text; } endings[] = {
      {"last statement with ;", "pa = 1;\npb = 2;\n"},
      {"last statement without ;", "pa = 1;\npb = 2\n"},
      {"no line end", "pa = 1;\npb = 2;"},
      {"an error", "pa = 1;\npb = zz;\n"},
      {"a blank line and a comment", "pa = 1;\n\n% done\n"},
      {"an empty file", ""},
      {"an unclosed bracket", "pa = (1;\n"},
      {"a script it ran", "run(\"b.vm\");\n"},
  };
  std::string dir = makeTempDir("velmo-places");
  Libpaths paths(dir);
  writeFile(dir + "/b.vm", "pc = 3;\n");
  int n = 0;
  for (const auto& e : endings) {
    // with runs a file once: each ending has a file of its own.
    std::string file = "a" + std::to_string(++n) + ".vm";
    writeFile(dir + "/" + file, e.text);
    for (const std::string& command : {"run(\"" + file + "\")", "run(\"" + file + "\");", "with(\"" + file + "\")"}) {
      runConsole(command + "\n");
      std::vector<BufferLine> lines = typedBufferLines();
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.back().text.substr(0, 2), ">>") << e.what << ", " << command;
      // The next command is typed under that prompt.
      std::vector<std::string> out = runConsole("pz = 40 + 2\n");
      ASSERT_FALSE(out.empty());
      EXPECT_EQ(out[0], ">> pz = 40 + 2") << e.what << ", " << command;
      EXPECT_EQ(topNumber("pz"), 42) << e.what << ", " << command;
    }
  }
}

}  // namespace
