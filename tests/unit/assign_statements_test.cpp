// Assignment statements run as commands: plain and declared assignment, multiple assignment,
// pointers, parameters, compound assignment and increments with their real-scalar forms,
// copy-on-write and domain checks with rollback.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "frontend/start_tables.h"
#include "runtime/assign/assign.h"
#include "runtime/exec/exec.h"
#include "core/exits.h"
#include "runtime/exec/routine_table.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "eval_test_support.h"
#include "support/command_fixtures.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/objects.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

class AssignTest : public LiteralStandInSuite {
 protected:
  void TearDown() override {
    resetParseState();
    cleanTempMats();
  }

  // Runs the statements of a line one command at a time, as the command loop reads them, up
  // to the first failure: "" when all succeed, else the failing one's error message.
  static std::string run(const std::string& line) {
    for (const std::string& text : statements(line))
      if (std::string e = commandError(text); !e.empty()) return e;
    return "";
  }

  // A line cut at each ";" outside brackets and quotes, every statement keeping its ";".
  static std::vector<std::string> statements(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    bool quoted = false;
    for (char c : line) {
      cur += c;
      if (c == '"') quoted = !quoted;
      if (quoted) continue;
      if (c == '(' || c == '[' || c == '{') ++depth;
      if (c == ')' || c == ']' || c == '}') --depth;
      if (c == ';' && depth == 0) {
        out.push_back(cur);
        cur.clear();
      }
    }
    if (cur.find_first_not_of(' ') != std::string::npos) out.push_back(cur);
    return out;
  }

  // The statement node of a one-statement command, for calling a routine on it directly.
  static PcNode* statement(const std::string& text) {
    ParseResult r = parseCommand(text);
    EXPECT_EQ(r.error, "") << text;
    return const_cast<PcNode*>(commandExpr(r.head));
  }

  static Variable* var(const char* name) {
    int slot = findVarIndex(findSymbolIndex(name));
    EXPECT_NE(slot, NO_INDEX) << name;
    return getVar(static_cast<uint32_t>(slot));
  }
  static Value* value(const char* name) { return var(name)->value; }
  static std::vector<double> reals(const char* name) { return vt::doubles(value(name)); }
  static void setVar(const char* name, Value* v) {
    ASSERT_EQ(run(std::string(name) + " = 0;"), "");
    updateVariable(var(name), v);
  }
};

using Reals = std::vector<double>;

TEST_F(AssignTest, PlainAssignmentSharesAndCopiesOnlyOnChange) {
  ASSERT_EQ(run("sa = [1, 2, 3];"), "");
  ASSERT_EQ(run("sb = sa;"), "");
  EXPECT_EQ(value("sa"), value("sb"));
  uint32_t shared = value("sa")->status;
  EXPECT_EQ(shared, MAT_TEMP + 2 * MAT_LINK);
  ASSERT_EQ(run("sa = sa;"), "");
  EXPECT_EQ(value("sa")->status, shared);

  // A change in place copies the shared value first; the other holder keeps the old one.
  ASSERT_EQ(run("sa += 1;"), "");
  EXPECT_EQ(reals("sa"), (Reals{2, 3, 4}));
  EXPECT_EQ(reals("sb"), (Reals{1, 2, 3}));
  EXPECT_EQ(value("sb")->status, MAT_TEMP + MAT_LINK);
  ASSERT_EQ(run("sc = sb; ++sb; sc *= 2;"), "");
  EXPECT_EQ(reals("sb"), (Reals{2, 3, 4}));
  EXPECT_EQ(reals("sc"), (Reals{2, 4, 6}));

  // An unshared value is changed where it lies.
  Value* before = value("sa");
  ASSERT_EQ(run("sa -= 1; sa *= 3; ++sa;"), "");
  EXPECT_EQ(value("sa"), before);
  EXPECT_EQ(reals("sa"), (Reals{4, 7, 10}));
}

TEST_F(AssignTest, DeclarationsSetTheDomainAndGuardLaterAssignments) {
  ASSERT_EQ(run("da = 2 in [1, 2, 3];"), "");
  EXPECT_EQ(reals("da"), (Reals{2}));
  ASSERT_NE(var("da")->domain, nullptr);
  EXPECT_EQ(run("da = 5;"), "assignment justification failed");
  EXPECT_EQ(reals("da"), (Reals{2}));
  EXPECT_EQ(run("da = 3;"), "");
  EXPECT_EQ(reals("da"), (Reals{3}));

  // A domain known only when it runs that does not hold the value: nothing is stored.
  ASSERT_EQ(run("dbd = [1, 2];"), "");
  EXPECT_EQ(run("db = 7 in dbd;"), "assignment justification failed");
  EXPECT_EQ(value("db"), theEmptyMat());
}

