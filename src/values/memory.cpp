// Counted allocation, the small-block allocator, frame status words and memory pods.
#include "values/memory.h"
#include <algorithm>
#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <unistd.h>
#include <cstdint>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <vector>
#include <cstring>
#include <utility>
#include "core/output.h"
#include "core/exits.h"
#include "core/fold_guard.h"
#include "core/persistent.h"
#include "values/carved_blocks.h"
#include "values/value_state.h"

int64_t get_total_mem_allocated() { return persistent().total_mem_allocated; }

namespace {
void tellAllocFailed(uint64_t size) {
  if (size == kAllocSizeUnknown)
    xMesg("Attempt to allocate memory failed");
  else
    xMesg("Attempt to allocate %lld bytes memory failed",
          static_cast<long long>(size > static_cast<uint64_t>(LLONG_MAX) ? LLONG_MAX : size));
}
}  // namespace

void allocFailed(uint64_t size) {
  try {
    tellAllocFailed(size);
  } catch (const std::bad_alloc&) {
    // Not even the message's line could be made: the error unwinds all the same, and is told
    // once the command's end has given back what it held.
    valueState().untoldAllocFailure = true;
    valueState().untoldAllocBytes = size;
  }
  xAbort(nullptr);
}

void tellUntoldAllocFailure(bool unwoundBy) {
  ValueState& s = valueState();
  if (unwoundBy && !s.untoldAllocFailure) {
    s.untoldAllocFailure = true;
    s.untoldAllocBytes = kAllocSizeUnknown;
  }
  if (!s.untoldAllocFailure) return;
  s.untoldAllocFailure = false;
  try {
    tellAllocFailed(s.untoldAllocBytes);
  } catch (const std::bad_alloc&) {
    // Still no room: the session goes on without the line.
  }
}

void* i_malloc(size_t size) {
  void* p = malloc(size ? size : 1);
  if (!p) {
    printf("Insufficient memory -- program initialization failed.\n");
    fflush(stdout);
    exit(-1);
  }
  persistent().total_mem_allocated += static_cast<int64_t>(size);
  return p;
}

void* i_malloc_filled(size_t size) {
  constexpr size_t kHugePage = size_t{2} << 20;
  size_t bytes = (size + kHugePage - 1) & ~(kHugePage - 1);
  void* p = bytes ? aligned_alloc(kHugePage, bytes) : nullptr;
  if (!p) return i_malloc(size);
  madvise(p, bytes, MADV_HUGEPAGE);
  persistent().total_mem_allocated += static_cast<int64_t>(size);
  return p;
}

namespace {
// A large array is read and written whole: huge pages spare a pass over it most of its
// page-table walks and first-touch faults. Only the whole huge pages inside the block are
// marked.
void adviseHugePages(void* p, size_t size) {
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  if (size < 2 * kHuge) return;
  uintptr_t lo = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
  uintptr_t hi = (reinterpret_cast<uintptr_t>(p) + size) & ~(kHuge - 1);
  if (hi > lo) madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE);
}

#ifndef VELMO_CHECKED_BLOCKS
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
constexpr int kHeapTopPad = 8 << 20;
#ifdef MADV_COLLAPSE
constexpr int kCollapseAdvice = MADV_COLLAPSE;
#else
constexpr int kCollapseAdvice = 25;  // the system's number for it, where the headers predate it
#endif

// Where the heap's room has been marked for huge pages up to (a huge page's boundary).
uintptr_t heapAdvisedTo = 0;

uintptr_t heapBoundary() { return reinterpret_cast<uintptr_t>(sbrk(0)) & ~(kHugePage - 1); }

// The heap's new room is marked for huge pages before its caller touches it: a loop that makes
// thousands of values for the first time then takes a fault per 2 MB instead of one per page,
// which cost more than making the values. The allocator has already written into the new room
// (the header behind the block it carved), and the range that held the heap's end had pages
// while no huge page fitted there: a range holding a small page takes no huge page on a fault,
// so those few are gathered into huge pages now (ranges never touched are passed over). The
// program break moves past a boundary now and then; reading it asks the system nothing.
void adviseHeapGrowth() {
  uintptr_t top = heapBoundary();
  if (top <= heapAdvisedTo) {
    heapAdvisedTo = top;  // the heap gave room back: what grows there again is new room
    return;
  }
  uintptr_t from = std::max(heapAdvisedTo, top - std::min(top, uintptr_t{64} << 20));
  madvise(reinterpret_cast<void*>(from), top - from, MADV_HUGEPAGE);
  madvise(reinterpret_cast<void*>(from), top - from, kCollapseAdvice);
  heapAdvisedTo = top;
}

