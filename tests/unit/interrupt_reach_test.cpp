// Ctrl-C reaches every long computation of our own: each command below would run for many
// seconds; stopped early by the interrupt, it assigns nothing, leaves its inputs as they were,
// and the console takes the next command.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "core/exits.h"
#include "frontend/input.h"
#include "runtime/frames/funcstack.h"
#include "support/console_harness.h"
#include "support/interrupt_rows.h"
#include "support/interrupt_polls.h"
#include "support/script_files.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"

namespace {

class InterruptConsoleReachTest : public InterruptedConsoleTest {
 protected:
  void TearDown() override {
    g_interruptPending = 0;
    runConsole("ir_x = 0; ir_y = 0; ir_s = 0; ir_f = 0; ir_r = 0;\n");  // the large inputs go
    InterruptedConsoleTest::TearDown();
  }
};

// Twenty million real numbers (a range or a sum of zeros would be read through a real copy,
// which polls before the loop a row means).
constexpr const char* kHalves = "ir_x = rand(1, 20000000); ir_y = ir_x[20000000];";
constexpr const char* kHalvesIntact = "ir_x[20000000] == ir_y";

// Each input is made in well under a second; the NaN keeps the product and the sort of
// doubles off the library and the radix sort, on the loops that take longest.
const ReachRow kReachRows[] = {
    {"findall over a long range", "ir_x = 1;", "ir_r = findall(1:2000000000, 0.5+ to inf);", "ir_x == 1"},
    {"product with a NaN factor", "ir_x = ones(1100, 1100); ir_x[2] = nan;", "ir_r = ir_x * ir_x;",
     "isnan(ir_x[2]) && ir_x[1] == 1 && sum(ir_x[3:10]) == 8"},
    {"product of integer factors", "ir_x = convert(ones(1200, 1200), \"Z\");", "ir_r = ir_x * ir_x;",
     "ir_x[1] == 1 && ir_x[1440000] == 1"},
    {"sort of doubles", "ir_x = rand(2000000, 1); ir_x[5] = nan; ir_y = ir_x[1:4];", "ir_r = sort(ir_x);",
     "ir_x[1:4] == ir_y && isnan(ir_x[5])"},
    {"index sort of doubles", "ir_x = rand(2000000, 1); ir_y = ir_x[1:4];", "ir_r = indexsort(ir_x);",
     "ir_x[1:4] == ir_y"},
    {"sort of integers", "ir_x = convert(rand(10000000, 1) * 2000000000, \"Z\"); ir_y = ir_x[1:4];",
     "ir_r = sort(ir_x);", "ir_x[1:4] == ir_y"},
    {"sort of a list",
     "ir_y = rand(300000, 1); ir_x = newlist(0, 300000); for ir_i = 1:300000, ir_x.append(ir_y[ir_i]); end;",
     "ir_r = sort(ir_x);", "ir_x#1 == ir_y[1] && ir_x#300000 == ir_y[300000]"},
    {"sqrt of multiprecision numbers", "ir_x = convert(1:200000, \"M\");", "ir_r = sqrt(ir_x);",
     "ir_x[7] == 7 && length(ir_x) == 200000"},
    {"conversion to multiprecision", "ir_x = rand(2000000, 1); ir_y = ir_x[3];", "ir_r = convert(ir_x, \"M\");",
     "ir_x[3] == ir_y"},
    {"multiprecision .*", "ir_x = convert(1:500000, \"M\");", "ir_r = ir_x .* ir_x;", "ir_x[7] == 7"},
    {"multiprecision .* past the records freed before",
     "ir_x = convert(1:500000, \"M\"); ir_y = ir_x .* ir_x; ir_y = 0;", "ir_r = ir_x .* ir_x;",
     "ir_x[7] == 7"},
    {"substitution of every match", "ir_s = \"12ab\" * 2500000;", "ir_r = (~s/[0-9]+/X/g)(ir_s);",
     "length(ir_s) == 10000000"},
    // The inverse polls once a block of columns, some forty times: the interrupt comes half-way.
    {"inverse of a symmetric matrix",
     "ir_x = symm(1200); for ir_i = 1:1200, ir_x[ir_i, ir_i:1200] = rand(1, 1201 - ir_i); end; ir_y = ir_x[1, 2];",
     "ir_r = inverse(ir_x);", "ir_x[2, 1] == ir_y", 20},
    // In place, the interrupt comes once the sort has moved elements, some way into its
    // partitions.
    {"sort of a variable in place", "ir_x = rand(4000000, 1); ir_x[5] = nan; ir_y = ir_x + 0;", "sort(>>ir_x);",
     "ir_x[1:4] == ir_y[1:4] && isnan(ir_x[5]) && ir_x[6:4000000] == ir_y[6:4000000]", 500},
    {"sort method in place", "ir_x = rand(4000000, 1); ir_x[5] = nan; ir_y = ir_x + 0;", "ir_x.sort();",
     "ir_x[1:4] == ir_y[1:4] && isnan(ir_x[5]) && ir_x[6:4000000] == ir_y[6:4000000]", 500},
    {"row sort method", "ir_x = rand(5000, 2000); ir_x[1:5000, 1] = nan; ir_y = ir_x + 0;", "ir_x.rowsort();",
     "ir_x[1:5000, 2:2000] == ir_y[1:5000, 2:2000] && isnan(ir_x[5000, 1])", 5000},
    {"sort method of a list in place",
     "ir_y = rand(300000, 1); ir_x = newlist(0, 300000); for ir_i = 1:300000, ir_x.append(ir_y[ir_i]); end;",
     "ir_x.sort();", "ir_x#1 == ir_y[1] && ir_x#150000 == ir_y[150000] && ir_x#300000 == ir_y[300000]", 500},
    {"positions of every match", "ir_s = \"12ab\" * 2500000;", "ir_r = (~/[0-9]+/g)(ir_s);",
     "length(ir_s) == 10000000"},
    // One search that tries every starting position, each of them scanning to the end.
    {"one match over a long text", "ir_s = 200000 * \"a\";", "ir_r = regexp[\"a[ab]*[cd]\", \"\"](ir_s);",
     "length(ir_s) == 200000"},
    {"split of a long text", "ir_s = 3000000 * \"ab,cd,\";", "ir_r = split(ir_s, \",\");",
     "length(ir_s) == 18000000"},
    // The lists of texts come from a split, which makes millions of items fast.
    {"sum of a list of texts", "ir_x = split(3000000 * \"ab,cd,\", \",\");", "ir_r = sum(ir_x);",
     "length(ir_x) == 6000001 && ir_x#1 == \"ab\" && ir_x#6000000 == \"cd\""},
    {"a number added to every item of a list", "ir_x = split(3000000 * \"ab,cd,\", \",\");", "ir_r = ir_x + 1;",
     "length(ir_x) == 6000001 && ir_x#1 == \"ab\" && ir_x#2 == \"cd\""},
    {"unique of a list of texts",
     "ir_y = split(1000000 * \"ab,cd,\", \",\"); ir_x = newlist(0, 2000000); "
     "for ir_i = 1:2000000, ir_x.append(ir_y#ir_i); end;",
     "ir_x.unique();", "length(ir_x) == 2000000 && ir_x#1 == \"ab\" && ir_x#3 == \"ab\""},
    {"unique of a list of vectors",
     "ir_x = newlist(0, 1000000); for ir_i = 1:1000000, ir_x.append([ir_i, 1]); end;", "ir_x.unique();",
     "length(ir_x) == 1000000 && ir_x#7 == [7, 1]"},
    // Kinds read in place (ranges, integers) pair their elements in one loop, polled by stretches.
    {"element-wise product of two ranges", "ir_x = 1;", "ir_r = (1:50000000) .* (1:50000000);", "ir_x == 1"},
    {"an integer matrix plus a real number", "ir_x = convert(1:20000000, \"Z\");", "ir_r = ir_x + 0.5;",
     "ir_x[20000000] == 20000000"},
    {"a range along the rows of a matrix", "ir_x = rand(30, 600000); ir_y = ir_x[30, 600000];",
     "ir_r = (1:600000) - ir_x;", "ir_x[30, 600000] == ir_y"},
    // Builtins of one argument and concatenation make a new result by stretches, polled between.
    {"a vector kernel's function", kHalves, "ir_r = exp(ir_x);", kHalvesIntact},
    {"an element loop of the elementary scheme", kHalves, "ir_r = sqrt(ir_x);", kHalvesIntact},
    {"a power to one exponent", kHalves, "ir_r = ir_x .^ 2;", kHalvesIntact},
    {"a number to the power of each element", kHalves, "ir_r = 2 .^ ir_x;", kHalvesIntact},
    {"atan2 of two vectors", kHalves, "ir_r = atan2(ir_x, ir_x);", kHalvesIntact},
    {"rounding down", kHalves, "ir_r = floor(ir_x);", kHalvesIntact},
    {"abs of reals", kHalves, "ir_r = abs(ir_x);", kHalvesIntact},
    {"negation of reals", kHalves, "ir_r = -ir_x;", kHalvesIntact},
    // Four million complex numbers: some thirty stretches, the interrupt coming past twenty.
    {"element-wise product of complex vectors",
     "ir_x = rand(1, 4000000) + 1i * rand(1, 4000000); ir_y = ir_x[4000000];", "ir_r = ir_x .* ir_x;",
     "ir_x[4000000] == ir_y", 20},
    {"abs of integers", "ir_x = convert(1:20000000, \"Z\");", "ir_r = abs(ir_x);", "ir_x[20000000] == 20000000"},
    {"integers stacked", "ir_x = convert(1:20000000, \"Z\");", "ir_r = [ir_x; ir_x];",
     "ir_x[20000000] == 20000000"},
    {"a range read as reals", "ir_x = 1;", "ir_r = sin(1:20000000);", "ir_x == 1"},
    {"two ranges side by side", "ir_x = 1;", "ir_r = [1:20000000, 1:20000000];", "ir_x == 1"},
    {"long rows side by side", "ir_x = rand(2, 10000000); ir_y = ir_x[2, 10000000];", "ir_r = [ir_x, ir_x];",
     "ir_x[2, 10000000] == ir_y"},
};

// A row whose set-up is the last row's takes the inputs that row left, found intact after it:
// making twenty million numbers again for each cost more than stopping the commands.
TEST_F(InterruptConsoleReachTest, EachLongLoopStopsAndLeavesItsInputs) {
  const char* made = nullptr;
  for (const ReachRow& row : kReachRows) {
    const bool same = made && std::string(made) == row.setup && !HasFailure();
    expectStopsWithInputsIntact(row, same);
    made = row.setup;
  }
}

constexpr const char* kHugeUrn = "ir_x = 1; ir_u = hypergeom[2147483647, 1073741823, 1073741823];";

// Draws of ten million numbers, from every family: the interrupt comes some 400,000 draws in (a
// poll every 4,096), long before the end. (Ten times more would only make the checked build
// mark hundreds of megabytes of its shadow for each.)
const ReachRow kDrawRows[] = {
    {"uniform draws", "ir_x = 1;", "ir_r = rand(1e4, 1e3);", "ir_x == 1"},
    {"uniform integers", "ir_x = 1;", "ir_r = rand(1e4, 1e3, _Z);", "ir_x == 1"},
    {"normal draws", "ir_x = 1;", "ir_r = gauss(1e4, 1e3);", "ir_x == 1"},
    {"normal family", "ir_x = 1;", "ir_r = normal(1e4, 1e3);", "ir_x == 1"},
    {"gamma family", "ir_x = 1;", "ir_r = gammarv(1e4, 1e3);", "ir_x == 1"},
    {"beta family", "ir_x = 1;", "ir_r = betarv(1e4, 1e3);", "ir_x == 1"},
    {"chi-square family", "ir_x = 1;", "ir_r = chi(1e4, 1e3);", "ir_x == 1"},
    {"F family", "ir_x = 1;", "ir_r = frv(1e4, 1e3);", "ir_x == 1"},
    {"Student family", "ir_x = 1;", "ir_r = student(1e4, 1e3);", "ir_x == 1"},
    {"binomial family", "ir_x = 1;", "ir_r = binomial(1e4, 1e3);", "ir_x == 1"},
    {"Poisson family", "ir_x = 1;", "ir_r = poisson(1e4, 1e3);", "ir_x == 1"},
    {"geometric family", "ir_x = 1;", "ir_r = geometric(1e4, 1e3);", "ir_x == 1"},
    {"hypergeometric family", "ir_x = 1;", "ir_r = hypergeom(1e4, 1e3);", "ir_x == 1"},
    // An urn of 2^31 items: one draw takes some 2^30 steps, and its distribution and quantile at
    // the mean sum some 5e8 terms.
    {"a draw from a huge urn", kHugeUrn, "ir_r = ir_u(1);", "ir_x == 1"},
    {"the distribution of a huge urn", kHugeUrn, "ir_r = ir_u.cdf(5e8);", "ir_x == 1"},
    {"the quantile of a huge urn", kHugeUrn, "ir_r = ir_u.quantile(0.5);", "ir_x == 1"},
    {"multinomial rows", "ir_x = 1;", "ir_r = multinomial(1e8);", "ir_x == 1"},
    // Constant arguments: the value is built as the statement runs, not as it is read. These
    // poll once a stretch of bytes, so they stay large enough to pass the polls let by.
    {"binary matrix of constant size", "ir_x = 1;", "ir_r = binary(2e4, 2e4);", "ir_x == 1"},
    {"byte ones of constant size", "ir_x = 1;", "ir_r = ones(2e4, 2e4, _B);", "ir_x == 1"},
    {"integer zeros of constant size", "ir_x = 1;", "ir_r = zeros(1e4, 1e4, _Z);", "ir_x == 1"},
};

TEST_F(InterruptConsoleReachTest, DrawsAndConstantSizedValuesStop) {
  for (const ReachRow& row : kDrawRows) expectStopsWithInputsIntact(row);
}

// Walks over a long vector given where a builtin takes one, and over the slots of a long
// format: each polls as it goes.
const ReachRow kLongArgumentRows[] = {
    {"linspace of long vector ends", "ir_x = rand(1, 1000000); ir_y = ir_x[7];", "ir_r = linspace(ir_x, ir_x);",
     "ir_x[7] == ir_y && length(ir_x) == 1000000"},
    // The NaN leaves every estimate's error unbounded: the bisections would go on to the last.
    {"int1d of a long integrand", "ir_x = rand(1, 1000000); ir_x[3] = nan; ir_y = ir_x[7];",
     "ir_r = int1d(ir_x, 0, 1);", "ir_x[7] == ir_y && length(ir_x) == 1000000"},
    {"sscanf of many slots", "ir_s = \"12 \" * 200000; ir_t = \"%d\" * 200000;", "ir_r = sscanf(ir_s, ir_t);",
     "length(ir_s) == 600000 && length(ir_t) == 400000", 20},
};

TEST_F(InterruptConsoleReachTest, WalksOverLongArgumentsStop) {
  for (const ReachRow& row : kLongArgumentRows) expectStopsWithInputsIntact(row);
}

// Building and joining long texts: copies of a hundred million characters, which poll once
// every megabyte; the interrupt comes half-way through them.
const ReachRow kLongTextRows[] = {
    {"a text repeated", "ir_x = 1;", "ir_r = \"ab\" * 50000000;", "ir_x == 1", 50},
    {"two texts joined", "ir_s = \"ab\" * 25000000;", "ir_r = ir_s + ir_s;",
     "length(ir_s) == 50000000 && ir_s[49999999:50000000] == \"ab\"", 50},
    {"a slice of a text", "ir_s = \"ab\" * 50000000;", "ir_r = ir_s[2:99999999];",
     "length(ir_s) == 100000000", 50},
};

TEST_F(InterruptConsoleReachTest, BuildingAndJoiningLongTextsStop) {
  for (const ReachRow& row : kLongTextRows) expectStopsWithInputsIntact(row);
}

// One line of 20 million characters: read whole as a line or as a word.
TEST_F(InterruptConsoleReachTest, ReadersOfALongLineStop) {
  const std::string path = testDir() + "/ir_long_line.txt";
  writeFile(path, std::string(20000000, 'w') + "\n");
  const std::string open = "ir_f = fopen(\"" + path + "\");";
  for (const char* command : {"ir_r = ir_f.readline();", "ir_r = fscanf(ir_f, \"%s\");"})
    expectStopsWithInputsIntact({command, open.c_str(), command, "ir_f.status == 1"});
  runConsole("close(ir_f);\n");
}

// The listing of many variables stops part way and the console takes the next command. The
// variables come from a script: typed, a line that long would take the line editor minutes.
TEST_F(InterruptConsoleReachTest, TheListingOfManyVariablesStops) {
  std::string text;
  for (int k = 0; k < 40000; ++k) text += "ir_w" + std::to_string(k) + " = 1;\n";
  const std::string path = testDir() + "/ir_names.vm";
  writeFile(path, text);
  runConsole("run(\"" + path + "\")\n");
  ASSERT_EQ(topNumber("ir_w39999"), 1);
  std::vector<std::string> lines;
  {
    InterruptAfterLastKey interrupt(100);  // a hundred lines in, or so
    lines = runConsole("ws\n");
    EXPECT_TRUE(interrupt.taken());
  }
  EXPECT_LT(lines.size(), 40000u) << "the listing ran to its end";
  EXPECT_EQ(getStackDepth(), 0u);
  EXPECT_TRUE(readingConsole());
  runConsole("ir_after = ir_w39999 + 1;\n");
  EXPECT_EQ(topNumber("ir_after"), 2);
}

// A script stops as a whole: the statement running and every one after it.
TEST_F(InterruptConsoleReachTest, AScriptStopsAsAWhole) {
  std::string text;
  for (int k = 0; k < 300000; ++k) text += "ir_z = ir_z + 1;\n";
  const std::string path = testDir() + "/ir_long.vm";
  writeFile(path, text + "ir_r = 1;\n");
  expectStopsWithInputsIntact({"script", "ir_z = 0;", ("run(\"" + path + "\")").c_str(), "ir_z < 300000"});
}

// A typed line stops as a whole too: wherever Ctrl-C lands, in reading the loop or in running
// it, nothing after it on the line runs, neither the loop's body read as a command of its own
// nor the statement after the loop.
TEST_F(InterruptConsoleReachTest, ATypedLineStopsAsAWhole) {
  int stops = 0;
  for (uint64_t polls = 0; polls < 40; ++polls) {
    runConsole("ir_n = 0; ir_b = -1; ir_k = 100;\n");
    std::vector<std::string> out;
    {
      InterruptAfterLastKey interrupt(polls);
      out = runConsole("for ir_k = 1:3, ir_n = ir_n + 1; end; ir_b = 7;\n");
    }
    for (const std::string& line : out) EXPECT_EQ(line.find("Error"), std::string::npos) << polls << ": " << line;
    if (topNumber("ir_b") == 7) {
      // The whole line ran before the interrupt came.
      EXPECT_EQ(topNumber("ir_n"), 3) << polls << ": the line ran in part and then on";
      EXPECT_EQ(topNumber("ir_k"), 4) << polls;
    } else {
      ++stops;
      EXPECT_EQ(topNumber("ir_b"), -1) << polls;
      EXPECT_LE(topNumber("ir_n"), 3) << polls;
    }
  }
  EXPECT_GT(stops, 5) << "too few stops fell inside the line";
}

// Reading a long file stops too, before any of it runs: a function of many statements, a
// structure literal of many fields, one sum of many terms.
TEST_F(InterruptConsoleReachTest, ReadingALongFileStops) {
  std::string body = "ir_r = function (x) -> y\n";
  for (int k = 0; k < 400000; ++k) body += "x = x + 1;\n";
  std::string fields = "ir_r = {f0 = 1";
  for (int k = 1; k < 400000; ++k) fields += ", f" + std::to_string(k) + " = 1";
  std::string sum = "ir_r = 1";
  for (int k = 1; k < 1000000; ++k) sum += " + 1";
  const std::pair<const char*, std::string> kFiles[] = {
      {"function body", body + "y = x;\nend\n"}, {"structure literal", fields + "};\n"}, {"sum", sum + ";\n"}};
  for (const auto& [what, text] : kFiles) {
    const std::string path = testDir() + "/ir_parse.vm";
    writeFile(path, text);
    expectStopsWithInputsIntact({what, "ir_x = 0;", ("run(\"" + path + "\")").c_str(), "ir_x == 0"});
  }
}

// At 65536 bits one element takes some milliseconds and hundreds of polls of its series and
// means; an interrupt a thousand polls into a command over a hundred of them (past the typing of
// the command, which the first statement shows done) stops it whatever the machine's speed.
TEST_F(InterruptConsoleReachTest, MultiprecisionFunctionsAtHighPrecisionStop) {
  runConsole("global.mpf_ndigits = 65536; ir_x = sqrt(2M) + 0.25M; ir_v = ir_x + zeros(1, 100);\n");
  for (const char* command : {"ir_r = atan(ir_v);", "ir_r = exp(ir_v);", "ir_r = log(ir_v);", "ir_r = sin(ir_v);",
                              "ir_r = cos(ir_v);", "ir_r = ir_v .^ ir_x;"}) {
    runConsole("ir_r = -1; ir_begun = 0;\n");
    {
      InterruptAtPoll interrupt(1000);
      runConsole(std::string("ir_begun = 1; ") + command + "\n");
    }
    EXPECT_EQ(getStackDepth(), 0u) << command;
    EXPECT_EQ(topNumber("ir_begun"), 1) << command << ": the interrupt came before the command";
    EXPECT_EQ(topNumber("ir_r"), -1) << command << ": the interrupted assignment assigned";
    runConsole("ir_ok = ir_x > 1.66 && ir_x < 1.67 && length(ir_v) == 100;\n");
    EXPECT_EQ(topNumber("ir_ok"), 1) << command << ": the input changed";
  }
  runConsole("global.mpf_ndigits = 128; ir_v = 0;\n");
}

}  // namespace
