// The builtin table after start-up: positions, lookup, constants, setting variables, calls by
// name and by value, named arguments, spawning and changing descriptors.
#include <gtest/gtest.h>
#include <tuple>
#include <cmath>
#include <functional>
#include <string>
#include "runtime/frames/bftable.h"
#include "library/builtins/builtin_index.h"
#include "console/console_state.h"
#include "console/dispsettings.h"
#include "core/exits.h"
#include "runtime/frames/variables.h"
#include "frontend/globals.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "support/builtin_records.h"
#include "support/command_fixtures.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/value_makers.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/setmember.h"

namespace {

class BuiltinRegistryTest : public ParsedCommandTest {};

// Runs f, which must end the command with an error, and gives the newest screen lines.
std::string errorLines(const std::function<void()>& f) {
  if (!endsWithError(f)) return "no error";
  std::string all;
  for (const std::string& line : recentLines(3)) all += line + "\n";
  return all;
}

Value* valueOf(const char* name) { return getBf(findBuiltin(findSymbolIndex(name))); }
Bfunc* recordNamed(const char* name) { return bfOf(valueOf(name)); }
int fieldOf(const char* name) { return findFieldIndexByStr(name); }

// A call node of OP_BF_CALL for the global at index g, with the given argument nodes.
PcNode* callNode(int g, std::initializer_list<PcNode*> args) {
  PcNode* n = newPcNode(OP_BF_CALL, static_cast<uint32_t>(g), static_cast<uint32_t>(args.size()), 0);
  uint32_t k = 0;
  for (PcNode* a : args) n->operands[k++] = a;
  return n;
}

PcNode* literal(Value* m) { return newMatPcNode(m, 0); }

// A global holding a builtin of our own, the way a test-only builtin reaches calls by name.
int addTestBuiltin(const char* name, Bfunc* f) { return addGv(findSymbolIndex(name), newBfMat(f)); }

// Bodies that show what a call hands them.
Value* seenArgs = nullptr;
Value* keepArgs(Value* args, Vector*, PcNode*) {
  seenArgs = args;
  return theNullMat();
}
Value* identity(Value* args, Vector*, PcNode*) { return args; }
Value* firstParam(Value*, Vector* attrs, PcNode*) { return static_cast<Value*>(elementAt(attrs, 0)); }

int evaluated = 0;
Value* countedFive(PcNode*) {
  ++evaluated;
  return newRealScalarMat(5);
}
Value* freshTemp(PcNode*) { return newRealScalarMat(42); }
PcNode* routineNode(PcOprn fn) {
  PcNode* n = newPcNode(OP_VAR, NO_VALUE, 0, 0);
  n->fn = fn;
  return n;
}

TEST_F(BuiltinRegistryTest, BuiltinsHoldTheSamePositionInBothTablesAndTheSettingsFollowThem) {
  const int n = builtinIndexes().bf_index_pi;  // builtin functions come first, then the constants
  ASSERT_GT(n, 0);
  for (int k = 0; k < n; ++k) {
    Value* v = getBf(k);
    ASSERT_EQ(v->l2type, L2_BFUNC) << k;
    EXPECT_EQ(getGv(k), v) << k << " " << bfName(bfOf(v));
    EXPECT_EQ(getGlobalVariable(k)->field, bfOf(v)->name) << k;
    // One link from each table, and the temporary mark it was made with.
    EXPECT_GE(v->status, MAT_TEMP + 2 * MAT_LINK) << k;
  }
  const char* after[] = {"mpf_ndigits", "disp_format", "disp_format_scalar", "disp_ndigits",
                         "disp_ndigits_scalar", "Pi", "libpaths", "help_file_path"};
  // Read by position: a later start-up (or a test publishing paths again) adds globals of
  // the same name further on, and the name then finds the newest.
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(getGlobalVariable(n + k)->field, findSymbolIndex(after[k])) << after[k];
  EXPECT_EQ(builtinIndexes().bf_index_J, n + 16);
  EXPECT_EQ(bfCount(), n + 17);
  EXPECT_EQ(findBuiltin(findSymbolIndex("trivial")), 0);
  EXPECT_EQ(findBuiltin(findSymbolIndex("no_such_builtin")), NO_INDEX);
  EXPECT_EQ(findBuiltin(findSymbolIndex("Pi")), NO_INDEX);  // a global, but no builtin
}

TEST_F(BuiltinRegistryTest, RegisteredBuiltinsAreInTheirFixedRelativeOrder) {
  const char* order[] = {"trivial", "clock", "time", "etime", "pause", "panic", "disp", "type",
                         "run", "with", "matinfo", "exist", "stack", "queue", "newpointer",
                         "newptrset", "newptrnset", "hashcode", "objsizes", "sleep"};
  int last = -1;
  for (const char* name : order) {
    int k = findBuiltin(findSymbolIndex(name));
    ASSERT_NE(k, NO_INDEX) << name;
    EXPECT_GT(k, last) << name;
    EXPECT_STREQ(bfName(bfOf(getBf(k))), name);
    last = k;
  }
}

// A name listed twice is found at its last line, and the shadowed line keeps a record of its
// own; the constants' entries follow the builtin functions.
TEST_F(BuiltinRegistryTest, AShadowedNameIsFoundAtItsLastLine) {
  for (auto [shadowed, last, name] : {std::tuple{BF_INDEX_jn_1, BF_INDEX_jn, "jn"},
                                      std::tuple{BF_INDEX__sparse_1, BF_INDEX__sparse, "_sparse"},
                                      std::tuple{BF_INDEX__C_1, BF_INDEX__C, "_C"}}) {
    EXPECT_LT(shadowed, last) << name;
    EXPECT_EQ(findBuiltin(findSymbolIndex(name)), last) << name;
    EXPECT_STREQ(bfName(bfOf(getBf(shadowed))), name);
    EXPECT_STREQ(bfName(bfOf(getBf(last))), name);
  }
  EXPECT_EQ(builtinIndexes().bf_index_pi, BF_BUILTIN_COUNT);
}

// Each builtin's record holds its list line and carries its name, body and inputs, and a copy
// spawned from it or a parameter changed in it keeps that name; only regsub, whose default
// options hold "g", spawns its all-matches form.
TEST_F(BuiltinRegistryTest, EveryListedBuiltinIsRegisteredUnderItsListNameAndItsCopiesKeepIt) {
  const char* const listed[] = {
#define BUILTIN(name, body, args, maintainer, ...) #name,
#define BUILTIN_SHADOWED(name, body, args, maintainer, n) #name,
#include "library/builtins/builtin_list.h"
#undef BUILTIN_SHADOWED
#undef BUILTIN
  };
  static_assert(std::size(listed) == BF_BUILTIN_COUNT);
  int spawnedCount = 0;
  for (int k = 0; k < BF_BUILTIN_COUNT; ++k) {
    Bfunc* f = bfOf(getBf(k));
    ASSERT_STREQ(bfName(f), listed[k]) << k;
    // The record holds its line and carries the line's body and inputs.
    const BfListing* line = f->maintainer.listed;
    ASSERT_NE(line, nullptr) << k;
    EXPECT_STREQ(line->name, listed[k]) << k;
    EXPECT_EQ(f->body, line->body) << k;
    ASSERT_EQ(f->ninputs, line->args.count) << k;
    uint32_t i = 0;
    for (const Variable* in = f->inputs; in; in = in->next, ++i)
      EXPECT_STREQ(getSymbolName(in->symbol), line->args.names[i]) << k;
    if (!f->nparams || !f->maintainer) continue;
    // A spawn that makes sub-builtins (the distributions) gives them parts shared for good,
    // which a test cannot take back.
    bool holdsBuiltins = false;
    for (uint32_t i = 0; i < f->attrValues->count; ++i)
      holdsBuiltins |= static_cast<Value*>(elementAt(f->attrValues, i))->l2type == L2_BFUNC;
    if (holdsBuiltins) continue;
    // Spawned with the parameter values it holds now, which it must accept.
    Vector* parms = newVector(f->nparams);
    for (uint32_t i = 0; i < f->nparams; ++i)
      appendMatVecEntry(parms, static_cast<Value*>(elementAt(f->attrValues, i)));
    Bfunc* spawned = f->maintainer(BF_SPAWN, f, parms);
    if (!spawned) {
      freeVector(parms, ucFreeMatrix);
    } else {
      ++spawnedCount;
      const std::string name = listed[k] == std::string("regsub") ? "reggsub" : listed[k];
      EXPECT_EQ(bfName(spawned), name) << k;
      // Changed in place, each parameter to the value it holds.
      for (uint32_t i = 0; i < spawned->nparams; ++i) {
        Bfunc* changed = spawned->maintainer(BF_CHANGE, spawned, nullptr,
                                             static_cast<Value*>(elementAt(spawned->attrValues, i)),
                                             indexAt(spawned->attrNames, i));
        if (changed) {
          EXPECT_EQ(bfName(changed), name) << k << " parameter " << i;
        }
      }
      freeBfunc(spawned);
    }
  }
  EXPECT_GT(spawnedCount, 20);
}

TEST_F(BuiltinRegistryTest, ConstantsHoldTheirValuesAndPrintTheirNames) {
  struct Case { const char* name; double value; };
  const Case reals[] = {{"pi", 3.141592653589793},      {"e", 2.718281828459045},
                        {"inf", HUGE_VAL},              {"eps", 0x1p-52},
                        {"realmin", 0x1p-1022},         {"realmax", 1.7976931348623157e308}};
  for (const Case& c : reals) {
    Value* v = valueOf(c.name);
    ASSERT_EQ(v->l2type, L2_REAL_SCALAR) << c.name;
    EXPECT_EQ(v->rdata[0], c.value) << c.name;
    EXPECT_STREQ(builtinEntryName(static_cast<uint32_t>(findBuiltin(findSymbolIndex(c.name)))), c.name);
  }
  EXPECT_TRUE(std::isnan(valueOf("nan")->rdata[0]));
  EXPECT_EQ(intData(valueOf("intmin"))[0], INT32_MIN);
  EXPECT_EQ(intData(valueOf("intmax"))[0], INT32_MAX);
  EXPECT_EQ(valueOf("true"), theTrueMat());
  EXPECT_EQ(valueOf("false"), theFalseMat());
  EXPECT_EQ(valueOf("null"), theEmptyMat());
  EXPECT_EQ(valueOf("_ALL"), theCompleteMat());

  // The four names of the imaginary unit share one value; each keeps its own index and name.
  Value* unit = valueOf("i");
  ASSERT_EQ(unit->l2type, L2_COMPLEX_SCALAR);
  EXPECT_EQ(compParts(unit)->re->rdata[0], 0.0);
  EXPECT_EQ(compParts(unit)->im->rdata[0], 1.0);
  for (const char* name : {"j", "I", "J"}) {
    EXPECT_EQ(valueOf(name), unit) << name;
    EXPECT_STREQ(builtinEntryName(static_cast<uint32_t>(findBuiltin(findSymbolIndex(name)))), name);
  }
  EXPECT_GE(unit->status, MAT_TEMP + 4 * MAT_LINK);
  EXPECT_STREQ(builtinEntryName(static_cast<uint32_t>(bfCount())), "");  // past the table

  // pi is a real constant of the table; Pi a global multiprecision value.
  Value* Pi = getGv(findGvByStr("Pi"));
  ASSERT_EQ(Pi->l2type, L2_MPF);
  EXPECT_EQ(mpf_to_double(static_cast<Mpf**>(Pi->xdata)[0]), M_PI);
}

TEST_F(BuiltinRegistryTest, SettingVariablesStartSharedAndTheirDomainsApplyWhatTheyAccept) {
  Value* format = getGv(findGvByStr("disp_format"));
  EXPECT_EQ(getGv(findGvByStr("disp_format_scalar")), format);
  EXPECT_EQ(text(format), "g");
  Value* digits = getGv(findGvByStr("disp_ndigits"));
  EXPECT_EQ(getGv(findGvByStr("disp_ndigits_scalar")), digits);
  EXPECT_EQ(digits->rdata[0], 6.0);
  Value* mpfDigits = getGv(findGvByStr("mpf_ndigits"));
  ASSERT_EQ(mpfDigits->l2type, L2_INT_SCALAR);
  EXPECT_EQ(intData(mpfDigits)[0], 128);

  // A domain is a builtin of its own, found neither among the globals nor in the table.
  Value* domain = getGlobalVariable(findGvByStr("disp_ndigits"))->domain;
  ASSERT_EQ(domain->l2type, L2_BFUNC);
  EXPECT_EQ(findBuiltin(bfOf(domain)->name), NO_INDEX);
  EXPECT_EQ(memberOfSet(newRealScalarMat(2), domain, nullptr), 0);
  EXPECT_EQ(consoleState().disp_ndigits, 6);
  EXPECT_NE(memberOfSet(newRealScalarMat(9), domain, nullptr), 0);
  EXPECT_EQ(consoleState().disp_ndigits, 9);
  EXPECT_NE(memberOfSet(newRealScalarMat(6), domain, nullptr), 0);
}

// global.name = value, as the assignment node runs it.
Value* offered = nullptr;
Value* offeredValue(PcNode*) { return offered; }
Value* assignGlobal(const char* name, Value* value) {
  offered = value;
  PcNode* target = newPcNode(OP_GVAR, static_cast<uint32_t>(findGvByStr(name)), 0, 0);
  target->fn = getGvar;
  PcNode* rhs = routineNode(offeredValue);
  PcNode* a = newPcNode(OP_GVAR_ASGN, NO_VALUE, 2, 0);
  a->operands[0] = target;
  a->operands[1] = rhs;
  return doGVarAsgn(a);
}

TEST_F(BuiltinRegistryTest, AssigningASettingVariableRunsItsDomain) {
  Value* nine = realRow({9});
  EXPECT_EQ(assignGlobal("disp_ndigits", nine), nine);
  EXPECT_EQ(getGv(findGvByStr("disp_ndigits")), nine);
  EXPECT_EQ(consoleState().disp_ndigits, 9);
  EXPECT_NE(errorLines([] { assignGlobal("disp_ndigits", realRow({2})); })
                .find("assignment to global variable \"disp_ndigits\": value out of domain"),
            std::string::npos);
  EXPECT_EQ(getGv(findGvByStr("disp_ndigits")), nine);
  EXPECT_EQ(consoleState().disp_ndigits, 9);

  Value* sharedFormat = getGv(findGvByStr("disp_format_scalar"));
  assignGlobal("disp_format", str("e"));
  EXPECT_EQ(consoleState().disp_format, 'e');
  EXPECT_EQ(consoleState().disp_format_scalar, 'g');
  EXPECT_EQ(getGv(findGvByStr("disp_format_scalar")), sharedFormat);
  EXPECT_NE(errorLines([] { assignGlobal("disp_format_scalar", str("x")); }).find("value out of domain"),
            std::string::npos);
  EXPECT_NE(errorLines([] { assignGlobal("mpf_ndigits", intRow({100})); }).find("value out of domain"),
            std::string::npos);

  assignGlobal("disp_format", str("g"));
  assignGlobal("disp_ndigits", realRow({6}));
  EXPECT_EQ(consoleState().disp_format, 'g');
  EXPECT_EQ(consoleState().disp_ndigits, 6);
}

TEST_F(BuiltinRegistryTest, CallsByNameTakeTheBuiltinTheGlobalHoldsNow) {
  int g = addTestBuiltin("bftest_keep", makeTestBuiltin("bftest_keep", keepArgs, nullptr));

  // Three arguments arrive as one value list of three linked values, freed after the call.
  Value* a = realRow({1});
  Value* b = str("b");
  Value* c = intRow({1, 2});
  Value* r = doBFCall(callNode(g, {literal(a), literal(b), literal(c)}));
  EXPECT_EQ(r, theNullMat());
  EXPECT_EQ(seenArgs->status, MAT_FREE);
  for (Value* m : {a, b, c}) EXPECT_EQ(m->status, MAT_TEMP + MAT_LINK);

  doBFCall(callNode(g, {}));
  EXPECT_EQ(seenArgs, theEmptyMat());
  doBFCall(callNode(g, {newPcNode(OP_OPERAND, NO_VALUE, 0, 0)}));
  EXPECT_EQ(seenArgs->l2type, L2_VLIST);
  EXPECT_EQ(seenArgs->len, 0u);

  // A temporary argument that the body gives back survives the release of the arguments.
  updGv(g, newBfMat(makeTestBuiltin("bftest_same", identity, nullptr)));
  r = doBFCall(callNode(g, {routineNode(freshTemp)}));
  EXPECT_EQ(r->status, MAT_TEMP);
  EXPECT_EQ(r->rdata[0], 42.0);

  // A global that holds no builtin any more cannot be called.
  updGv(g, newRealScalarMat(3));
  PcNode* call = callNode(g, {});
  EXPECT_NE(errorLines([&] { doBFCall(call); }).find("(real scalar)() undefined"), std::string::npos);
}

TEST_F(BuiltinRegistryTest, ParsedCallsRunOrFoldAndConstantsReadThroughTheirNode) {
  // trivial has a parameter, so its call stays a call; type is folded while parsed.
  ParseResult p = parseCommand("trivial()");
  ASSERT_EQ(p.error, "");
  const PcNode* call = commandExpr(p.head);
  ASSERT_EQ(call->opcode, static_cast<uint32_t>(OP_BF_CALL));
  EXPECT_EQ(call->fn(const_cast<PcNode*>(call)), theTrueMat());

  p = parseCommand("type(2)");
  ASSERT_EQ(p.error, "");
  const PcNode* folded = commandExpr(p.head);
  ASSERT_EQ(folded->opcode, static_cast<uint32_t>(OP_LITERAL));
  EXPECT_EQ(text(folded->literal), "numeric");

  p = parseCommand("builtin.sleep");
  ASSERT_EQ(p.error, "");
  const PcNode* constant = commandExpr(p.head);
  ASSERT_EQ(constant->opcode, static_cast<uint32_t>(OP_BUILTIN));
  EXPECT_EQ(getBuiltinF(const_cast<PcNode*>(constant)), valueOf("sleep"));

  p = parseCommand("eps");
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.text(), "BUILTIN:" + std::to_string(builtinIndexes().bf_index_eps));
}