// Whether the user gave the C library this setting, in its variable or among its tunables: a
// setting asked for stands over ours (one who keeps freed memory for speed, as a benchmark
// beside another program does, gets what was asked for).
bool heapSettingGiven(const char* variable, const char* tunable) {
  if (getenv(variable)) return true;
  const char* tunables = getenv("GLIBC_TUNABLES");
  return tunables && strstr(tunables, tunable);
}

// What start-up grows the heap by before anything lives there: below the mapping threshold,
// so the heap serves it, and below the trim threshold, so freeing it keeps the room.
constexpr size_t kHeapReserve = size_t{30} << 20;

// The heap is grown once, untouched, and marked before anything lives in its new room: room
// never touched costs no memory, and the values a first run makes land on huge pages from the
// first. Without a top pad the header the allocator writes behind the block falls in the last
// page, in the range the heap's end shares, which holds no huge page yet anyway.
void reserveHeapRoom() {
  mallopt(M_TOP_PAD, 0);
  void* volatile room = malloc(kHeapReserve);  // volatile: the pair must not be folded away
  free(room);
  mallopt(M_TOP_PAD, kHeapTopPad);
  uintptr_t top = heapBoundary();
  if (top > heapAdvisedTo) madvise(reinterpret_cast<void*>(heapAdvisedTo), top - heapAdvisedTo, MADV_HUGEPAGE);
  heapAdvisedTo = std::max(heapAdvisedTo, top);
}

// The heap grows and shrinks in large steps, and blocks below 32 MB come from it (where the
// allocator's own threshold ends up after the first large block is freed): memory given back
// and asked for again would be faulted in again, page by page.
void tuneHeap() {
  bool ours = true;
  if (heapSettingGiven("MALLOC_MMAP_THRESHOLD_", "glibc.malloc.mmap_threshold")) ours = false;
  else mallopt(M_MMAP_THRESHOLD, 32 << 20);
  if (heapSettingGiven("MALLOC_TRIM_THRESHOLD_", "glibc.malloc.trim_threshold")) ours = false;
  else mallopt(M_TRIM_THRESHOLD, 64 << 20);
  if (heapSettingGiven("MALLOC_TOP_PAD_", "glibc.malloc.top_pad")) ours = false;
  else mallopt(M_TOP_PAD, kHeapTopPad);
  heapAdvisedTo = heapBoundary();
  if (ours) reserveHeapRoom();
}

void noteHeapShrink() { heapAdvisedTo = std::min(heapAdvisedTo, heapBoundary()); }
#else
// The checked build's allocator is the sanitizers': the heap is theirs to arrange.
void adviseHeapGrowth() {}
void tuneHeap() {}
void noteHeapShrink() {}
#endif
constexpr size_t kLargeFree = size_t{1} << 20;

// The machine's memory and swap. A request beyond them cannot be met; with overcommit the
// system may still grant it and end the program later, when the pages are touched.
uint64_t machineMemory() {
  static const uint64_t total = [] {
    struct sysinfo si {};
    if (sysinfo(&si) != 0) return UINT64_MAX;
    return (uint64_t(si.totalram) + si.totalswap) * si.mem_unit;
  }();
  return total;
}
}  // namespace

bool m_request_possible(uint64_t size) { return size <= machineMemory(); }

uint64_t availableMemory() {
  if (FILE* f = fopen("/proc/meminfo", "r")) {
    char line[128];
    unsigned long long kb = 0;
    bool found = false;
    while (!found && fgets(line, sizeof line, f)) found = sscanf(line, "MemAvailable: %llu kB", &kb) == 1;
    fclose(f);
    if (found) return uint64_t(kb) * 1024;
  }
  long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
}

void refuseBeyondMemory(uint64_t bytes) {
  constexpr uint64_t kAlwaysTried = uint64_t{1} << 28;
  if (bytes < kAlwaysTried) return;
  uint64_t free = availableMemory();
  if (free && bytes > free) allocFailed(bytes);
}

