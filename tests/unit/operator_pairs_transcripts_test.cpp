// The generator of the operator transcripts (tests/scripts/arith/operator_pairs): a table of
// kinds and one of operators, the commands they make, and what the console prints for each.
// The test writes each transcript afresh and fails where a file differs; run with
// VELMO_WRITE_TRANSCRIPTS=1 it writes the files instead, for a change of behaviour meant.
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/script_runner.h"
#include "support/velmo_env.h"

namespace {

// A value of each kind, made by its fixture line under the name pk<name>, which is the first
// name the line assigns; a left side built afresh runs the line with that name made pkT. A
// processed matrix (PR) is one that LU has factored: LU keeps the factor in its argument.
struct PairKind {
  const char* name;
  const char* fixture;
};
const PairKind kPairKinds[] = {
    {"RS", "pkRS = 0.1;"},
    {"WRS", "pkWRS = 2;"},
    {"IS", "pkIS = 3Z;"},
    {"RM", "pkRM = [0.1, 0.2; 0.3, 0.7];"},
    {"IM", "pkIM = [1Z, -2Z; 3Z, 4Z];"},
    {"RNG", "pkRNG = 0.1:1.1;"},
    {"BY", "pkBY = ones(2, 2, _B); pkBY[1, 2] = 7;"},
    {"BI", "pkBI = binary(2, 2); pkBI[1, 1] = 1; pkBI[2, 1] = 1;"},
    {"UP", "pkUP = upper(2); pkUP[1, 1] = 0.1; pkUP[1, 2] = 0.3; pkUP[2, 2] = 0.7;"},
    {"LO", "pkLO = lower(2); pkLO[1, 1] = 0.1; pkLO[2, 1] = 0.3; pkLO[2, 2] = 0.7;"},
    {"SY", "pkSY = symm(2); pkSY[1, 1] = 0.1; pkSY[1, 2] = 0.3; pkSY[2, 2] = 0.7;"},
    {"BD", "pkBD = band(2, 0, 1); pkBD[\\] = [0.1; 0.3]; pkBD[\\, 1] = 0.7;"},
    {"SP", "pkSP = zeros(2, 2, _sparse); pkSP[1, 1] = 0.1; pkSP[2, 1] = 0.3; pkSP[2, 2] = 0.7;"},
    {"PR", "pkPR = [0.4, 0.1; 0.2, 0.3]; pkLU = LU(pkPR);"},
    {"BIG", "pkBIG = convert([1, 2; 3, 4], \"L\");"},
    {"MPF", "pkMPF = convert(0.1, \"M\");"},
    {"CS", "pkCS = 0.1 + 0.3i;"},
    {"CM", "pkCM = [0.1 + 0.2i, 0.3; 0.7i, 1];"},
    {"TX", "pkTX = \"ab\";"},
    {"LS", "pkLS = (0.1, 2Z);"},
    {"UF", "pkUF = x -> 2 * x;"},
    {"BF", "pkBF = sin;"},
    {"OBJ", "pkOBJ = pkCL.new();"},
    {"BARE", "pkBARE = pkBareCL.new();"},
    {"MD", "pkMD = zeros(2, 1, 2); pkMD[1, 1, 2] = 0.5;"},
    {"CMD", "pkCMD = zeros(2, 1, 2); pkCMD[1, 1, 2] = 0.5; pkCMD = pkCMD * 1i;"},
    {"ITV", "pkITV = 1 to 2;"},
    {"FS", "pkFS = to_set([1, 2]);"},
    {"HASH", "pkHASH = {\"a\" => 1};"},
    {"STK", "pkSTK = stack(); pkSTK.push(1);"},
};

// The commands every transcript opens with: full precision, and the classes whose objects are
// kinds of the table, one with every operator member and one with none.
const std::vector<std::vector<std::string>> kOpening = {
    {"pkDigits = global.disp_ndigits; global.disp_ndigits = 17;"},
    {"pkCL = class", "  v = 1", "  common _sum = function (u) -> y, y = (\"sum\", u); end",
     "  common _sub = function (u) -> y, y = (\"sub\", u); end",
     "  common _mul = function (u) -> y, y = (\"mul\", u); end",
     "  common _divide = function (u) -> y, y = (\"divide\", u); end",
     "  common _backdivide = function (u) -> y, y = (\"backdivide\", u); end",
     "  common _power = function (u) -> y, y = (\"power\", u); end",
     "  common _dotmul = function (u) -> y, y = (\"dotmul\", u); end",
     "  common _dotdivide = function (u) -> y, y = (\"dotdivide\", u); end", "end"},
    {"pkBareCL = class", "  v = 1", "end"},
};

// How a pair of kinds makes its command.
enum class PairForm {
  Binary,  // pkA op pkB
  InPlace, // x built afresh as pkT, then pkT op pkB; pkT
  Store,   // x built afresh as pkT, then pkT<index> = pkB; pkT
};

struct TranscriptPlan {
  const char* file;  // below tests/scripts/arith/operator_pairs
  const char* about; // the opening comment, without its "# "
  PairForm form;
  std::vector<std::string> operators;  // operator, or index for a store
};

const TranscriptPlan kTranscripts[] = {
    {"sum_difference_product.vm",
     "+ - and * over every pair of a table of kinds (a value of each, a whole real scalar and an\n"
     "object with and without operator members included): the result or the error of each pair.",
     PairForm::Binary, {"+", "-", "*"}},
    {"quotients.vm", "/ \\ and ./ over every pair of a table of kinds: the result or the error of each pair.",
     PairForm::Binary, {"/", "\\", "./"}},
    {"products_powers_remainders.vm",
     ".* ^ .^ and % over every pair of a table of kinds: the result or the error of each pair.",
     PairForm::Binary, {".*", "^", ".^", "%"}},
    {"in_place.vm",
     "x += e, x -= e, x *= e and x /= e for x and e of every pair of a table of kinds, x built\n"
     "afresh so that it is its value's only holder: the value x holds after, or the error.",
     PairForm::InPlace, {"+=", "-=", "*=", "/="}},
    {"element_stores.vm",
     "x[i] = v, x[i, j] = v and x[r; c] = v for x and v of every pair of a table of kinds, x built\n"
     "afresh each time: the value x holds after, or the error.",
     PairForm::Store, {"[2]", "[1, 2]", "[1; 2]"}},
};

// A failure names the transcript by its file.
void PrintTo(const TranscriptPlan& plan, std::ostream* os) { *os << plan.file; }

const char* const kGeneratedNote =
    "Written by tests/unit/operator_pairs_transcripts_test.cpp from its tables, which CI checks;\n"
    "VELMO_WRITE_TRANSCRIPTS=1 writes them again after a change of behaviour meant.";

// The fixture line with the first name it assigns made pkT.
std::string builtAfresh(const PairKind& k) {
  std::string line = k.fixture;
  const std::string first = line.substr(0, line.find(" = "));
  for (size_t at = line.find(first); at != std::string::npos; at = line.find(first, at + 3))
    line.replace(at, first.size(), "pkT");
  return line;
}

std::vector<std::vector<std::string>> transcriptCommands(const TranscriptPlan& plan) {
  std::vector<std::vector<std::string>> commands = kOpening;
  for (const PairKind& k : kPairKinds) commands.push_back({k.fixture});
  for (const std::string& op : plan.operators)
    for (const PairKind& a : kPairKinds)
      for (const PairKind& b : kPairKinds) {
        const std::string right = std::string("pk") + b.name;
        switch (plan.form) {
          case PairForm::Binary:
            commands.push_back({std::string("pk") + a.name + " " + op + " " + right});
            break;
          case PairForm::InPlace:
            commands.push_back({builtAfresh(a) + " pkT " + op + " " + right + "; pkT"});
            break;
          case PairForm::Store:
            commands.push_back({builtAfresh(a) + " pkT" + op + " = " + right + "; pkT"});
            break;
        }
      }
  commands.push_back({"global.disp_ndigits = pkDigits;"});
  return commands;
}

std::string trimmedRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

// The console numbers its lines from the start of the session: the number of an error's line
// is written as "*", which a transcript matches with any.
std::string withLineNumbersStarred(const std::string& line) {
  const std::string mark = "Error ";
  size_t at = line.find(mark);
  if (at == std::string::npos) return line;
  size_t digits = at + mark.size(), end = digits;
  while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
  if (end == digits || end >= line.size() || line[end] != ' ') return line;
  return line.substr(0, digits) + "*" + line.substr(end);
}

// What the console prints for a command, as a transcript holds it: the echo of its lines and
// the next prompt left out, trailing blanks and empty lines dropped.
std::vector<std::string> printedByCommand(const std::vector<std::string>& command) {
  std::string keys;
  for (const std::string& l : command) keys += l + "\n";
  std::vector<std::string> lines = runConsole(keys);
  size_t first = std::min(lines.size(), command.size());
  size_t last = lines.size();
  if (last > first && trimmedRight(lines[last - 1]) == ">>") --last;
  std::vector<std::string> got;
  for (size_t i = first; i < last; ++i) got.push_back(withLineNumbersStarred(trimmedRight(lines[i])));
  while (!got.empty() && got.back().empty()) got.pop_back();
  return got;
}

std::string commentLines(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out += "# " + line + "\n";
  return out;
}

// Divisions by a matrix run LAPACK's kernels for the processor at hand (see script_runner.h).
const char* const kKernelUlpsLine = "#% lapack-ulps 8\n";
const int kKernelUlps = 8;

std::string writtenTranscript(const TranscriptPlan& plan) {
  std::string text = commentLines(plan.about) + commentLines(kGeneratedNote) + kKernelUlpsLine;
  for (const std::vector<std::string>& command : transcriptCommands(plan)) {
    for (size_t i = 0; i < command.size(); ++i) text += (i ? ".. " : ">> ") + command[i] + "\n";
    for (const std::string& line : printedByCommand(command)) text += line + "\n";
  }
  return text;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<std::string> transcriptLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The file and the generator's text agree line for line, the numbers of a division by a matrix
// to within the kernels' rounding; all else exactly.
bool transcriptsAgree(const std::string& file, const std::string& written) {
  if (file == written) return true;
  std::vector<std::string> a = transcriptLines(file), b = transcriptLines(written);
  if (a.size() != b.size()) return false;
  std::vector<std::string> command;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].rfind(">> ", 0) == 0) command = {a[i]};
    else if (a[i].rfind(".. ", 0) == 0) command.push_back(a[i]);
    if (a[i] == b[i]) continue;
    if (a[i].rfind(">> ", 0) == 0 || a[i].rfind(".. ", 0) == 0 || !commandDivides(command) ||
        !numbersAgreeWithin(a[i], b[i], kKernelUlps))
      return false;
  }
  return true;
}

