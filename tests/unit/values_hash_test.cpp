// Hash codes, hash tables and finite sets: lookups, insertion order, links and set algebra.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>
#include "runtime/frames/builtin_descriptors.h"
#include "values/equality.h"
#include "core/symbols.h"
#include "support/value_makers.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/hash.h"
#include "values/pools.h"

namespace {

class HashTest : public vt::ValuesTest {};

// A table owned by a temporary value, so the sweep frees it with everything it holds.
HashTable* tableValue() { return hashTableOf(newHashMat(newHashTable(0))); }
Xset* setValue() { return xsetOf(newSetMat(newXSet())); }

Xset* hashSetOf(std::initializer_list<double> xs) {
  Xset* s = setValue();
  for (double x : xs) addSetMember(s, newRealScalarMat(x));
  return s;
}

std::vector<double> members(Xset* s) {
  std::vector<double> out;
  for (uint32_t i = 0; i < hashEntryCount(s); ++i) out.push_back(setMemberAt(s, i)->rdata[0]);
  return out;
}

}  // namespace

TEST_F(HashTest, HashCodesFollowKindAndValue) {
  struct Case { const char* name; Value* value; uint32_t code; };
  const Case cases[] = {
      {"string ab", str("ab"), 97 * 31 + 98},
      {"empty string", theEmptyStrMat(), 0},
      {"real NaN", newRealScalarMat(NAN), 7815},
      // One number hashes by the bytes of its double, whatever its kind.
      {"real 1", newRealScalarMat(1), 7503},
      {"real 2.5", newRealScalarMat(2.5), 188},
      {"integer 5", newIntScalarMat(5), 684},
      {"byte row", byteRow({1, 200}), ((1 * 31 + 200) * 31 + 1) * 31 + 2},
      {"int row", intRow({1, -1}), ((1 * 31 + 0xffffffffu) * 31 + 1) * 31 + 2},
      {"real row truncates", realRow({1.9, -1.5}), ((1 * 31 + 0xffffffffu) * 31 + 1) * 31 + 2},
      {"real row NaN element", realRow({NAN, 2}), ((0 * 31 + 2) * 31 + 1) * 31 + 2},
      {"string with high character", str("\xe9" "a"), static_cast<uint32_t>(-23 * 31 + 97)},
      {"a finite set", newSetMat(newXSet()), L2_FINITE_SET},
  };
  for (const Case& c : cases) EXPECT_EQ(getMatHashCode(c.value), c.code) << c.name;

  static Bfunc sin{};
  sin.name = findSymbolIndex("sin");
  Value* bf = linkMat(newBfMat(&sin));  // never freed: the record is not a pooled builtin
  EXPECT_EQ(getMatHashCode(bf), ((97372u * 31 + 's') * 31 + 'i') * 31 + 'n');
}

// Keys that compare equal must share a bucket, or tables and sets lose them.
TEST_F(HashTest, EqualNumbersHashAlikeWhateverTheirKind) {
  const uint32_t five = getMatHashCode(newIntScalarMat(5));
  EXPECT_EQ(getMatHashCode(newRealScalarMat(5.0)), five);
  EXPECT_EQ(getMatHashCode(byteRow({5})), five);
  EXPECT_EQ(getMatHashCode(newCompScalarMat(5.0, 0.0)), five);
  EXPECT_EQ(getMatHashCode(newRngMat(1, 1, 5.0, 1.0)), five);
  EXPECT_EQ(getMatHashCode(newRealScalarMat(-0.0)), getMatHashCode(newRealScalarMat(0.0)));
  EXPECT_EQ(getMatHashCode(str("A")), getMatHashCode(newRealScalarMat(65.0)));
  EXPECT_EQ(getMatHashCode(realRow({1, 2, 3})), getMatHashCode(intRow({1, 2, 3})));
  EXPECT_EQ(getMatHashCode(realRow({1, 2, 3})), getMatHashCode(byteRow({1, 2, 3})));
  // Numbers of many elements equal one number when every element does.
  EXPECT_EQ(getMatHashCode(realRow({5, 5, 5})), five);
  EXPECT_EQ(getMatHashCode(intRow({5, 5})), five);
  EXPECT_EQ(getMatHashCode(realRow({0.0, -0.0})), getMatHashCode(newRealScalarMat(0.0)));
  EXPECT_EQ(getMatHashCode(newRngMat(1, 3, 1.0, 1.0)), getMatHashCode(realRow({1, 2, 3})));
  EXPECT_EQ(getMatHashCode(newCompMat(realRow({1, 2}), realRow({0, 0}))), getMatHashCode(realRow({1, 2})));
  EXPECT_EQ(getMatHashCode(listOf({newIntScalarMat(1), str("x")})),
            getMatHashCode(listOf({newRealScalarMat(1), str("x")})));

  HashTable* t = tableValue();
  addHashData(t, newIntScalarMat(5), str("five"));
  addHashData(t, newRealScalarMat(-0.0), str("zero"));
  EXPECT_EQ(text(findHashData(t, newRealScalarMat(5.0))), "five");
  EXPECT_EQ(text(findHashData(t, byteRow({5}))), "five");
  EXPECT_EQ(text(findHashData(t, newRealScalarMat(0.0))), "zero");
  EXPECT_EQ(hashEntryCount(t), 2u);
}

