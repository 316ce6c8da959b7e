// Reads of and assignments to global variables through their nodes, with domain rules.
#include <gtest/gtest.h>
#include <regex>

#include <string>

#include "core/exits.h"
#include "core/opcodes.h"
#include "frontend/globals.h"
#include "frontend/start_tables.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "support/recent_lines.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

// Hand-made nodes: a value node's routine hands out the value stored for it.
Value* g_values[4];
template <int K> Value* valueOf(PcNode*) { return g_values[K]; }

struct Nodes {
  PcNode target{}, rhs{}, inNode{}, v{}, d{}, asgn{};
  PcNode* ops[2];
  PcNode* inOps[2];
  // x = value (no domain) or x = value in domain.
  PcNode* assign(int global, Value* value, Value* domain = nullptr) {
    target.opcode = OP_GVAR;
    target.value = static_cast<uint32_t>(global);
    target.fn = getGvar;
    asgn.opcode = OP_GVAR_ASGN;
    asgn.noperands = 2;
    asgn.operands = ops;
    ops[0] = &target;
    if (!domain) {
      g_values[0] = value;
      rhs.fn = valueOf<0>;
      ops[1] = &rhs;
    } else {
      g_values[1] = value;
      g_values[2] = domain;
      v.fn = valueOf<1>;
      d.fn = valueOf<2>;
      inNode.opcode = OP_IN;
      inNode.noperands = 2;
      inNode.operands = inOps;
      inOps[0] = &v;
      inOps[1] = &d;
      ops[1] = &inNode;
    }
    return &asgn;
  }
};

class GlobalsTest : public ::testing::Test {
 protected:
  void SetUp() override { initVelmoForTests(); }
  std::string failure(PcNode* n) {
    try {
      doGVarAsgn(n);
    } catch (const CommandLoopJump&) {
      cleanTempMats();
      std::vector<std::string> lines = recentLines(1);
      if (lines.empty()) return "?";
      // The node here is made by hand, so only the message after its prefix is of interest.
      return std::regex_replace(lines.back().substr(3), std::regex("^Error [0-9]+ \"[^\"]*\": "),
                                "Error: ");
    }
    return "";
  }
};

TEST_F(GlobalsTest, PlaceholderThenValue) {
  int g = cFindGv(findSymbolIndex("g_plain"));
  EXPECT_EQ(cFindGv(findSymbolIndex("g_plain")), g);
  EXPECT_EQ(getGv(g)->l2type, L2_GV);
  Nodes n;
  Value* v = newIntScalarMat(5);
  EXPECT_EQ(doGVarAsgn(n.assign(g, v)), v);
  EXPECT_EQ(getGv(g), v);
  EXPECT_EQ(getGvar(&n.target), v);
  Value* w = newIntScalarMat(6);
  doGVarAsgn(n.assign(g, w));
  EXPECT_EQ(getGv(g), w);
  // Storing the value it already holds keeps it alive.
  doGVarAsgn(n.assign(g, w));
  EXPECT_EQ(intData(getGv(g))[0], 6);
}

TEST_F(GlobalsTest, DomainDeclaredOnceOnTheFirstAssignment) {
  int g = cFindGv(findSymbolIndex("g_ranged"));
  Nodes n;
  Value* domain = newItvMat(0, 10, 1, 1);
  Value* v = newRealScalarMat(3);
  EXPECT_EQ(doGVarAsgn(n.assign(g, v, domain)), v);
  EXPECT_EQ(getGlobalVariable(g)->domain, domain);
  EXPECT_EQ(failure(n.assign(g, newRealScalarMat(11))),
            "Error: assignment to global variable \"g_ranged\": value out of domain");
  EXPECT_EQ(getGv(g), v);  // the old value stays
  doGVarAsgn(n.assign(g, newRealScalarMat(7)));
  EXPECT_EQ(getGv(g)->rdata[0], 7.0);
  EXPECT_EQ(failure(n.assign(g, newRealScalarMat(1), newItvMat(0, 2, 1, 1))),
            "Error: assignment to global variable \"g_ranged\": reseting domain not allowed");
  // A global that already has a value cannot take a domain either.
  int h = cFindGv(findSymbolIndex("g_valued"));
  doGVarAsgn(n.assign(h, newRealScalarMat(1)));
  EXPECT_EQ(failure(n.assign(h, newRealScalarMat(1), newItvMat(0, 2, 1, 1))),
            "Error: assignment to global variable \"g_valued\": reseting domain not allowed");
  // A first value outside the declared domain is refused and nothing is stored.
  int k = cFindGv(findSymbolIndex("g_refused"));
  EXPECT_EQ(failure(n.assign(k, newRealScalarMat(5), newItvMat(0, 2, 1, 1))),
            "Error: assignment to global variable \"g_refused\": value out of domain");
  EXPECT_EQ(getGv(k)->l2type, L2_GV);
  EXPECT_EQ(getGlobalVariable(k)->domain, theCompleteMat());
}

TEST(GlobalsTable, HashBuckets) {
  initVelmoForTests();
  EXPECT_EQ(getHashCode("") % 1023, 0u);
  EXPECT_EQ(getHashCode("ab"), 97u * 31u + 98u);
  // High bytes count as negative.
  EXPECT_EQ(getHashCode("\x80"), static_cast<unsigned>(-128));
  // Two names in one bucket are both found.
  std::string a = "gt_a", b;
  for (int i = 0; i < 100000 && b.empty(); ++i) {
    std::string c = "gt_n" + std::to_string(i);
    if (getHashCode(c.c_str()) % 1023 == getHashCode(a.c_str()) % 1023 && c != a) b = c;
  }
  ASSERT_FALSE(b.empty());
  int ga = addGv(findSymbolIndex(a.c_str()), newIntScalarMat(1));
  int gb = addGv(findSymbolIndex(b.c_str()), newIntScalarMat(2));
  EXPECT_EQ(findGvByStr(a.c_str()), ga);
  EXPECT_EQ(findGvByStr(b.c_str()), gb);
  EXPECT_EQ(findGvByStr("no_such_global_name"), 0x7fffffff);
}

}  // namespace
