// Script tests: files of commands typed at the console with the lines each should print.
#pragma once
#include <string>
#include <vector>

// One command of a script test and the lines it should print.
struct ScriptStep {
  int line = 0;                       // line of the script file where the command starts
  std::vector<std::string> command;   // its lines as typed (">> " and ".. " taken off)
  std::vector<std::string> expected;  // the lines it should print, trailing blanks dropped
  int kernelUlps = 0;                 // see "#% lapack-ulps" below; 0 where the lines must be exact
};

// Reads a script test. Format, line by line:
//   ">> text"   a command (typed, then Enter);
//   ".. text"   a further line of the same command;
//   "#..."      a comment, also ends the expected lines of the command above;
//   a blank line is ignored when no command is open, else it is an expected empty line
//   (trailing empty expected lines are dropped);
//   any other line: an expected output line, "*" in it standing for any run of characters.
// A command's echo is not expected, but for the lines a parse error leaves unread: the console
// reads those as commands of their own, and their echo (">> ...") follows the message.
// "#% lapack-ulps N" (a comment to any other reader) lets the numbers printed by a command that
// divides by a matrix (`/` or `\` in it) differ from the expected ones by N units in the last
// place of the largest magnitude on their line: LAPACK's kernels are chosen for the processor at
// run time, and the fused multiply-adds of one set round where another's do not.
// "%TMP%" anywhere stands for the test's own directory, which is also its working directory:
// files written there, by either name, go when the test ends.
std::vector<ScriptStep> readScriptTest(const std::string& path);
// "*" in the pattern matches any run of characters; everything else matches itself.
bool scriptLineMatches(const std::string& pattern, const std::string& line);
// Whether two printed lines agree: the same words, and numbers within `ulps` units in the last
// place of the largest magnitude either line holds (Inf and NaN exactly).
bool numbersAgreeWithin(const std::string& expected, const std::string& got, int ulps);
// Whether a command's lines divide by a matrix, the place "#% lapack-ulps" applies.
bool commandDivides(const std::vector<std::string>& command);
// Types each step at the console and compares what it printed; one message per mismatch,
// naming the file and line. Empty when every step printed what it should.
// With errorNumbersOnly, an expected line starting with "Error" must be the printed line itself
// but for the command's number, which "*" stands for: what a help page shows is what the
// console prints.
std::vector<std::string> runScriptTest(const std::string& path, bool errorNumbersOnly = false);
// The script-test files below the directory, sorted, paths relative to it.
std::vector<std::string> listScriptTests(const std::string& dir);