TEST_F(HashTest, AbsentKeysAnswerTheDefault) {
  HashTable* t = tableValue();
  EXPECT_EQ(findHashData(t, str("nothing")), theEmptyMat());
  EXPECT_EQ(findHashDataAddr(t, str("nothing")), findDfltHashDataAddr(t));
  Value* five = newRealScalarMat(5);
  setDfltHashVal(t, five);
  EXPECT_EQ(five->status, 3u);
  EXPECT_EQ(findHashData(t, str("nothing")), five);
  EXPECT_EQ(getDfltHashVal(t), five);
  setDfltHashVal(t, five);  // the same value again stays linked once
  EXPECT_EQ(five->status, 3u);
}

TEST_F(HashTest, AddingKeepsInsertionOrderAndReplacesInPlace) {
  HashTable* t = tableValue();
  // Enough keys to grow the entry vector and the buckets, and to share buckets meanwhile.
  for (int i = 0; i < 300; ++i) addHashData(t, newIntScalarMat(i), newRealScalarMat(i * 10));
  Value* key7 = hashEntryAt(t, 7)->key;
  Value* v = newRealScalarMat(-1);
  addHashData(t, newRealScalarMat(7.0), v);  // an equal key of another kind
  ASSERT_EQ(hashEntryCount(t), 300u);
  for (uint32_t i = 0; i < 300; ++i) {
    HashNode* n = hashEntryAt(t, i);
    EXPECT_EQ(intData(n->key)[0], static_cast<int32_t>(i));
    EXPECT_EQ(findHashData(t, newIntScalarMat(static_cast<int32_t>(i)))->rdata[0], i == 7 ? -1.0 : i * 10.0);
  }
  EXPECT_EQ(hashEntryAt(t, 7)->key, key7);  // the first key stays
  EXPECT_EQ(v->status, 3u);
  addHashData(t, newIntScalarMat(7), v);  // storing the stored value again
  EXPECT_EQ(v->status, 3u);
  EXPECT_EQ(findHashDataAddr(t, newIntScalarMat(8)), &hashEntryAt(t, 8)->value);
}

TEST_F(HashTest, CopySharesEntriesAndKeepsTheDefault) {
  HashTable* t = tableValue();
  Value* k = str("k");
  Value* v = newRealScalarMat(1);
  addHashData(t, k, v);
  setDfltHashVal(t, newRealScalarMat(5));
  HashTable* c = hashTableOf(newHashMat(copyHashTable(t)));
  EXPECT_EQ(hashEntryAt(c, 0)->key, k);
  EXPECT_EQ(hashEntryAt(c, 0)->value, v);
  EXPECT_EQ(k->status, 5u);
  EXPECT_EQ(v->status, 5u);
  // A copy stands in for a shared table that is about to change, so its default must stay.
  EXPECT_EQ(findHashData(c, str("absent"))->rdata[0], 5.0);
}

