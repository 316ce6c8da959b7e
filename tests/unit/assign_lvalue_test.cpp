// L-value resolution: copy-on-write along the path, the rollback copy and the re-test of
// domains (globals included), list entries, hash entries, pointers, and the errors raised
// before anything changes.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/assign/lvalue.h"
#include "runtime/exec/exec.h"
#include "core/exits.h"
#include "runtime/exec/routine_table.h"
#include "runtime/frames/variables.h"
#include "frontend/globals.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "support/command_fixtures.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/hash.h"
#include "values/pools.h"
#include "values/vlfield.h"

namespace {

using Reals = std::vector<double>;

// Each test puts values into variables, parses an l-value into a node and hands it to
// LvalueChange, whose constructor resolves the path and may copy shared records on the way. The
// test then writes through change.slot and, where a domain matters, calls commit to test the
// changed value.
class LvalueTest : public LiteralStandInSuite {
 protected:
  void TearDown() override {
    resetParseState();
    cleanTempMats();
  }

  // Runs each ";"-ended statement of the line as one command.
  static void run(const std::string& line) {
    // The line is cut at every ";" with no regard for quotes or brackets, so matrix rows and
    // strings passed here must not contain one. Text after the last ";" is not run. "lp = 1; lp>>
    // = 2;" becomes two commands, the second parsed after the first has run.
    size_t from = 0;
    for (size_t end = line.find(';'); end != std::string::npos; end = line.find(';', from)) {
      std::string text = line.substr(from, end + 1 - from);
      from = end + 1;
      ParseResult r = parseCommand(text);
      ASSERT_EQ(r.error, "") << text;
      runCommandTree(r.head);
    }
  }

  // The node of an l-value written as an expression.
  static PcNode* lvalue(const std::string& text) {
    ParseResult r = parseCommand(text + ";");
    EXPECT_EQ(r.error, "") << text;
    return const_cast<PcNode*>(commandExpr(r.head));
  }

  // The message uniquelize raises for the l-value; "no error" when it resolves.
  static std::string resolveError(const std::string& text) {
    PcNode* n = lvalue(text);
    try {
      LvalueChange change(n);
    } catch (const CommandLoopJump&) {
      return lastErrorMessage();
    }
    return "no error";
  }