TEST_F(BuiltinRegistryTest, NamedArgumentsFillTheDeclaredInputsInOrderWithDefaults) {
  Value* d1 = str("d1");
  Value* d2 = str("d2");
  Value* d3 = str("d3");
  Bfunc* f = makeTestBuiltin("bftest_np", keepArgs, nullptr, {{"a", d1}, {"b", d2}, {"c", d3}});
  Value* value = linkMat(newBfMat(f));
  EXPECT_EQ(f->ninputs, 3u);

  auto named = [](std::initializer_list<std::pair<const char*, PcNode*>> items) {
    PcNode* list = newPcNode(OP_SEQ, NO_VALUE, static_cast<uint32_t>(items.size()), 0);
    uint32_t k = 0;
    for (auto& [name, expr] : items) {
      PcNode* item = newPcNode(OP_NAMED_ITEM, static_cast<uint32_t>(findSymbolIndex(name)), 1, 0);
      item->operands[0] = expr;
      list->operands[k++] = item;
    }
    return list;
  };

  Value* seven = realRow({7});
  callBfbyNp(value, named({{"c", literal(seven)}}));
  ASSERT_EQ(seenArgs->l2type, L2_LIST);
  EXPECT_EQ(seenArgs->status, MAT_FREE);  // released after the call
  evaluated = 0;
  Value* r = nullptr;
  // Keep the list alive to look at it: the body links it.
  f->body = [](Value* args, Vector*, PcNode*) {
    seenArgs = linkMat(args);
    return theNullMat();
  };
  r = callBfbyNp(value, named({{"b", routineNode(countedFive)}, {"a", literal(seven)}}));
  EXPECT_EQ(r, theNullMat());
  ASSERT_EQ(seenArgs->len, 3u);
  EXPECT_EQ(listData(seenArgs)[0], seven);
  EXPECT_EQ(listData(seenArgs)[1]->rdata[0], 5.0);
  EXPECT_EQ(listData(seenArgs)[2], d3);
  EXPECT_EQ(evaluated, 1);
  ucReleaseMat(seenArgs);

  // A name that is no input is an error, and its expression is never evaluated.
  evaluated = 0;
  PcNode* wrong = named({{"a", literal(seven)}, {"z", routineNode(countedFive)}});
  EXPECT_NE(errorLines([&] { callBfbyNp(value, wrong); }).find("calling 'bftest_np' with 2 argument(s), expected 1"),
            std::string::npos);
  EXPECT_EQ(evaluated, 0);
  PcNode* many = named({{"a", literal(seven)}, {"b", literal(seven)}, {"c", literal(seven)}, {"a", literal(seven)}});
  EXPECT_NE(errorLines([&] { callBfbyNp(value, many); }).find("calling 'bftest_np' with 4 argument(s), expected 3"),
            std::string::npos);
  ucReleaseMat(value);
}