namespace {
// A block just taken (malloc or calloc): a refusal is the allocation error, the block is counted
// and its room advised as any other.
void* taken(void* p, size_t size) {
  if (!p) allocFailed(size);
  persistent().total_mem_allocated += static_cast<int64_t>(size);
  adviseHugePages(p, size);
  adviseHeapGrowth();
  return p;
}
}  // namespace

// malloc(0) may answer null; a zero-byte request still gets a distinct block.
namespace {
void* mallocSparing(size_t size, const void* spared) {
  refuseFoldGrowth(size);
  if (size > machineMemory()) allocFailed(size);
  void* p = malloc(size ? size : 1);
  if (!p && giveHeldBuffersBack(spared)) p = malloc(size ? size : 1);
  return taken(p, size);
}
}  // namespace

void* m_malloc(size_t size) { return mallocSparing(size, nullptr); }

void* m_calloc(size_t size) {
  refuseFoldGrowth(size);
  if (size > machineMemory()) allocFailed(size);
  void* p = calloc(size ? size : 1, 1);
  if (!p && giveHeldBuffersBack(nullptr)) p = calloc(size ? size : 1, 1);
  return taken(p, size);
}

void* m_regrow(void* block, size_t oldsize, size_t newsize) {
#ifdef VELMO_CHECKED_BLOCKS
  void* p = mallocSparing(newsize, block);  // first, so that a refusal leaves the old block as it was
  m_free(block, oldsize);
  return p;
#else
  return m_realloc(block, oldsize, newsize);
#endif
}

namespace {
// The system's realloc, counted when it gives the room; null, with the old block valid and
// counted, when it refuses.
void* reallocCounted(void* block, size_t oldsize, size_t newsize) {
  void* p = realloc(block, newsize ? newsize : 1);
  if (!p) return nullptr;
  persistent().total_mem_allocated += static_cast<int64_t>(newsize) - static_cast<int64_t>(oldsize);
  adviseHeapGrowth();
  return p;
}
}  // namespace

void* m_realloc(void* block, size_t oldsize, size_t newsize) {
  if (newsize > oldsize) refuseFoldGrowth(newsize - oldsize);
  if (newsize > machineMemory()) allocFailed(newsize);
  void* p = reallocCounted(block, oldsize, newsize);
  if (!p && giveHeldBuffersBack(block)) p = reallocCounted(block, oldsize, newsize);
  if (!p) allocFailed(newsize);  // the old block stays valid and counted
  if (newsize > oldsize) adviseHugePages(p, newsize);
  return p;
}

void m_free(void* block, size_t size) {
  free(block);
  persistent().total_mem_allocated -= static_cast<int64_t>(size);
  // Freeing a large block may give the heap's end back; room grown there again must be marked.
  if (size >= kLargeFree) noteHeapShrink();
}

bool keepIdleBuffer(size_t bytes) {
  uint64_t& kept = persistent().idleBufferBytes;
  if (bytes > kKeptBufferMax || kept + bytes > kKeptIdleBytes) return false;
  kept += bytes;
  return true;
}

bool commandBufferFits(uint64_t bytes) {
  const Persistent& p = persistent();
  return p.commandKeepsBuffers && p.commandBufferCount < kCommandBuffersKept &&
         bytes <= kCommandBufferBytes - p.commandBufferBytes;
}

bool keepFreedBuffer(size_t bytes) {
  if (bytes <= kKeptBufferMax) return keepIdleBuffer(bytes);
  if (!commandBufferFits(bytes)) return false;
  Persistent& p = persistent();
  ++p.commandBufferCount;
  p.commandBufferBytes += bytes;
  return true;
}

void openCommandBuffers() { persistent().commandKeepsBuffers = true; }

void closeCommandBuffers() { persistent().commandKeepsBuffers = false; }

uint32_t commandBuffersKept() { return persistent().commandBufferCount; }

void dropIdleBuffer(size_t bytes) {
  Persistent& p = persistent();
  if (bytes <= kKeptBufferMax) {
    p.idleBufferBytes -= bytes;
    return;
  }
  --p.commandBufferCount;
  p.commandBufferBytes -= bytes;
}

uint64_t idleBufferBytes() { return persistent().idleBufferBytes + persistent().commandBufferBytes; }

