// Vector pools, growth by record swap, values kept in vectors and value lists.
#include <gtest/gtest.h>
#include <vector>
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

class VectorTest : public vt::ValuesTest {};

int tag(uint32_t i) { return static_cast<int>(i) * 7 + 1; }
void* item(uint32_t i) { return reinterpret_cast<void*>(static_cast<intptr_t>(tag(i))); }

std::vector<void*> visited;
void visit(void* p) { visited.push_back(p); }

// Open-class vectors other tests freed stay pooled and would be handed out first: held aside
// while a test counts on which record comes, and given back after it.
constexpr int kOpenClass = 15;
struct OpenClassPoolSetAside {
  std::vector<Vector*> held;
  OpenClassPoolSetAside() {
    while (vectorFreeCount(kOpenClass) > 0) held.push_back(newVector(40000));
  }
  ~OpenClassPoolSetAside() {
    for (Vector* v : held) freeVector(v, nullptr);
  }
};

}  // namespace

TEST_F(VectorTest, RequestsMapToClassesOfPowerOfTwoCapacity) {
  struct Case { uint32_t n; uint32_t cls; uint32_t capacity; };
  const Case cases[] = {{0, 0, 2},  {1, 0, 2},  {2, 0, 2},        {3, 1, 4},         {4, 1, 4},
                        {5, 2, 8},  {8, 2, 8},  {9, 3, 16},       {16384, 13, 16384}, {16385, 14, 32768},
                        {32767, 14, 32768}};
  for (const Case& c : cases) {
    Vector* v = newVector(c.n);
    EXPECT_EQ(v->sizeClass, c.cls) << c.n;
    EXPECT_EQ(v->capacity, c.capacity) << c.n;
    EXPECT_EQ(v->count, 0u);
    freeVector(v, nullptr);
  }
}

TEST_F(VectorTest, OpenClassVectorsGetTheirOwnCapacity) {
  OpenClassPoolSetAside aside;
  Vector* v = newVector(40000);
  EXPECT_EQ(v->sizeClass, 15u);
  EXPECT_GE(v->capacity, 40000u);
  freeVector(v, nullptr);
  // A pooled open-class record too small for the request is resized to exactly the request.
  Vector* small = newVector(32768);
  uint32_t had = small->capacity;
  freeVector(small, nullptr);
  Vector* again = newVector(had + 1000);
  EXPECT_EQ(again, small);
  EXPECT_EQ(again->capacity, had + 1000);
  freeVector(again, nullptr);
  // A bigger one is used unchanged.
  Vector* reuse = newVector(had);
  EXPECT_EQ(reuse, small);
  EXPECT_EQ(reuse->capacity, had + 1000);
  freeVector(reuse, nullptr);
}

TEST_F(VectorTest, AFreeOpenClassVectorThatHoldsTheRequestIsTakenBeforeTheHead) {
  OpenClassPoolSetAside aside;
  Vector* big = newVector(90000);
  Vector* mid = newVector(50000);
  uint32_t bigHad = big->capacity, midHad = mid->capacity;
  ASSERT_LT(midHad, bigHad);
  freeVector(big, nullptr);
  freeVector(mid, nullptr);  // the head of the free list now
  // The head is too small: the one behind it that holds the request comes, slots and all.
  void** bigSlots = big->slots;
  Vector* a = newVector(bigHad);
  EXPECT_EQ(a, big);
  EXPECT_EQ(a->slots, bigSlots);
  // Of two that hold it, the smaller.
  freeVector(a, nullptr);
  Vector* b = newVector(midHad - 10);
  EXPECT_EQ(b, mid);
  EXPECT_EQ(b->capacity, midHad);
  freeVector(b, nullptr);
}

TEST_F(VectorTest, FreedRecordsAreReusedWithTheirBuffer) {
  Vector* v = newVector(5);
  void** slots = v->slots;
  addElement(v, item(0));
  uint32_t pooled = vectorFreeCount(2);
  freeVector(v, nullptr);
  EXPECT_EQ(vectorFreeCount(2), pooled + 1);
  Vector* w = newVector(7);
  EXPECT_EQ(w, v);
  EXPECT_EQ(w->slots, slots);
  EXPECT_EQ(w->count, 0u);
  freeVector(w, nullptr);
}