TEST_F(AssignTest, CompoundAssignmentOutsideTheDomainRestoresTheOldValueExactly) {
  ASSERT_EQ(run("ca = 1.5 in 0 to 10;"), "");
  struct Case {
    const char* setup;
    const char* command;
    double old;
  };
  // Values computed at run time, so that the variable holds the only link.
  const Case cases[] = {
      {"ca = 1.5 + 0;", "ca += [1, 2];", 1.5},  // a matrix is no member of an interval
      {"", "ca *= 20;", 1.5},
      {"", "ca -= 2;", 1.5},
      {"", "ca += 1e308 + 1e308;", 1.5},        // undoing by subtraction would give NaN
      {"ca = 0.1 + 0;", "ca += 1e20;", 0.1},    // and here 0, by rounding
      {"ca = 9.5 + 0;", "++ca;", 9.5},
      {"", "ca++;", 9.5},
      {"", "ca /= 0.5;", 9.5},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(c.setup), "") << c.setup;
    EXPECT_EQ(run(c.command), "assignment justification failed") << c.command;
    ASSERT_EQ(value("ca")->l2type, L2_REAL_SCALAR) << c.command;
    EXPECT_EQ(reals("ca"), (Reals{c.old})) << c.command;
    EXPECT_EQ(value("ca")->status, MAT_TEMP + MAT_LINK) << c.command;
  }
  ASSERT_EQ(run("ca = 2; ca += 0.5; ++ca; ca *= 2; ca /= 7;"), "");
  EXPECT_EQ(reals("ca"), (Reals{1}));
  ASSERT_EQ(run("ca += 0.25;"), "");

  // The kept value of a shared variable is the record the other holder still has.
  ASSERT_EQ(run("cb = ca; ca -= 5;"), "assignment justification failed");
  EXPECT_EQ(value("ca"), value("cb"));
  EXPECT_EQ(reals("ca"), (Reals{1.25}));
}

TEST_F(AssignTest, MultipleAssignmentSpreadsItemsInOrder) {
  ASSERT_EQ(run("[ma, mb] = [5, 6];"), "");
  EXPECT_EQ(reals("ma"), (Reals{5}));
  EXPECT_EQ(reals("mb"), (Reals{6}));
  // A matrix right side is evaluated first and swaps; a list literal assigns item by item.
  ASSERT_EQ(run("[ma, mb] = [mb, ma];"), "");
  EXPECT_EQ(reals("ma"), (Reals{6}));
  EXPECT_EQ(reals("mb"), (Reals{5}));
  ASSERT_EQ(run("(ma, mb) = (mb, ma);"), "");
  EXPECT_EQ(reals("ma"), (Reals{5}));
  EXPECT_EQ(reals("mb"), (Reals{5}));

  ASSERT_EQ(run("[ma, mb] = \"hi\";"), "");
  EXPECT_EQ(std::string(strData(value("ma"))), "h");
  EXPECT_EQ(std::string(strData(value("mb"))), "i");
  setVar("mz", newCompMat(vt::realMat(1, 2, {1, 3}), vt::realMat(1, 2, {2, 4})));
  ASSERT_EQ(run("[ma, mb] = mz;"), "");
  EXPECT_EQ(value("mb")->l2type, L2_COMPLEX_SCALAR);
  EXPECT_EQ(vt::reParts(value("mb")), (Reals{3}));
  EXPECT_EQ(vt::imParts(value("mb")), (Reals{4}));

  EXPECT_EQ(run("[ma, mb] = [1, 2, 3];"), " lvalue has 2 items, while rhs has 3 items");
  EXPECT_EQ(run("[ma, mb] = 1:2;"), " in simimultaneous assignment, rhs is not a list");
  EXPECT_EQ(run("mo = 1; [mo.a, mo.b] = [1, 2];"), " in simimultaneous assignment, lhs is not a class member");

  // The items before a failing domain keep their new values.
  ASSERT_EQ(run("mc = 1 in [1, 5];"), "");
  EXPECT_EQ(run("[md, mc] = [5, 6];"), "assignment justification failed");
  EXPECT_EQ(reals("md"), (Reals{5}));
  EXPECT_EQ(reals("mc"), (Reals{1}));
  EXPECT_EQ(run("(md, mc) = (7, 8);"), "assignment justification failed");
  EXPECT_EQ(reals("md"), (Reals{7}));
  EXPECT_EQ(reals("mc"), (Reals{1}));

  // A right side held only by one of the targets stays alive until every item is read.
  ASSERT_EQ(run("mx = 3; me = [mx, 4]; [me, mf] = me;"), "");
  EXPECT_EQ(reals("me"), (Reals{3}));
  EXPECT_EQ(reals("mf"), (Reals{4}));
}

