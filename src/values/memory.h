// Counted allocation, the small-block allocator, frame status words and memory pods.
#pragma once
#include <cstddef>
#include <cstdint>

int64_t get_total_mem_allocated();

// Start-up allocation: ends the program when memory is exhausted.
void* i_malloc(size_t size);
// As i_malloc, for a block that start-up fills at once: the system may back it with huge
// pages, so that filling it takes one page fault rather than one per 4 KB.
void* i_malloc_filled(size_t size);
// Run-time allocation: exhausted memory is the run-time error
// "Attempt to allocate %d bytes memory failed".
void* m_malloc(size_t size);
// m_malloc's block with every byte zero: fresh pages from the system are zero already, so a
// large block costs no pass to clear it.
void* m_calloc(size_t size);
void* m_realloc(void* block, size_t oldsize, size_t newsize);
// A free record's buffer made room for newsize bytes whose old contents nobody reads: as
// m_realloc, except that the checked build frees and allocates anew, since its realloc copies
// every old byte (hundreds of megabytes for the largest values) where the system's moves pages.
void* m_regrow(void* block, size_t oldsize, size_t newsize);
void m_free(void* block, size_t size);
// The large buffers a freed value leaves (a big matrix's elements, a long text's bytes, a big
// table's slots) stay with their free records for the next value that needs one, as long as
// each is at most kKeptBufferMax and all those kept come to at most kKeptIdleBytes; any other
// goes back to the system as the value is freed (a real matrix's as the command ends, below), so
// that dropping a large value gives its memory back.
constexpr size_t kKeptBufferMax = size_t{64} << 20;
constexpr size_t kKeptIdleBytes = size_t{256} << 20;
// As a command ends the pools give back to the system the free records, small blocks and kept
// buffers it never needed (free all through it), and keep what it freed for the same command
// typed again (cleanTempMats, values/pools.h): what a peak or a drop left goes back as the next
// command that does not need it ends. All they keep is bounded by this; past it they give back
// all they can.
constexpr size_t kIdleKeptAfterCommand = size_t{128} << 20;
// The C library is asked to give its free pages back to the system once this much came back to
// it as a command ended: it keeps them resident where a later block holds the heap's end.
constexpr size_t kTrimAfterGiven = size_t{4} << 20;
// While a command runs, a free real record of a big bucket keeps a buffer past kKeptBufferMax
// too, for the next large value of the same command: a loop making a result of 80 MB each time
// round otherwise had the system clear 80 MB of fresh pages for each, which took from one to
// several times the work itself. At most kCommandBuffersKept of them, kCommandBufferBytes in
// all, so that a loop making large values of many sizes holds no more; each goes back to the
// system as the command ends (cleanTempMats, values/pools.h: after an error or Ctrl-C too), so
// that between commands a dropped large value has given its memory back.
constexpr uint32_t kCommandBuffersKept = 4;
constexpr uint64_t kCommandBufferBytes = uint64_t{1} << 30;
// Whether a pool may keep a freed buffer of this many bytes; if so it is counted as kept.
bool keepIdleBuffer(size_t bytes);
// As keepIdleBuffer, and past kKeptBufferMax within the bounds above while a command runs.
bool keepFreedBuffer(size_t bytes);
// A command starts: buffers past kKeptBufferMax may be kept until it ends.
void openCommandBuffers();
// The command ends: no buffer past kKeptBufferMax is kept any more (the pools have given theirs
// back).
void closeCommandBuffers();
// Whether a buffer of this many bytes, past kKeptBufferMax, would be kept now: a command runs
// and it fits beside those kept.
bool commandBufferFits(uint64_t bytes);
// The buffers past kKeptBufferMax kept now.
uint32_t commandBuffersKept();
// A request the system refused is tried once more after the buffers past kKeptBufferMax that
// free records keep have gone back (values/pools.cpp), all but the one at `spared` (a block
// being regrown): what a command keeps for reuse must not turn a request that fits into a
// refusal. Answers whether any went back.
bool giveHeldBuffersBack(const void* spared);
// A kept buffer of this many bytes is handed out again or given back.
void dropIdleBuffer(size_t bytes);
// The bytes of the buffers kept free.
uint64_t idleBufferBytes();
// The large blocks of a structure's storage (a sparse matrix's lines and per-line arrays),
// which a result made from another value of its shape asks for again at the same size: a freed
// one of kKeptBlockMin to kKeptBufferMax bytes is kept under the bounds of keepIdleBuffer,
// rather than given back and faulted in afresh, and handed out for the next request of exactly
// its size. Blocks smaller than that come from the heap's own reused room.
constexpr size_t kKeptBlockMin = size_t{1} << 20;
// m_malloc's block of this many bytes, a kept one when there is one.
void* takeKeptBlock(size_t bytes);
// As takeKeptBlock, every byte zero.
void* takeKeptBlockZeroed(size_t bytes);
// m_free, keeping the block when it may be kept (the oldest kept ones make room).
void giveKeptBlock(void* block, size_t bytes);
// Every kept block goes back to the system; answers the bytes (releasePoolRoom, values/pools.h).
size_t releaseKeptBlocks();
// Checked size arithmetic for requests computed from user input; overflow is the same
// allocation error as a failed request.
size_t m_size_mul(size_t a, size_t b);
// The size a failed request passes where it is not known (a container's or a library's own
// request that failed): the message then gives no byte count. No request of 0 bytes fails.
constexpr uint64_t kAllocSizeUnknown = 0;
// The allocation error itself, for requests that cannot be represented at all.
[[noreturn]] void allocFailed(uint64_t size);
// An allocation error whose message found no memory when it was raised (every byte taken by
// what the command held) is told by this, called once the command's end gave that back; it
// does nothing otherwise. `unwoundBy`: the message itself was lost to a failed request
// (kAllocSizeUnknown's message is then said).
void tellUntoldAllocFailure(bool unwoundBy = false);
// False for a request beyond the machine's memory and swap, which m_malloc refuses; for
// allocators that must report failure rather than raise it.
bool m_request_possible(uint64_t size);
// Memory the system could hand out now, by the kernel's estimate; 0 when it is not known.
uint64_t availableMemory();
// The allocation error for a large request beyond the memory available now: a result sized
// before it is built is refused at once rather than filled for minutes until the system
// ends the process. Small requests are simply tried.
void refuseBeyondMemory(uint64_t bytes);