TEST_F(VectorTest, GrowingKeepsTheRecordAndItsItems) {
  Vector* v = newVector(2);
  uint32_t pooledClass0 = vectorFreeCount(0);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(addElement(v, item(i)), i);
  EXPECT_EQ(v->capacity, 4u);
  EXPECT_EQ(v->sizeClass, 1u);
  EXPECT_EQ(vectorFreeCount(0), pooledClass0 + 1);  // the old buffer went back with its class
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(elementAt(v, i), item(i));
  for (uint32_t i = 3; i < 100; ++i) addElement(v, item(i));
  EXPECT_EQ(v->capacity, 128u);
  for (uint32_t i = 0; i < 100; ++i) ASSERT_EQ(elementAt(v, i), item(i));
  EXPECT_EQ(getTail(v), item(99));
  EXPECT_EQ(v->count, 99u);
  freeVector(v, nullptr);
}

TEST_F(VectorTest, ExtendKeepsOnlyTheAskedPrefixAndNeverShrinks) {
  Vector* v = newVector(4);
  for (uint32_t i = 0; i < 4; ++i) addElement(v, item(i));
  extendVectorBuffer(v, 3, 4);  // already big enough
  EXPECT_EQ(v->capacity, 4u);
  extendVectorBuffer(v, 20, 2);
  EXPECT_EQ(v->capacity, 32u);
  EXPECT_EQ(v->count, 4u);
  EXPECT_EQ(elementAt(v, 0), item(0));
  EXPECT_EQ(elementAt(v, 1), item(1));
  extendVectorBuffer(v, 50000, 4);  // open class: reallocated in place to exactly the size
  EXPECT_EQ(v->sizeClass, 15u);
  EXPECT_EQ(v->capacity, 50000u);
  EXPECT_EQ(elementAt(v, 1), item(1));
  freeVector(v, nullptr);
}

TEST_F(VectorTest, FreeVectorWalksItemsInOrderAndIgnoresNull) {
  freeVector(nullptr, visit);
  Vector* v = newVector(3);
  for (uint32_t i = 0; i < 3; ++i) addElement(v, item(i));
  visited.clear();
  freeVector(v, visit);
  EXPECT_EQ(visited, (std::vector<void*>{item(0), item(1), item(2)}));
}

TEST_F(VectorTest, ValuesInVectorsHoldLinks) {
  Value* a = newRealScalarMat(1.0);
  Value* b = newRealScalarMat(2.0);
  Vector* v = newVector(2);
  appendMatVecEntry(v, a);
  appendMatVecEntry(v, b);
  EXPECT_EQ(a->status, 3u);

  updateMatVecEntry(v, 0, a);  // storing the value already there is safe
  EXPECT_EQ(a->status, 3u);

  Value* c = newRealScalarMat(3.0);
  EXPECT_EQ(updateMatVecEntry(v, 1, c), c);
  EXPECT_EQ(b->status, MAT_FREE);  // its only link went with the slot
  EXPECT_EQ(c->status, 3u);

  Vector* copy = newVector(2);
  copyMatVec(copy, v);
  EXPECT_EQ(copy->count, 2u);
  EXPECT_EQ(a->status, 5u);
  freeVector(copy, ucFreeMatrix);
  freeVector(v, ucFreeMatrix);
  EXPECT_EQ(a->status, MAT_FREE);
  EXPECT_EQ(c->status, MAT_FREE);
}

TEST_F(VectorTest, AppendingToAFullOpenClassVectorAddsExactlyOneSlot) {
  Value* x = newRealScalarMat(4.0);
  Vector* v = newVector(2);
  for (uint32_t i = 0; i < 32768; ++i) appendMatVecEntry(v, x);
  EXPECT_EQ(v->capacity, 32768u);
  appendMatVecEntry(v, x);
  EXPECT_EQ(v->sizeClass, 15u);
  EXPECT_EQ(v->capacity, 32769u);
  EXPECT_EQ(x->status, 1u + 2u * 32769u);
  freeVector(v, ucFreeMatrix);
  EXPECT_EQ(x->status, MAT_FREE);
}