TEST_F(AssignTest, PointersAndAddressesAssignTheirTargets) {
  // A variable that holds no pointer becomes one; later the pointee changes for every holder.
  ASSERT_EQ(run("pa = 3; pa>> = 4;"), "");
  ASSERT_EQ(value("pa")->l2type, L2_POINTER);
  EXPECT_EQ(vt::doubles(static_cast<Value*>(value("pa")->xdata)), (Reals{4}));
  ASSERT_EQ(run("pb = pa; pa>> = [7, 8];"), "");
  EXPECT_EQ(vt::doubles(static_cast<Value*>(value("pb")->xdata)), (Reals{7, 8}));

  // Through an address the addressed variable is assigned, within its domain.
  ASSERT_EQ(run("pv = 1 in [1, 2]; pc =>> pv; pc>> = 2;"), "");
  EXPECT_EQ(reals("pv"), (Reals{2}));
  EXPECT_EQ(run("pc>> = 5;"), "assignment justification failed");
  EXPECT_EQ(reals("pv"), (Reals{2}));

  // An address taken in a frame that has ended points nowhere.
  LocalAddr* dead = newBlockOf<LocalAddr>();
  dead->var = var("pv");
  dead->frameStatus = newStatus_p();
  *dead->frameStatus = MAT_LINK;  // one address, the frame's bit off
  setVar("pd", newBareOf(L2_LOCAL_ADDR, dead));
  EXPECT_EQ(run("pd>> = 1;"), "pointer pointing to nowhere");
  EXPECT_EQ(reals("pv"), (Reals{2}));
}

TEST_F(AssignTest, IncrementsByKind) {
  ASSERT_EQ(run("ia = 5; ia++; ib = [1, 2]; ++ib; --ib; ib--; ic = ia; ++ia;"), "");
  EXPECT_EQ(reals("ia"), (Reals{7}));
  EXPECT_EQ(reals("ic"), (Reals{6}));
  EXPECT_EQ(reals("ib"), (Reals{0, 1}));

  // Postfix forms yield the old value, which the variable no longer holds.
  ASSERT_EQ(run("ia = 2147483647Z;"), "");
  PcNode* post = statement("ia++;");
  Value* old = post->fn(post);
  EXPECT_EQ(vt::ints(old), (std::vector<int32_t>{2147483647}));
  EXPECT_EQ(old->status, MAT_TEMP);
  EXPECT_EQ(vt::ints(value("ia")), (std::vector<int32_t>{-2147483647 - 1}));

  // Bytes wrap modulo 256 and binary elements toggle either way.
  setVar("iy", vt::byteMat(1, 1, {255}));
  post = statement("iy++;");
  old = post->fn(post);
  EXPECT_EQ(vt::bytes(old), (std::vector<int>{255}));
  EXPECT_EQ(vt::bytes(value("iy")), (std::vector<int>{0}));
  setVar("iz", vt::byteMat(1, 3, {0, 1, 1}, true));
  ASSERT_EQ(run("++iz; --iz; --iz;"), "");
  EXPECT_EQ(vt::bytes(value("iz")), (std::vector<int>{1, 0, 0}));

  EXPECT_EQ(run("is = \"abc\"; is++;"), "++(string) undefined");
  EXPECT_EQ(run("--is;"), "--(string) undefined");
  EXPECT_EQ(std::string(strData(value("is"))), "abc");
}

// The statement's value when it succeeds; the test fails with the message otherwise.
Value* valueOf(PcNode* statement) {
  try {
    return statement->fn(statement);
  } catch (const CommandLoopJump&) {
    ADD_FAILURE() << recentLines(1).back();
    return theNullMat();
  }
}

