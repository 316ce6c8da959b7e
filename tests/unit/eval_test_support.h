// Running parsed expressions for the expression-node tests: the node's own routine on a
// command read by the real parser, command-line variables set directly, and pool use counts.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/exits.h"
#include "runtime/exec/routine_table.h"
#include "runtime/frames/variables.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"

namespace evaltest {

// Routines of neighbouring layers that these tests lean on, stood in for while those layers
// have not registered their own: literals, variable reads and the one-item argument list
// that the right operand of * is wrapped in.
inline Value* literalStandIn(PcNode* n) { return n->literal; }
inline Value* oneItemListStandIn(PcNode* n) {
  if (n->noperands != 1) return pcStandInOprn(n);
  return n->operands[0]->fn(n->operands[0]);
}

class EvalTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    initVelmoForTests();
    standIn(OP_LITERAL, literalStandIn, saved_[0]);
    standIn(OP_VAR, getTreeVariable, saved_[1]);
    standIn(OP_LIST, oneItemListStandIn, saved_[2]);
  }
  static void TearDownTestSuite() {
    resetParseState();
    pcOprn[OP_LITERAL] = saved_[0];
    pcOprn[OP_VAR] = saved_[1];
    pcOprn[OP_LIST] = saved_[2];
  }
  void TearDown() override {
    resetParseState();
    cleanTempMats();
  }

  // The expression node of a one-statement command; the test fails at once on a parse error.
  static PcNode* parseExpr(const std::string& text) {
    ParseResult r = parseCommand(text);
    EXPECT_EQ(r.error, "") << text;
    if (!r.head) throw std::runtime_error("parse error: " + text);
    return const_cast<PcNode*>(commandExpr(r.head));
  }

  // The value of the expression, computed by its node's routine; the caller owns it.
  static Value* eval(const std::string& text) {
    PcNode* n = parseExpr(text);
    return n->fn(n);
  }

  // The message a failing evaluation leaves (at parse time for a literal folded then),
  // without the prefix that locates it; "no error" when it succeeds.
  static std::string evalError(const std::string& text) {
    ParseResult r = parseCommand(text);
    if (!r.head) return withoutPrefix(r.error);
    PcNode* n = const_cast<PcNode*>(commandExpr(r.head));
    try {
      releaseMat(n->fn(n));
    } catch (const CommandLoopJump&) {
      cleanTempMats();
      std::vector<std::string> lines = recentLines(1);
      return withoutPrefix(lines.empty() ? "" : lines.back());
    }
    return "no error";
  }

  // "Error: ", or a prefix ending in the quoted source text.
  static std::string withoutPrefix(const std::string& line) {
    size_t at = line.find("Error: ");
    if (at != std::string::npos) return line.substr(at + 7);
    at = line.find("\": ");
    if (at != std::string::npos) return line.substr(at + 3);
    at = line.find(": ");
    return at == std::string::npos ? line : line.substr(at + 2);
  }

  // A command-line variable holding the value (linked by the variable).
  static void setVar(const std::string& name, Value* value) {
    if (findVarIndex(findSymbolIndex(name.c_str())) == NO_INDEX) {
      ASSERT_EQ(parseCommand(name + " = 0").error, "") << name;
    }
    int slot = findVarIndex(findSymbolIndex(name.c_str()));
    ASSERT_GE(slot, 0) << name;
    updVar(static_cast<uint32_t>(slot), value);
  }
  static Value* varValue(const std::string& name) {
    return getVarMat(static_cast<uint32_t>(findVarIndex(findSymbolIndex(name.c_str()))));
  }

 private:
  static void standIn(uint32_t op, PcOprn fn, PcOprn& saved) {
    saved = pcOprn[op];
    if (!hasOprnRoutine(op)) pcOprn[op] = fn;
  }
  static inline PcOprn saved_[3] = {};
};

// Records handed out by every value pool: a leak or an early release changes them.
inline std::vector<uint32_t> poolUse() {
  std::vector<uint32_t> use;
  for (int b = 0; b < REAL_BUCKETS; ++b) {
    PoolBucketStat s = realPoolStat(b);
    use.push_back(s.total - s.freeInAll);
  }
  for (int b = 0; b < GMAT_BUCKETS; ++b) {
    PoolBucketStat s = gmatPoolStat(b);
    use.push_back(s.total - s.freeInAll);
  }
  PoolBucketStat s = barePoolStat();
  use.push_back(s.total - s.freeInAll);
  return use;
}

// Runs the node over and over after a first run, releasing each result: no result may come back
// already freed, and the pools must end where the first run left them.
inline void expectReleasesTemporaries(PcNode* node, const std::string& text) {
  releaseMat(node->fn(node));
  std::vector<uint32_t> before = poolUse();
  int handedBackFreed = 0;
  for (int i = 0; i < 10000; ++i) {
    Value* r = node->fn(node);
    handedBackFreed += r->status == MAT_FREE;
    releaseMat(r);
  }
  EXPECT_EQ(handedBackFreed, 0) << text;
  EXPECT_EQ(poolUse(), before) << text;
}

}  // namespace evaltest
