// The general builtins called through the table: clocks, sleep, trivial, the small
// information and constructor builtins, console output, and scripts along libpaths.
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include "runtime/frames/bftable.h"
#include "core/exits.h"
#include "runtime/frames/variables.h"
#include "frontend/globals.h"
#include "frontend/input.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "support/script_files.h"
#include "support/command_fixtures.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/value_makers.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/hash.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// Calls builtins through their registered records with values built on the spot, then checks the
// result, the newest screen lines, the record's fields or the input source on top. Results that
// are shared values are compared by pointer, not by content. The script tests never execute what
// they open: run and with leave the script as the current input source, and popSource reads its
// name and goes back to the console. A test must therefore pop after each call that opens a file,
// or the next look at the current name sees the old script.
class GeneralBuiltinsTest : public ParsedCommandTest {
 protected:
  // A script can still be on top when an assertion ends a test before popSource, so the file list
  // is reset here too, ahead of the base fixture's own cleanup.
  void TearDown() override {
    resetFileList();
    ParsedCommandTest::TearDown();
  }
};

// Gives the registered record itself, not a copy, so a change to it would be seen by later tests.
// The name must be registered, because the looked-up index goes to getBf unchecked.
Bfunc* recordOf(const char* name) { return bfOf(getBf(findBuiltin(findSymbolIndex(name)))); }
Value* call(const char* name, Value* arg) { return callBf(recordOf(name), arg, nullptr); }

// The newest screen line after f ended the command with an error.
std::string lastErrorLine(const std::function<void()>& f) {
  // The screen is read after endsWithError has run f, so the line is the one f left. A call that
  // succeeds gives "no error", which matches none of the expected messages.
  return endsWithError(f) ? recentLines(1).back() : "no error";
}

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

TEST_F(GeneralBuiltinsTest, ClockAndElapsedTime) {
  Value* t = call("clock", theEmptyMat());
  ASSERT_EQ(t->l2type, L2_REAL_SCALAR);
  EXPECT_GE(t->rdata[0], 0.0);
  // An argument is turned from seconds into clock units of a millionth: 2 gives 2000000, and etime
  // divides by the same factor.
  EXPECT_EQ(call("clock", realRow({2}))->rdata[0], 2000000.0);
  EXPECT_EQ(call("clock", intRow({3}))->rdata[0], 3000000.0);
  EXPECT_EQ(call("clock", str("a"))->l2type, L2_REAL_SCALAR);

  // Some processor time, then the seconds since t0.
  Value* t0 = call("clock", theEmptyMat());
  // The volatile sink keeps the compiler from dropping a loop whose result nobody reads; without
  // the work, the elapsed time could come out as 0.
  volatile double sink = 0;
  for (int k = 0; k < 3000000; ++k) sink = sink + std::sqrt(static_cast<double>(k));
  Value* since = call("etime", t0);
  EXPECT_GT(since->rdata[0], 0.0);
  EXPECT_LT(since->rdata[0], 10.0);

  struct Case { const char* name; Value* x; double seconds; };
  // Two times come as a value list or as one value of two elements; the result is second minus
  // first over 1000000. The range starts at 0 with step 500000, so its elements 0 and 500000 give
  // 0.5.
  const Case cases[] = {
      {"two arguments", vlist({realRow({1000000}), realRow({4000000})}), 3.0},
      {"real pair", realRow({1000000, 2500000}), 1.5},
      {"integer pair", intRow({1000000, 3000000}), 2.0},
      {"range pair", newRngMat(1, 2, 0, 500000), 0.5},
      {"integer and real", vlist({intRow({0}), realRow({1000000})}), 1.0},
  };
  for (const Case& c : cases) EXPECT_EQ(call("etime", c.x)->rdata[0], c.seconds) << c.name;
  EXPECT_GT(call("etime", intRow({0}))->rdata[0], -1.0);

  struct Bad { const char* name; Value* x; const char* message; };
  // The empty value counts as no argument, and a value list counts by its items. Argument numbers
  // in the messages start at zero, so a bad second argument is reported as No. 1.
  const Bad bad[] = {
      {"no argument", theEmptyMat(), "calling 'etime' with 0 arguments, should be between 1 and 2"},
      {"three arguments", vlist({realRow({1}), realRow({2}), realRow({3})}),
       "calling 'etime' with 3 arguments, should be between 1 and 2"},
      {"a string", str("ab"), "while calling 'etime' argument not in domain"},
      {"a one-character string", str("a"), "while calling 'etime' argument not in domain"},
      {"a bad second argument", vlist({realRow({1}), str("x")}), "calling 'etime', invalid value for argument No. 1 "},
      {"a bad first argument", vlist({str("x"), realRow({1})}), "calling 'etime', invalid value for argument No. 0 "},
  };
  for (const Bad& b : bad) EXPECT_TRUE(contains(lastErrorLine([&] { call("etime", b.x); }), b.message)) << b.name;
}

