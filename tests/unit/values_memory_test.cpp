// Counted allocation, small blocks, status words and memory pods.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>
#include "core/exits.h"
#include "support/recent_lines.h"
#include "support/velmo_env.h"
#include "values/memory.h"

namespace {

class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { initVelmoForTests(); }
};

MemPod* podList(std::initializer_list<MemPod*> pods) {
  MemPod* head = nullptr;
  MemPod** tail = &head;
  for (MemPod* p : pods) {
    *tail = p;
    tail = &p->next;
  }
  *tail = nullptr;
  return head;
}

std::vector<uint32_t> sizesOf(const MemPod* list) {
  std::vector<uint32_t> out;
  for (; list; list = list->next) out.push_back(list->size);
  return out;
}

bool onList(const MemPod* list, const MemPod* pod) {
  for (; list; list = list->next)
    if (list == pod) return true;
  return false;
}

// Pods belong to their lists; the fixture gives back every pod a test made or found.
class PodTest : public MemoryTest {
 protected:
  MemPod* makePod(uint32_t size, char fill = 0) {
    MemPod* p = static_cast<MemPod*>(m_malloc(sizeof(MemPod)));
    p->size = size;
    p->buffer = m_malloc(size);
    memset(p->buffer, fill, size);
    p->next = nullptr;
    made_.push_back(p);
    return p;
  }
  // Takes charge of the pods on a list, those newMem made included.
  void adopt(MemPod* list) {
    for (; list; list = list->next) made_.push_back(list);
  }
  void TearDown() override {
    std::set<MemPod*> all(made_.begin(), made_.end());
    for (MemPod* p : all) {
      m_free(p->buffer, p->size);
      m_free(p, sizeof(MemPod));
    }
  }

 private:
  std::vector<MemPod*> made_;
};

}  // namespace

TEST_F(MemoryTest, CountFollowsStatedSizes) {
  int64_t before = get_total_mem_allocated();
  void* p = m_malloc(100);
  EXPECT_EQ(get_total_mem_allocated(), before + 100);
  p = m_realloc(p, 100, 250);
  EXPECT_EQ(get_total_mem_allocated(), before + 250);
  m_free(p, 250);
  EXPECT_EQ(get_total_mem_allocated(), before);
}

TEST_F(MemoryTest, FailedRequestIsARunTimeErrorAndLeavesTheCount) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator stops the process on impossible requests";
#endif
  // The console's own lines are counted too, so the count may move a little, never by the
  // size that failed.
  const size_t huge = size_t(1) << 62;
  const int64_t slack = 1 << 20;
  int64_t before = get_total_mem_allocated();
  EXPECT_THROW(m_malloc(huge), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("Attempt to allocate " + std::to_string(huge) + " bytes memory failed"));
  EXPECT_LT(std::llabs(get_total_mem_allocated() - before), slack);

  void* p = m_malloc(16);
  memset(p, 7, 16);
  before = get_total_mem_allocated();
  EXPECT_THROW(m_realloc(p, 16, huge), CommandLoopJump);
  EXPECT_EQ(static_cast<char*>(p)[15], 7);  // the old block is untouched
  EXPECT_LT(std::llabs(get_total_mem_allocated() - before), slack);
  m_free(p, 16);
}

TEST_F(MemoryTest, SizeProductOverflowIsTheAllocationError) {
  EXPECT_EQ(m_size_mul(1u << 20, 1u << 20), size_t(1) << 40);
  EXPECT_THROW(m_size_mul(SIZE_MAX / 2, 3), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("bytes memory failed"));
}

TEST_F(MemoryTest, SmallBlockRequestsTakeTheSmallestClassThatHolds) {
#ifdef VELMO_CHECKED_BLOCKS
  GTEST_SKIP() << "the checked build hands blocks straight back to the system";
#endif
  struct Case { size_t size; int cls; };
  const Case cases[] = {{0, 1}, {1, 1}, {16, 1}, {17, 2}, {32, 2}, {33, 3}, {72, 3}, {73, 4}, {104, 4}, {105, 5}, {128, 5}};
  for (const Case& c : cases) {
    // Start-up may have used a class up to its last block; one round trip refills it.
    recycleMemBlock(newMemBlock(c.size), c.size);
    size_t before[MEMBLOCK_CLASSES + 1];
    for (int k = 1; k <= MEMBLOCK_CLASSES; ++k) before[k] = memBlockFreeCount(k);
    ASSERT_GT(before[c.cls], 0u);
    void* b = newMemBlock(c.size);
    for (int k = 1; k <= MEMBLOCK_CLASSES; ++k)
      EXPECT_EQ(memBlockFreeCount(k), before[k] - (k == c.cls ? 1 : 0)) << "size " << c.size;
    memset(b, 0xab, MEMBLOCK_CLASS_SIZES[c.cls - 1]);  // the whole class size is usable
    recycleMemBlock(b, c.size);
    EXPECT_EQ(memBlockFreeCount(c.cls), before[c.cls]);
  }
}

