// Builtins called with arguments they refuse (a string, a function, the empty value, a big
// integer, a list...), a few at random per builtin: what a refusal says is read against the call
// as typed. No null text; a count message gives the call's own count, and one the builtin does
// not take; an argument numbered from 0 in the message is the one its note numbers from 1; no
// message names the call's node as if it were an operator. The rows are written by
// tools/wrong_calls.py.
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

struct WrongCall {
  const char* builtin;
  const char* args;
  int count;
};

const WrongCall kWrongCalls[] = {
#include "wrong_calls_rows.inc"
};

// What is wrong with one refusal's line, or empty when nothing is.
std::string faultOfLine(const WrongCall& call, const std::string& line) {
  if (line.find("(null)") != std::string::npos) return "a null text";
  if (line.find("'calling ") != std::string::npos) return "the call's node named as an operator";
  // A single list's items are read as the arguments: its note says so, and the count is theirs.
  const bool itemsCounted = line.find("one list of") != std::string::npos;
  std::smatch m;
  static const std::regex kRange(R"(calling '\w+' with (\d+) arguments, should be between (\d+) and (\d+))");
  static const std::regex kExpected(R"(calling '\w+' with (\d+) argument\(s\), expected (\d+))");
  if (std::regex_search(line, m, kRange)) {
    const int n = std::stoi(m[1]), low = std::stoi(m[2]), high = std::stoi(m[3]);
    if (!itemsCounted && n != call.count) return "a count other than the call's";
    if (n >= low && n <= high) return "a count the builtin takes, refused as a count";
  } else if (std::regex_search(line, m, kExpected)) {
    const int n = std::stoi(m[1]), expected = std::stoi(m[2]);
    if (!itemsCounted && n != call.count) return "a count other than the call's";
    if (n == expected) return "the count expected, refused as a count";
  }
  static const std::regex kNumbered(R"(invalid value for argument No\. (\d+) \(argument (\d+) of \w+( \(No\. (\d+) counting from 0\))?)");
  if (std::regex_search(line, m, kNumbered)) {
    if (!m[3].matched) return "an argument number from 0 beside one from 1, unexplained";
    if (std::stoi(m[1]) + 1 != std::stoi(m[2])) return "the message and its note name different arguments";
  }
  return std::string();
}

TEST(WrongCalls, RefusalsAgreeWithTheCall) {
  initVelmoForTests();
  runConsole("wc_list = (1, 2);\n");
  for (const WrongCall& call : kWrongCalls) {
    const std::string command = std::string("wc_r = ") + call.builtin + "(" + call.args + ");";
    for (const std::string& line : runConsole(command + "\n")) {
      const std::string fault = faultOfLine(call, line);
      EXPECT_TRUE(fault.empty()) << command << "\n  " << line << "\n  " << fault;
    }
  }
}

}  // namespace