TEST_F(AssignTest, PostfixIncrementOfOtherLvaluesYieldsTheOldValue) {
  ASSERT_EQ(run("pe = [1, 5];"), "");
  EXPECT_EQ(vt::doubles(valueOf(statement("pe[2]++;"))), (Reals{5}));
  EXPECT_EQ(reals("pe"), (Reals{1, 6}));
  EXPECT_EQ(vt::doubles(valueOf(statement("pe[1]--;"))), (Reals{1}));
  EXPECT_EQ(reals("pe"), (Reals{0, 6}));
}

TEST_F(AssignTest, PostfixIncrementOfAListEntryYieldsACopy) {
  // UNBUILT: list entry access, which eval/ brings; this test runs once it is there.
  if (!hasOprnRoutine(OP_LIST_ENTRY)) GTEST_SKIP() << "list entries cannot be read in this build";
  setVar("pl", vt::listOf({newRealScalarMat(1), vt::realMat(1, 2, {1, 2})}));
  Value* entry = listData(value("pl"))[1];
  Value* old = valueOf(statement("pl#2++;"));
  // The entry is held by the list, so the statement's value is a copy of it.
  EXPECT_NE(old, entry);
  EXPECT_EQ(vt::doubles(old), (Reals{1, 2}));
  EXPECT_EQ(vt::doubles(listData(value("pl"))[1]), (Reals{2, 3}));
}

TEST_F(AssignTest, RealScalarFormsChangeOneDoubleAndFallBackOtherwise) {
  ASSERT_EQ(run("fa = 1.5; fb = 2;"), "");
  Value* a = value("fa");
  EXPECT_EQ(addAsgn_DD(statement("fa += fb;")), a);
  EXPECT_EQ(mulAsgn_DD(statement("fa *= fb;")), a);
  EXPECT_EQ(subAsgn_DS(statement("fa -= 0.5;")), a);
  EXPECT_EQ(dvdAsgn_DS(statement("fa /= 0.25;")), a);
  EXPECT_EQ(doVarPreInc_D(statement("++fa;")), a);
  EXPECT_EQ(doVarPreDec_D(statement("--fa;")), a);
  EXPECT_EQ(reals("fa"), (Reals{26}));
  EXPECT_EQ(dvdAsgn_DD(statement("fa /= fb;")), a);
  EXPECT_EQ(subAsgn_DD(statement("fa -= fb;")), a);
  EXPECT_EQ(reals("fa"), (Reals{11}));

  // Postfix: the old record leaves the variable as a temporary.
  Value* old = doVarPostInc_D(statement("fa++;"));
  EXPECT_EQ(old, a);
  EXPECT_EQ(old->status, MAT_TEMP);
  EXPECT_EQ(reals("fa"), (Reals{12}));
  releaseMat(old);

  // A shared value is left to its other holder.
  ASSERT_EQ(run("fc = fa;"), "");
  Value* shared = value("fa");
  addAsgn_DS(statement("fa += 1;"));
  EXPECT_NE(value("fa"), shared);
  EXPECT_EQ(reals("fa"), (Reals{13}));
  EXPECT_EQ(reals("fc"), (Reals{12}));
  ASSERT_EQ(run("fc2 = fc;"), "");
  doVarPreDec_D(statement("--fc;"));
  EXPECT_EQ(reals("fc"), (Reals{11}));
  EXPECT_EQ(reals("fc2"), (Reals{12}));

  // Values that are not real scalars take the general route.
  ASSERT_EQ(run("fd = [1, 2];"), "");
  addAsgn_DS(statement("fd += 0.5;"));
  EXPECT_EQ(reals("fd"), (Reals{1.5, 2.5}));
  mulAsgn_DD(statement("fd *= fb;"));
  EXPECT_EQ(reals("fd"), (Reals{3, 5}));
  doVarPreInc_D(statement("++fd;"));
  EXPECT_EQ(reals("fd"), (Reals{4, 6}));
  Value* before = doVarPostDec_D(statement("fd--;"));
  EXPECT_EQ(vt::doubles(before), (Reals{4, 6}));
  EXPECT_EQ(reals("fd"), (Reals{3, 5}));
}