TEST_F(GeneralBuiltinsTest, TimeSleepAndTheirDescriptors) {
  Value* now = call("time", theEmptyMat());
  ASSERT_EQ(now->l2type, L2_STRING);
  // The usual C time text has 25 characters with its closing newline; 24 means that the newline
  // was taken off.
  EXPECT_EQ(now->len, 24u);
  EXPECT_EQ(text(now).find('\n'), std::string::npos);

  // Only the least time is checked: a sleep never ends early, while a loaded machine may wake
  // it late by any amount.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(call("sleep", realRow({0.05})), theEmptyMat());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_EQ(call("sleep", realRow({-1})), theEmptyMat());
  // The kind matters as well as the number: integer 1 is refused although real 0.05 and -1 pass.
  // NaN and infinity are real but give no usable length of time.
  for (Value* x : {intRow({1}), realRow({NAN}), realRow({HUGE_VAL}), str("1")})
    EXPECT_TRUE(contains(lastErrorLine([&] { call("sleep", x); }), "while calling 'sleep' argument not in domain"));

  // None of these may run while code is parsed.
  for (const char* name : {"clock", "time", "etime", "sleep", "run", "with", "exist"})
    EXPECT_EQ(recordOf(name)->is_volatile, 1) << name;
  EXPECT_EQ(recordOf("trivial")->nparams, 1u);
  EXPECT_EQ(recordOf("etime")->ninputs, 2u);
  // clock declares no input although it accepts one, as the first test shows: the declared inputs
  // do not limit what callBf hands to the body.
  EXPECT_EQ(recordOf("clock")->ninputs, 0u);
  EXPECT_EQ(recordOf("clock")->inputs, nullptr);
  for (const char* name : {"type", "stack", "objsizes", "hashcode"}) EXPECT_EQ(recordOf(name)->is_volatile, 0) << name;
  for (const char* name : {"type", "exist", "stack", "with", "objsizes", "hashcode"}) {
    Bfunc* f = recordOf(name);
    EXPECT_EQ(f->nparams, 0u) << name;
    EXPECT_EQ(f->ninputs, 1u) << name;
    EXPECT_EQ(f->inputs->value, theEmptyMat()) << name;
  }
  EXPECT_STREQ(getSymbolName(recordOf("with")->inputs->symbol), "fname");
}