namespace {
// Takes kept block k off the list, keeping the order of the rest.
void* unkeepBlock(uint32_t k) {
  Persistent& p = persistent();
  void* block = p.keptBlocks[k];
  dropIdleBuffer(p.keptBlockBytes[k]);
  for (uint32_t i = k + 1; i < p.keptBlockCount; ++i) {
    p.keptBlocks[i - 1] = p.keptBlocks[i];
    p.keptBlockBytes[i - 1] = p.keptBlockBytes[i];
  }
  --p.keptBlockCount;
  p.keptBlocksLeast = std::min(p.keptBlocksLeast, k);  // those from k on have moved
  return block;
}

// Gives the oldest kept block back to the system; answers its bytes.
size_t freeOldestKept() {
  size_t bytes = persistent().keptBlockBytes[0];
  m_free(unkeepBlock(0), bytes);
  return bytes;
}

void* keptBlockOf(size_t bytes) {
  Persistent& p = persistent();
  for (uint32_t k = p.keptBlockCount; k-- > 0;)
    if (p.keptBlockBytes[k] == bytes) return unkeepBlock(k);
  return nullptr;
}
}  // namespace

void* takeKeptBlock(size_t bytes) {
  if (void* block = keptBlockOf(bytes)) return block;
  return m_malloc(bytes);
}

void* takeKeptBlockZeroed(size_t bytes) {
  if (void* block = keptBlockOf(bytes)) return memset(block, 0, bytes);
  return m_calloc(bytes);
}

void giveKeptBlock(void* block, size_t bytes) {
#ifndef VELMO_CHECKED_BLOCKS
  // The checked build gives every block back at once, so the sanitizers see a use after it.
  Persistent& p = persistent();
  if (block && bytes >= kKeptBlockMin && bytes <= kKeptBufferMax) {
    while (p.keptBlockCount == Persistent::kKeptBlockSlots) freeOldestKept();
    bool kept = keepIdleBuffer(bytes);
    while (!kept && p.keptBlockCount) {
      freeOldestKept();
      kept = keepIdleBuffer(bytes);
    }
    if (kept) {
      p.keptBlocks[p.keptBlockCount] = block;
      p.keptBlockBytes[p.keptBlockCount++] = bytes;
      return;
    }
  }
#endif
  m_free(block, bytes);
}

size_t releaseKeptBlocks() {
  Persistent& p = persistent();
  size_t given = 0;
  while (p.keptBlockCount) given += freeOldestKept();
  return given;
}

size_t m_size_mul(size_t a, size_t b) {
  size_t r;
  if (__builtin_mul_overflow(a, b, &r)) allocFailed(UINT64_MAX);
  return r;
}

// ---- small blocks ----

namespace {

struct MemBlockClass {
  void** mbvec;  // free stack
  size_t cap;    // stack capacity
  size_t size;   // blocks on the stack
  size_t made;   // blocks carved so far
  CarvedBlocks slabs;  // the slabs carved since start-up
  // The fewest free blocks since the command running began: those below on the stack it never
  // needed (releaseMemBlocksBeyondUse).
  size_t leastFree;
  // What the last walk over the free stack found (walkKnown: while the list of slabs is as it was
  // then): each slab's free blocks, and the blocks recycled since. While no slab could be all
  // free, the walk is spared: a million free blocks beside a value's live ones cost every command
  // that walk.
  bool walkKnown;
  size_t recycledSinceWalk;
  size_t idleAtWalk[kMaxCarvedBlocks];
  // Blocks given back while the system refused the stack more room, chained through the blocks
  // themselves: a free never fails (it runs as an error unwinds, and a value half freed would
  // keep the rest of its memory). They are handed out before a refill, and go onto the stack
  // when a command ends with room for them.
  void* spilled;
};

constexpr size_t kStartBlocks[MEMBLOCK_CLASSES] = {1024, 512, 256, 128, 128};
constexpr size_t kStackGrowth = 1024;
MemBlockClass mbclass[MEMBLOCK_CLASSES];
bool mbReady = false;

void growBlockStack(MemBlockClass& k, size_t cap) {
  k.mbvec = static_cast<void**>(m_realloc(k.mbvec, k.cap * sizeof(void*), m_size_mul(cap, sizeof(void*))));
  k.cap = cap;
}

// The free stack grown to cap without raising: false, and the stack as it was, when the system
// refuses the room.
bool growFreeStackQuietly(MemBlockClass& k, size_t cap) {
  if (cap > SIZE_MAX / sizeof(void*)) return false;
  void* p = reallocCounted(k.mbvec, k.cap * sizeof(void*), cap * sizeof(void*));
  if (!p) return false;
  k.mbvec = static_cast<void**>(p);
  k.cap = cap;
  return true;
}

// By half as many again at least: freeing a million members must not copy the stack a
// thousand times.
bool growFullFreeStack(MemBlockClass& k) { return growFreeStackQuietly(k, k.cap + std::max(k.cap / 2, kStackGrowth)); }

void* takeSpilled(MemBlockClass& k) {
  void* block = k.spilled;
  k.spilled = *static_cast<void**>(block);
  return block;
}

// The spilled blocks onto the stack, as far as it can be given room.
void restackSpilled(MemBlockClass& k) {
  while (k.spilled && (k.size < k.cap || growFullFreeStack(k))) {
    k.mbvec[k.size++] = takeSpilled(k);
    ++k.recycledSinceWalk;
  }
}

int blockClassFor(size_t size) {
  for (int c = 0; c < MEMBLOCK_CLASSES; ++c)
    if (size <= MEMBLOCK_CLASS_SIZES[c]) return c;
  xMesg("requested mem block size=%d", static_cast<int>(size > INT_MAX ? INT_MAX : size));
  xAbort("error: requested mem block size too big");
}

// Status words of frames whose local addresses were taken.
int** spvec = nullptr;
size_t spvec_cap = 0;
size_t spvec_front = 0;
constexpr size_t kStartStatusWords = 256;

}  // namespace