// T@k = e; as a statement: a number the table keeps in its node needs no record, and the one
// the value came in is let go as the statement ends, or once shown without the ";". Run as a
// loop runs it (its value dropped), a thousand new keys leave no record more in use than ten.
TEST_F(AssignTest, EntryStoresAsStatementsKeepNoRecordOfTheirValue) {
  ASSERT_EQ(run("hsK = 0.5;"), "");
  ASSERT_EQ(commandError("hsF = function (x) -> y\n  y = x + 1;\nend;"), "");
  PcNode* next = statement("hsK += 1;");
  struct Case {
    const char* setup;
    const char* text;
  } cases[] = {
      {"hsT = {1 => 2};", "hsT@(hsK) = 3;"},                  // a new key, the value a tree of numbers
      {"hsT = {1 => 2};", "hsT@(hsK + 0.25) = hsK * 2;"},
      {"hsT = {\"a\" => 2};", "hsT@(hsK) = hsF(hsK);"},       // the value a call's
      {"hsT = {1 => 2}; hsU = hsT;", "hsT@(hsK) = hsF(1);"},   // a shared table, copied first
      {"hsT = {1 => 2};", "hsT@(1) = hsF(hsK);"},              // one entry written again
      {"hsT = {1 => 2};", "hsT@(1) = hsF(hsK)"},               // shown
      {"hsT = {1 => 2};", "hsT@(hsK) = [hsK, 1];"},             // a record the table holds
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(c.setup), "") << c.text;
    PcNode* store = statement(c.text);
    if (c.text == std::string("hsT@(1) = hsF(hsK)")) {
      // Shown: the statement is the node that shows its value.
      ParseResult r = parseCommand(c.text);
      ASSERT_EQ(r.head->operands[0]->opcode, OP_DISP_ANS);
      store = r.head->operands[0];
    }
    auto runs = [&](int n) {
      for (int i = 0; i < n; ++i) {
        next->fn(next);
        store->fn(store);
      }
      return evaltest::poolUse();
    };
    std::vector<uint32_t> few = runs(10);
    EXPECT_EQ(runs(1000), few) << c.text;
  }
}

TEST_F(AssignTest, RealScalarDomainSelectsTheFastFormsInLoops) {
  // UNBUILT: the real-scalar class, which comes with the class records (values/); this test
  // runs once it is registered.
  if (!startTables().Class_D) GTEST_SKIP() << "the real-scalar class is not registered in this build";
  ASSERT_EQ(run("fs = 0 in _D;"), "");
  PcNode* literal = statement("fs += 0.5;");
  EXPECT_EQ(literal->fn, addAsgn_DS);
  EXPECT_EQ(statement("++fs;")->fn, doVarPreInc_D);
  EXPECT_EQ(statement("fs--;")->fn, doVarPostDec_D);
  ASSERT_EQ(run("for fi = 1:4, fs += fi, fs -= 0.5, ++fs, fs *= 1, end;"), "");
  EXPECT_EQ(reals("fs"), (Reals{12}));
  EXPECT_EQ(reals("fi"), (Reals{5}));
}

TEST_F(AssignTest, ParameterAssignmentStoresOnlyMembersOfItsDomain) {
  // The running function's parameter table, as a call sets it up.
  int field = findFieldIndexByStr("pp");
  FuncRec f{};
  f.params = newVector(1);
  addElement(f.params, newSfield(field, 4, vt::realMat(1, 3, {1, 2, 3}), newRealScalarMat(1)));
  f.nparams = 1;
  FuncRec* saved = persistent().top->func;
  persistent().top->func = &f;
  PcNode* node = newPcNode(OP_PARAM_ASGN, 0, 2, 1);
  node->operands[0] = newPcNode(OP_PARAM, 0, 0, 1);
  Sfield* p = static_cast<Sfield*>(elementAt(f.params, 0));

  node->operands[1] = newMatPcNode(newRealScalarMat(3), 1);
  Value* stored = doParmAsgn(node);
  EXPECT_EQ(p->value, stored);
  EXPECT_EQ(vt::doubles(p->value), (Reals{3}));

  node->operands[1] = newMatPcNode(newRealScalarMat(4), 1);
  std::string message;
  try {
    doParmAsgn(node);
  } catch (const CommandLoopJump&) {
    message = lastErrorMessage();
  }
  persistent().top->func = saved;
  EXPECT_EQ(message, "value assigned to field 'pp' out of domain");
  EXPECT_EQ(vt::doubles(p->value), (Reals{3}));
  freeVector(f.params, [](void* s) { freeSfield(static_cast<Sfield*>(s)); });
}

}  // namespace