TEST_F(BuiltinRegistryTest, TrivialIsSpawnedAndChangedThroughItsMaintainer) {
  Bfunc* trivial = recordNamed("trivial");
  EXPECT_EQ(trivial->nparams, 1u);
  EXPECT_EQ(callBf(trivial, theEmptyMat(), nullptr), theTrueMat());
  EXPECT_EQ(callBf(trivial, realRow({7}), nullptr), theTrueMat());

  Vector* parms = newVector(1);
  Value* five = linkMat(realRow({5}));  // the test's own link keeps it to look at
  appendMatVecEntry(parms, five);
  Bfunc* spawned = trivial->maintainer(BF_SPAWN, trivial, parms);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->attrValues, parms);
  EXPECT_EQ(spawned->name, trivial->name);
  EXPECT_EQ(spawned->body, trivial->body);
  EXPECT_EQ(callBf(spawned, theEmptyMat(), nullptr), five);
  EXPECT_EQ(callBf(trivial, theEmptyMat(), nullptr), theTrueMat());

  // A change works in place on the record it is given; an unknown field is refused.
  Value* seven = linkMat(realRow({7}));
  EXPECT_EQ(changeBfParm(spawned, fieldOf("p"), seven), spawned);
  EXPECT_EQ(callBf(spawned, theEmptyMat(), nullptr), seven);
  EXPECT_EQ(five->status, MAT_TEMP + MAT_LINK);
  EXPECT_EQ(changeBfParm(spawned, fieldOf("q"), seven), nullptr);
  EXPECT_EQ(changeBfParm(recordNamed("clock"), fieldOf("p"), seven), nullptr);
  EXPECT_EQ(bfAttrValue(spawned, fieldOf("p")), seven);
  EXPECT_EQ(bfAttrValue(spawned, fieldOf("q")), nullptr);

  // Freeing the spawned record drops its links on the parameter values.
  EXPECT_EQ(seven->status, MAT_TEMP + 2 * MAT_LINK);
  freeBfunc(spawned);
  EXPECT_EQ(seven->status, MAT_TEMP + MAT_LINK);
}