TEST_F(GeneralBuiltinsTest, TypeExistHashcodeAndConstructors) {
  struct Case { const char* name; Value* x; const char* type; };
  const Case cases[] = {
      {"number", realRow({3}), "numeric"},
      {"range", newRngMat(1, 5, 1, 1), "numeric"},
      {"complex", newCompScalarMat(1, 2), "numeric"},
      {"array", newRMDM_Mat(2, newVector(2)), "numeric"},
      {"string", str("a"), "string"},
      {"builtin", getBf(findBuiltin(findSymbolIndex("clock"))), "bf"},
      {"empty", theEmptyMat(), "unknown"},
      {"list", listOf({realRow({1})}), "list"},
      {"stack", call("stack", theEmptyMat()), "stack"},
      {"queue", call("queue", theEmptyMat()), "queue"},
      {"DNE", theDneMat(), "unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(call("type", c.x)), c.type) << c.name;

  // Only the DNE value counts as missing here; the empty value and a real zero both exist. The
  // results are the shared truth values, hence the pointer comparison.
  EXPECT_EQ(call("exist", theDneMat()), theFalseMat());
  EXPECT_EQ(call("exist", theEmptyMat()), theTrueMat());
  EXPECT_EQ(call("exist", realRow({0})), theTrueMat());

  Value* h = call("hashcode", realRow({1, 2, 3}));
  ASSERT_EQ(h->l2type, L2_REAL_SCALAR);
  // The two rows are separate values with equal elements, so the hash has to come from the content
  // and not from the address.
  EXPECT_EQ(h->rdata[0], call("hashcode", realRow({1, 2, 3}))->rdata[0]);
  EXPECT_EQ(h->rdata[0], static_cast<double>(getMatHashCode(realRow({1, 2, 3}))));
  // These bytes are negative where char is signed, and the hash must still come out as zero or
  // more.
  EXPECT_GE(call("hashcode", str("\xff\xff"))->rdata[0], 0.0);

  // Pointers hold the value itself with one more link.
  Value* x = linkMat(realRow({1, 2}));  // the test's own link
  for (const char* name : {"newpointer", "newptrset", "newptrnset"}) {
    // x carries the test's link, so the pointer's link makes two. Releasing p must give back
    // exactly one, or x would leak or be freed while the test still uses it.
    Value* p = call(name, x);
    EXPECT_EQ(p->xdata, x) << name;
    EXPECT_EQ(x->status, MAT_TEMP + 2 * MAT_LINK) << name;
    releaseMat(p);
    EXPECT_EQ(x->status, MAT_TEMP + MAT_LINK) << name;
  }
  EXPECT_EQ(call("newpointer", x)->l2type, L2_POINTER);
  EXPECT_EQ(call("newptrset", x)->len, 1u);
  EXPECT_EQ(call("newptrnset", x)->len, 2u);
  EXPECT_EQ(call("stack", realRow({4}))->l2type, L2_STACK);
}

TEST_F(GeneralBuiltinsTest, ConsoleOutputOfScripts) {
  EXPECT_EQ(call("disp", str("hi there")), theEmptyMat());
  EXPECT_EQ(recentLines(1).back(), "   hi there");
  std::string before = recentLines(1).back();
  // disp prints strings only; a number is accepted without an error and adds no line.
  EXPECT_EQ(call("disp", realRow({3})), theEmptyMat());
  EXPECT_EQ(recentLines(1).back(), before);

  std::string last = lastErrorLine([] { call("panic", str("stop")); });
  // panic writes its text first and this line after it, so the text is looked for among the last
  // two lines.
  EXPECT_EQ(last, "   panicked");
  EXPECT_TRUE(recentLinesContain("   stop", 2));

  Value* x = realRow({1, 2});
  EXPECT_EQ(call("matinfo", x), theEmptyMat());
  // A search from position 0 that finds the text at 0 is a prefix test; the address after "0x"
  // changes from run to run. No links are counted, as x is a fresh temporary.
  EXPECT_EQ(recentLines(1).back().rfind("   nrows=1, ncols=2, nlinks = 0, status= 1, mat=0x", 0), 0u);
  EXPECT_TRUE(contains(recentLines(1).back(), ",l2type=real matrix, l2typenumval=3"));

  EXPECT_EQ(call("objsizes", theEmptyMat()), theEmptyMat());
  // Exactly 17 lines are printed, heading included. A size added to or taken from the output
  // shifts lines.front(), so this count must change with it.
  std::vector<std::string> lines = recentLines(17);
  EXPECT_EQ(lines.front(), "   runtime obj sizes:");
  EXPECT_EQ(lines[1], "   Matrix size: " + std::to_string(sizeof(Value)));
  EXPECT_EQ(lines.back().rfind("   xlistnode size: ", 0), 0u);
}

// ---- scripts ----

std::string builtinsTempDir() { return makeTempDir("velmo-bf"); }

// Sets the file time outright, so a test decides when a file counts as changed without waiting.
void setMtime(const std::string& path, time_t t) {
  struct utimbuf times {t, t};
  utime(path.c_str(), &times);
}

// The name of the input source on top, back at the console after it.
std::string popSource() {
  // The name must be read before the reset, which takes the source away.
  std::string name = getCurrentFileName();
  resetFileList();
  return name;
}

TEST_F(GeneralBuiltinsTest, RunOpensScriptsAlongLibpaths) {
  std::string a = builtinsTempDir(), b = builtinsTempDir();
  writeFile(b + "/both.vm", "1");
  writeFile(b + "/only_b.vm", "1");
  writeFile(a + "/both.vm", "1");
  // One directory ends in a slash and the other does not; both forms must work as a search path.
  Libpaths paths({a, b + "/"});
  EXPECT_EQ(call("run", str("only_b.vm")), theNullMat());
  // The source keeps the name as the caller wrote it, not the path where it was found.
  EXPECT_EQ(popSource(), "only_b.vm");
  EXPECT_EQ(call("run", str("both.vm")), theNullMat());
  EXPECT_EQ(popSource(), "both.vm");
  EXPECT_EQ(call("run", str((b + "/both.vm").c_str())), theNullMat());
  EXPECT_EQ(popSource(), b + "/both.vm");

  std::string top = getCurrentFileName();
  EXPECT_TRUE(contains(lastErrorLine([] { call("run", str("none.vm")); }), "opening file 'none.vm' failed"));
  EXPECT_TRUE(contains(lastErrorLine([] { call("run", realRow({3})); }), "file name 'real scalar' not a string"));
  // Neither failure may leave a half-opened source behind: the one on top is still the one from
  // before.
  EXPECT_EQ(getCurrentFileName(), top);
}

TEST_F(GeneralBuiltinsTest, WithRunsAFileAgainOnlyAfterItChanged) {
  std::string dir = builtinsTempDir();
  std::string path = dir + "/w.vm";
  writeFile(path, "1");
  setMtime(path, 1000000000);
  Libpaths paths({dir});
  std::string top = getCurrentFileName();

  EXPECT_EQ(call("with", str("w.vm")), theNullMat());
  EXPECT_EQ(popSource(), "w.vm");
  // The file time equals the recorded one, so the call succeeds without opening anything and the
  // console stays on top.
  EXPECT_EQ(call("with", str("w.vm")), theNullMat());
  EXPECT_EQ(getCurrentFileName(), top);
  // The same file by its full path is the same entry.
  EXPECT_EQ(call("with", str(path.c_str())), theNullMat());
  EXPECT_EQ(getCurrentFileName(), top);
  // Two seconds later than the recorded time, so the next call opens the file again. That call
  // uses the full path, and the short name after it finds the renewed record.
  setMtime(path, 1000000002);
  EXPECT_EQ(call("with", str(path.c_str())), theNullMat());
  EXPECT_EQ(popSource(), path);
  EXPECT_EQ(call("with", str("w.vm")), theNullMat());
  EXPECT_EQ(getCurrentFileName(), top);

  // Unlike run, with passes over a value that is no string: no error and no new source.
  EXPECT_EQ(call("with", realRow({3})), theNullMat());
  EXPECT_EQ(getCurrentFileName(), top);

  // A file that does not exist yet leaves no record, so it runs once it is there.
  EXPECT_TRUE(contains(lastErrorLine([] { call("with", str("later.vm")); }), "opening file 'later.vm' failed"));
  writeFile(dir + "/later.vm", "1");
  EXPECT_EQ(call("with", str("later.vm")), theNullMat());
  EXPECT_EQ(popSource(), "later.vm");
}

}  // namespace