void initBlockAllocator() {
  if (mbReady) return;  // the pools live for the process; building them twice would leak
  mbReady = true;
  tuneHeap();
  for (int c = 0; c < MEMBLOCK_CLASSES; ++c) {
    MemBlockClass& k = mbclass[c];
    k.cap = kStartBlocks[c];
    k.size = kStartBlocks[c];
    k.mbvec = static_cast<void**>(i_malloc(k.cap * sizeof(void*)));
    // One slab per class: the blocks are never given back, so nothing needs them apart.
    char* slab = static_cast<char*>(i_malloc(k.cap * MEMBLOCK_CLASS_SIZES[c]));
    for (size_t i = 0; i < k.cap; ++i) k.mbvec[i] = slab + i * MEMBLOCK_CLASS_SIZES[c];
    k.made = k.cap;
    k.leastFree = k.size;
  }
  spvec_cap = kStartStatusWords;
  spvec_front = 0;
  spvec = static_cast<int**>(i_malloc(spvec_cap * sizeof(int*)));
  for (size_t i = 0; i < spvec_cap; ++i) {
    spvec[i] = static_cast<int*>(i_malloc(sizeof(int)));
    *spvec[i] = 0;
  }
}

namespace {
// An empty class gets a slab of half as many blocks as it has made: a table of a million
// members asks the system some twenty times, not a million (one request a node cost as much
// as the rest of the table's build). The stack grows first, so a failure changes nothing.
void refillClass(MemBlockClass& k, int c) {
  FoldGrowthExcused excused;
  const size_t add = std::max(k.made / 2, kStartBlocks[c]);
  const size_t bytes = MEMBLOCK_CLASS_SIZES[c];
  if (k.cap < add) growBlockStack(k, add);
  char* slab = static_cast<char*>(m_malloc(m_size_mul(add, bytes)));
  // Handed out in the order of addresses: blocks taken one after another lie side by side.
  for (size_t i = 0; i < add; ++i) k.mbvec[i] = slab + (add - 1 - i) * bytes;
  k.size = add;
  k.made += add;
  k.slabs.add(CarvedBlock{slab, add * bytes, add});
  k.walkKnown = false;
}

// The slabs of a class whose blocks are all on its free stack go back to the system, no more than
// `most` blocks, and the stack shrinks to what is left.
size_t releaseIdleSlabs(MemBlockClass& k, int c, size_t most) {
  restackSpilled(k);
  if (!k.slabs.anyWithin(most)) return 0;
  if (k.walkKnown && !k.slabs.anyFillable(k.idleAtWalk, k.recycledSinceWalk)) return 0;
  bool going[kMaxCarvedBlocks];
  size_t blocks = k.slabs.markIdle(k.mbvec, k.size, [](void*) { return true; }, going, k.idleAtWalk);
  k.walkKnown = true;
  k.recycledSinceWalk = 0;
  if (blocks == 0) return 0;
  blocks = k.slabs.fitMarked(going, most);
  if (blocks == 0) return 0;
  k.walkKnown = false;  // slabs go from the list
  k.size = k.slabs.keepOutside(going, k.mbvec, k.size);
  size_t given = k.slabs.freeMarked(going);
  k.made -= blocks;
  size_t cap = std::max(k.size, kStartBlocks[c]);
  if (cap < k.cap) {
    given += (k.cap - cap) * sizeof(void*);
    growBlockStack(k, cap);
  }
  return given;
}

// The use of the free blocks and kept blocks is looked at from now on.
void openBlockUseWindow() {
  for (MemBlockClass& k : mbclass) k.leastFree = k.size;
  persistent().keptBlocksLeast = persistent().keptBlockCount;
}
}  // namespace

