// Reading and running script tests through the real command loop and screen buffer.
#include "support/script_runner.h"
#include <regex>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "support/console_harness.h"
#include "support/test_directory.h"

namespace {
// "%TMP%" in a script stands for the test's own directory, so that tests running at once never
// share a file and none is left behind.
std::string withScratchDir(std::string line) {
  // The search goes on from the replaced spot, so several marks on one line are each replaced.
  // testDir() aborts outside a running test, and so does reading a script that holds the mark
  // there.
  for (size_t at = line.find("%TMP%"); at != std::string::npos; at = line.find("%TMP%", at))
    line.replace(at, 5, testDir());
  return line;
}

// Carriage returns go too, so a script saved with CRLF line ends reads the same. Printed lines
// pass through here as well, which makes trailing spaces count on neither side.
std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

// Blank lines that only set commands apart in the file would otherwise count as expected output.
void dropTrailingEmpty(ScriptStep& step) {
  while (!step.expected.empty() && step.expected.back().empty()) step.expected.pop_back();
}
}  // namespace

std::vector<ScriptStep> readScriptTest(const std::string& path) {
  std::vector<ScriptStep> steps;
  std::ifstream in(path);
  std::string raw;
  int lineNo = 0;
  bool open = false;  // a command is collecting its expected lines
  // Holds from the directive on for every later command, until another directive changes it; "#%
  // lapack-ulps 0" makes lines exact again.
  int kernelUlps = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = withScratchDir(rtrim(raw));
    // 15 is the length of "#% lapack-ulps ". Text that is no number gives 0. The line then goes on
    // to the "#" branch below and ends the open command like any comment.
    if (line.rfind("#% lapack-ulps ", 0) == 0) kernelUlps = std::atoi(line.c_str() + 15);
    if (line.rfind(">>", 0) == 0) {
      if (open) dropTrailingEmpty(steps.back());
      // A bare ">>" (its trailing space already trimmed) is two characters long and becomes an
      // empty command; ">> x" gives "x".
      steps.push_back({lineNo, {line.size() > 3 ? line.substr(3) : ""}, {}, 0});
      steps.back().kernelUlps = kernelUlps;
      open = true;
    } else if (line.rfind("..", 0) == 0 && open && steps.back().expected.empty()) {
      // Reached only while the command has no expected line yet. After the first one, even an
      // empty one, a line starting with ".." is expected output.
      steps.back().command.push_back(line.size() > 3 ? line.substr(3) : "");
    } else if (line.rfind("#", 0) == 0) {
      if (open) dropTrailingEmpty(steps.back());
      // From here to the next ">>" all lines are passed over, blank or not.
      open = false;
    } else if (open) {
      steps.back().expected.push_back(line);
    }
  }
  if (open) dropTrailingEmpty(steps.back());
  return steps;
}