TEST_F(HashTest, FreeingATableDropsEveryLink) {
  Value* k = linkMat(str("key"));
  Value* v = linkMat(newRealScalarMat(3));
  Value* d = linkMat(newRealScalarMat(4));
  Value* table = newHashMat(newHashTable(0));
  addHashData(hashTableOf(table), k, v);
  setDfltHashVal(hashTableOf(table), d);
  EXPECT_EQ(k->status, 5u);
  const uint32_t emptyStatus = theEmptyMat()->status;
  releaseMat(table);
  EXPECT_EQ(k->status, 3u);
  EXPECT_EQ(v->status, 3u);
  EXPECT_EQ(d->status, 3u);
  EXPECT_EQ(theEmptyMat()->status, emptyStatus);  // a table never set its default leaves it alone
  Value* fresh = newHashMat(newHashTable(0));
  releaseMat(fresh);
  EXPECT_EQ(theEmptyMat()->status, emptyStatus);
  for (Value* m : {k, v, d}) ucReleaseMat(m);
}

TEST_F(HashTest, RemovingMembersMovesTheLastIntoTheGap) {
  // 61, 64 and 67 lie past the number part, and a whole number is its own code in a chain: at a
  // small set's three buckets they share one.
  Xset* s = hashSetOf({61, 64, 67});
  ASSERT_EQ(s->headCount, 3u);
  ASSERT_EQ(s->chained, 3u);
  removeSetMember(s, newRealScalarMat(64));  // the middle of its chain
  EXPECT_EQ(members(s), (std::vector<double>{61, 67}));
  EXPECT_EQ(findSetMemberShip(s, newRealScalarMat(67)), theTrueMat());
  EXPECT_EQ(findSetMemberShip(s, newRealScalarMat(61)), theTrueMat());
  EXPECT_EQ(findSetMemberShip(s, newRealScalarMat(64)), theFalseMat());
  removeSetMember(s, newRealScalarMat(99));  // absent: nothing happens
  EXPECT_EQ(hashEntryCount(s), 2u);

  Xset* t = hashSetOf({1, 2, 3});
  removeSetMember(t, newIntScalarMat(1));
  EXPECT_EQ(members(t), (std::vector<double>{3, 2}));
  removeSetMember(t, newRealScalarMat(2));
  removeSetMember(t, newRealScalarMat(3));
  EXPECT_TRUE(is_empty_set(t));
  addSetMember(t, newRealScalarMat(4));
  EXPECT_EQ(members(t), (std::vector<double>{4}));
}

// The buckets grow with the members, so chains stay short; a member removed after the growth
// leaves its chain, and a copy of a large table finds every key.
TEST_F(HashTest, GrownTablesKeepShortChainsAndFindEveryKey) {
  Xset* s = setValue();
  const int n = 3000;
  for (int i = 0; i < n; ++i) addSetMember(s, i % 2 ? str(("m" + std::to_string(i)).c_str()) : newIntScalarMat(i));
  ASSERT_EQ(hashEntryCount(s), static_cast<uint32_t>(n));
  EXPECT_GE(s->headCount, static_cast<uint32_t>(n));
  for (int i = 0; i < n; i += 3) removeSetMember(s, i % 2 ? str(("m" + std::to_string(i)).c_str()) : newRealScalarMat(i));
  EXPECT_EQ(hashEntryCount(s), static_cast<uint32_t>(n - n / 3));
  for (int i = 0; i < n; ++i) {
    Value* probe = i % 2 ? str(("m" + std::to_string(i)).c_str()) : newRealScalarMat(i);
    EXPECT_EQ(findSetMemberShip(s, probe), i % 3 ? theTrueMat() : theFalseMat()) << i;
  }
  HashTable* c = hashTableOf(newHashMat(copyHashTable(s)));
  EXPECT_GE(c->headCount, hashEntryCount(c));
  for (uint32_t i = 0; i < hashEntryCount(s); ++i)
    EXPECT_EQ(findHashData(c, hashEntryAt(s, i)->key), theTrueMat()) << i;
}

TEST_F(HashTest, AddingAMemberTwiceKeepsOne) {
  Xset* s = setValue();
  addSetMember(s, newIntScalarMat(2));
  addSetMember(s, newRealScalarMat(2));
  addSetMember(s, str("2"));
  EXPECT_EQ(hashEntryCount(s), 2u);
  EXPECT_EQ(hashEntryAt(s, 0)->value, theTrueMat());
  addSetMember(s, str("new"));
  EXPECT_EQ(text(setMemberAt(s, 2)), "new");
}