TEST_F(MemoryTest, OversizedSmallBlockIsRefusedBothWays) {
  size_t before = memBlockFreeCount(MEMBLOCK_CLASSES);
  EXPECT_THROW(newMemBlock(129), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("requested mem block size=129"));
  EXPECT_TRUE(recentLinesContain("error: requested mem block size too big"));
  int dummy;
  EXPECT_THROW(recycleMemBlock(&dummy, 200), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("requested mem block size=200"));
  EXPECT_EQ(memBlockFreeCount(MEMBLOCK_CLASSES), before);
}

TEST_F(MemoryTest, RecyclingIntoAFullStackGrowsItByHalfAtLeast1024) {
#ifdef VELMO_CHECKED_BLOCKS
  GTEST_SKIP() << "the checked build hands blocks straight back to the system";
#endif
  size_t cap = memBlockStackCap(1);
  while (memBlockFreeCount(1) < cap) recycleMemBlock(m_malloc(MEMBLOCK_CLASS_SIZES[0]), 8);
  void* extra = m_malloc(MEMBLOCK_CLASS_SIZES[0]);
  recycleMemBlock(extra, 8);
  EXPECT_EQ(memBlockStackCap(1), cap + std::max<size_t>(cap / 2, 1024));
  EXPECT_EQ(memBlockFreeCount(1), cap + 1);
  EXPECT_EQ(newMemBlock(8), extra);  // a free stack: last in, first out
}

TEST_F(MemoryTest, AnEmptyClassIsRefilledWithASlabHandedOutInAddressOrder) {
#ifdef VELMO_CHECKED_BLOCKS
  GTEST_SKIP() << "the checked build hands blocks straight back to the system";
#endif
  std::vector<void*> taken;
  while (memBlockFreeCount(3) > 0) taken.push_back(newMemBlock(72));
  void* first = newMemBlock(72);
  size_t refill = memBlockFreeCount(3) + 1;
  EXPECT_GE(refill, 256u);  // a slab at a time, never a block
  void* second = newMemBlock(72);
  EXPECT_EQ(static_cast<char*>(second), static_cast<char*>(first) + MEMBLOCK_CLASS_SIZES[2]);
  taken.push_back(first);
  taken.push_back(second);
  for (void* b : taken) recycleMemBlock(b, 72);
}

// The slabs a burst of blocks was carved in go back once every block is free again; one block
// still taken keeps its slab, and the stack keeps room for what is left.
TEST_F(MemoryTest, SlabsWhoseBlocksAreAllFreeGoBack) {
#ifdef VELMO_CHECKED_BLOCKS
  GTEST_SKIP() << "the checked build hands blocks straight back to the system";
#endif
  releaseMemBlockRoom();
  const size_t freeAtStart = memBlockFreeCount(5), capAtStart = memBlockStackCap(5);
  std::vector<void*> taken;
  for (size_t i = 0; i < capAtStart * 8; ++i) {
    taken.push_back(newMemBlock(128));
    memset(taken.back(), int(i & 0xff), 128);
  }
  void* held = taken.back();  // from the last slab
  taken.pop_back();
  for (void* b : taken) recycleMemBlock(b, 128);
  ASSERT_GT(memBlockFreeCount(5), freeAtStart * 4);

  EXPECT_GT(releaseMemBlockRoom(), 0u);
  EXPECT_LT(memBlockFreeCount(5), capAtStart * 8);
  EXPECT_GT(memBlockFreeCount(5), freeAtStart);
  EXPECT_EQ(static_cast<unsigned char*>(held)[127], (capAtStart * 8 - 1) & 0xff);
  recycleMemBlock(held, 128);
  EXPECT_GT(releaseMemBlockRoom(), 0u);
  EXPECT_EQ(memBlockFreeCount(5), freeAtStart);
  EXPECT_EQ(releaseMemBlockRoom(), 0u);

  // Carved again as before.
  taken.clear();
  for (size_t i = 0; i < capAtStart * 2; ++i) taken.push_back(newMemBlock(128));
  for (void* b : taken) memset(b, 1, 128);
  for (void* b : taken) recycleMemBlock(b, 128);
}