size_t releaseMemBlockRoom() {
  size_t given = 0;
  for (int c = 0; c < MEMBLOCK_CLASSES; ++c) given += releaseIdleSlabs(mbclass[c], c, SIZE_MAX);
  openBlockUseWindow();
  return given;
}

size_t releaseMemBlocksBeyondUse() {
  size_t given = 0;
  for (int c = 0; c < MEMBLOCK_CLASSES; ++c) given += releaseIdleSlabs(mbclass[c], c, mbclass[c].leastFree);
  // The oldest kept blocks come first: as many as were never taken.
  for (uint32_t n = std::min(persistent().keptBlocksLeast, persistent().keptBlockCount); n; --n) given += freeOldestKept();
  openBlockUseWindow();
  return given;
}

void* newMemBlock(size_t size) {
  int c = blockClassFor(size);
#ifdef VELMO_CHECKED_BLOCKS
  return m_malloc(MEMBLOCK_CLASS_SIZES[c]);
#endif
  MemBlockClass& k = mbclass[c];
  if (k.size == 0) {
    if (k.spilled) return takeSpilled(k);
    refillClass(k, c);
  }
  void* block = k.mbvec[--k.size];
  if (k.size < k.leastFree) k.leastFree = k.size;
  return block;
}

void recycleMemBlock(void* block, size_t size) {
  int c = blockClassFor(size);
#ifdef VELMO_CHECKED_BLOCKS
  // The checked build gives each block back at once, so the sanitizers see who uses a block
  // after recycling it and who never recycles it.
  m_free(block, MEMBLOCK_CLASS_SIZES[c]);
  return;
#endif
  MemBlockClass& k = mbclass[c];
  if (k.size == k.cap && !growFullFreeStack(k)) {
    *static_cast<void**>(block) = k.spilled;
    k.spilled = block;
    return;
  }
  k.mbvec[k.size++] = block;
  ++k.recycledSinceWalk;
}

size_t memBlockIdleBytes() {
  size_t bytes = 0;
  for (int c = 0; c < MEMBLOCK_CLASSES; ++c) bytes += mbclass[c].size * MEMBLOCK_CLASS_SIZES[c];
  return bytes;
}

size_t memBlockFreeCount(int cls) { return mbclass[cls - 1].size; }
size_t memBlockStackCap(int cls) { return mbclass[cls - 1].cap; }

// ---- status words ----

int* newStatus_p() {
  if (spvec_front == spvec_cap) {
    // Compact: words still in use to the front, free ones behind them.
    size_t i = 0, j = spvec_front;
    while (i < j) {
      if (*spvec[i] != 0) {
        ++i;
      } else if (*spvec[j - 1] == 0) {
        --j;
      } else {
        std::swap(spvec[i], spvec[j - 1]);
        ++i;
        --j;
      }
    }
    spvec_front = i;
    if (spvec_front == spvec_cap) {
      size_t ncap = spvec_cap * 2;
      spvec = static_cast<int**>(m_realloc(spvec, spvec_cap * sizeof(int*), ncap * sizeof(int*)));
      // Record each word as soon as it exists, so a failure leaves the pool consistent.
      while (spvec_cap < ncap) {
        int* w = static_cast<int*>(m_malloc(sizeof(int)));
        *w = 0;
        spvec[spvec_cap++] = w;
      }
    }
  }
  return spvec[spvec_front++];
}

size_t statusWordCapacity() { return spvec_cap; }

// ---- memory pods ----