// Every listed record holds its line, and building again from it gives the same record: a
// builtin with parameters (trivial), plain ones with one and three inputs (size, int1d) and a
// volatile one (clock). Plain maintainers refuse every spawn and change.
TEST_F(BuiltinRegistryTest, EachRecordBuildsAgainFromItsLineAndPlainOnesRefuseTheRest) {
  struct Case {
    const char* name;
    bool spawns;
    uint32_t ninputs;
    uint8_t isVolatile;
  };
  const Case cases[] = {
      {"trivial", true, 0, 0}, {"size", false, 1, 0}, {"int1d", false, 3, 0}, {"clock", false, 0, 1}};
  for (const Case& c : cases) {
    Bfunc* f = recordNamed(c.name);
    ASSERT_TRUE(static_cast<bool>(f->maintainer)) << c.name;
    EXPECT_STREQ(f->maintainer.listed->name, c.name);
    Bfunc* built = f->maintainer(BF_BUILD, nullptr, nullptr);
    ASSERT_NE(built, nullptr) << c.name;
    EXPECT_EQ(built->name, f->name) << c.name;
    EXPECT_EQ(built->body, f->body) << c.name;
    EXPECT_EQ(built->maintainer, f->maintainer) << c.name;
    EXPECT_EQ(built->ninputs, c.ninputs) << c.name;
    EXPECT_EQ(built->is_volatile, c.isVolatile) << c.name;
    EXPECT_EQ(built->nparams, f->nparams) << c.name;
    // Built outside start-up, its shared parts belong to it alone.
    built->ownsInputs = 1;
    freeVector(built->attrNames, nullptr);
    freeBfunc(built);
    if (!c.spawns) {
      Vector* parms = newVector(1);
      appendMatVecEntry(parms, linkMat(realRow({5})));
      EXPECT_EQ(f->maintainer(BF_SPAWN, f, parms), nullptr) << c.name;
      freeVector(parms, ucFreeMatrix);
      EXPECT_EQ(changeBfParm(f, fieldOf("p"), realRow({5})), nullptr) << c.name;
    }
  }
  EXPECT_FALSE(recordNamed("trivial")->maintainer == recordNamed("size")->maintainer);
  EXPECT_EQ(recordNamed("size")->maintainer.steps(), recordNamed("int1d")->maintainer.steps());
  EXPECT_FALSE(static_cast<bool>(BfMaintainer()));
}