TEST_F(MemoryTest, StatusWordsDoubleWhenAllAreInUseAndAreReusedOnceFree) {
  size_t cap = statusWordCapacity();
  std::vector<int*> taken;
  while (statusWordCapacity() == cap) {
    int* w = newStatus_p();
    EXPECT_EQ(*w, 0);
    *w = 3;
    taken.push_back(w);
  }
  EXPECT_EQ(statusWordCapacity(), 2 * cap);
  for (size_t i = 0; i < taken.size(); ++i)
    for (size_t j = i + 1; j < taken.size(); ++j) ASSERT_NE(taken[i], taken[j]);
  for (int* w : taken) *w = 0;

  // Free words come back through compaction; the pool does not grow again.
  size_t grown = statusWordCapacity();
  for (size_t i = 0; i < 3 * grown; ++i) {
    int* w = newStatus_p();
    EXPECT_EQ(*w, 0);
  }
  EXPECT_EQ(statusWordCapacity(), grown);
}

TEST_F(MemoryTest, CompactionKeepsWordsInUse) {
  size_t cap = statusWordCapacity();
  std::vector<int*> held;
  for (size_t i = 0; i < 2 * cap; ++i) {
    int* w = newStatus_p();
    ASSERT_EQ(*w, 0);  // a word in use is never handed out twice
    if (i % 3 == 0) {
      *w = 5;
      held.push_back(w);
    }
  }
  for (int* w : held) {
    EXPECT_EQ(*w, 5);
    *w = 0;
  }
}

TEST_F(PodTest, NewMemTakesTheSmallestFittingPodAndShrinksIt) {
  MemPod* p8 = makePod(8);
  MemPod* p16 = makePod(16);
  MemPod* p32 = makePod(32);
  MemPod* freelist = podList({p8, p16, p32});
  MemPod* busy = nullptr;
  void* buf = newMem(20, nullptr, &freelist, &busy);
  EXPECT_EQ(buf, p32->buffer);
  EXPECT_EQ(p32->size, 20u);
  EXPECT_EQ(sizesOf(freelist), (std::vector<uint32_t>{8, 16}));
  EXPECT_EQ(busy, p32);
}

TEST_F(PodTest, NewMemGrowsTheLargestPodWhenNoneFits) {
  MemPod* p8 = makePod(8);
  MemPod* p16 = makePod(16);
  MemPod* freelist = podList({p8, p16});
  MemPod* busy = nullptr;
  void* buf = newMem(40, nullptr, &freelist, &busy);
  EXPECT_EQ(p16->size, 40u);
  EXPECT_EQ(buf, p16->buffer);
  EXPECT_EQ(freelist, p8);
  EXPECT_EQ(p8->next, nullptr);
  EXPECT_EQ(busy, p16);
}

TEST_F(PodTest, NewMemCarriesTheContentOfTheGrowingPod) {
  // The caller's pod moved to the free list; a bigger pod fits and gets the content.
  MemPod* cur = makePod(8, 'a');
  MemPod* big = makePod(64);
  MemPod* freelist = podList({cur, big});
  MemPod* busy = nullptr;
  char* buf = static_cast<char*>(newMem(12, cur, &freelist, &busy));
  EXPECT_EQ(buf, big->buffer);
  EXPECT_EQ(std::string(buf, 8), "aaaaaaaa");
  EXPECT_EQ(freelist, cur);

  // Nothing fits: the last pod grows and gets cur's content when cur is another pod.
  MemPod* cur2 = makePod(4, 'b');
  MemPod* last = makePod(6, 'z');
  MemPod* freelist2 = podList({cur2, last});
  MemPod* busy2 = nullptr;
  char* buf2 = static_cast<char*>(newMem(10, cur2, &freelist2, &busy2));
  EXPECT_EQ(std::string(buf2, 4), "bbbb");
  EXPECT_EQ(freelist2, cur2);
  EXPECT_EQ(cur2->next, nullptr);

  // The only free pod is cur itself: it grows in place, keeping its content.
  MemPod* only = makePod(4, 'c');
  MemPod* freelist3 = only;
  MemPod* busy3 = nullptr;
  char* buf3 = static_cast<char*>(newMem(32, only, &freelist3, &busy3));
  EXPECT_EQ(std::string(buf3, 4), "cccc");
  EXPECT_EQ(freelist3, nullptr);
  EXPECT_EQ(busy3, only);
}

TEST_F(PodTest, NewMemMakesAPodWhenTheFreeListIsEmpty) {
  MemPod* freelist = nullptr;
  MemPod* busy = podList({makePod(4), makePod(100)});
  void* buf = newMem(50, nullptr, &freelist, &busy);
  adopt(busy);
  EXPECT_NE(buf, nullptr);
  // A busy list keeps the order its pods were taken, the newest first: taking one costs the
  // same however many a long command holds.
  EXPECT_EQ(sizesOf(busy), (std::vector<uint32_t>{50, 4, 100}));
}