MemPod* addPodToList(MemPod* pod, MemPod* list) {
  MemPod** link = &list;
  while (*link && (*link)->size < pod->size) link = &(*link)->next;
  pod->next = *link;
  *link = pod;
  return list;
}

namespace {
// Two lists sorted by size, as one.
MemPod* mergeSortedPods(MemPod* a, MemPod* b) {
  MemPod* head = nullptr;
  MemPod** tail = &head;
  while (a && b) {
    MemPod** from = (b->size < a->size) ? &b : &a;
    *tail = *from;
    *from = (*from)->next;
    tail = &(*tail)->next;
  }
  *tail = a ? a : b;
  return head;
}

bool podsSorted(const MemPod* p) {
  for (; p && p->next; p = p->next)
    if (p->next->size < p->size) return false;
  return true;
}

// A busy list is kept in the order its pods were taken, so that taking one costs the same
// however many a command holds; it is sorted only when it goes back to a free list, by runs
// that double, in n log n.
MemPod* sortPods(MemPod* list) {
  if (podsSorted(list)) return list;
  std::vector<MemPod*> runs;  // runs[k]: a sorted run of 2^k pods, or none
  while (list) {
    MemPod* run = list;
    list = list->next;
    run->next = nullptr;
    size_t k = 0;
    for (; k < runs.size() && runs[k]; ++k) {
      run = mergeSortedPods(runs[k], run);
      runs[k] = nullptr;
    }
    if (k == runs.size()) runs.push_back(run);
    else runs[k] = run;
  }
  MemPod* sorted = nullptr;
  for (MemPod* run : runs)
    if (run) sorted = mergeSortedPods(run, sorted);
  return sorted;
}
}  // namespace

MemPod* mergeMemPods(MemPod* a, MemPod* b) { return mergeSortedPods(sortPods(a), sortPods(b)); }

// The pods of one huge command would otherwise stay on the free list for good, and every
// later request for a larger pod would walk past all of them.
constexpr uint32_t kFreePodsPerSize = 64;

MemPod* releaseMemPods(MemPod* freelist, MemPod* released) {
  MemPod* head = mergeMemPods(freelist, released);
  uint32_t runSize = 0, run = 0;
  for (MemPod** link = &head; MemPod* p = *link;) {
    if (p->size != runSize) {
      runSize = p->size;
      run = 0;
    }
    if (++run > kFreePodsPerSize) {
      *link = p->next;
      m_free(p->buffer, p->size);
      m_free(p, sizeof(MemPod));
    } else {
      link = &p->next;
    }
  }
  return head;
}

void* newMem(uint32_t size, MemPod* cur, MemPod** freelist, MemPod** busylist) {
  if (cur && cur->size >= size) xAbort("Bug in newMem: code d");
  MemPod* before = nullptr;  // the pod passed just before p
  MemPod* before2 = nullptr; // the one before that
  MemPod* p = *freelist;
  while (p && p->size < size) {
    before2 = before;
    before = p;
    p = p->next;
  }

  if (p) {  // the smallest pod that fits
    if (p == cur) xAbort("Bug in newMem: code c");
    if (p->size > size) p->buffer = m_realloc(p->buffer, p->size, size);
    p->size = size;
    if (cur) memcpy(p->buffer, cur->buffer, cur->size);
    if (before) before->next = p->next;
    else *freelist = p->next;
    p->next = *busylist;
    *busylist = p;
    return p->buffer;
  }

  if (before) {  // nothing fits: grow the largest free pod, which is the last one
    MemPod* last = before;
    if (!before2) {
      if (cur && cur != last) xAbort("Bug in newMem: code b");
      last->buffer = m_realloc(last->buffer, last->size, size);
      last->size = size;
      *freelist = nullptr;
    } else {
      last->buffer = m_realloc(last->buffer, last->size, size);
      last->size = size;
      before2->next = nullptr;
      if (cur && cur != last) memcpy(last->buffer, cur->buffer, cur->size);
    }
    last->next = *busylist;
    *busylist = last;
    return last->buffer;
  }

  if (cur) xAbort("Bug in newMem: code a");
  void* buffer = m_malloc(size);
  MemPod* pod = static_cast<MemPod*>(m_malloc(sizeof(MemPod)));
  pod->size = size;
  pod->buffer = buffer;
  pod->next = *busylist;
  *busylist = pod;
  return buffer;
}

// ---- small helpers ----