TEST_F(BuiltinRegistryTest, SpawningByNameGoesToTheRegisteredBuiltin) {
  Vector* parms = newVector(1);
  Value* x = str("x");
  appendMatVecEntry(parms, x);
  Bfunc* f = spawnBfByName("trivial", parms);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(callBf(f, theEmptyMat(), nullptr), x);

  // Refused or unknown: the values lose the links the caller gave them.
  Vector* two = newVector(2);
  Value* y = linkMat(str("y"));
  appendMatVecEntry(two, y);
  appendMatVecEntry(two, y);
  EXPECT_EQ(spawnBfByName("trivial", two), nullptr);
  EXPECT_EQ(y->status, MAT_TEMP + MAT_LINK);
  Vector* none = newVector(1);
  appendMatVecEntry(none, y);
  EXPECT_EQ(spawnBfByName("bftest_nowhere", none), nullptr);
  EXPECT_EQ(y->status, MAT_TEMP + MAT_LINK);
  freeBfunc(f);
}

TEST_F(BuiltinRegistryTest, DescriptorsAreBuiltCopiedAndFreedWithTheirOwnAttributeValues) {
  Value* dflt = str("dflt");
  Bfunc* seven = makeTestBuiltin(
      "bftest7", identity, nullptr,
      {{"a", dflt}, {"b", dflt}, {"c", dflt}, {"d", dflt}, {"e", dflt}, {"f", dflt}, {"g", dflt}});
  EXPECT_EQ(seven->ninputs, 7u);
  int count = 0;
  for (Variable* v = seven->inputs; v; v = v->next) {
    EXPECT_EQ(v->value, dflt);
    ++count;
  }
  EXPECT_EQ(count, 7);
  EXPECT_EQ(dflt->status, MAT_TEMP + 7 * MAT_LINK);
  EXPECT_STREQ(getSymbolName(seven->inputs->next->symbol), "b");
  EXPECT_EQ(seven->attrValues->count, 0u);
  EXPECT_EQ(seven->is_volatile, 0);

  Value* attr = realRow({1, 2});
  appendMatVecEntry(seven->attrValues, attr);
  seven->is_volatile = 1;
  Bfunc* copy = cloneBfunc(seven);
  EXPECT_EQ(copy->inputs, seven->inputs);
  EXPECT_EQ(copy->is_volatile, 1);
  EXPECT_NE(copy->attrValues, seven->attrValues);
  EXPECT_EQ(elementAt(copy->attrValues, 0), attr);
  EXPECT_EQ(attr->status, MAT_TEMP + 2 * MAT_LINK);
  freeBfunc(copy);
  EXPECT_EQ(attr->status, MAT_TEMP + MAT_LINK);
  // Made here alone, so its inputs go with it.
  seven->ownsInputs = 1;
  freeBfunc(seven);
}

