// Class records built by definitions: slot chains of inherited fields, ancestry, forced fields
// and object copies.
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <string>
#include <vector>
#include "core/symbols.h"
#include "runtime/objects/objfields.h"
#include "runtime/frames/variables.h"
#include "frontend/scopes.h"
#include "support/command_fixtures.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/objects.h"

namespace {

class ClassRecordTest : public ParsedCommandTest {
 protected:
  static Value* value(const char* name) {
    return getVar(static_cast<uint32_t>(findVarIndex(findSymbolIndex(name))))->value;
  }
  static Xclass* cls(const char* name) { return xclassOf(value(name)); }
  static int field(const char* name) { return findFieldIndexByStr(name); }
  // The declaring classes of a field's chain, head first.
  static std::vector<Xclass*> chain(Xclass* c, const char* name) {
    std::vector<Xclass*> out;
    index_t slot = findClassFieldIndex(field(name), c);
    if (slot == NO_INDEX) return out;
    for (CtVar* v = static_cast<CtVar*>(elementAt(c->fields, static_cast<uint32_t>(slot))); v; v = v->next)
      out.push_back(v->cls);
    return out;
  }
  void define() {
    ASSERT_EQ(commandError("crA = class a = 1, f = 2, end;"), "");
    ASSERT_EQ(commandError("crB = class base = crA, f = 3, b = 4, end;"), "");
    ASSERT_EQ(commandError("crC = class base = crA, f = 5, end;"), "");
    ASSERT_EQ(commandError("crD = class base = (crB, crC), d = 6, end;"), "");
  }
};

TEST_F(ClassRecordTest, OwnFieldsHeadTheirChainsAndLaterParentsComeFirst) {
  define();
  EXPECT_EQ(chain(cls("crB"), "f"), (std::vector<Xclass*>{cls("crB"), cls("crA")}));
  // B's slots: A's in A's order, then its own new ones.
  EXPECT_EQ(findClassFieldIndex(field("a"), cls("crB")), 0);
  EXPECT_EQ(findClassFieldIndex(field("f"), cls("crB")), 1);
  EXPECT_EQ(findClassFieldIndex(field("b"), cls("crB")), 2);
  // D inherits each parent's whole chain: C's f, then B's, then the shared ancestor's once,
  // so that d::crA.f still finds A's.
  EXPECT_EQ(chain(cls("crD"), "f"), (std::vector<Xclass*>{cls("crC"), cls("crB"), cls("crA")}));
  // The shared ancestor's field stands once.
  EXPECT_EQ(chain(cls("crD"), "a"), (std::vector<Xclass*>{cls("crA")}));
  EXPECT_EQ(cls("crD")->validator, NO_INDEX);
}

TEST_F(ClassRecordTest, AncestryFollowsTheBaseListsBothWays) {
  define();
  EXPECT_EQ(isDerivedType(cls("crD"), cls("crA")), 1);
  EXPECT_EQ(isDerivedType(cls("crD"), cls("crC")), 1);
  EXPECT_EQ(isDerivedType(cls("crB"), cls("crC")), 0);
  EXPECT_EQ(isDerivedType(cls("crA"), cls("crD")), 0);
}

TEST_F(ClassRecordTest, ForcedFieldsAnswerOnlyForDeclaringAncestors) {
  define();
  ASSERT_EQ(commandError("cro = crB.new();"), "");
  Xobject* o = xobjectOf(value("cro"));
  Value* v = newRealScalarMat(9);
  EXPECT_EQ(resetForcedObjField(o, field("f"), cls("crC"), v, nullptr), 101);
  EXPECT_EQ(resetForcedObjField(o, field("f"), cls("crA"), v, nullptr), 115);
  // A real number is kept in the layer itself, not as the record given.
  double stored = 0;
  EXPECT_TRUE(readLayerNumber(findForcedObjField(o, field("f"), cls("crA")), &stored));
  EXPECT_EQ(stored, 9);
  releaseMat(v);
  EXPECT_EQ(findObjField(o, field("f"))->rdata[0], 3);
}

TEST_F(ClassRecordTest, CopiesShareValuesAndTheClassUntilChanged) {
  define();
  ASSERT_EQ(commandError("crp = crB.new();"), "");
  ASSERT_EQ(commandError("crp.extra = 1;"), "");
  Value* original = value("crp");
  uint32_t classStatus = xobjectOf(original)->xclass->status;
  Value* copy = cloneMatrix(original);
  Xobject* c = xobjectOf(copy);
  EXPECT_EQ(c->xclass, xobjectOf(original)->xclass);
  EXPECT_EQ(c->xclass->status, classStatus + MAT_LINK);
  EXPECT_EQ(findObjField(c, field("b")), findObjField(xobjectOf(original), field("b")));
  EXPECT_EQ(findObjAcquiredField(copy, field("extra"))->rdata[0], 1);
  releaseMat(copy);
  EXPECT_EQ(xobjectOf(original)->xclass->status, classStatus);
}

// A chain of classes, each over the one before and setting one of three inherited fields,
// holds one definition per class: each class shares its base's chains (it once held n^2 / 2
// copies of definitions, 600 MB for this chain; bench/memory.py reads the resident size). Its
// last class's objects see every layer, and the classes outlive their names while an object
// holds them.
TEST_F(ClassRecordTest, AChainOfClassesHoldsOneDefinitionPerClass) {
  ASSERT_EQ(commandError("crL = class f0 = 0, f1 = 0, f2 = 0, end;"), "");
  const int classes = 3600;
  for (int k = 1; k <= classes; ++k) {
    std::string f = "f" + std::to_string(k % 3), v = std::to_string(k);
    ASSERT_EQ(commandError("crL = class base = crL, " + f + " = " + v + ", end;"), "") << k;
  }
  // The last class's chains reach every definition of the chain, once each; every class's
  // chains start at one of them (a class holding copies would start at copies of its own).
  auto chainHead = [&](Xclass* c, const char* f) {
    return static_cast<const CtVar*>(elementAt(c->fields, static_cast<uint32_t>(findClassFieldIndex(field(f), c))));
  };
  std::set<const CtVar*> defs;
  for (const char* f : {"f0", "f1", "f2"})
    for (const CtVar* v = chainHead(cls("crL"), f); v; v = v->next) defs.insert(v);
  EXPECT_EQ(defs.size(), size_t(classes + 3));
  int walked = 0, ownHeads = 0;
  for (Xclass* c = cls("crL"); c; ++walked) {
    for (const char* f : {"f0", "f1", "f2"}) ownHeads += !defs.count(chainHead(c, f));
    Value* base = classHeaderItem(c, 1);
    c = base && base->l2type == L2_CLASS ? xclassOf(base) : nullptr;
  }
  EXPECT_EQ(walked, classes + 1);
  EXPECT_EQ(ownHeads, 0);
  for (const char* c : {"cro = crL.new();", "crL = 0;"}) ASSERT_EQ(commandError(c), "") << c;
  Xobject* o = xobjectOf(value("cro"));
  EXPECT_EQ(findObjField(o, field("f0"))->rdata[0], 3600);
  EXPECT_EQ(findObjField(o, field("f1"))->rdata[0], 3598);
  EXPECT_EQ(findObjField(o, field("f2"))->rdata[0], 3599);
  // One layer per definition, the first class's at the end of each slot.
  uint32_t layers = 0;
  for (ObjField* f = headObjField(o, field("f1")); f; f = layerNext(f), ++layers) {
    if (!layerNext(f)) {
      EXPECT_EQ(layerRecord(f)->rdata[0], 0);
    }
  }
  EXPECT_EQ(layers, 1201u);
}

// A class whose second parent brings definitions of a field the first brought holds copies of
// them ahead of the first parent's chain; each class frees only what it made, in whatever
// order the names go, while an object still reads every layer.
TEST_F(ClassRecordTest, ClassesDroppedInAnyOrderLeaveTheirObjectsWhole) {
  for (bool baseFirst : {true, false}) {
    define();
    ASSERT_EQ(commandError("crd = crD.new();"), "");
    ASSERT_EQ(commandError("crd::crA.f = 7;"), "");
    std::vector<std::string> drops = {"crA = 0;", "crB = 0;", "crC = 0;", "crD = 0;"};
    if (!baseFirst) std::reverse(drops.begin(), drops.end());
    for (const std::string& d : drops) ASSERT_EQ(commandError(d), "") << d;
    Xobject* o = xobjectOf(value("crd"));
    std::vector<double> f;
    for (ObjField* l = headObjField(o, field("f")); l; l = layerNext(l)) f.push_back(layerRecord(l)->rdata[0]);
    EXPECT_EQ(f, (std::vector<double>{5, 3, 7})) << baseFirst;
    EXPECT_EQ(findObjField(o, field("d"))->rdata[0], 6);
    ASSERT_EQ(commandError("crd = 0;"), "");
  }
}

TEST_F(ClassRecordTest, StructureObjectsHaveOnlyDynamicFields) {
  ASSERT_EQ(commandError("crs = {p = 1, q = 2 in (0 to 3)};"), "");
  Xobject* o = xobjectOf(value("crs"));
  EXPECT_EQ(o->xclass, classLessClass());
  EXPECT_EQ(objectSlotCount(o), 0u);
  EXPECT_EQ(o->dynfields->count, 2u);
  EXPECT_EQ(commandError("crs.q = 5;"), " reseting public field 'q', value out of domain");
}

// An object holds its count of slots beside its serial: a class of as many fields as that
// count holds makes objects whose last field is read and copied as any other, and one of a field
// more is refused (and reading such a class costs no square of its fields).
TEST_F(ClassRecordTest, AClassOfTheMostSlotsMakesObjectsAndOneMoreIsRefused) {
  for (uint32_t n : {kObjectMaxSlots, kObjectMaxSlots + 1}) {
    std::string def = "crM = class ";
    for (uint32_t k = 0; k < n; ++k) def += "m" + std::to_string(k) + " = " + std::to_string(k % 7) + ", ";
    ASSERT_EQ(commandError(def + "end;"), "") << n;
    const std::string last = "m" + std::to_string(n - 1);
    std::string made = statementsError("crm = crM.new(); crm." + last + " = 0.5; crn = crm; crn." + last + " = 2.5;");
    if (n > kObjectMaxSlots) {
      EXPECT_NE(made.find("Attempt to allocate"), std::string::npos) << made;
      continue;
    }
    ASSERT_EQ(made, "");
    EXPECT_EQ(objectSlotCount(xobjectOf(value("crm"))), n);
    EXPECT_EQ(findObjField(xobjectOf(value("crm")), field(last.c_str()))->rdata[0], 0.5);
    EXPECT_EQ(findObjField(xobjectOf(value("crn")), field(last.c_str()))->rdata[0], 2.5);
    EXPECT_EQ(findObjField(xobjectOf(value("crn")), field("m8"))->rdata[0], 1);
    ASSERT_EQ(statementsError("crm = 0; crn = 0; crM = 0;"), "");
  }
}
}  // namespace
