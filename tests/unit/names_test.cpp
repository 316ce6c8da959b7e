// Symbol, field-name and global-variable tables.
#include <gtest/gtest.h>
#include <string>
#include "frontend/globals.h"
#include "frontend/start_tables.h"
#include "core/symbols.h"
#include "support/velmo_env.h"
#include "values/vector.h"
#include "values/construct.h"
#include "values/pools.h"

class NamesTest : public ::testing::Test {
 protected:
  void SetUp() override { initVelmoForTests(); }
};

TEST_F(NamesTest, SymbolsAreInternedCaseSensitively) {
  int a = findSymbolIndex("someName");
  EXPECT_EQ(findSymbolIndex("someName"), a);
  EXPECT_NE(findSymbolIndex("somename"), a);
  EXPECT_STREQ(getSymbolName(a), "someName");
}

TEST_F(NamesTest, FieldLookupsAddOnlyWhenAsked) {
  // Symbols outlive a reset, so each run of the test asks after a name no run has interned.
  static int runs = 0;
  const std::string name = "notAFieldYet" + std::to_string(runs++);
  int before = symbolCount();
  EXPECT_EQ(rtFindFieldIndexByStr(name.c_str()), NO_INDEX);
  EXPECT_EQ(symbolCount(), before + 1);  // the text stays interned
  int f = findFieldIndexByStr(name.c_str());
  EXPECT_EQ(rtFindFieldIndexByStr(name.c_str()), f);
  EXPECT_EQ(findFieldIndexByStr("length"), 0);
}

TEST_F(NamesTest, GlobalHashTakesBytesAsSigned) {
  EXPECT_EQ(getHashCode("") % 1023, 0u);
  EXPECT_EQ(getHashCode("ab"), 97u * 31u + 98u);
  // 0x80 is -128 as a signed byte.
  EXPECT_EQ(getHashCode("\x80"), static_cast<unsigned>(-128));
}

TEST_F(NamesTest, GlobalsAreFoundNewestFirstAndPlaceholdersSelfReference) {
  int sym = findSymbolIndex("gvTestName");
  EXPECT_EQ(findGv(sym), NO_INDEX);
  int g1 = addGv(sym, newRealScalarMat(1.0));
  int g2 = addGv(sym, newRealScalarMat(2.0));
  EXPECT_EQ(findGv(sym), g2);
  EXPECT_NE(g1, g2);
  EXPECT_EQ(getGv(g2)->rdata[0], 2.0);
  EXPECT_EQ(getGv(g2)->status, 3u);
  EXPECT_EQ(getGlobalVariable(g2)->domain, theCompleteMat());

  int placeholderSym = findSymbolIndex("gvNotYetAssigned");
  int p = cFindGv(placeholderSym);
  EXPECT_EQ(cFindGv(placeholderSym), p);
  EXPECT_EQ(getGv(p)->l2type, L2_GV);
  EXPECT_EQ(getGv(p)->ncols, static_cast<uint32_t>(p));
}

TEST_F(NamesTest, UpdatingAGlobalMovesTheLink) {
  int g = addGv(findSymbolIndex("gvUpdate"), newRealScalarMat(1.0));
  Value* old = getGv(g);
  linkMat(old);  // keep it alive to watch its count
  Value* v = newRealScalarMat(5.0);
  updGv(g, v);
  EXPECT_EQ(v->status, 3u);
  EXPECT_EQ(old->status, 3u);
  updGv(g, v);  // storing the value already there keeps it alive
  EXPECT_EQ(v->status, 3u);
  ucReleaseMat(old);
}