TEST_F(BuiltinRegistryTest, SubBuiltinsShareTheParentsNamesAndChangeOnlyTheirOwnCopy) {
  // A parent with two parameters and a sub-builtin holding copies of them.
  Bfunc* parent = makeTestBuiltin("bftest_dist", identity, nullptr);
  parent->nparams = 2;
  parent->attrNames = newVector(3);
  for (const char* n : {"mu", "sigma", "pdf"}) addIndexVectorElement(parent->attrNames, fieldOf(n));
  Value* mu = realRow({0});
  Value* sigma = realRow({1});
  appendMatVecEntry(parent->attrValues, mu);
  appendMatVecEntry(parent->attrValues, sigma);
  Value* pdf = create_auto_bf1("pdf", firstParam, "x", parent, 2);
  appendMatVecEntry(parent->attrValues, pdf);
  Bfunc* sub = bfOf(pdf);
  EXPECT_EQ(sub->attrNames, parent->attrNames);
  EXPECT_EQ(sub->attrValues->count, 2u);
  EXPECT_FALSE(sub->maintainer);
  EXPECT_EQ(sub->ninputs, 1u);
  EXPECT_EQ(sub->inputs->value, theEmptyMat());
  // The sub-builtin's share of the names runs past its own values: those are absent.
  EXPECT_EQ(bfAttrValue(sub, fieldOf("sigma")), sigma);
  EXPECT_EQ(bfAttrValue(sub, fieldOf("pdf")), nullptr);

  // Held only by the parent: changed in place.
  Value* two = realRow({2});
  updateBfParmBf(parent->attrValues, 2, 0, two);
  EXPECT_EQ(elementAt(parent->attrValues, 2), pdf);
  EXPECT_EQ(callBf(sub, theEmptyMat(), nullptr), two);
  EXPECT_EQ(mu->status, MAT_TEMP + MAT_LINK);  // the parent's link only

  // Also held elsewhere: the other holder keeps the old one, the parent gets a changed copy.
  linkMat(pdf);
  Value* three = realRow({3});
  updateBfParmBf(parent->attrValues, 2, 0, three);
  Value* fresh = static_cast<Value*>(elementAt(parent->attrValues, 2));
  EXPECT_NE(fresh, pdf);
  EXPECT_EQ(callBf(bfOf(fresh), theEmptyMat(), nullptr), three);
  EXPECT_EQ(callBf(sub, theEmptyMat(), nullptr), two);
  EXPECT_EQ(pdf->status, MAT_TEMP + MAT_LINK);
  EXPECT_EQ(fresh->status, MAT_TEMP + MAT_LINK);
  ucReleaseMat(pdf);
  freeBfunc(parent);
}