TEST_F(HashTest, SetAlgebraKeepsOrder) {
  Xset* a = hashSetOf({1, 2});
  Xset* b = hashSetOf({2, 3});
  EXPECT_EQ(members(xsetOf(newSetMat(makeSetUnion(a, b)))), (std::vector<double>{1, 2, 3}));
  Xset* both = xsetOf(newSetMat(makeSetIntersection(a, b)));
  EXPECT_EQ(members(both), (std::vector<double>{2}));
  // The member kept is the second set's: its integer 2, not the first's real 2.
  Xset* ints = setValue();
  addSetMember(ints, newIntScalarMat(2));
  EXPECT_EQ(setMemberAt(xsetOf(newSetMat(makeSetIntersection(b, ints))), 0)->l2type, L2_INT_SCALAR);
  EXPECT_EQ(members(xsetOf(newSetMat(makeSetDiff(a, b)))), (std::vector<double>{1}));

  struct Case { Xset* x; Xset* y; int eq, sub, tsub; };
  Xset* ab = hashSetOf({2, 1});
  Xset* abc = hashSetOf({1, 2, 3});
  Xset* none = setValue();
  const Case cases[] = {
      {a, ab, 1, 1, 0}, {a, abc, 0, 1, 1}, {abc, a, 0, 0, 0}, {a, b, 0, 0, 0},
      {none, a, 0, 1, 1}, {none, setValue(), 1, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(set_equal(c.x, c.y), c.eq);
    EXPECT_EQ(sub_set(c.x, c.y), c.sub);
    EXPECT_EQ(true_sub_set(c.x, c.y), c.tsub);
  }
}

// A member removed takes the last one's node into its place: every kind of place the last may
// hold must follow it (the number part, a chain before or after the removed member's, the text
// found last). A model of the set, with the same swap, is compared after every removal.
TEST_F(HashTest, RemovalsKeepEveryMemberFindableAndTheSwappedOrder) {
  std::vector<Value*> model;
  auto member = [](int k) -> Value* {
    switch (k % 4) {
      case 0: return newRealScalarMat(k / 4 + 1);                 // 1..n: the number part
      case 1: return newRealScalarMat(1000.0 + 67.0 * k);         // far apart, chains shared
      case 2: return str(("t" + std::to_string(k)).c_str());      // short texts
      default: return str(("a longer text " + std::to_string(k)).c_str());
    }
  };
  Xset* s = setValue();
  const int n = 120;
  for (int k = 0; k < n; ++k) {
    Value* m = linkMat(member(k));
    model.push_back(m);
    addSetMember(s, m);
  }
  ASSERT_EQ(hashEntryCount(s), static_cast<uint32_t>(n));
  auto removeAt = [&](size_t at) {
    Value* gone = model[at];
    removeSetMember(s, gone);
    model[at] = model.back();
    model.pop_back();
    ASSERT_EQ(findSetMemberShip(s, gone), theFalseMat());
    ASSERT_EQ(hashEntryCount(s), model.size());
    for (size_t i = 0; i < model.size(); ++i) {
      ASSERT_EQ(are_equal(setMemberAt(s, static_cast<uint32_t>(i)), model[i]), 1) << i;
      ASSERT_EQ(findSetMemberShip(s, model[i]), theTrueMat()) << i;
    }
    ucReleaseMat(gone);
  };
  uint32_t seed = 7;
  while (!model.empty()) {
    seed = seed * 1103515245u + 12345u;
    const size_t at = (seed >> 8) % model.size();
    // A text just found, then moved by a removal, is the next one removed: it must be found in
    // its new place, by its chain and by the search's memory of the node it found.
    const bool textLast = model.back()->l2type == L2_STRING && at + 1 < model.size();
    if (textLast) {
      ASSERT_EQ(findSetMemberShip(s, model.back()), theTrueMat());
    }
    removeAt(at);
    if (textLast) removeAt(at);
  }
}

// Number members that arrive scattered lie outside the number part at first, in chains, and the
// part takes them in as it grows: a removal finds them there and moves the last member without
// its chain. Sets of such members, with keys the part never holds and texts added between the
// removals (which chain every member again), are compared with a model of the swapped order.
TEST_F(HashTest, RemovalsFromSetsOfScatteredNumbersKeepTheSwappedOrder) {
  struct Pattern { const char* name; std::vector<double> keys; int textEvery; };
  std::vector<Pattern> patterns = {{"scattered beside -1 and 0", {-1, 0}, 0},
                                   {"scattered with fractions", {0.5, -3}, 0},
                                   {"scattered, then texts", {-1}, 40}};
  for (int i = 1; i < 400; ++i) patterns[0].keys.push_back((i * 7919) % 401);
  for (int i = 1; i < 400; ++i) patterns[1].keys.push_back(i % 5 ? (i * 389) % 401 : i + 0.25);
  for (int i = 1; i < 400; ++i) patterns[2].keys.push_back((i * 7919) % 401);
  for (const Pattern& p : patterns) {
    Xset* s = setValue();
    std::vector<Value*> model;
    for (double k : p.keys) {
      bool seen = false;
      for (Value* m : model) seen = seen || are_equal(m, newRealScalarMat(k)) == 1;
      if (seen) continue;
      model.push_back(linkMat(newRealScalarMat(k)));
      addSetMember(s, model.back());
    }
    uint32_t seed = 11;
    int removed = 0;
    while (!model.empty()) {
      seed = seed * 1103515245u + 12345u;
      const size_t at = (seed >> 8) % model.size();
      Value* gone = model[at];
      removeSetMember(s, gone);
      model[at] = model.back();
      model.pop_back();
      if (p.textEvery && ++removed % p.textEvery == 0) {
        model.push_back(linkMat(str(("t" + std::to_string(removed)).c_str())));
        addSetMember(s, model.back());
      }
      ASSERT_EQ(findSetMemberShip(s, gone), theFalseMat()) << p.name;
      ASSERT_EQ(hashEntryCount(s), model.size()) << p.name;
      for (size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(are_equal(setMemberAt(s, static_cast<uint32_t>(i)), model[i]), 1) << p.name << " " << i;
        ASSERT_EQ(findSetMemberShip(s, model[i]), theTrueMat()) << p.name << " " << i;
      }
      ucReleaseMat(gone);
    }
  }
}

// A real key is kept by its number: it comes back with its sign and value when the entries are
// read, a NaN keeps its own record, and copies and the set algebra keep the kinds they are given.
TEST_F(HashTest, NumberKeysComeBackAsTheyWereGiven) {
  HashTable* t = tableValue();
  const double keys[] = {-0.0, 2.5, 1e300, -7, 3, 1};
  for (double x : keys) addHashData(t, newRealScalarMat(x), newRealScalarMat(x * 2));
  Value* nan = newRealScalarMat(-std::nan(""));
  addHashData(t, nan, str("nan"));
  ASSERT_EQ(hashEntryCount(t), 7u);
  EXPECT_EQ(hashEntryAt(t, 6)->key, nan);
  HashTable* c = hashTableOf(newHashMat(copyHashTable(t)));
  for (HashTable* h : {t, c}) {
    for (uint32_t i = 0; i < 6; ++i) {
      Value* k = entryKey(hashEntryAt(h, i));
      EXPECT_EQ(k->l2type, L2_REAL_SCALAR);
      EXPECT_EQ(std::signbit(k->rdata[0]), std::signbit(keys[i])) << i;
      EXPECT_EQ(k->rdata[0], keys[i]) << i;
      EXPECT_EQ(findHashData(h, k)->rdata[0], keys[i] * 2) << i;
    }
    EXPECT_EQ(text(findHashData(h, newRealScalarMat(std::nan("")))), "nan");
    EXPECT_EQ(findHashData(h, newRealScalarMat(0.0))->rdata[0], -0.0);
  }
  // The walk's records are temporaries: the node still keeps none.
  EXPECT_EQ(hashEntryAt(t, 1)->key, nullptr);

  Xset* reals = hashSetOf({1, 2, 3, 4.5});
  Xset* mixed = setValue();
  for (int k : {4, 3, 2}) addSetMember(mixed, newIntScalarMat(k));
  addSetMember(mixed, newRealScalarMat(9));
  struct Case { const char* name; Xset* result; std::vector<double> members; std::vector<int> kinds; };
  const Case cases[] = {
      {"union", makeSetUnion(reals, mixed), {1, 2, 3, 4.5, 4, 9},
       {L2_REAL_SCALAR, L2_REAL_SCALAR, L2_REAL_SCALAR, L2_REAL_SCALAR, L2_INT_SCALAR, L2_REAL_SCALAR}},
      {"intersection", makeSetIntersection(reals, mixed), {2, 3}, {L2_INT_SCALAR, L2_INT_SCALAR}},
      {"difference", makeSetDiff(mixed, reals), {4, 9}, {L2_INT_SCALAR, L2_REAL_SCALAR}},
  };
  for (const Case& cs : cases) {
    Xset* r = xsetOf(newSetMat(cs.result));
    ASSERT_EQ(hashEntryCount(r), cs.members.size()) << cs.name;
    for (uint32_t i = 0; i < hashEntryCount(r); ++i) {
      Value* m = setMemberAt(r, i);
      EXPECT_EQ(m->l2type, cs.kinds[i]) << cs.name << " " << i;
      EXPECT_EQ(m->l2type == L2_INT_SCALAR ? intData(m)[0] : m->rdata[0], cs.members[i]) << cs.name << " " << i;
    }
  }
}

// The number part and the bounds of the keys outside it answer for absent keys without a chain
// walk: tables of number keys in several patterns (dense from 2, dense beside a negative key,
// spread out, fractional, NaN and signed zeros among them), members removed from sets, each
// lookup compared with a model of the keys.
TEST_F(HashTest, NumberLookupsAgreeWithAModelWhateverTheKeysPattern) {
  struct Pattern { const char* name; std::vector<double> keys; };
  std::vector<Pattern> patterns = {{"dense from 2", {}}, {"dense beside -1", {-1}}, {"spread", {}},
                                   {"mixed", {std::nan(""), -0.0, 0.5, 1e9}},
                                   // Keys outside the part that lie below its end as it grows in order,
                                   // then one past it; and one ahead that the growing part takes in.
                                   {"in order beside -1, 0.5, 2.5", {-1, 0.5, 2.5}},
                                   {"in order after 600", {600}}};
  for (int i = 2; i < 700; ++i) patterns[0].keys.push_back(i);
  for (int i = 1; i < 700; ++i) patterns[1].keys.push_back((i * 389) % 701);
  for (int i = 1; i < 700; ++i) patterns[2].keys.push_back((i * 7919) % 5003 * 3);
  for (int i = 1; i < 300; ++i) patterns[3].keys.push_back(i % 3 ? i : i + 0.25);
  for (int i = 1; i < 700; ++i) patterns[4].keys.push_back(i);
  patterns[4].keys.push_back(1400);
  for (int i = 1; i < 700; ++i) patterns[5].keys.push_back(i);
  std::vector<double> probes = {-2, -1, -0.0, 0, 0.25, 0.5, 1, 1.5, 2, 2.5, 600, 699, 700, 701, 1400, 5003 * 3, 15010, 1e9,
                                1e9 + 1, 4294967297.0, std::nan(""), INFINITY, -INFINITY};
  for (int i = 0; i < 800; i += 7) probes.push_back(i);
  for (const Pattern& p : patterns) {
    HashTable* t = tableValue();
    Xset* s = setValue();
    std::vector<double> model;
    auto inModel = [&model](double x) {
      for (double k : model)
        if (k == x || (k != k && x != x)) return true;
      return false;
    };
    for (double k : p.keys) {
      if (inModel(k)) continue;
      model.push_back(k);
      putHashNumber(t, k, k * 2);
      addSetMember(s, newRealScalarMat(k));
    }
    // Every third member leaves the set; the table keeps them all.
    std::vector<double> kept;
    for (size_t i = 0; i < model.size(); ++i) {
      if (i % 3 == 1) removeSetMember(s, newRealScalarMat(model[i]));
      else kept.push_back(model[i]);
    }
    for (double x : probes) {
      double got = 0;
      bool present = inModel(x);
      ASSERT_EQ(readHashNumber(t, x, &got), present) << p.name << " " << x;
      if (present && x == x) {
        EXPECT_EQ(got, x * 2) << p.name << " " << x;
      }
      bool member = false;
      for (double k : kept) member = member || k == x || (k != k && x != x);
      EXPECT_EQ(findSetMemberShip(s, newRealScalarMat(x)), member ? theTrueMat() : theFalseMat()) << p.name << " " << x;
    }
    for (double k : kept) EXPECT_EQ(findSetMemberShip(s, newRealScalarMat(k)), theTrueMat()) << p.name << " " << k;
  }
}

namespace {
// Puts the keys into t, each under its position: a lookup walks few nodes on average and none
// walks many, each key is found with its value and the entries stay in the order they were put.
void hashExpectShortChains(const char* name, const std::vector<double>& keys, HashTable* t) {
  SCOPED_TRACE(name);
  for (size_t i = 0; i < keys.size(); ++i) putHashNumber(t, keys[i], static_cast<double>(i));
  ASSERT_EQ(hashEntryCount(t), keys.size());
  // Nodes walked to find each key once, as the chains lie.
  uint64_t walked = 0;
  uint32_t longest = 0;
  for (uint32_t b = 0; b < t->headCount; ++b) {
    uint32_t length = 0;
    for (auto* n = t->heads[b]; n; n = n->next) walked += ++length;
    longest = std::max(longest, length);
  }
  ASSERT_GT(t->chained, keys.size() / 2);
  EXPECT_LE(static_cast<double>(walked) / t->chained, 1.5);
  EXPECT_LE(longest, 8u);
  for (size_t i = 0; i < keys.size(); ++i) {
    double got = -1;
    ASSERT_TRUE(readHashNumber(t, keys[i], &got)) << keys[i];
    EXPECT_EQ(got, static_cast<double>(i)) << keys[i];
    EXPECT_EQ(entryKey(hashEntryAt(t, static_cast<uint32_t>(i)))->rdata[0], keys[i]);
  }
}
}  // namespace

// Whole keys in patterns a program makes of two numbers (runs a power of two apart, a node and a
// letter, a power-of-two stride, numbers past 2^32, scattered ones and multiples of a bucket
// count) spread over the buckets alike: a lookup walks few nodes on average whatever the pattern,
// each key is found with its value and the entries stay in the order they were put.
TEST_F(HashTest, WholeKeysOfAnyPatternKeepChainsShort) {
  struct Pattern { const char* name; std::vector<double> keys; };
  std::vector<Pattern> patterns = {{"n * 1024 + k", {}}, {"node * 16 + letter", {}}, {"stride 4096", {}},
                                   {"scattered", {}}, {"large", {}}, {"multiples of a bucket count", {}}};
  for (int n = 1; n <= 200; ++n)
    for (int k = 1; k <= n; ++k) patterns[0].keys.push_back(n * 1024.0 + k);
  for (int node = 1; node <= 4000; ++node)
    for (int letter = 1; letter <= 1 + node % 9; ++letter) patterns[1].keys.push_back(node * 16.0 + letter);
  for (int i = 1; i <= 20000; ++i) patterns[2].keys.push_back(i * 4096.0 - 7);
  uint64_t seed = 99;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 16807 % 2147483647;
    patterns[3].keys.push_back(static_cast<double>(seed));
  }
  for (int i = 0; i < 20000; ++i) patterns[4].keys.push_back(std::ldexp(1.0, 40) * (i % 7 + 1) + i * 65536.0);
  // All in one chain at that count: each put walked it whole, a build of n keys n^2 / 2 nodes.
  for (int i = 1; i <= 20000; ++i) patterns[5].keys.push_back(i * 32771.0);
  for (const Pattern& p : patterns) hashExpectShortChains(p.name, p.keys, tableValue());
}