// For "a*c" against "abcc" the star first takes nothing, then "b", then "bc" once the first "c"
// proves not to be the last; the whole line must be used up.
bool scriptLineMatches(const std::string& pattern, const std::string& line) {
  // Greedy-with-backtrack over the last star: linear enough for console lines.
  size_t p = 0, s = 0, star = std::string::npos, mark = 0;
  while (s < line.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = s;
    } else if (p < pattern.size() && pattern[p] == line[s]) {
      ++p;
      ++s;
    } else if (star != std::string::npos) {
      // The latest star takes one more character and the pattern restarts just after it. Earlier
      // stars need no second try: they took the shortest run that worked, which leaves the most
      // text for this one.
      p = star + 1;
      s = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

namespace {
// The printed error line with the command's number made "*", as a help page writes it.
std::string numberStarred(const std::string& line) {
  // "Error 12: x" becomes "Error *: x"; the space or colon after the number is kept.
  static const std::regex number("^(\\s*Error\\s+)[0-9]+([ :])");
  return std::regex_replace(line, number, "$1*$2", std::regex_constants::format_first_only);
}

// The error form compares by equality, so a "*" elsewhere in such a line is a plain character. The
// npos check comes first because compare would throw on a blank line.
bool lineMatches(const std::string& expected, const std::string& got, bool errorNumbersOnly) {
  const size_t start = expected.find_first_not_of(' ');
  if (errorNumbersOnly && start != std::string::npos && expected.compare(start, 5, "Error") == 0)
    return expected == numberStarred(got);
  return scriptLineMatches(expected, got);
}
}  // namespace

// A mismatch is recorded and the next step still runs, so one call can report several.
std::vector<std::string> runScriptTest(const std::string& path, bool errorNumbersOnly) {
  std::vector<std::string> failures;
  for (const ScriptStep& step : readScriptTest(path)) {
    std::string keys;
    for (const std::string& l : step.command) keys += l + "\n";
    std::vector<std::string> lines = runConsole(keys);
    // The echo of the command's own lines comes first and the next prompt last. A command a
    // parse error ends early echoes only its lines up to there: what follows is printed output
    // (the message, then the rest of the lines read as commands of their own), never skipped.
    size_t first = 0;
    while (first < lines.size() && first < step.command.size()) {
      const std::string echo = rtrim(lines[first]);
      // The three characters of prompt are cut off. An empty command line echoes as ">>" once
      // trimmed, shorter than that, and substr would throw without the min.
      if (echo.substr(std::min<size_t>(3, echo.size())) != rtrim(step.command[first])) break;
      ++first;
    }
    size_t last = lines.size();
    if (last > first && rtrim(lines[last - 1]) == ">>") --last;
    std::vector<std::string> got;
    for (size_t i = first; i < last; ++i) got.push_back(rtrim(lines[i]));
    while (!got.empty() && got.back().empty()) got.pop_back();
    // Equal counts are settled first, which keeps the index into the expected lines in range
    // below.
    bool same = got.size() == step.expected.size();
    // Stays 0, and the tolerant comparison unused, unless the directive is in force and the
    // command divides.
    int ulps = step.kernelUlps && commandDivides(step.command) ? step.kernelUlps : 0;
    for (size_t i = 0; same && i < got.size(); ++i)
      same = lineMatches(step.expected[i], got[i], errorNumbersOnly) ||
             (ulps && numbersAgreeWithin(step.expected[i], got[i], ulps));
    if (same) continue;
    std::string msg = path + ":" + std::to_string(step.line) + ": " + step.command.front() + "\n  expected:";
    for (const std::string& e : step.expected) msg += "\n    |" + e;
    msg += "\n  printed:";
    for (const std::string& g : got) msg += "\n    |" + g;
    failures.push_back(msg);
  }
  return failures;
}

namespace {
// Runs of spaces count as one gap, so a number printed one digit wider does not shift the words.
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
    size_t end = line.find(' ', at);
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// strtod must use up the whole word: "1.5" is a number, "1.5," is not. It also reads Inf and NaN.
bool wordNumber(const std::string& word, double& x) {
  char* end = nullptr;
  x = std::strtod(word.c_str(), &end);
  return !word.empty() && end == word.c_str() + word.size();
}
}  // namespace

// Takes two passes, since the largest magnitude on either line must be known before any difference
// is judged.
bool numbersAgreeWithin(const std::string& expected, const std::string& got, int ulps) {
  std::vector<std::string> a = wordsOf(expected), b = wordsOf(got);
  if (a.size() != b.size()) return false;
  std::vector<double> x(a.size()), y(b.size());
  std::vector<bool> number(a.size());
  double scale = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    number[i] = wordNumber(a[i], x[i]) && wordNumber(b[i], y[i]);
    if (!number[i] && a[i] != b[i]) return false;
    if (number[i] && std::isfinite(x[i])) scale = std::max(scale, std::fabs(x[i]));
    if (number[i] && std::isfinite(y[i])) scale = std::max(scale, std::fabs(y[i]));
  }
  for (size_t i = 0; i < a.size(); ++i) {
    // Equal text passes here, which is how Inf and NaN match themselves; beyond this point a value
    // that is not finite is a mismatch.
    if (!number[i] || a[i] == b[i]) continue;
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return false;
    // With 2 ulps and a largest magnitude of 1000 the allowance is about 4.4e-13, so 0 and 3e-13
    // on that line agree.
    if (std::fabs(x[i] - y[i]) > ulps * DBL_EPSILON * scale) return false;
  }
  return true;
}

// A plain text search: a slash inside a string or an elementwise operator counts too.
bool commandDivides(const std::vector<std::string>& command) {
  for (const std::string& line : command)
    if (line.find('/') != std::string::npos || line.find('\\') != std::string::npos) return true;
  return false;
}

std::vector<std::string> listScriptTests(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".vm")
      files.push_back(std::filesystem::relative(it->path(), dir).string());
  // The directory walk has no set order; sorting gives the same list on each machine.
  std::sort(files.begin(), files.end());
  return files;
}