TEST_F(BuiltinRegistryTest, IntervalArgumentsAndRealParameterValues) {
  struct Case { const char* name; Value* x; int result; double lo, hi; };
  const Case cases[] = {
      {"real pair", realRow({1, 2}), 2, 1, 2},
      {"one real", realRow({5}), 1, -1, -1},
      {"integer pair", intRow({3, 4}), 2, 3, 4},
      {"byte pair", byteRow({7, 9}), 2, 7, 9},
      {"list of two reals", listOf({realRow({-1}), realRow({8})}), 2, -1, 8},
      {"list with an integer", listOf({intRow({1}), realRow({8})}), 0, -1, -1},
      {"real triple", realRow({1, 2, 3}), 0, -1, -1},
      {"one integer", intRow({6}), 1, -1, -1},
      {"string", str("ab"), 0, -1, -1},
  };
  for (const Case& c : cases) {
    double lo = -1, hi = -1;
    EXPECT_EQ(getLowerUpper(c.x, &lo, &hi), c.result) << c.name;
    EXPECT_EQ(lo, c.lo) << c.name;
    EXPECT_EQ(hi, c.hi) << c.name;
  }

  Vector* v = newVector(3);
  Value* k = linkMat(intRow({2}));
  appendMatVecEntry(v, k);
  appendMatVecEntry(v, str("s"));
  appendMatVecEntry(v, intRow({3}));
  EXPECT_EQ(adjustParmvec(v, 3), 0);
  Value* first = static_cast<Value*>(elementAt(v, 0));
  ASSERT_EQ(first->l2type, L2_REAL_SCALAR);
  EXPECT_EQ(first->rdata[0], 2.0);
  EXPECT_EQ(k->status, MAT_TEMP + MAT_LINK);  // the converted value lost the Vector's link
  EXPECT_EQ(static_cast<Value*>(elementAt(v, 2))->l2type, L2_INT_SCALAR);
  EXPECT_EQ(adjustParmvec(v, 1), 1);
  EXPECT_EQ(adjustParmvec(v, 5), 0);  // asks for more values than there are
  freeVector(v, ucFreeMatrix);
}

TEST_F(BuiltinRegistryTest, DomainBuiltinsNameTheirElementKinds) {
  struct Case { const char* name; char letter; };
  const Case cases[] = {{"_Z", 'Z'}, {"_B", 'B'}, {"_M", 'M'}, {"_D", 'D'}, {"_L", 'L'},
                        {"_sparse", 'S'}, {"_C", 'C'}, {"_string", 'T'}, {"sin", '0'}};
  for (const Case& c : cases) {
    Bfunc f{};
    f.name = findSymbolIndex(c.name);
    EXPECT_EQ(get_mat_val_domain_type(&f), c.letter) << c.name;
  }
}

}  // namespace