// The first line where two texts differ, both ways, for the failure message.
std::string firstDifference(const std::string& file, const std::string& written) {
  std::istringstream a(file), b(written);
  std::string la, lb;
  for (int n = 1;; ++n) {
    bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
    if (!ha && !hb) return "the same lines";
    if (ha != hb || la != lb)
      return "line " + std::to_string(n) + ":\n  file:    " + (ha ? la : "(end)") + "\n  written: " + (hb ? lb : "(end)");
  }
}

class OperatorPairsTranscriptTest : public ::testing::TestWithParam<TranscriptPlan> {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetToCommandStart();
  }
};

TEST_P(OperatorPairsTranscriptTest, IsWhatItsGeneratorWrites) {
  const TranscriptPlan& plan = GetParam();
  const std::string path = std::string(VELMO_SCRIPT_TEST_DIR) + "/arith/operator_pairs/" + plan.file;
  const std::string written = writtenTranscript(plan);
  const char* rewrite = std::getenv("VELMO_WRITE_TRANSCRIPTS");
  if (rewrite && std::string(rewrite) == "1") {
    std::ofstream(path, std::ios::binary) << written;
    return;
  }
  const std::string file = fileText(path);
  EXPECT_TRUE(transcriptsAgree(file, written)) << path << " differs from what its generator writes, first at "
                               << firstDifference(file, written);
}

std::string transcriptTestName(const ::testing::TestParamInfo<TranscriptPlan>& info) {
  std::string n;
  for (const char* c = info.param.file; *c && *c != '.'; ++c) n += *c;
  return n;
}

INSTANTIATE_TEST_SUITE_P(OperatorPairs, OperatorPairsTranscriptTest, ::testing::ValuesIn(kTranscripts),
                         transcriptTestName);

}  // namespace
