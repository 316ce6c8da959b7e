// Class records built by definitions: slot chains of inherited fields, ancestry, forced fields
// and object copies.
#include <gtest/gtest.h>
#include <string>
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
  EXPECT_EQ(findForcedObjField(o, field("f"), cls("crA"))->value, v);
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

TEST_F(ClassRecordTest, StructureObjectsHaveOnlyDynamicFields) {
  ASSERT_EQ(commandError("crs = {p = 1, q = 2 in (0 to 3)};"), "");
  Xobject* o = xobjectOf(value("crs"));
  EXPECT_EQ(o->xclass, classLessClass());
  EXPECT_EQ(o->slots->count, 0u);
  EXPECT_EQ(o->dynfields->count, 2u);
  EXPECT_EQ(commandError("crs.q = 5;"), " reseting public field 'q', value out of domain");
}

}  // namespace