// Busy lists come back to a free list sorted, whatever order their pods were taken in.
TEST_F(PodTest, BusyListsInAnyOrderGoBackSorted) {
  struct Case {
    std::vector<uint32_t> busy, free, merged;
  };
  const Case cases[] = {
      {{40, 4, 16, 4, 2}, {3, 20}, {2, 3, 4, 4, 16, 20, 40}},
      {{9, 8, 7, 6, 5, 4, 3, 2, 1}, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {{1, 2, 3}, {2}, {1, 2, 2, 3}},
      {{}, {5, 6}, {5, 6}},
  };
  for (const Case& c : cases) {
    std::vector<MemPod*> pods;
    for (uint32_t size : c.busy) pods.push_back(makePod(size));
    MemPod* busy = nullptr;
    for (auto it = pods.rbegin(); it != pods.rend(); ++it) {
      (*it)->next = busy;
      busy = *it;
    }
    MemPod* freelist = nullptr;
    for (auto it = c.free.rbegin(); it != c.free.rend(); ++it) {
      MemPod* p = makePod(*it);
      p->next = freelist;
      freelist = p;
    }
    MemPod* merged = mergeMemPods(busy, freelist);
    EXPECT_EQ(sizesOf(merged), c.merged);
    adopt(merged);
  }
  // The release that caps each size's run sorts too.
  MemPod* busy = nullptr;
  for (uint32_t size : {30u, 10u, 20u}) {
    MemPod* p = makePod(size);
    p->next = busy;
    busy = p;
  }
  MemPod* released = releaseMemPods(podList({makePod(15)}), busy);
  EXPECT_EQ(sizesOf(released), (std::vector<uint32_t>{10, 15, 20, 30}));
  adopt(released);
}

TEST_F(PodTest, NewMemRefusesInconsistentPodsWithoutChangingThem) {
  struct Case { const char* code; uint32_t want; int curSize; std::vector<uint32_t> freeSizes; };
  const Case cases[] = {
      {"code d", 8, 8, {16}},     // cur already large enough
      {"code a", 16, 8, {}},      // cur given but the free list is empty
      {"code b", 64, 8, {16}},    // the single free pod is not cur
  };
  for (const Case& c : cases) {
    MemPod* cur = makePod(static_cast<uint32_t>(c.curSize));
    MemPod* freelist = nullptr;
    for (auto it = c.freeSizes.rbegin(); it != c.freeSizes.rend(); ++it) {
      MemPod* p = makePod(*it);
      p->next = freelist;
      freelist = p;
    }
    MemPod* busy = nullptr;
    EXPECT_THROW(newMem(c.want, cur, &freelist, &busy), CommandLoopJump) << c.code;
    EXPECT_TRUE(recentLinesContain(std::string("Bug in newMem: ") + c.code)) << c.code;
    EXPECT_EQ(sizesOf(freelist), c.freeSizes) << c.code;
    EXPECT_EQ(busy, nullptr) << c.code;
  }
}

TEST_F(PodTest, AddPodToListPutsANewPodAheadOfEqualOnes) {
  MemPod* old16 = makePod(16);
  MemPod* list = podList({makePod(8), old16, makePod(32)});
  MemPod* new16 = makePod(16);
  list = addPodToList(new16, list);
  EXPECT_EQ(sizesOf(list), (std::vector<uint32_t>{8, 16, 16, 32}));
  EXPECT_EQ(list->next, new16);
  EXPECT_EQ(new16->next, old16);

  MemPod* smallest = makePod(2);
  EXPECT_EQ(addPodToList(smallest, list), smallest);
  MemPod* lone = makePod(5);
  EXPECT_EQ(addPodToList(lone, nullptr), lone);
}

TEST_F(PodTest, MergeKeepsOrderAndPutsTheFirstListAheadOnTies) {
  MemPod* a16 = makePod(16);
  MemPod* b16 = makePod(16);
  MemPod* a = podList({makePod(4), a16, makePod(40)});
  MemPod* b = podList({makePod(2), b16, makePod(20), makePod(50)});
  MemPod* m = mergeMemPods(a, b);
  EXPECT_EQ(sizesOf(m), (std::vector<uint32_t>{2, 4, 16, 16, 20, 40, 50}));
  EXPECT_TRUE(onList(m, a16));
  const MemPod* p = m;
  while (p->size != 16) p = p->next;
  EXPECT_EQ(p, a16);
  EXPECT_EQ(p->next, b16);
  EXPECT_EQ(mergeMemPods(nullptr, b16), b16);
}