// Small blocks: five size classes widened for 64-bit records (104: an object of three fields).
constexpr int MEMBLOCK_CLASSES = 5;
constexpr size_t MEMBLOCK_CLASS_SIZES[MEMBLOCK_CLASSES] = {16, 32, 72, 104, 128};
constexpr size_t MEMBLOCK_MAX = 128;
// Fills each class's free stack with a first slab of blocks, and the status words of frames;
// once for the process (a second call does nothing).
void initBlockAllocator();
void* newMemBlock(size_t size);
void recycleMemBlock(void* block, size_t size);
// Gives back to the system the slabs carved since start-up whose blocks are all free, and the
// free stacks' room beyond them; answers the bytes given back (as releasePoolRoom, values/pools.h).
size_t releaseMemBlockRoom();
// As a command ends: the free small blocks of each class and the kept blocks it never needed (free
// all through it) go back to the system (slabs whose blocks are all free alone); answers the
// bytes.
size_t releaseMemBlocksBeyondUse();
template <class T> T* newBlockOf() { return static_cast<T*>(newMemBlock(sizeof(T))); }
template <class T> void recycleBlockOf(T* p) { recycleMemBlock(p, sizeof(T)); }
// The bytes of the small blocks on the free stacks.
size_t memBlockIdleBytes();
// Free-stack sizes of a class, numbered 1 to 4 (tests and statistics).
size_t memBlockFreeCount(int cls);
size_t memBlockStackCap(int cls);

// Status words shared by a frame and the local-address values taken from it.
int* newStatus_p();
size_t statusWordCapacity();

// Memory pods: variable-size buffers on free lists sorted by size, busy lists in taking order.
struct MemPod {
  uint32_t size;
  void* buffer;
  MemPod* next;
};
void* newMem(uint32_t size, MemPod* cur, MemPod** freelist, MemPod** busylist);
MemPod* addPodToList(MemPod* pod, MemPod* list);
MemPod* mergeMemPods(MemPod* a, MemPod* b);
// Returns released pods to a free list, which keeps a bounded number of pods of each size.
MemPod* releaseMemPods(MemPod* freelist, MemPod* released);

double ffix(double x);
