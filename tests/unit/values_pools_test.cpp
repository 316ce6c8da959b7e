// Value pools, singletons, links, release by kind and the sweep of temporaries.
#include <gtest/gtest.h>
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "core/exits.h"
#include "platform/regex_engine.h"
#include "support/console_harness.h"
#include "support/interrupt_polls.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

class PoolsTest : public vt::ValuesTest {};


}  // namespace

TEST_F(PoolsTest, RealRequestsPickTheirBucketByPowersOfFour) {
  struct Case { uint64_t len; int bucket; };
  const Case cases[] = {{1, 0},      {2, 1},      {4, 1},      {5, 2},       {16, 2},
                        {17, 3},     {64, 3},     {65, 4},     {65536, 8},   {65537, 9},
                        {262144, 9}, {262145, 10}, {1u << 30, 10}};
  for (const Case& c : cases) EXPECT_EQ(realBucketFor(c.len), c.bucket) << c.len;

  Value* s = allocRealMat(1, 1, 1);
  EXPECT_EQ(s->l1type, L1_RS);
  EXPECT_EQ(s->l2type, L2_REAL_SCALAR);
  EXPECT_EQ(s->libidx, 0);
  Value* m = allocRealMat(5, 1, 5);
  EXPECT_EQ(m->l1type, L1_RM);
  EXPECT_EQ(m->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(m->libidx, 2);
  EXPECT_EQ(m->cap, 16u);
  EXPECT_EQ(m->status, MAT_TEMP);
  EXPECT_EQ(m->depth, 0u);
  EXPECT_EQ(m->nrows, 1u);
  EXPECT_EQ(m->ncols, 5u);
  EXPECT_EQ(m->len, 5u);
}

TEST_F(PoolsTest, ByteRequestsPickTheirBucketByPowersOfTwo) {
  struct Case { uint64_t bytes; int bucket; };
  const Case cases[] = {{0, 10},  {1, 0},     {16, 0},    {17, 1},   {32, 1}, {33, 2},
                        {128, 3}, {129, 4},   {4097, 9},  {8192, 9}, {8193, 10}};
  for (const Case& c : cases) EXPECT_EQ(gmatBucketFor(c.bytes), c.bucket) << c.bytes;

  Value* a = allocGMat(16);
  Value* b = allocGMat(17);
  Value* big = allocGMat(8193);
  EXPECT_EQ(a->libidx, 0);
  EXPECT_EQ(a->cap, 16u);
  EXPECT_EQ(b->libidx, 1);
  EXPECT_EQ(big->libidx, 10);
  EXPECT_GE(big->cap, 8193u);
  memset(big->xdata, 1, 8193);
  for (Value* m : {a, b, big}) {
    EXPECT_EQ(m->status, MAT_TEMP);
    m->l2type = L2_BYTE_MATRIX;  // the caller sets the kind
  }
}

TEST_F(PoolsTest, BigBucketBuffersGrowToTheNeedAndAreKept) {
  Value* m = allocRealMat(300000, 1, 300000);
  EXPECT_EQ(m->libidx, 10);
  EXPECT_GE(m->cap, 300000u);
  m->rdata[299999] = 5.0;
  uint32_t cap = m->cap;
  releaseMat(m);
  Value* again = allocRealMat(262145, 1, 262145);
  EXPECT_EQ(again, m);  // top of the free stack, its bigger buffer unchanged
  EXPECT_EQ(again->cap, cap);

  // A need past the buffer the next record holds (earlier tests may have left it large)
  // grows that buffer to exactly the need.
  Value* next = allocRealMat(262145, 1, 262145);
  const uint32_t need = std::max<uint32_t>((2u << 20) + 10, next->cap + 1);
  releaseMat(next);
  Value* huge = allocRealMat(need, 1, need);
  EXPECT_EQ(huge, next);
  EXPECT_EQ(huge->cap, need);
}

TEST_F(PoolsTest, AnExhaustedBucketGrowsByAnEighth) {
  struct Case { bool real; int bucket; uint32_t extra; };
  const Case cases[] = {{true, 9, 0}, {true, 10, 8}, {false, 9, 0}};
  for (const Case& c : cases) {
    PoolBucketStat s = c.real ? realPoolStat(c.bucket) : gmatPoolStat(c.bucket);
    uint32_t need = c.real ? (c.bucket == 9 ? 200000u : 300000u) : 5000u;
    for (uint32_t i = 0; i < s.onStack; ++i) {
      if (c.real) allocRealMat(need, 1, need);
      else allocGMat(need)->l2type = L2_BYTE_MATRIX;
    }
    if (c.real) allocRealMat(need, 1, need);
    else allocGMat(need)->l2type = L2_BYTE_MATRIX;
    PoolBucketStat after = c.real ? realPoolStat(c.bucket) : gmatPoolStat(c.bucket);
    uint32_t grow = s.total / 8 + c.extra;
    EXPECT_EQ(after.total, s.total + (grow ? grow : 1)) << c.bucket;
    EXPECT_EQ(after.onStack, after.total - s.total - 1) << c.bucket;
    cleanTempMats();
    PoolBucketStat swept = c.real ? realPoolStat(c.bucket) : gmatPoolStat(c.bucket);
    EXPECT_EQ(swept.onStack, after.onStack + s.onStack + 1) << c.bucket;
    EXPECT_EQ(swept.nonFreeOnStack, 0u);
  }
}

TEST_F(PoolsTest, ZeroLengthRealRequestIsAnError) {
  EXPECT_THROW(allocRealMat(0, 0, 0), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("length=0"));
}

TEST_F(PoolsTest, ARecordActiveOnItsFreeStackIsReportedAndUsed) {
  struct Case { const char* text; Value* (*take)(); };
  const Case cases[] = {
      {"error in allocrealmat 5: mat ", [] { return allocRealMat(3, 1, 3); }},
      {"error in allocrealmat 6: mat ", [] { return newRealScalarMat(2.0); }},
      {"error in allocrealmat 1: mat ",
       [] { Value* m = allocGMat(40); m->l2type = L2_BYTE_MATRIX; m->len = 40; return m; }},
  };
  for (const Case& c : cases) {
    Value* m = c.take();
    releaseMat(m);
    m->status = 5;  // corrupt: still on the free stack
    Value* again = c.take();
    EXPECT_EQ(again, m);
    EXPECT_EQ(again->status, MAT_TEMP);
    char addr[32];
    snprintf(addr, sizeof addr, "%p", static_cast<void*>(m));
    EXPECT_TRUE(recentLinesContain(std::string(c.text) + addr + " is active")) << c.text;
  }
  EXPECT_TRUE(recentLinesContain("length=40,l2type=5, status=5, nlinks=2"));
}

TEST_F(PoolsTest, SingletonsAreImmortalAndHoldTheirValues) {
  struct Case { Value* m; L2Type kind; L1Type l1; uint32_t nrows, ncols, len; };
  const Case cases[] = {
      {theEmptyMat(), L2_NULL, L1_PF, 0, 1, 0},    {theNullMat(), L2_NULL, L1_PF, 0, 1, 0},
      {theDneMat(), L2_DNE, L1_PF, 0, 1, 0},       {theTrueMat(), L2_REAL_SCALAR, L1_RS, 1, 1, 1},
      {theFalseMat(), L2_REAL_SCALAR, L1_RS, 1, 1, 1}, {theNegOneMat(), L2_REAL_SCALAR, L1_RS, 1, 1, 1},
      {theNanMat(), L2_REAL_SCALAR, L1_RS, 1, 1, 1}, {theInfMat(), L2_REAL_SCALAR, L1_RS, 1, 1, 1},
      {theCompleteMat(), L2_SET, L1_PF, 0, 1, 0},  {theRng0Mat(), L2_RNG0, L1_PF, 0, 0, 0},
      {theEmptyStrMat(), L2_STRING, L1_PF, 1, 1, 0},
  };
  for (const Case& c : cases) {
    // Other holders may have links on a singleton; it stays far from any freeing path.
    EXPECT_GT(c.m->status, MAT_SINGLETON - 0x10000) << getdatatypestr(c.kind);
    EXPECT_EQ(c.m->l2type, c.kind);
    EXPECT_EQ(c.m->l1type, c.l1);
    EXPECT_EQ(c.m->nrows, c.nrows);
    EXPECT_EQ(c.m->ncols, c.ncols);
    EXPECT_EQ(c.m->len, c.len);
  }
  EXPECT_NE(theEmptyMat(), theNullMat());
  EXPECT_EQ(theTrueMat()->rdata[0], 1.0);
  EXPECT_EQ(theFalseMat()->rdata[0], 0.0);
  EXPECT_EQ(theNegOneMat()->rdata[0], -1.0);
  EXPECT_EQ(std::bit_cast<uint64_t>(theNanMat()->rdata[0]), 0xfff8000000000000ull);
  EXPECT_TRUE(std::isinf(theInfMat()->rdata[0]) && theInfMat()->rdata[0] > 0);
  EXPECT_STREQ(strData(theEmptyStrMat()), "");

  // Releasing never frees them; the null-like ones come back even when driven to the end.
  uint32_t trueStatus = theTrueMat()->status;
  releaseMat(theTrueMat());
  EXPECT_EQ(theTrueMat()->status, trueStatus);
  uint32_t emptyStatus = theEmptyMat()->status;
  ucReleaseMat(theEmptyMat());
  EXPECT_EQ(theEmptyMat()->status, emptyStatus - 2);
  linkMat(theEmptyMat());
  for (Value* m : {theNullMat(), theDneMat(), theCompleteMat()}) {
    uint32_t saved = m->status;
    m->status = 3;
    ucReleaseMat(m);
    EXPECT_EQ(m->status, MAT_SINGLETON) << getdatatypestr(m->l2type);
    m->status = saved;
  }
  uint32_t nullStatus = theNullMat()->status;
  theNullMat()->status = MAT_TEMP;  // a null with no links left is restored, not reported
  ucReleaseMat(theNullMat());
  EXPECT_EQ(theNullMat()->status, MAT_SINGLETON);
  theNullMat()->status = nullStatus;
}

TEST_F(PoolsTest, LinksCountHoldersAndTheLastOneFrees) {
  Value* m = allocRealMat(4, 2, 2);
  linkMat(m);  // a variable
  EXPECT_EQ(m->status, 3u);
  EXPECT_FALSE(isShared(m));
  linkMat(m);  // a second place
  EXPECT_TRUE(isShared(m));
  releaseMat(m);  // consumers do not free linked values
  EXPECT_EQ(m->status, 5u);
  ucReleaseMat(m);
  EXPECT_EQ(m->status, 3u);
  unlinkAsResult(m);  // handed out by its only holder
  EXPECT_EQ(m->status, MAT_TEMP);
  linkMat(m);
  ucReleaseMat(m);
  EXPECT_EQ(m->status, MAT_FREE);

  // A link taken without the temporary bit frees too when dropped.
  Value* n = allocRealMat(4, 2, 2);
  n->status = 2;
  ucReleaseMat(n);
  EXPECT_EQ(n->status, MAT_FREE);
}

TEST_F(PoolsTest, DroppingALinkThatDoesNotExistIsReportedOnly) {
  Value* m = newIntScalarMat(4);
  ucReleaseMat(m);
  EXPECT_EQ(m->status, MAT_TEMP);
  EXPECT_TRUE(recentLinesContain("Error: ucrelease non-linked mat, l2type=2, "));
}

TEST_F(PoolsTest, ReleaseReturnsEachRecordToTheBucketItCameFrom) {
  Value* r = allocRealMat(20, 4, 5);
  Value* g = newIntMat(3, 3);  // 36 bytes
  Value* p = newGvMat(7);
  PoolBucketStat r0 = realPoolStat(3), g0 = gmatPoolStat(2), p0 = barePoolStat();
  releaseMat(r);
  releaseMat(g);
  releaseMat(p);
  EXPECT_EQ(realPoolStat(3).onStack, r0.onStack + 1);
  EXPECT_EQ(gmatPoolStat(2).onStack, g0.onStack + 1);
  EXPECT_EQ(barePoolStat().onStack, p0.onStack + 1);
  EXPECT_EQ(allocRealMat(20, 4, 5), r);
}

TEST_F(PoolsTest, FreeingAContainerDropsTheLinksOfItsItems) {
  Value* list = newListMat(3);
  Value* kept = newRealScalarMat(1.0);
  linkMat(kept);  // also held by a variable
  Value* only = newStrMatCopy("only here");
  listData(list)[0] = linkMat(kept);
  listData(list)[1] = linkMat(only);
  list->len = 2;
  releaseMat(list);
  EXPECT_EQ(list->status, MAT_FREE);
  EXPECT_EQ(kept->status, 3u);
  EXPECT_EQ(only->status, MAT_FREE);

  for (L2Type kind : {L2_POINTER, L2_POINTER_SET}) {
    Value* held = allocRealMat(2, 1, 2);
    linkMat(held);  // also held by a variable
    Value* ptr = newBareOf(kind, linkMat(held));
    releaseMat(ptr);
    EXPECT_EQ(held->status, 3u);
    EXPECT_EQ(ptr->xdata, nullptr);
    Value* alone = allocRealMat(2, 1, 2);
    releaseMat(newBareOf(kind, linkMat(alone)));
    EXPECT_EQ(alone->status, MAT_FREE);
    ucReleaseMat(held);
  }
}

TEST_F(PoolsTest, FreeingAComplexValueFreesItsPartsAndBlock) {
#ifdef VELMO_CHECKED_BLOCKS
  GTEST_SKIP() << "the checked build hands blocks straight back to the system";
#endif
  Value* c = allocCompMat(6, 2, 3);
  CompParts* parts = compParts(c);
  Value* re = parts->re;
  Value* im = parts->im;
  size_t blocks = memBlockFreeCount(1);
  releaseMat(c);
  EXPECT_EQ(re->status, MAT_FREE);
  EXPECT_EQ(im->status, MAT_FREE);
  EXPECT_EQ(memBlockFreeCount(1), blocks + 1);
  EXPECT_EQ(newMemBlock(sizeof(CompParts)), parts);
}

TEST_F(PoolsTest, FreeingMultiprecisionValuesReturnsTheirElements) {
  Value* f = allocMpfMat(2, 3);
  uint32_t mpfFree = mpfPoolFreeCount();
  releaseMat(f);
  EXPECT_EQ(mpfPoolFreeCount(), mpfFree + 6);

  Value* z = allocBigIntMat(1, 4);
  uint32_t intFree = bigIntPoolFreeCount();
  releaseMat(z);
  EXPECT_EQ(bigIntPoolFreeCount(), intFree + 4);

  // An element the caller never filled is skipped.
  Value* partial = allocEmptyMpfMat(1, 3);
  reinterpret_cast<Mpf**>(partial->xdata)[1] = allocMpf();
  mpfFree = mpfPoolFreeCount();
  releaseMat(partial);
  EXPECT_EQ(mpfPoolFreeCount(), mpfFree + 1);
}

TEST_F(PoolsTest, FreeingStructuredValuesGivesTheirMemoryBack) {
  // Records come from pools that keep them, so the count must return exactly.
  Vector* dims = newVector(3);
  Vector* cdims = newVector(2);
  int64_t before = get_total_mem_allocated();
  Value* values[] = {newBandMat(5, 1, 2), newSparseMat(3, 4, 0), newRMDM_Mat(24, dims),
                      newCMDM_Mat(10, cdims)};
  SparseMatrix* sp = static_cast<SparseMatrix*>(values[1]->xdata);
  sp->counts[1] = 2;
  sp->indices[1] = static_cast<int32_t*>(m_malloc(2 * sizeof(int32_t)));
  sp->values[1] = static_cast<double*>(m_malloc(2 * sizeof(double)));
  EXPECT_GT(get_total_mem_allocated(), before);
  for (Value* m : values) releaseMat(m);
  EXPECT_EQ(get_total_mem_allocated(), before);
  for (Value* m : values) {
    EXPECT_EQ(m->status, MAT_FREE);
    EXPECT_EQ(m->xdata, nullptr) << getdatatypestr(m->l2type);
  }
}

TEST_F(PoolsTest, FreeingACachedRealMatrixRestoresThePlainKind) {
  for (L2Type kind : {L2_UPPER, L2_LOWER, L2_SYMM, L2_PROCESSED}) {
    Value* m = allocRealMat_ini(9, 3, 3);
    m->l1type = L1_PF;
    m->l2type = kind;
    ProcessedMatrix* pm = newProcessedMatrix();
    Value* lu = allocRealMat(9, 3, 3);
    pm->lu = linkMat(lu);
    m->xdata = pm;
    releaseMat(m);
    EXPECT_EQ(lu->status, MAT_FREE);
    EXPECT_EQ(m->l1type, L1_RM);
    EXPECT_EQ(m->l2type, L2_REAL_MATRIX);
    EXPECT_EQ(m->xdata, nullptr);
    Value* again = allocRealMat(9, 3, 3);
    EXPECT_EQ(again, m);
  }
}

TEST_F(PoolsTest, FreeingALocalAddressGivesBackItsShareOfTheFrameWord) {
#ifdef VELMO_CHECKED_BLOCKS
  GTEST_SKIP() << "the checked build hands blocks straight back to the system";
#endif
  int* word = newStatus_p();
  *word = 5;  // the frame (1) and two addresses
  LocalAddr* block = newBlockOf<LocalAddr>();
  block->var = nullptr;
  block->frameStatus = word;
  Value* addr = newBareOf(L2_LOCAL_ADDR, block);
  size_t blocks = memBlockFreeCount(1);
  releaseMat(addr);
  EXPECT_EQ(*word, 3);
  EXPECT_EQ(memBlockFreeCount(1), blocks + 1);
  *word = 0;
}

TEST_F(PoolsTest, FreeingARegexpReleasesThePattern) {
  RxPattern* re = rxCompileWith("a+b", true, false);
  ASSERT_NE(re, nullptr);
  Value* m = newBareOf(L2_REGEXP, re);
  PoolBucketStat before = barePoolStat();
  releaseMat(m);
  EXPECT_EQ(m->xdata, nullptr);
  EXPECT_EQ(barePoolStat().onStack, before.onStack + 1);
}

TEST_F(PoolsTest, KindsWithoutAPayloadHereReturnToTheBarePool) {
  for (L2Type kind : {L2_UFUNC, L2_BFUNC, L2_OBJECT, L2_FINITE_SET, L2_CLASS, L2_AUTOMATON,
                      L2_STACK, L2_QUEUE, L2_HASH, L2_COND_CLASS, L2_FILE, L2_GV, L2_ODE_IVP,
                      L2_REGEXP, L2_SPARSE, L2_BAND, L2_RMDM, L2_COMPLEX_MATRIX, L2_LOCAL_ADDR}) {
    Value* m = newBareOf(kind, nullptr);
    PoolBucketStat before = barePoolStat();
    releaseMat(m);
    EXPECT_EQ(m->status, MAT_FREE) << int(kind);
    EXPECT_EQ(barePoolStat().onStack, before.onStack + 1) << int(kind);
  }
  // The whole-dimension index belongs to no pool: a record of that kind stays out.
  Value* orphan = newBareOf(L2_RNG0, nullptr);
  PoolBucketStat before = barePoolStat();
  releaseMat(orphan);
  EXPECT_EQ(orphan->status, MAT_FREE);
  EXPECT_EQ(barePoolStat().onStack, before.onStack);
  // The record came from the bare pool all the same: it goes back, as a kind of the pool's,
  // so that the pool's lists agree again for the tests after this one.
  orphan->l2type = L2_HASH;
  orphan->status = MAT_TEMP;
  releaseMat(orphan);
  EXPECT_EQ(barePoolStat().freeInAll, barePoolStat().onStack);
}

TEST_F(PoolsTest, SweepFreesEveryTemporaryAndKeepsLinkedValues) {
  Value* temps[] = {allocRealMat(3, 1, 3), newRealScalarMat(1.0), newStrMatCopy("t"),
                     newIntMat(2, 2), newSparseMat(2, 2, 0), newCompScalarMat(1.0, 2.0)};
  Value* var = newRealScalarMat(7.0);
  linkMat(var);
  Value* list = newListMat(1);
  Value* inList = newIntScalarMat(3);
  listData(list)[0] = linkMat(inList);
  list->len = 1;
  cleanTempMats();
  for (Value* m : temps) EXPECT_EQ(m->status, MAT_FREE) << getdatatypestr(m->l2type);
  EXPECT_EQ(var->status, 3u);
  EXPECT_EQ(list->status, MAT_FREE);
  EXPECT_EQ(inList->status, MAT_FREE);
  for (int b = 0; b < REAL_BUCKETS; ++b) EXPECT_EQ(realPoolStat(b).nonFreeOnStack, 0u);
  for (int b = 0; b < GMAT_BUCKETS; ++b) EXPECT_EQ(gmatPoolStat(b).nonFreeOnStack, 0u);
  EXPECT_EQ(barePoolStat().nonFreeOnStack, 0u);
  ucReleaseMat(var);
}

// The sweep visits only what was noted since the last one: a value linked through a sweep and
// made a temporary afterwards, by any of the ways a holder lets go, is freed by the next sweep.
TEST_F(PoolsTest, TemporariesMadeAfterASweepFromLinkedValuesAreFreedByTheNext) {
  struct Case {
    const char* route;
    void (*letGo)(Value*);  // from one link and the temporary mark (status 3)
  };
  const Case cases[] = {
      {"holder hands it out", [](Value* m) { unlinkAsResult(m); }},
      {"a held link goes back after the holder's", [](Value* m) {
         linkMat(m);
         ucReleaseMat(m);
         dropHold(m);
       }},
      {"a hold handed on", [](Value* m) { dropHoldKeepTemp(m); }},
  };
  for (const Case& c : cases) {
    Value* m = newRealScalarMat(1.0);
    linkMat(m);  // a variable
    cleanTempMats();
    ASSERT_EQ(m->status, MAT_LINK | MAT_TEMP) << c.route;
    c.letGo(m);
    ASSERT_EQ(m->status, MAT_TEMP) << c.route;
    cleanTempMats();
    EXPECT_EQ(m->status, MAT_FREE) << c.route;
  }
  // A record freed and handed out again before the sweep is visited once and freed once.
  uint32_t onStack = realPoolStat(0).onStack;
  Value* a = newRealScalarMat(2.0);
  releaseMat(a);
  Value* again = newRealScalarMat(3.0);
  ASSERT_EQ(again, a);
  cleanTempMats();
  EXPECT_EQ(again->status, MAT_FREE);
  EXPECT_EQ(realPoolStat(0).onStack, onStack);
  EXPECT_EQ(realPoolStat(0).nonFreeOnStack, 0u);
}

TEST_F(PoolsTest, BigByteRecordsGrowByFindingOrEnlarging) {
  // Big records other tests freed would be found first: they are taken off the free stack
  // for the test (a request of no bytes takes any of them) and given back after it.
  std::vector<Value*> elsewhere;
  Value* probe = allocGMat(9000);
  probe->l2type = L2_BYTE_MATRIX;
  for (PoolBucketStat st = gmatPoolStat(10); st.onStack > st.nonFreeOnStack; st = gmatPoolStat(10)) {
    Value* r = realloc_big_gmat(probe, 0);
    r->l2type = L2_BYTE_MATRIX;
    elsewhere.push_back(r);
  }
  releaseMat(probe);
  const uint64_t want = 3000001;
  Value* m = allocGMat(9000);
  m->l2type = L2_BYTE_MATRIX;
  strcpy(strData(m), "content");
  Value* grown = realloc_big_gmat(m, want);  // nothing free fits: the buffer doubles
  EXPECT_EQ(grown, m);
  EXPECT_EQ(grown->cap, 2 * want);
  EXPECT_STREQ(strData(grown), "content");

  Value* other = allocGMat(9000);
  Value* spare = allocGMat(9000);
  other->l2type = spare->l2type = L2_BYTE_MATRIX;
  releaseMat(grown);
  releaseMat(spare);  // now above the big record on the free stack
  uint32_t onStack = gmatPoolStat(10).onStack;
  Value* found = realloc_big_gmat(other, want);
  EXPECT_EQ(found, m);
  EXPECT_EQ(found->status, MAT_TEMP);
  found->l2type = L2_BYTE_MATRIX;
  EXPECT_EQ(gmatPoolStat(10).onStack, onStack - 1);
  Value* top = allocGMat(9000);  // the top entry moved into the found record's place
  EXPECT_EQ(top, spare);
  top->l2type = L2_BYTE_MATRIX;
  for (Value* r : elsewhere) releaseMat(r);
}

// A bucket grown many times over by one burst of values goes back to its size once they are
// gone; a record still held keeps the block it came in, and its value, until it is let go.
TEST_F(PoolsTest, RoomOfFreedRecordsGoesBackAndAHeldRecordKeepsItsBlock) {
  cleanTempMats();
  releasePoolRoom();
  const PoolBucketStat start = realPoolStat(0);
  const uint32_t burst = start.total * 4;
  std::vector<Value*> made;
  for (uint32_t i = 0; i < burst; ++i) made.push_back(newRealScalarMat(i));
  Value* held = made.back();  // from the last growth
  linkMat(held);
  cleanTempMats();
  ASSERT_GT(realPoolStat(0).total, start.total * 4);

  EXPECT_GT(releasePoolRoom(), 0u);
  PoolBucketStat some = realPoolStat(0);
  EXPECT_LT(some.total, start.total * 4);
  EXPECT_GT(some.total, start.total);
  EXPECT_EQ(held->rdata[0], burst - 1.0);
  EXPECT_EQ(held->status, 3u);
  // The lists agree with the records left: every free one on the stack, and no other.
  EXPECT_EQ(some.freeInAll, some.onStack);
  EXPECT_EQ(some.nonFreeOnStack, 0u);
  EXPECT_EQ(some.total - some.onStack, start.total - start.onStack + 1);

  ucReleaseMat(held);
  EXPECT_GT(releasePoolRoom(), 0u);
  PoolBucketStat end = realPoolStat(0);
  EXPECT_EQ(end.total, start.total);
  EXPECT_EQ(end.onStack, start.onStack);
  EXPECT_EQ(releasePoolRoom(), 0u);

  // The bucket grows again as before, and what it hands out holds its values.
  made.clear();
  for (uint32_t i = 0; i < burst; ++i) made.push_back(newRealScalarMat(-double(i)));
  for (uint32_t i = 0; i < burst; ++i) ASSERT_EQ(made[i]->rdata[0], -double(i));
  cleanTempMats();
  EXPECT_EQ(realPoolStat(0).nonFreeOnStack, 0u);
}

// However many times a bucket grew, each growth's block goes back once its records are free:
// the last growths are the largest, and a list of millions of small values kept a third of its
// memory after it was dropped when the pools listed no more than 64 growths of a bucket.
TEST_F(PoolsTest, EveryGrowthOfABucketGoesBackOnceItsRecordsAreFree) {
  cleanTempMats();
  releasePoolRoom();
  constexpr int kBucket = 6;  // 1 KB records: some 15,000 take 68 growths from a handful
  const PoolBucketStat start = gmatPoolStat(kBucket);
  uint32_t afterGrowths = start.total;  // the records of the bucket after 67 growths
  for (int i = 0; i < 67; ++i) afterGrowths += std::max(afterGrowths / 8, 1u);
  for (uint32_t held = start.total - start.onStack; held <= afterGrowths; ++held)
    allocGMat(1000)->l2type = L2_BYTE_MATRIX;
  ASSERT_GT(gmatPoolStat(kBucket).total, afterGrowths);
  cleanTempMats();
  releasePoolRoom();
  EXPECT_EQ(gmatPoolStat(kBucket).total, start.total);
}

// A value the sweep has still to visit keeps its record, free or not.
TEST_F(PoolsTest, ARecordTheSweepStillNamesKeepsItsBlock) {
  cleanTempMats();
  releasePoolRoom();
  const PoolBucketStat start = barePoolStat();
  // Every free record taken and one more, so that the bucket grows, each named by the notes of
  // the sweep, which hold so many only (past them the sweep walks the pools, and an unnamed free
  // record's block may go at once).
  const uint32_t want = start.onStack + 1;
  if (want > g_tempNotes.cap - g_tempNotes.count) GTEST_SKIP() << "more free records than the notes name";
  std::vector<Value*> made;
  for (uint32_t i = 0; i < want; ++i) made.push_back(newGvMat(int(i)));
  for (Value* m : made) releaseMat(m);  // free, but named by the notes of the sweep
  releasePoolRoom();
  EXPECT_GT(barePoolStat().total, start.total);
  cleanTempMats();
  releasePoolRoom();
  EXPECT_EQ(barePoolStat().total, start.total);
}

// The buffers a free record of a big bucket kept from its last value go; the record takes one
// again when next handed out.
TEST_F(PoolsTest, FreeBigRecordsGiveTheirBuffersBack) {
  cleanTempMats();
  releasePoolRoom();
  Value* r = allocRealMat(300000, 1, 300000);
  Value* g = allocGMat(100000);
  g->l2type = L2_BYTE_MATRIX;
  Value* kept = allocRealMat(270000, 1, 270000);
  linkMat(kept);
  kept->rdata[269999] = 7.0;
  releaseMat(r);
  releaseMat(g);
  cleanTempMats();
  int64_t before = get_total_mem_allocated();
  EXPECT_GE(releasePoolRoom(), 300000 * sizeof(double) + 100000);
  EXPECT_LE(get_total_mem_allocated(), before - int64_t(300000 * sizeof(double) + 100000));
  EXPECT_EQ(r->cap, 0u);
  EXPECT_EQ(g->cap, 0u);
  EXPECT_EQ(kept->cap, 270000u);
  EXPECT_EQ(kept->rdata[269999], 7.0);
  ucReleaseMat(kept);

  Value* again = allocRealMat(300000, 1, 300000);
  EXPECT_EQ(again->cap, 300000u);
  again->rdata[299999] = 1.0;
  Value* bytes = allocGMat(100000);
  bytes->l2type = L2_BYTE_MATRIX;
  EXPECT_EQ(bytes->cap, 100000u);
  memset(bytes->xdata, 1, 100000);
}

// A freed buffer past the size the pools keep goes back to the system at once, whatever holds
// it (a big matrix's elements, a long byte row, a table's slots); smaller ones are kept for the
// next large value up to a bound on all that is kept, and the count of allocated bytes follows.
TEST_F(PoolsTest, BigBuffersPastTheKeptSizeGoBackAndTheKeptOnesAreBounded) {
  cleanTempMats();
  releasePoolRoom();
  ASSERT_EQ(idleBufferBytes(), 0u);
  const int64_t start = get_total_mem_allocated();
  const uint32_t past = kKeptBufferMax / sizeof(double) + 1;
  Value* r = allocRealMat(past, 1, past);
  r->rdata[past - 1] = 1.0;
  releaseMat(r);
  EXPECT_EQ(r->cap, 0u);
  Value* g = allocGMat(kKeptBufferMax + 1);
  g->l2type = L2_BYTE_MATRIX;
  releaseMat(g);
  EXPECT_EQ(g->cap, 0u);
  freeVector(newVector(kKeptBufferMax / sizeof(void*) + 1), nullptr);
  EXPECT_EQ(idleBufferBytes(), 0u);
  cleanTempMats();
  EXPECT_LT(get_total_mem_allocated() - start, int64_t{1} << 20);

  // Buffers of 8 MB, more of them than the bound holds: the first ones are kept, the rest go.
  const uint32_t eightMB = (8u << 20) / sizeof(double);
  const uint32_t n = kKeptIdleBytes / (8u << 20) + 8;
  std::vector<Value*> held;
  for (uint32_t i = 0; i < n; ++i) held.push_back(allocRealMat(eightMB, 1, eightMB));
  for (Value* m : held) releaseMat(m);
  EXPECT_EQ(idleBufferBytes(), kKeptIdleBytes);
  uint32_t kept = 0;
  for (Value* m : held) kept += m->cap == eightMB;
  EXPECT_EQ(kept, kKeptIdleBytes / (8u << 20));
  // The kept buffers serve the next values, which then no longer count as kept.
  held.clear();
  for (uint32_t i = 0; i < n; ++i) held.push_back(allocRealMat(eightMB, 1, eightMB));
  EXPECT_EQ(idleBufferBytes(), 0u);
  for (Value* m : held) releaseMat(m);
  EXPECT_EQ(idleBufferBytes(), kKeptIdleBytes);
  // The sweep may give them back too, with the records past the bound; no more stays.
  cleanTempMats();
  EXPECT_LE(idleBufferBytes(), kKeptIdleBytes);
  EXPECT_LT(get_total_mem_allocated() - start, int64_t(kKeptIdleBytes) + (int64_t{1} << 20));
  releasePoolRoom();
  EXPECT_EQ(idleBufferBytes(), 0u);
}

// A freed sparse matrix keeps its large blocks (its lines' slab and per-line arrays) for the next
// matrix of their sizes, counted with the pools' kept buffers and under their bound; the room
// given back between tests returns them. The slabs are never written, so they cost no pages.
TEST_F(PoolsTest, AFreedSparseMatrixKeepsItsBlocksForTheNextOfItsSizesWithinTheBound) {
#ifdef VELMO_CHECKED_BLOCKS
  GTEST_SKIP() << "the checked build hands blocks straight back to the system";
#endif
  cleanTempMats();
  releasePoolRoom();
  ASSERT_EQ(idleBufferBytes(), 0u);
  const int64_t start = get_total_mem_allocated();
  // 2 x 10^5 lines of 5 entries: a slab of 12 MB and two arrays of pointers of 1.6 MB kept;
  // the counts (0.8 MB) are below the size kept.
  const uint32_t lines = 200000;
  const std::vector<uint32_t> counts(lines, 5);
  auto make = [&] {
    Value* m = newSparseMat(lines, lines, 0);
    spCarveLines(static_cast<SparseMatrix*>(m->xdata), counts.data());
    return m;
  };
  Value* s = make();
  const SparseMatrix* sp = static_cast<SparseMatrix*>(s->xdata);
  const char* slab = sp->slab;
  const uint64_t kept = sp->slabBytes + 2 * lines * sizeof(void*);
  releaseMat(s);
  EXPECT_EQ(idleBufferBytes(), kept);
  EXPECT_EQ(get_total_mem_allocated() - start, int64_t(kept));
  Value* t = make();
  EXPECT_EQ(static_cast<SparseMatrix*>(t->xdata)->slab, slab);
  EXPECT_EQ(idleBufferBytes(), 0u);
  releaseMat(t);
  EXPECT_GE(releasePoolRoom(), kept);
  EXPECT_EQ(idleBufferBytes(), 0u);
  EXPECT_EQ(get_total_mem_allocated(), start);

  // Slabs of 36 MB, one line each, more than the bound holds: the oldest go, the rest stay kept.
  std::vector<Value*> held;
  const uint32_t wide = 3000000;
  for (int i = 0; i < 9; ++i) {
    Value* m = newSparseMat(1, wide, 0);
    spCarveLines(static_cast<SparseMatrix*>(m->xdata), &wide);
    held.push_back(m);
  }
  const uint64_t slabBytes = static_cast<SparseMatrix*>(held[0]->xdata)->slabBytes;
  for (Value* m : held) releaseMat(m);
  EXPECT_EQ(idleBufferBytes(), kKeptIdleBytes / slabBytes * slabBytes);
  EXPECT_EQ(get_total_mem_allocated() - start, int64_t(idleBufferBytes()));
  releasePoolRoom();
  EXPECT_EQ(idleBufferBytes(), 0u);
  EXPECT_EQ(get_total_mem_allocated(), start);
}

// At the console: a matrix of 72 MB made and dropped leaves the count of allocated bytes as it
// was; a set of 1.5 million members (small records, some 200 MB) leaves no more than the pools
// keep idle between two commands.
TEST_F(PoolsTest, DroppingALargeValueGivesItsMemoryBack) {
  cleanTempMats();
  releasePoolRoom();
  struct Case {
    const char* make;
    int64_t left;
  } cases[] = {{"pl_A = rand(3000, 3000);", int64_t{8} << 20},
               {"pl_A = to_set(1:1500000);", int64_t(kIdleKeptAfterCommand) + (int64_t{8} << 20)}};
  for (const Case& c : cases) {
    runConsole("pl_A = 0;\n");
    cleanTempMats();
    const int64_t before = get_total_mem_allocated();
    runConsole(std::string(c.make) + "\n");
    const int64_t made = get_total_mem_allocated() - before;
    EXPECT_GT(made, int64_t{40} << 20) << c.make;
    runConsole("pl_A = 0;\n");
    cleanTempMats();
    EXPECT_LT(get_total_mem_allocated() - before, std::min(c.left, made / 2)) << c.make << " " << made;
  }
}

namespace {
// The counts `mem` printed among the lines, in order.
std::vector<int64_t> memCountsShown(const std::vector<std::string>& lines) {
  std::vector<int64_t> counts;
  for (const std::string& line : lines) {
    long long n = 0;
    if (sscanf(line.c_str(), " Total memory allocated: %lld bytes", &n) == 1) counts.push_back(n);
  }
  return counts;
}
}  // namespace

// Within a command the buffer a large value leaves serves its next one; it goes back to the
// system as the command ends, however it ends: `mem` inside the command shows it kept, and typed
// next shows what it showed before the command, after a loop of large values, after an error
// and after Ctrl-C.
TEST_F(PoolsTest, ALargeValuesRoomKeptWithinACommandGoesBackAsItEnds) {
  cleanTempMats();
  releasePoolRoom();
  // Values of 68 MB, past the size kept between commands; each made after the last is dropped.
  constexpr int64_t kValueBytes = int64_t{8500002} * sizeof(double);
  const std::string one = "bm_A = abs(ones(1, 8500002)); bm_A = 0; mem";
  struct Case {
    std::string command;
    uint64_t interruptAt;  // polls after the last key; 0: none
  } cases[] = {{"for bm_k = 1:2, bm_A = 0; bm_A = abs(ones(1, 8500000 + bm_k)); end; bm_A = 0; mem", 0},
               {one + "; [1, 2] * [3, 4]", 0},
               {one + "; while 1, end", 1000}};
  constexpr int64_t kSlack = int64_t{8} << 20;
  for (const Case& c : cases) {
    runConsole("bm_A = 0;\n");
    const std::vector<int64_t> before = memCountsShown(runConsole("mem\n"));
    std::vector<std::string> lines;
    if (c.interruptAt) {
      InterruptAfterLastKey interrupt(c.interruptAt);
      lines = runConsole(c.command + "\n");
      EXPECT_TRUE(interrupt.taken()) << c.command;
    } else {
      lines = runConsole(c.command + "\n");
    }
    const std::vector<int64_t> during = memCountsShown(lines);
    const std::vector<int64_t> after = memCountsShown(runConsole("mem\n"));
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(during.size(), 1u) << c.command;
    ASSERT_EQ(after.size(), 1u);
    EXPECT_GT(during[0] - before[0], kValueBytes - kSlack) << c.command;
    EXPECT_LT(during[0] - before[0], kValueBytes + kSlack) << c.command;
    EXPECT_LT(after[0] - before[0], kSlack) << c.command << " " << after[0] - before[0];
  }
}

// The real matrices' buffers past the size kept between commands that a command keeps are
// bounded in number and bytes, the oldest going first; a value of half the size or less takes a
// record of its own beside them, and all go back as the command ends. (The buffers are never written, so
// they cost no pages.)
TEST_F(PoolsTest, TheLargeBuffersACommandKeepsAreBoundedAndLeftToValuesOfTheirSize) {
  cleanTempMats();
  releasePoolRoom();
  const int64_t start = get_total_mem_allocated();
  const uint32_t past = kKeptBufferMax / sizeof(double) + 1;
  openCommandBuffers();
  // One past the bound on bytes is not kept, nor a long row of bytes. (The checked build's
  // allocator marks each byte of a block as it is freed: a gigabyte takes it a second.)
#ifndef VELMO_CHECKED_BLOCKS
  const uint32_t most = kCommandBufferBytes / sizeof(double);
  Value* huge = allocRealMat(most + 1, 1, most + 1);
  releaseMat(huge);
  EXPECT_EQ(huge->cap, 0u);
#endif
  Value* bytes = allocGMat(kKeptBufferMax + 1);
  bytes->l2type = L2_BYTE_MATRIX;
  releaseMat(bytes);
  EXPECT_EQ(bytes->cap, 0u);
  EXPECT_EQ(commandBuffersKept(), 0u);
  std::vector<Value*> made;
  for (uint32_t k = 0; k <= kCommandBuffersKept; ++k) made.push_back(allocRealMat(past + k, 1, past + k));
  for (Value* m : made) releaseMat(m);
  EXPECT_EQ(commandBuffersKept(), kCommandBuffersKept);
  EXPECT_EQ(made[0]->cap, 0u);  // the oldest made room for the last
  for (uint32_t k = 1; k <= kCommandBuffersKept; ++k) EXPECT_EQ(made[k]->cap, past + k) << k;
  // The last freed serves the next value of its size; a value of half as many takes none of them.
  Value* again = allocRealMat(past + kCommandBuffersKept, 1, past + kCommandBuffersKept);
  EXPECT_EQ(again, made[kCommandBuffersKept]);
  Value* half = allocRealMat(past / 2, 1, past / 2);
  EXPECT_EQ(half->cap, past / 2);
  for (uint32_t k = 1; k <= kCommandBuffersKept; ++k) EXPECT_NE(half, made[k]) << k;
  EXPECT_EQ(commandBuffersKept(), kCommandBuffersKept - 1);
  releaseMat(half);  // below the size kept between commands: kept as ever
  releaseMat(again);
  EXPECT_EQ(commandBuffersKept(), kCommandBuffersKept);
  cleanTempMats();
  EXPECT_EQ(commandBuffersKept(), 0u);
  // Past the command none is kept.
  Value* later = allocRealMat(past, 1, past);
  releaseMat(later);
  EXPECT_EQ(later->cap, 0u);
  releasePoolRoom();
  EXPECT_LT(get_total_mem_allocated() - start, int64_t{1} << 20);
}

// A large value takes the kept buffer that fits from below the top of its bucket's free stack,
// one at most twice its size; a smaller one does not cut a buffer kept past the size kept between
// commands but grows a too small one, or takes a new record. A value held by a variable is never
// handed out. (Buffers past the first bytes are never written, so they cost no pages.)
TEST_F(PoolsTest, ALargeValueTakesAKeptBufferThatFitsFromBelowTheTop) {
  cleanTempMats();
  releasePoolRoom();
  const int64_t start = get_total_mem_allocated();
  const uint32_t big = kKeptBufferMax / sizeof(double) + 1, small = 300000;
  openCommandBuffers();
  Value* held = allocRealMat(big, 1, big);
  linkMat(held);
  held->rdata[0] = 5.0;
  Value* bigFree = allocRealMat(big, 1, big);
  Value* wide = allocRealMat(3 * small, 1, 3 * small);
  Value* top = allocRealMat(small, 1, small);
  releaseMat(bigFree);
  releaseMat(wide);
  releaseMat(top);
  // Over the small buffer on top to the one that fits; the one three times as large stays.
  Value* again = allocRealMat(big - 10, 1, big - 10);
  EXPECT_EQ(again, bigFree);
  EXPECT_EQ(again->cap, big);
  Value* grown = allocRealMat(small + 1000, 1, small + 1000);
  EXPECT_EQ(grown, top);
  EXPECT_EQ(wide->cap, 3 * small);
  // Under a large kept buffer on top, a value of a third of the wide one's room grows a record
  // of a too small buffer; with none left, a new record, and the large buffer stays kept.
  releaseMat(grown);
  releaseMat(again);
  Value* smaller = allocRealMat(small + 2000, 1, small + 2000);
  EXPECT_EQ(smaller, grown);
  Value* fresh = allocRealMat(small, 1, small);
  EXPECT_NE(fresh, again);
  EXPECT_NE(fresh, wide);
  EXPECT_EQ(again->cap, big);
  EXPECT_EQ(commandBuffersKept(), 1u);
  for (Value* m : {smaller, fresh}) EXPECT_NE(m, held);
  EXPECT_EQ(held->rdata[0], 5.0);
  ucReleaseMat(held);
  cleanTempMats();
  EXPECT_EQ(commandBuffersKept(), 0u);
  releasePoolRoom();
  EXPECT_LT(get_total_mem_allocated() - start, int64_t{1} << 20);
}

// At the console: within one command, values held by variables keep their numbers while values of
// their sizes and smaller are made and dropped beside them, and each new value has its own.
TEST_F(PoolsTest, HeldLargeValuesKeepTheirNumbersBesideTheCommandsOthers) {
  const std::vector<std::string> lines = runConsole(
      "hk_ok = 0; hk_a = 0; hk_b = 0; for hk_k = 1:4, hk_a = ones(1, 300000) * hk_k; "
      "hk_c = ones(1, 100000) * 3; hk_b = ones(1, 300000) * (10 + hk_k); hk_d = hk_a .* 2; "
      "hk_ok = hk_ok + (min(hk_a) == hk_k && max(hk_a) == hk_k && min(hk_b) == 10 + hk_k && "
      "max(hk_b) == 10 + hk_k && min(hk_d) == 2 * hk_k && max(hk_c) == 3); end; hk_ok\n");
  EXPECT_TRUE(recentLinesContain("   4", 2)) << (lines.empty() ? "" : lines.back());
}

// The records a command took at once and freed are kept for the same command run again, which
// grows the pools no more; the next command that does not need them gives them back, though they
// come to far less than the bound on all the pools keep.
TEST_F(PoolsTest, APeakGoesBackAsTheNextCommandThatNeverNeedsItEnds) {
  cleanTempMats();
  releasePoolRoom();
  const uint32_t start = realPoolStat(0).total;
  constexpr uint32_t kPeak = 200000;
  for (uint32_t i = 0; i < kPeak; ++i) newRealScalarMat(i);
  cleanTempMats();
  const uint32_t peak = realPoolStat(0).total;
  EXPECT_GE(peak, kPeak);
  for (uint32_t i = 0; i < kPeak; ++i) newRealScalarMat(-double(i));
  cleanTempMats();
  EXPECT_LE(realPoolStat(0).total, peak);
  EXPECT_GE(realPoolStat(0).total, kPeak);
  newRealScalarMat(1);
  cleanTempMats();
  EXPECT_LT(realPoolStat(0).total, start + kPeak / 8);
  EXPECT_EQ(realPoolStat(0).nonFreeOnStack, 0u);
}

// The multiprecision and vector pools keep each free record with what its last value needed:
// a million digits of one huge power, the slots of a table of a million, for good. They go,
// and the pools start again.
TEST_F(PoolsTest, FreeMultiprecisionAndVectorRecordsGoBackWithWhatTheyHold) {
  BigInt* z = allocBigInt();
  mpz_ui_pow_ui(z, 3, 2000000);  // 3170113 bits
  freeBigInt(z);
  Mpf* x = allocMpf();
  freeMpf(x);
  freeVector(newVector(1000000), nullptr);
  EXPECT_GT(releasePoolRoom(), 3170113u / 8 + 1000000 * sizeof(void*));
  Vector* v = newVector(1000000);
  EXPECT_GE(v->capacity, 1000000u);
  v->slots[999999] = v;
  freeVector(v, nullptr);
  EXPECT_EQ(bigIntPoolFreeCount(), 0u);
  EXPECT_EQ(mpfPoolFreeCount(), 0u);
  BigInt* again = allocBigInt();
  mpz_ui_pow_ui(again, 7, 40);
  EXPECT_EQ(mpz_sizeinbase(again, 2), 113u);  // Python: (7**40).bit_length()
  EXPECT_EQ(mpz_fdiv_ui(again, 1000000007u), 339761968u);  // Python: 7**40 % 1000000007
  freeBigInt(again);
}

TEST_F(PoolsTest, StatisticsReachTheConsole) {
  printMatBuffInfo();
  PoolBucketStat s = barePoolStat();
  char expect[128];
  snprintf(expect, sizeof expect, "pmatlib:  total = %u,  free = %u; freepmatlib: total = %u, non-free = 0",
           s.total, s.freeInAll, s.onStack);
  EXPECT_TRUE(recentLinesContain(expect, 2));
  PoolBucketStat r0 = realPoolStat(0);
  snprintf(expect, sizeof expect, "matlib 0:  total = %u,  free = %u; freematlib 0: total = %u, non-free = 0",
           r0.total, r0.freeInAll, r0.onStack);
  EXPECT_TRUE(recentLinesContain(expect, 24));
  EXPECT_TRUE(recentLinesContain("gmatlib 10:  total = ", 3));
}

TEST(ValueKinds, PrintedNamesAndEmptiness) {
  initVelmoForTests();
  EXPECT_STREQ(getdatatypestr(L2_RANGE), "even spaced vector");
  EXPECT_STREQ(getdatatypestr(L2_BIGINT), "arbitrary precision integer");
  // Triangular, symmetric and factor-keeping matrices are real matrices to every message.
  for (unsigned k : {7u, 8u, 9u, 12u}) EXPECT_STREQ(getdatatypestr(k), "real matrix") << k;
  for (unsigned k : {10u, 18u, 28u, 42u, 43u, 44u, 200u})
    EXPECT_STREQ(getdatatypestr(k), "unknown") << k;
  EXPECT_TRUE(ISEMPTY(theEmptyMat()));
  EXPECT_TRUE(ISEMPTY(theNullMat()));
  EXPECT_FALSE(ISEMPTY(theEmptyStrMat()));
  EXPECT_FALSE(ISEMPTY(theDneMat()));
  Value* noItems = newVListMat(0);
  EXPECT_FALSE(ISEMPTY(noItems));
  releaseMat(noItems);
}