TEST_F(VectorTest, IndexVectorsKeepNegativeAndNoneEntries) {
  Vector* v = newVector(2);
  const index_t values[] = {0, -5, NO_INDEX, 123456, -2147483647 - 1};
  for (index_t x : values) addIndexVectorElement(v, x);
  EXPECT_EQ(v->count, 5u);
  EXPECT_EQ(v->capacity, 8u);  // 2 -> 4 (count + 2) -> 8
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(indexAt(v, i), values[i]);
  freeVector(v, nullptr);
}

TEST_F(VectorTest, ValueListMakersLinkItemsInOrder) {
  Value* m[4];
  for (int i = 0; i < 4; ++i) m[i] = newRealScalarMat(i);
  Value* pair = makeBiMatVec(m[0], m[1]);
  Value* quad = makeQuadMatVec(m[0], m[1], m[2], m[3]);
  Value* tri = makeTriMatVec(m[3], m[2], m[1]);
  for (Value* vl : {pair, tri, quad}) {
    EXPECT_EQ(vl->l2type, L2_VLIST);
    EXPECT_EQ(vl->status, MAT_TEMP);
  }
  EXPECT_EQ(pair->len, 2u);
  EXPECT_EQ(tri->len, 3u);
  EXPECT_EQ(quad->len, 4u);
  EXPECT_EQ(listData(tri)[0], m[3]);
  EXPECT_EQ(listData(tri)[2], m[1]);
  EXPECT_EQ(listData(quad)[3], m[3]);
  EXPECT_EQ(m[1]->status, 7u);  // three lists hold it
  releaseMat(tri);
  EXPECT_EQ(m[1]->status, 5u);
}

TEST_F(VectorTest, AddListEntryBuildsAResultOneItemAtATime) {
  Value* first = newRealScalarMat(1.0);
  Value* out = nullptr;
  EXPECT_EQ(addListEntry(&out, theEmptyMat(), first), first);
  EXPECT_EQ(out, first);
  EXPECT_EQ(first->status, MAT_TEMP);

  Value* second = newStrMatCopy("two");
  Value* pair = addListEntry(&out, out, second);
  EXPECT_EQ(out, pair);
  ASSERT_EQ(pair->l2type, L2_VLIST);
  ASSERT_EQ(pair->len, 2u);
  EXPECT_EQ(listData(pair)[0], first);
  EXPECT_EQ(listData(pair)[1], second);

  Value* third = newIntScalarMat(3);
  Value* three = addListEntry(&out, out, third);
  EXPECT_EQ(out, three);
  ASSERT_EQ(three->len, 3u);
  EXPECT_EQ(listData(three)[0], first);
  EXPECT_EQ(listData(three)[2], third);
  EXPECT_EQ(first->status, 3u);  // the old list let go of its link
  EXPECT_NE(three, pair);  // a two-slot list has no room for a third item
  EXPECT_EQ(pair->status, MAT_FREE);

  for (int i = 0; i < 20; ++i) addListEntry(&out, out, newRealScalarMat(i));
  EXPECT_EQ(out->len, 23u);
  EXPECT_EQ(listData(out)[1], second);
  releaseMat(out);
  EXPECT_EQ(first->status, MAT_FREE);
  EXPECT_EQ(second->status, MAT_FREE);
}

TEST_F(VectorTest, AddListEntryGrowsAListHeldOnceInPlace) {
  Value* vl = newVListMat(4);
  Value* held = vl;
  linkMat(held);  // a variable holds it
  Value* out = held;
  for (int i = 0; i < 4; ++i) addListEntry(&out, out, newRealScalarMat(i));
  EXPECT_EQ(out, vl);
  EXPECT_EQ(vl->len, 4u);

  // No room left: a new list takes the holder's link and the old one is freed.
  Value* more = newRealScalarMat(9.0);
  addListEntry(&out, out, more);
  EXPECT_NE(out, vl);
  EXPECT_EQ(out->status, 3u);
  EXPECT_EQ(vl->status, MAT_FREE);
  EXPECT_EQ(out->len, 5u);
  EXPECT_EQ(listData(out)[4], more);
  ucReleaseMat(out);
  EXPECT_EQ(more->status, MAT_FREE);
}
