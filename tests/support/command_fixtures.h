// Fixtures for tests that run parsed commands (the state swept after each, a stand-in for literal nodes) and a runner that gives a command's error.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "runtime/exec/exec.h"
#include "core/exits.h"
#include "runtime/exec/routine_table.h"
#include "frontend/tree.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"
#include "values/pools.h"

// For the whole suite: the system is up, and literal nodes hand out their value through a
// stand-in unless a routine of their own is registered; the previous routine is put back after.
class LiteralStandInSuite : public ::testing::Test {
 protected:
  static Value* literalStandIn(PcNode* n) { return n->literal; }
  static void SetUpTestSuite() {
    initVelmoForTests();
    savedLiteral_ = pcOprn[OP_LITERAL];
    if (!hasOprnRoutine(OP_LITERAL)) pcOprn[OP_LITERAL] = literalStandIn;
  }
  static void TearDownTestSuite() { pcOprn[OP_LITERAL] = savedLiteral_; }

 private:
  static inline PcOprn savedLiteral_ = nullptr;
};

// Each test starts with the system up; the compile state and the temporaries are swept after it.
class ParsedCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { initVelmoForTests(); }
  void TearDown() override {
    resetParseState();
    cleanTempMats();
  }
};

// Parses and runs one command: "" when it succeeds, "parse error: <message>" when it builds no
// tree, else the message of the error it ended with (its temporaries swept).
inline std::string commandError(const std::string& text) {
  ParseResult r = parseCommand(text);
  if (!r.head) return "parse error: " + r.error;
  try {
    runCommandTree(r.head);
  } catch (const CommandLoopJump&) {
    cleanTempMats();
    return lastErrorMessage();
  }
  return "";
}

// Runs the statements of a line one after another (split at the semicolons outside brackets;
// no string in them may hold one): "" when all succeed, else the error of the first that fails,
// as commandError gives it.
inline std::string statementsError(const std::string& text) {
  int depth = 0;
  size_t from = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? text[i] : ';';
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') --depth;
    if (c != ';' || depth != 0) continue;
    std::string statement = text.substr(from, i - from);
    from = i + 1;
    if (statement.find_first_not_of(' ') == std::string::npos) continue;
    std::string error = commandError(statement + ";");
    if (!error.empty()) return statement + ": " + error;
  }
  return "";
}