  // The variable must already exist, since the index is cast without a check for a missing one.
  static Variable* var(const char* name) {
    return getVar(static_cast<uint32_t>(findVarIndex(findSymbolIndex(name))));
  }
  static Value* value(const char* name) { return var(name)->value; }
  static void setVar(const char* name, Value* v) {
    // Assigning 0 first creates the variable that updateVariable then fills with a value built in
    // C++.
    run(std::string(name) + " = 0;");
    updateVariable(var(name), v);
  }
};

TEST_F(LvalueTest, SharedValuesOnThePathAreCopiedOnce) {
  run("la = [1, 2, 3]; lb = la;");
  Value* old = value("la");
  {
    LvalueChange change(lvalue("lb"));
    EXPECT_EQ(change.slot, &var("lb")->value);
    EXPECT_NE(*change.slot, old);
    // lb was declared without a domain, so there is nothing to test after the write.
    EXPECT_FALSE(change.checked());
    (*change.slot)->rdata[1] = 7;
    change.commit(nullptr);
  }
  EXPECT_EQ(vt::doubles(value("la")), (Reals{1, 2, 3}));
  EXPECT_EQ(vt::doubles(value("lb")), (Reals{1, 7, 3}));
  // The record had two links, from la and lb; the copy made for lb leaves only la's.
  EXPECT_EQ(old->status, MAT_TEMP + MAT_LINK);
  // Unshared now: no further copy.
  Value* mine = value("lb");
  LvalueChange again(lvalue("lb"));
  EXPECT_EQ(*again.slot, mine);
}

TEST_F(LvalueTest, ListEntriesCopyTheListAndTheEntry) {
  setVar("ll", vt::listOf({vt::realMat(1, 2, {1, 2}), newRealScalarMat(5)}));
  run("lm = ll;");
  Value* original = value("ll");
  Value* entry = listData(original)[0];
  {
    LvalueChange change(lvalue("ll#1"));
    // lm shares the list, so the list is copied first. The entry is then held by both lists and
    // has to be copied too, or the write of 9 would show through lm.
    EXPECT_NE(value("ll"), original);
    EXPECT_EQ(change.slot, &listData(value("ll"))[0]);
    EXPECT_NE(*change.slot, entry);
    (*change.slot)->rdata[0] = 9;
  }
  EXPECT_EQ(vt::doubles(listData(value("ll"))[0]), (Reals{9, 2}));
  EXPECT_EQ(value("lm"), original);
  EXPECT_EQ(vt::doubles(listData(original)[0]), (Reals{1, 2}));

  EXPECT_EQ(resolveError("ll#3"), "array index 3 out of bound");
  run("lsq = 4;");
  // A value that is not a list counts as its own first item, so #1 resolves to the variable's slot
  // and #2 is an error.
  LvalueChange self(lvalue("lsq#1"));
  EXPECT_EQ(self.slot, &var("lsq")->value);
  EXPECT_EQ(resolveError("lsq#2"), "data is a real scalar but used as a list");
}

TEST_F(LvalueTest, HashEntriesAndPointers) {
  HashTable* t = newHashTable(4);
  addHashData(t, newStrMatCopy("k"), newRealScalarMat(1));
  setVar("lh", newHashMat(t));
  LvalueChange entry(lvalue("lh@\"k\""));
  EXPECT_EQ(vt::doubles(*entry.slot), (Reals{1}));
  // A key that is not in the table names the default value.
  LvalueChange absent(lvalue("lh@\"z\""));
  EXPECT_EQ(absent.slot, findDfltHashDataAddr(hashTableOf(value("lh"))));
  run("lk = 4;");
  EXPECT_EQ(resolveError("lk@1"), "data is a real scalar but used as a hash table");

  run("lp = 1; lp>> = 2; lq = 3; lr =>> lq;");
  LvalueChange pointee(lvalue("lp>>"));
  // lp holds its pointee in xdata, so the slot lies inside the pointer record; lr holds an
  // address, so its slot is that of lq itself.
  EXPECT_EQ(pointee.slot, reinterpret_cast<Value**>(&value("lp")->xdata));
  LvalueChange addressed(lvalue("lr>>"));
  EXPECT_EQ(addressed.slot, &var("lq")->value);
  EXPECT_EQ(resolveError("lq>>"), "non-pointer used as a pointer");
  EXPECT_EQ(resolveError("parent"), "'parent' undefined");
}

TEST_F(LvalueTest, ARejectedChangeGetsItsOldValueBack) {
  run("ld = 1.5 in [1.5, 2]; ld = ld + 0;");  // a value nothing else holds
  Value* before = value("ld");
  PcNode* n = lvalue("ld");
  std::string message;
  try {
    LvalueChange change(n);
    EXPECT_TRUE(change.checked());
    EXPECT_EQ(*change.slot, before);  // unshared: changed in place, a copy kept aside
    (*change.slot)->rdata[0] = 5;
    change.commit(n);
  } catch (const CommandLoopJump&) {
    message = lastErrorMessage();
  }
  // 5 is not in [1.5, 2], so commit raises the error although the element was already written.
  EXPECT_EQ(message, "assignment justification failed");
  // The record changed in place is not put back; the variable ends up with the copy kept aside,
  // holding 1.5 under a single link.
  EXPECT_NE(value("ld"), before);
  EXPECT_EQ(vt::doubles(value("ld")), (Reals{1.5}));
  EXPECT_EQ(value("ld")->status, MAT_TEMP + MAT_LINK);
}

TEST_F(LvalueTest, GlobalDomainsAreTestedAgainAfterAChange) {
  int g = addGvWithDomain(findSymbolIndex("lvGuarded"), vt::realMat(1, 2, {1, 2}),
                          vt::listOf({vt::realMat(1, 2, {1, 2}), vt::realMat(1, 2, {1, 3})}));
  // The global is added before its name is parsed, so that the name resolves to an OP_GVAR node.
  PcNode* n = lvalue("lvGuarded");
  ASSERT_EQ(n->opcode, OP_GVAR);
  {
    LvalueChange change(n);
    // Writing 3 turns [1, 2] into [1, 3], the other member of the domain, so commit accepts it.
    EXPECT_TRUE(change.checked());
    (*change.slot)->rdata[1] = 3;
    change.commit(n);
  }
  EXPECT_EQ(vt::doubles(getGv(g)), (Reals{1, 3}));
  std::string message;
  try {
    LvalueChange change(n);
    (*change.slot)->rdata[1] = 4;
    change.commit(n);
  } catch (const CommandLoopJump&) {
    message = lastErrorMessage();
  }
  EXPECT_EQ(message, "assignment justification failed");
  // [1, 4] is no member, and the rollback returns to [1, 3], the last accepted value, not to the
  // initial [1, 2].
  EXPECT_EQ(vt::doubles(getGv(g)), (Reals{1, 3}));
}

}  // namespace