// Keys with a fraction: one fraction a whole number apart, many fractions of one whole part,
// tenths, tiny numbers, negative ones, eighths beside whole numbers, and fractions drawn at random.
TEST_F(HashTest, KeysWithFractionsOfAnyPatternKeepChainsShort) {
  std::vector<std::pair<const char*, std::vector<double>>> patterns = {
      {"i + 0.5", {}}, {"k / 1024", {}}, {"i * 0.1", {}}, {"i * 1e-7", {}}, {"-(i + 0.25)", {}},
      {"i + j / 8", {}}, {"random in [0, 1)", {}}, {"random in [0, 1e6)", {}}};
  for (int i = 1; i <= 20000; ++i) {
    patterns[0].second.push_back(i + 0.5);
    patterns[1].second.push_back(i / 1024.0);
    patterns[2].second.push_back(i * 0.1);
    patterns[3].second.push_back(i * 1e-7);
    patterns[4].second.push_back(-(i + 0.25));
  }
  for (int i = 1; i <= 2500; ++i)
    for (int j = 0; j < 8; ++j) patterns[5].second.push_back(i + j / 8.0);
  uint64_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    patterns[6].second.push_back(static_cast<double>(seed >> 11) / 9007199254740992.0);
    patterns[7].second.push_back(static_cast<double>(seed >> 11) / 9007199254740992.0 * 1e6);
  }
  for (const auto& [name, keys] : patterns) hashExpectShortChains(name, keys, tableValue());
}
