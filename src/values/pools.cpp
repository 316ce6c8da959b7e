// Value-record pools, the singletons, release of values by kind and the sweep of temporaries.
#include "values/pools.h"
#include <malloc.h>
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include "core/fold_guard.h"
#include "platform/regex_engine.h"
#include "core/output.h"
#include "core/exits.h"
#include "core/persistent.h"
#include "values/bigint.h"
#include "values/carved_blocks.h"
#include "values/hash.h"
#include "values/kinds.h"
#include "values/list_front.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/objects.h"
#include "values/payload.h"
#include "values/records.h"
#include "values/stackqueue.h"
#include "values/vector.h"
#include "values/walk_depth.h"

Value g_emptyMat, g_nullMat, g_dneMat, g_trueMat, g_falseMat, g_negOneMat, g_nanMat, g_infMat,
    g_completeMat, g_rng0Mat, g_emptyStrMat;
Value g_charMats[256];

PoolHooks poolHooks = {};
TempNotes g_tempNotes = {};

namespace {
uint32_t callDepth() { return poolHooks.stackDepth ? *poolHooks.stackDepth : 0; }
}  // namespace

namespace {

void freeListMat(uint32_t count, Value** items);

constexpr int kBigBucket = 10;

struct PoolBucket {
  uint32_t total = 0;          // records made (libbs, glibbs, plibbs)
  uint32_t nfree = 0;          // records on the free stack (libds, glibds, plibds)
  uint32_t arrCap = 0;         // room in both arrays
  Value** all = nullptr;      // every record in creation order (matlib, gmatlib, pmatlib)
  Value** freeStack = nullptr;
  // The records of the last growth not yet handed out, from `fresh` on, one every freshStride
  // bytes: free, but on no stack, so that a bucket grown by a million records writes no word of
  // its stack for each (a program that holds them all would keep those words for nothing). They
  // go out after the stack's.
  char* fresh = nullptr;
  uint32_t freshLeft = 0;
  uint32_t freshStride = 0;
  uint32_t bufSize = 0;        // doubles or bytes per record; 0 for the big bucket
  CarvedBlocks grown;          // the blocks of the records made since start-up
  // The fewest free records since the command running began: so many it never needed, and as
  // many go back to the system as it ends (trimIdleRoom).
  uint32_t leastFree = 0;
  // The fewest records on the stack in the same time: those below it stayed there.
  uint32_t leastOnStack = 0;
  // What the last walk over the free records after a command's sweep found (walkKnown: while the
  // list of blocks is as it was then): each block's free records, and those pushed since. While no
  // block could have all its records free, the next walk is spared: a bucket of a million free
  // records among a value's million live ones cost every later command that walk.
  bool walkKnown = false;
  size_t pushedSinceWalk = 0;
  size_t idleAtWalk[kMaxCarvedBlocks];
};

enum PoolId { REAL_POOL, GMAT_POOL, BARE_POOL };

struct MatPool {
  PoolId id;
  int nbuckets;
  PoolBucket b[REAL_BUCKETS];
};

// Bucket tables: buffer size and records made at start-up.
constexpr uint32_t mplen[REAL_BUCKETS] = {1, 4, 16, 64, 256, 1024, 4096, 16384, 65536, 262144, 0};
constexpr uint32_t kRealStart[REAL_BUCKETS] = {28192, 1024, 1024, 1024, 32, 16, 8, 4, 2, 2, 8};
constexpr uint32_t gmplen[GMAT_BUCKETS] = {16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 0};
constexpr uint32_t kGmatStart[GMAT_BUCKETS] = {1024, 1024, 1024, 1024, 32, 16, 8, 4, 2, 2, 2};
constexpr uint32_t kBareStart = 4096;

MatPool realPool{REAL_POOL, REAL_BUCKETS, {}};
MatPool gmatPool{GMAT_POOL, GMAT_BUCKETS, {}};
MatPool barePool{BARE_POOL, 1, {}};
bool poolsReady = false;
size_t recordsMade = 0;  // in all three pools: the notes have room for as many, up to kMostNotes

// The most temporaries the notes hold: a command that makes more (a loop filling a list with a
// million new objects) has the sweep walk the pools instead, once, where notes for every record
// would take a word of memory a record for as long as the program lives.
constexpr size_t kMostNotes = size_t{1} << 16;

// Room on the notes of temporaries for `records` pooled records (up to kMostNotes), made before
// the records.
void reserveNotes(size_t records, void* (*alloc)(size_t)) {
  TempNotes& t = g_tempNotes;
  records = std::min(records, kMostNotes);
  if (records <= t.cap || records > UINT32_MAX) return;
  size_t cap = std::max<size_t>(records, std::min<size_t>(size_t(t.cap) * 3 / 2, UINT32_MAX));
  Value** items = static_cast<Value**>(alloc(cap * sizeof(Value*)));
  if (t.items) {
    memcpy(items, t.items, size_t(t.count) * sizeof(Value*));
    m_free(t.items, size_t(t.cap) * sizeof(Value*));
  }
  t.items = items;
  t.cap = static_cast<uint32_t>(cap);
}

size_t bufferBytes(const MatPool& pool, int bi) {
  size_t n = pool.b[bi].bufSize;
  return pool.id == REAL_POOL ? n * sizeof(double) : pool.id == GMAT_POOL ? n : 0;
}

// A record as it sits free in its bucket.
void presetRecord(const MatPool& pool, int bi, Value* m, void* buffer) {
  memset(m, 0, sizeof(Value));
  m->libidx = static_cast<uint8_t>(pool.id == BARE_POOL ? 0 : bi);
  m->cap = pool.b[bi].bufSize;
  switch (pool.id) {
    case REAL_POOL:
      m->rdata = static_cast<double*>(buffer);
      m->l1type = bi == 0 ? L1_RS : L1_RM;
      m->l2type = bi == 0 ? L2_REAL_SCALAR : L2_REAL_MATRIX;
      if (bi == 0) m->nrows = m->ncols = m->len = 1;
      break;
    case GMAT_POOL:
      m->xdata = buffer;
      break;
    case BARE_POOL:
      m->l1type = L1_PF;
      m->ncols = 1;
      break;
  }
}

// The real scalars' records: each with its double after it, on a line of its own.
constexpr size_t kScalarStride = 64;
static_assert(sizeof(Value) + sizeof(double) <= kScalarStride);
bool holdsOwnDouble(const MatPool& pool, int bi) { return pool.id == REAL_POOL && bi == 0; }

// The records of the last growth not handed out go onto the stack, for the walks over the free
// records (the release of idle blocks) that read the stack alone. The stack has room for every
// record.
void flushFresh(PoolBucket& b) {
  if (b.freshLeft) b.walkKnown = false;
  for (; b.freshLeft; --b.freshLeft, b.fresh += b.freshStride) b.freeStack[b.nfree++] = reinterpret_cast<Value*>(b.fresh);
}

// Adds records to a bucket. The arrays grow first and the records with their buffers come
// in one allocation, so a failure at any step leaves counts and arrays describing exactly
// the records that exist. Start-up passes the records, from one block for every pool.
// Answers the block the records came in (none when they were passed).
CarvedBlock growBucket(MatPool& pool, int bi, uint32_t add, void* (*alloc)(size_t), Value* recs = nullptr) {
  PoolBucket& b = pool.b[bi];
  uint32_t ntotal = b.total + add;
  reserveNotes(recordsMade + add, alloc);
  if (ntotal > b.arrCap) {
    // Room ahead for the growths to come: made again at each, the arrays left a trail of
    // freed copies the allocator seldom hands back, as large as the records themselves.
    uint32_t cap = static_cast<uint32_t>(std::min<uint64_t>(UINT32_MAX, std::max<uint64_t>(ntotal, uint64_t(b.arrCap) * 2)));
    size_t oldBytes = size_t(b.arrCap) * sizeof(Value*);
    size_t newBytes = size_t(cap) * sizeof(Value*);
    Value** all = static_cast<Value**>(alloc(newBytes));
    Value** stack;
    try {
      stack = static_cast<Value**>(alloc(newBytes));
    } catch (...) {
      m_free(all, newBytes);
      throw;
    }
    if (b.all) {
      memcpy(all, b.all, size_t(b.total) * sizeof(Value*));
      memcpy(stack, b.freeStack, size_t(b.nfree) * sizeof(Value*));
      m_free(b.all, oldBytes);
      m_free(b.freeStack, oldBytes);
    }
    b.all = all;
    b.freeStack = stack;
    b.arrCap = cap;
  }
  size_t bufBytes = bufferBytes(pool, bi);
  char* first;  // the first record
  char* bufs;   // its buffer
  size_t recStride = sizeof(Value), bufStride = bufBytes;
  CarvedBlock chunk{nullptr, 0, add};
  if (holdsOwnDouble(pool, bi)) {
    // Each real scalar's double sits in the line of its record: reading one loads one line.
    chunk.bytes = m_size_mul(add, kScalarStride) + kScalarStride;
    chunk.start = static_cast<char*>(alloc(chunk.bytes));
    first = chunk.start + (kScalarStride - reinterpret_cast<uintptr_t>(chunk.start) % kScalarStride) % kScalarStride;
    bufs = first + sizeof(Value);
    recStride = bufStride = kScalarStride;
  } else if (recs) {
    first = reinterpret_cast<char*>(recs);
    bufs = bufBytes ? static_cast<char*>(alloc(m_size_mul(add, bufBytes))) : nullptr;
  } else {
    chunk.bytes = m_size_mul(add, sizeof(Value) + bufBytes);
    chunk.start = static_cast<char*>(alloc(chunk.bytes));
    first = chunk.start;
    bufs = first + size_t(add) * sizeof(Value);
  }
  for (uint32_t i = 0; i < add; ++i) {
    auto* m = reinterpret_cast<Value*>(first + i * recStride);
    presetRecord(pool, bi, m, bufBytes ? bufs + i * bufStride : nullptr);
    b.all[b.total + i] = m;
  }
  flushFresh(b);  // a growth is asked for once they are gone; anything else keeps them anyway
  b.fresh = first;
  b.freshLeft = add;
  b.freshStride = static_cast<uint32_t>(recStride);
  b.total = ntotal;
  recordsMade += add;
  return chunk;
}

// An eighth more at a time: half more left a third of the records of a program that holds
// millions never used, and the room of their notes with them.
uint32_t growthFor(const MatPool& pool, int bi) {
  uint32_t add = pool.b[bi].total / 8;
  if (pool.id == REAL_POOL && bi == kBigBucket) add += 8;
  return add ? add : 1;
}

// The next fresh record of a bucket whose stack is empty, growing the bucket when none is left.
[[gnu::noinline]] Value* freshTopRecord(MatPool& pool, int bi) {
  PoolBucket& b = pool.b[bi];
  if (b.freshLeft == 0) {
    FoldGrowthExcused excused;
    b.grown.add(growBucket(pool, bi, growthFor(pool, bi), m_malloc));
    b.walkKnown = false;
  }
  return reinterpret_cast<Value*>(b.fresh);
}

// The record that the next pop hands out, growing the bucket when it is empty. Inline: every
// record made passes here, most of them off the top of the stack.
inline Value* topRecord(MatPool& pool, int bi) {
  // Refused before a record leaves its stack: one handed out would keep its last kind and
  // payload until it is made, and the sweep would free that again.
  if (nearStackEnd()) error_value_too_deep();
  PoolBucket& b = pool.b[bi];
  if (b.nfree) [[likely]] return b.freeStack[b.nfree - 1];
  return freshTopRecord(pool, bi);
}

void noteFewestFree(PoolBucket& b) {
  const uint32_t left = b.nfree + b.freshLeft;
  if (left < b.leastFree) b.leastFree = left;
}

inline Value* popRecord(MatPool& pool, int bi) {
  Value* m = topRecord(pool, bi);
  PoolBucket& b = pool.b[bi];
  if (b.nfree) {
    if (--b.nfree < b.leastOnStack) b.leastOnStack = b.nfree;
  } else {
    b.fresh += b.freshStride;
    --b.freshLeft;
  }
  noteFewestFree(b);
  return m;
}

void handOut(Value* m) {
  m->status = MAT_TEMP;
  m->depth = callDepth();
  noteTemp(m);
  logIfTrying(m);
}

// The buffer of a record of a big bucket: each is an allocation of its own.
size_t bigBufferBytes(const MatPool& pool, const Value* m) {
  return pool.id == REAL_POOL ? size_t(m->cap) * sizeof(double) : m->cap;
}

// A buffer kept past the size kept between commands is not for a value of half its size or less:
// the value may outlive the command, and the room past its own would stay taken.
bool keepsTooMuch(size_t keptBytes, size_t needed) {
  return keptBytes > kKeptBufferMax && needed <= keptBytes / 2;
}

// The free real record of the big bucket that a value of len numbers takes is moved to the top
// of the stack: one anywhere on it whose kept buffer fits, at most twice the value's (so that a
// small value that outlives the command holds no large room); else, where the value would cut
// the top's buffer, one kept past the size kept between commands, one whose buffer is too small
// (it grows), or a new record where none is. The value takes the record on top, whose buffer may
// have gone back, be too small, or be a large one a smaller value cuts, while one that fits lies
// below it: a result held by a variable while the next of its size is made, beside a smaller
// value made in the same loop, cut or regrew a large buffer each time round, and each new one had
// the system clear fresh pages, several times the work (conj of 10^7 numbers, held, beside a
// product of 10^6: 70-110 ms a time round, now 11-12 ms).
void liftFittingRealBuffer(MatPool& pool, int bi, uint32_t len) {
  PoolBucket& b = pool.b[bi];
  if (b.nfree == 0) return;
  const size_t needed = size_t{len} * sizeof(double);
  const Value* top = b.freeStack[b.nfree - 1];
  const size_t topBytes = size_t(top->cap) * sizeof(double);
  const bool cutsTop = top->cap >= len && keepsTooMuch(topBytes, needed);
  if (top->cap >= len && !cutsTop) return;
  const bool fitMayBe = idleBufferBytes() >= needed;
  if (!fitMayBe && !cutsTop) return;
  uint32_t fit = b.nfree, spare = b.nfree;  // spare: a record whose buffer is too small, to grow
  // The records freed last, where a loop's values lie: the walk stays short beside the value's
  // own filling even over a stack of thousands of records without buffers.
  constexpr uint32_t kWalk = 128;
  const uint32_t lowest = b.nfree > kWalk ? b.nfree - kWalk : 0;
  for (uint32_t i = b.nfree - 1; i-- > lowest && fit == b.nfree;) {
    const Value* r = b.freeStack[i];
    if (r->status != MAT_FREE) continue;
    if (r->cap >= len && r->cap - len <= len) fit = i;
    else if (spare == b.nfree && r->cap < len) spare = i;
    if (!fitMayBe && spare != b.nfree) break;
  }
  if (fit == b.nfree && cutsTop && spare == b.nfree) {
    freshTopRecord(pool, bi);  // the bucket grows where it has no fresh record left
    flushFresh(b);
    return;
  }
  if (fit == b.nfree) fit = cutsTop ? spare : b.nfree;
  if (fit == b.nfree) return;
  // Those above it move down a place, keeping their order: the stack from there on has changed.
  std::rotate(b.freeStack + fit, b.freeStack + fit + 1, b.freeStack + b.nfree);
  b.leastOnStack = std::min(b.leastOnStack, fit);
}

// The buffer goes back to the system; the record takes one again when next handed out.
size_t giveBigBufferBack(const MatPool& pool, Value* m) {
  size_t bytes = bigBufferBytes(pool, m);
  m_free(pool.id == REAL_POOL ? static_cast<void*>(m->rdata) : m->xdata, bytes);
  m->rdata = nullptr;
  m->xdata = nullptr;
  m->cap = 0;
  return bytes;
}

// The buffers past kKeptBufferMax that free real records keep while a command runs go back to
// the system, the oldest freed first (the lowest on the stack), until one of `room` bytes fits
// beside those left (commandBufferFits) or none is left: all of them, for SIZE_MAX.
void giveCommandBuffersBack(size_t room, const void* spared = nullptr) {
  PoolBucket& b = realPool.b[kBigBucket];
  for (uint32_t i = 0; i < b.nfree && commandBuffersKept() && !commandBufferFits(room); ++i) {
    Value* m = b.freeStack[i];
    const size_t bytes = bigBufferBytes(realPool, m);
    if (m->status != MAT_FREE || bytes <= kKeptBufferMax || m->rdata == spared) continue;
    giveBigBufferBack(realPool, m);
    dropIdleBuffer(bytes);
  }
}

// A free record of a big bucket keeps its buffer for the next large value only within the
// bounds of what the pools keep idle. A real matrix's past the size kept between commands is
// kept while a command runs, making room among those it keeps: the large results a loop makes
// over and over are numbers (a long text or list grows from a record of its own size). Out of
// line: the push below inlines only what records of the fixed buckets take.
[[gnu::noinline]] void settleFreedBigBuffer(MatPool& pool, Value* m) {
  const size_t bytes = bigBufferBytes(pool, m);
  const bool numbers = pool.id == REAL_POOL;
  bool kept = numbers ? keepFreedBuffer(bytes) : keepIdleBuffer(bytes);
  if (!kept && numbers && bytes > kKeptBufferMax && bytes <= kCommandBufferBytes &&
      persistent().commandKeepsBuffers) {
    giveCommandBuffersBack(bytes);
    kept = keepFreedBuffer(bytes);
  }
  if (!kept) giveBigBufferBack(pool, m);
}

// Inline: every record freed passes here, nearly all of a bucket of fixed size.
inline void pushRecord(MatPool& pool, int bi, Value* m) {
  if (bi >= pool.nbuckets) return;  // not a record of this pool
  PoolBucket& b = pool.b[bi];
  if (b.nfree + b.freshLeft == b.total) return;
  if (bi == kBigBucket && m->cap) [[unlikely]] settleFreedBigBuffer(pool, m);
  b.freeStack[b.nfree++] = m;
  ++b.pushedSinceWalk;
}


// ---- release by kind ----

using FreeFn = void (*)(Value*);

void toRealPool(Value* m) { pushRecord(realPool, m->libidx, m); }
void toGmatPool(Value* m) { pushRecord(gmatPool, m->libidx, m); }
void toBarePool(Value* m) { pushRecord(barePool, 0, m); }

template <FreeFn Payload, FreeFn Pool>
void freeWith(Value* m) {
  Payload(m);
  Pool(m);
}

void dropLink(Value* m) {
  if (m) ucReleaseMat(m);
}

// A cache-carrying real matrix falls back to a plain one, so recycled real records always
// carry their bucket's preset kind.
void freeCachedReal(Value* m) {
  makePlainReal(m);
  toRealPool(m);
}

template <class T, void (*Give)(T*)>
void freeElements(Value* m) {
  T** elems = static_cast<T**>(m->xdata);
  for (uint32_t i = 0; i < m->len; ++i)
    if (elems[i]) Give(elems[i]);
}

void freeListItems(Value* m) {
  freeListMat(m->len, listData(m));
  forgetListFront(m);  // the record goes back with its whole buffer
}
void freeBand(Value* m) { freeBandMatrix(m); }

void freeSparse(Value* m) {
  freeSparseMatrix(static_cast<SparseMatrix*>(m->xdata));
  m->xdata = nullptr;
}

void freeComplexParts(Value* m) {
  CompParts* p = compParts(m);
  if (!p) return;
  dropLink(p->re);
  dropLink(p->im);
  recycleBlockOf(p);
  m->xdata = nullptr;
}

void freeMdArray(Value* m) {
  if (m->rdata) m_free(m->rdata, mdBufferBytes(m));
  freeVector(static_cast<Vector*>(m->xdata), nullptr);
  m->rdata = nullptr;
  m->xdata = nullptr;
}

void freeTarget(Value* m) {
  dropLink(static_cast<Value*>(m->xdata));
  m->xdata = nullptr;
}

void freeRegexp(Value* m) {
  rxFree(static_cast<RxPattern*>(m->xdata));
  m->xdata = nullptr;
}

void freeHash(Value* m) {
  freeHashTable(hashTableOf(m));
  m->xdata = nullptr;
}

void freeStackItems(Value* m) {
  freeStack(stackOf(m));
  m->xdata = nullptr;
}

void freeQueueItems(Value* m) {
  freeQueue(queueOf(m));
  m->xdata = nullptr;
}

void freeLocalAddr(Value* m) {
  LocalAddr* a = static_cast<LocalAddr*>(m->xdata);
  if (!a) return;
  if (a->frameStatus) *a->frameStatus -= 2;
  recycleBlockOf(a);
  m->xdata = nullptr;
}

void freeUserFunction(Value* m) {
  if (m->xdata) recordHooks.freeFunction(static_cast<FuncRec*>(m->xdata));
  m->xdata = nullptr;
}

void freeBuiltin(Value* m) {
  if (m->xdata) recordHooks.freeBuiltin(static_cast<Bfunc*>(m->xdata));
  m->xdata = nullptr;
}

void freeAutomatonRec(Value* m) {
  if (m->xdata) recordHooks.freeAutomaton(m);
  m->xdata = nullptr;
}

// A file still open when its last holder lets go is closed; what it could not write out is
// told, as no call is left to say so.
void freeFile(Value* m) {
  FileRec* f = static_cast<FileRec*>(m->xdata);
  if (!f) return;
  if (f->open)
    if (int reason = closeFileStream(f)) tellWriteFailed(f, reason);
  if (f->name) ucReleaseMat(f->name);
  recycleBlockOf(f);
  m->xdata = nullptr;
}

// The integrator's state rides on a holder value so that the sweep after an error frees it.
void freeOdeState(Value* m) {
  if (m->xdata && poolHooks.freeOdeIvp) poolHooks.freeOdeIvp(m->xdata);
  m->xdata = nullptr;
}

// The null, set and DNE values are singletons: freeing one only restores it.
void restoreSingleton(Value* m) { m->status = MAT_SINGLETON; }

constexpr auto kFreeByKind = kindTable<FreeFn>({
    {L2_INT_MATRIX, toGmatPool},
    {L2_RANGE, toGmatPool},
    {L2_INT_SCALAR, toGmatPool},
    {L2_REAL_MATRIX, toRealPool},
    {L2_REAL_SCALAR, toRealPool},
    {L2_BYTE_MATRIX, toGmatPool},
    {L2_BINARY_MATRIX, toGmatPool},
    {L2_UPPER, freeCachedReal},
    {L2_LOWER, freeCachedReal},
    {L2_SYMM, freeCachedReal},
    {L2_BAND, freeWith<freeBand, toBarePool>},
    {L2_SPARSE, freeWith<freeSparse, toBarePool>},
    {L2_PROCESSED, freeCachedReal},
    {L2_BIGINT, freeWith<freeElements<BigInt, freeBigInt>, toGmatPool>},
    {L2_MPF, freeWith<freeElements<Mpf, freeMpf>, toGmatPool>},
    {L2_COMPLEX_SCALAR, freeWith<freeComplexParts, toBarePool>},
    {L2_COMPLEX_MATRIX, freeWith<freeComplexParts, toBarePool>},
    {L2_LIST, freeWith<freeListItems, toGmatPool>},
    {L2_VLIST, freeWith<freeListItems, toGmatPool>},
    {L2_UFUNC, freeWith<freeUserFunction, toBarePool>},
    {L2_BFUNC, freeWith<freeBuiltin, toBarePool>},
    {L2_OBJECT, freeWith<freeObjectMat, toBarePool>},
    {L2_RMDM, freeWith<freeMdArray, toBarePool>},
    {L2_CMDM, freeWith<freeMdArray, toBarePool>},
    {L2_STRING, toGmatPool},
    {L2_INTERVAL, toGmatPool},
    {L2_POINTER, freeWith<freeTarget, toBarePool>},
    {L2_FINITE_SET, freeWith<freeHash, toBarePool>},
    {L2_RNG0, nullptr},  // the whole-dimension index is owned by no pool
    {L2_NULL, restoreSingleton},
    {L2_SET, restoreSingleton},
    {L2_CLASS, freeWith<freeClassMat, toBarePool>},
    {L2_REGEXP, freeWith<freeRegexp, toBarePool>},
    {L2_AUTOMATON, freeWith<freeAutomatonRec, toBarePool>},
    {L2_STACK, freeWith<freeStackItems, toBarePool>},
    {L2_QUEUE, freeWith<freeQueueItems, toBarePool>},
    {L2_HASH, freeWith<freeHash, toBarePool>},
    {L2_COND_CLASS, freeWith<freeClassMat, toBarePool>},
    {L2_LOCAL_ADDR, freeWith<freeLocalAddr, toBarePool>},
    {L2_DNE, restoreSingleton},
    {L2_POINTER_SET, freeWith<freeTarget, toBarePool>},
    {L2_FILE, freeWith<freeFile, toBarePool>},
    {L2_GV, toBarePool},
    {L2_ODE_IVP, freeWith<freeOdeState, toBarePool>},
});

void freeOne(Value* m) {
  if (m->l2type < L2_KIND_COUNT && kFreeByKind[m->l2type]) kFreeByKind[m->l2type](m);
}

// Values whose last link went while values nested many deep above them were being freed: a
// list's items, an object's fields, a pointer's target. Freeing recurses into what a value
// holds up to kNestedReleases levels, which keeps the order of a plain recursion for every
// value of ordinary depth; deeper ones wait here and the outermost release frees them in a
// loop, so that dropping a chain of any depth (a list in a list in a list ...) takes no more
// C++ stack than those levels. Kept between releases; its room goes back to the system when a
// large release is done.
struct ReleaseWork {
  Value** items = nullptr;
  size_t count = 0, cap = 0;
  uint32_t depth = 0;  // the releases running, one inside another
};
ReleaseWork releaseWork;
constexpr uint32_t kNestedReleases = 64;
constexpr size_t kKeptReleaseRoom = 4096;

// False when there is no room for one more: the caller then frees the value at once, as the
// stack allows (the system's own allocator, so that the room does not count as a value's).
bool deferRelease(Value* m) {
  ReleaseWork& w = releaseWork;
  if (w.count == w.cap) {
    size_t cap = w.cap ? w.cap * 2 : 256;
    auto* items = static_cast<Value**>(std::realloc(w.items, cap * sizeof(Value*)));
    if (!items) return false;
    w.items = items;
    w.cap = cap;
  }
  w.items[w.count++] = m;
  return true;
}

// One level of releases; an error out of a payload's release leaves the values still waiting
// to the next outermost release.
struct ReleaseLevel {
  ReleaseLevel() { ++releaseWork.depth; }
  ~ReleaseLevel() { --releaseWork.depth; }
  ReleaseLevel(const ReleaseLevel&) = delete;
  ReleaseLevel& operator=(const ReleaseLevel&) = delete;
};

void freeValue(Value* m) {
  ReleaseWork& w = releaseWork;
  // A real scalar, the commonest value let go of, holds nothing: it goes straight back to its
  // bucket, unless it is the outermost release and values an error left waiting are due.
  if (m->l2type == L2_REAL_SCALAR && (w.depth > 0 || w.count == 0)) [[likely]] {
    toRealPool(m);
    return;
  }
  if (w.depth >= kNestedReleases && deferRelease(m)) return;
  {
    ReleaseLevel level;
    freeOne(m);
  }
  if (w.depth > 0) return;
  while (w.count) {
    ReleaseLevel level;
    freeOne(w.items[--w.count]);
  }
  if (w.cap > kKeptReleaseRoom) {
    std::free(w.items);
    w.items = nullptr;
    w.cap = 0;
  }
}

// ---- singletons ----

void makeSingleton(Value& m, L1Type l1, L2Type l2, uint32_t nrows, uint32_t ncols, uint32_t len) {
  memset(&m, 0, sizeof(Value));
  m.l1type = l1;
  m.l2type = l2;
  m.status = MAT_SINGLETON;
  m.nrows = nrows;
  m.ncols = ncols;
  m.len = len;
}

void makeRealSingleton(Value& m, double x) {
  makeSingleton(m, L1_RS, L2_REAL_SCALAR, 1, 1, 1);
  m.rdata = static_cast<double*>(i_malloc(sizeof(double)));
  m.rdata[0] = x;
  m.cap = 1;
}

// The records of every bucket come from *records, which moves past them.
void initPool(MatPool& pool, const uint32_t* bufSizes, const uint32_t* counts, Value** records) {
  for (int bi = 0; bi < pool.nbuckets; ++bi) {
    pool.b[bi] = PoolBucket{};
    pool.b[bi].bufSize = bufSizes ? bufSizes[bi] : 0;
    growBucket(pool, bi, counts[bi], i_malloc, *records);
    pool.b[bi].leastFree = counts[bi];
    pool.b[bi].leastOnStack = pool.b[bi].nfree;
    if (!holdsOwnDouble(pool, bi)) *records += counts[bi];
  }
}

PoolBucketStat statOf(const PoolBucket& b) {
  PoolBucketStat s{b.total, 0, b.nfree + b.freshLeft, 0};
  for (uint32_t i = 0; i < b.total; ++i)
    if (b.all[i]->status == MAT_FREE) ++s.freeInAll;
  for (uint32_t i = 0; i < b.nfree; ++i)
    if (b.freeStack[i]->status != MAT_FREE) ++s.nonFreeOnStack;
  for (uint32_t i = 0; i < b.freshLeft; ++i)
    if (reinterpret_cast<const Value*>(b.fresh + size_t(i) * b.freshStride)->status != MAT_FREE) ++s.nonFreeOnStack;
  return s;
}

}  // namespace

int realBucketFor(uint64_t len) {
  if (len <= 1) return 0;
  int i = 1;
  for (uint64_t cap = 4; cap < len && i < kBigBucket; cap *= 4) ++i;
  return i;
}

int gmatBucketFor(uint64_t bytes) {
  uint64_t n = bytes - 1;  // 0 bytes wraps to the largest value: the big bucket
  int b = n ? 64 - __builtin_clzll(n) : 0;
  if (b < 4) return 0;
  return b - 4 > 9 ? kBigBucket : b - 4;
}

void initMatLib() {
  if (poolsReady) return;  // the pools live for the process; building them twice would leak
  poolsReady = true;
  markStackFloor();
  // Every record made now is written now: one block for all of them (about 2 MB).
  size_t n = kBareStart;
  for (uint32_t c : kRealStart) n += c;
  n -= kRealStart[0];  // the real scalars come in a block of their own
  for (uint32_t c : kGmatStart) n += c;
  Value* records = static_cast<Value*>(i_malloc_filled(n * sizeof(Value)));
  initPool(realPool, mplen, kRealStart, &records);
  initPool(gmatPool, gmplen, kGmatStart, &records);
  initPool(barePool, nullptr, &kBareStart, &records);

  makeSingleton(g_emptyMat, L1_PF, L2_NULL, 0, 1, 0);
  makeSingleton(g_nullMat, L1_PF, L2_NULL, 0, 1, 0);
  makeSingleton(g_dneMat, L1_PF, L2_DNE, 0, 1, 0);
  makeRealSingleton(g_trueMat, 1.0);
  makeRealSingleton(g_falseMat, 0.0);
  makeRealSingleton(g_negOneMat, -1.0);
  makeSingleton(g_completeMat, L1_PF, L2_SET, 0, 1, 0);
  makeRealSingleton(g_nanMat, std::bit_cast<double>(uint64_t{0xfff8000000000000ull}));
  makeRealSingleton(g_infMat, std::numeric_limits<double>::infinity());
  makeSingleton(g_rng0Mat, L1_PF, L2_RNG0, 0, 0, 0);
  makeSingleton(g_emptyStrMat, L1_PF, L2_STRING, 1, 1, 0);
  g_emptyStrMat.xdata = i_malloc(1);
  strData(&g_emptyStrMat)[0] = '\0';
  g_emptyStrMat.cap = 1;
  // Static text: the singletons add nothing to the count of allocated bytes.
  static char charText[256][2];
  for (int c = 0; c < 256; ++c) {
    makeSingleton(g_charMats[c], L1_PF, L2_STRING, 1, 2, 1);
    charText[c][0] = static_cast<char>(c);
    g_charMats[c].xdata = charText[c];
    g_charMats[c].cap = 2;
  }
}

Value* allocRealMat(uint32_t len, uint32_t nrows, uint32_t ncols) {
  if (len == 0) xAbort("length=0");
  int bi = realBucketFor(len);
  // A kept buffer is handed out without an allocation a fold's allowance would see.
  Value* m;
  if (bi == kBigBucket) {
    refuseFoldGrowth(uint64_t{len} * sizeof(double));
    liftFittingRealBuffer(realPool, bi, len);
    m = topRecord(realPool, bi);
    const size_t kept = bigBufferBytes(realPool, m);
    // Grow before popping, so a failed request leaves the record on its stack.
    if (m->cap < len) {
      m->rdata = static_cast<double*>(
          m_regrow(m->rdata, size_t(m->cap) * sizeof(double), m_size_mul(len, sizeof(double))));
      m->cap = len;
    }
    dropIdleBuffer(kept);
    popRecord(realPool, bi);
  } else {
    m = popRecord(realPool, bi);
  }
  if (m->status != MAT_FREE)
    xMesg("error in allocrealmat 5: mat %p is active, row=%d, col=%d", static_cast<void*>(m),
          static_cast<int>(m->nrows), static_cast<int>(m->ncols));
  m->l1type = bi == 0 ? L1_RS : L1_RM;
  m->l2type = bi == 0 ? L2_REAL_SCALAR : L2_REAL_MATRIX;
  m->nrows = nrows;
  m->ncols = ncols;
  m->len = len;
  handOut(m);
  return m;
}

namespace {
// A record of the real pool holding x, not yet handed out.
inline Value* popRealScalar(double x) {
  Value* m = popRecord(realPool, 0);
  if (m->status != MAT_FREE)
    xMesg("error in allocrealmat 6: mat %p is active", static_cast<void*>(m));
  m->l1type = L1_RS;
  m->l2type = L2_REAL_SCALAR;
  m->nrows = m->ncols = m->len = 1;
  m->rdata[0] = x;
  return m;
}
}  // namespace

Value* newRealScalarMat(double x) {
  Value* m = popRealScalar(x);
  handOut(m);
  return m;
}

Value* newHeldRealScalarMat(double x) {
  Value* m = popRealScalar(x);
  m->status = MAT_LINK;
  m->depth = callDepth();
  return m;
}

Value* allocGMat(uint64_t bytes) {
  int bi = gmatBucketFor(bytes);
  Value* m;
  if (bi == kBigBucket) {
    refuseFoldGrowth(bytes);
    m = topRecord(gmatPool, bi);
    const size_t kept = bigBufferBytes(gmatPool, m);
    if (m->cap < bytes) {
      if (bytes > UINT32_MAX) allocFailed(bytes);
      m->xdata = m_regrow(m->xdata, m->cap, bytes);
      m->cap = static_cast<uint32_t>(bytes);
    }
    dropIdleBuffer(kept);
    popRecord(gmatPool, bi);
  } else {
    // A record of a fixed bucket has its buffer: nothing can fail between looking and popping.
    m = popRecord(gmatPool, bi);
  }
  if (m->status != MAT_FREE)
    xMesg("error in allocrealmat 1: mat %p is active, length=%d,l2type=%d, status=%d, nlinks=%d",
          static_cast<void*>(m), static_cast<int>(m->len), m->l2type, static_cast<int>(m->status),
          static_cast<int>(m->status >> 1));
  handOut(m);
  return m;
}

Value* newPfMat() {
  Value* m = popRecord(barePool, 0);
  m->l1type = L1_PF;
  handOut(m);
  return m;
}

Value* realloc_big_gmat(Value* m, uint64_t bytes) {
  PoolBucket& b = gmatPool.b[kBigBucket];
  flushFresh(b);  // the search reads the stack alone
  for (uint32_t i = b.nfree; i-- > 0;) {
    Value* r = b.freeStack[i];
    // Room for as many again, as the enlargement below gives: growth stays geometric.
    if (r->status == MAT_FREE && r->cap / 2 >= bytes) {
      dropIdleBuffer(bigBufferBytes(gmatPool, r));
      b.freeStack[i] = b.freeStack[--b.nfree];
      // The record from the top moves down to i: the stack from i on has changed.
      b.leastOnStack = std::min(b.leastOnStack, i);
      noteFewestFree(b);
      handOut(r);
      return r;
    }
  }
  if (bytes > UINT32_MAX / 2) allocFailed(bytes * 2);
  // Buffers of the fixed buckets are carved from shared blocks and cannot move, so a record
  // of another bucket gets a new big record; the caller copies over as when one is found.
  if (m->libidx != kBigBucket) return allocGMat(bytes * 2);
  m->xdata = m_realloc(m->xdata, m->cap, bytes * 2);
  m->cap = static_cast<uint32_t>(bytes * 2);
  m->depth = callDepth();
  return m;
}

void releaseMat(Value* m) {
  if (!m || m->status != MAT_TEMP) return;
  m->status = MAT_FREE;
  freeValue(m);
}

void ucReleaseMat(Value* m) {
  if (!m) return;
  if (m->status <= MAT_TEMP) {
    if (m->l2type == L2_NULL) m->status = MAT_SINGLETON;
    else xMesg("Error: ucrelease non-linked mat, l2type=%d, ", m->l2type);
    return;
  }
  m->status -= MAT_LINK;
  if (m->status >= MAT_LINK) return;
  m->status = MAT_FREE;
  freeValue(m);
}

void ucFreeMatrix(void* m) { ucReleaseMat(static_cast<Value*>(m)); }

namespace {

void freeListMat(uint32_t count, Value** items) {
  for (uint32_t i = 0; i < count; ++i) ucReleaseMat(items[i]);
}

// Calls f on every pooled record.
template <class F>
void forEachRecord(F f) {
  for (MatPool* pool : {&realPool, &gmatPool, &barePool})
    for (int bi = 0; bi < pool->nbuckets; ++bi) {
      PoolBucket& b = pool->b[bi];
      for (uint32_t i = 0; i < b.total; ++i) f(b.all[i]);
    }
}
}  // namespace

namespace {
// The room the free records, the free small blocks and the buffers kept for large values take.
uint64_t idleRoom() {
  uint64_t bytes = memBlockIdleBytes() + idleBufferBytes();
  for (MatPool* pool : {&realPool, &gmatPool, &barePool})
    for (int bi = 0; bi < pool->nbuckets; ++bi)
      bytes += uint64_t(pool->b[bi].nfree + pool->b[bi].freshLeft) * (sizeof(Value) + bufferBytes(*pool, bi));
  return bytes;
}

size_t releaseRoomBeyondUse();
size_t releaseAllPoolRoom(bool afterSweep);

// What the command that ends never needed of the free records, small blocks and kept buffers
// (those free all through it) goes back to the system; what it freed is kept for the same
// command typed again, which would otherwise grow the pools and fault their pages in anew (a
// line appending a million numbers to a list and dropping it took 0.1-0.2 s where it reused the
// records it freed in 0.02 s), within a bound on all kept.
void trimIdleRoom() {
  // What the command kept past kKeptBufferMax goes first, uncounted in what makes the C library
  // trim: blocks of that size are the system's own mappings, which go back whole as they are freed.
  releaseCommandBuffers();
  size_t given = releaseRoomBeyondUse();
  if (idleRoom() > kIdleKeptAfterCommand) given += releaseAllPoolRoom(true) + releaseMemBlockRoom();
  // The C library keeps what it was given back, resident, where later blocks still hold the
  // heap's end; after a peak the pages go back to the system too.
  if (given >= kTrimAfterGiven) malloc_trim(0);
}
}  // namespace

namespace {
// The log's room before it is cut to the records still temporaries: the records of a few passes
// of a loop body; a body that runs long between two tries keeps no entry per record made.
constexpr size_t kTryLogRoom = 4096;

// Drops the entries of records no longer temporaries (freed, or held since), each open try's
// part kept in place; the room doubles past what is left, so the cuts cost a constant a record.
void cutTryLog() {
  ValueState& s = valueState();
  std::vector<Value*>& log = s.tryHandOuts;
  std::vector<size_t>& marks = s.tryMarks;
  size_t kept = 0, k = 0;
  for (size_t i = 0; i < log.size(); ++i) {
    for (; k < marks.size() && marks[k] == i; ++k) marks[k] = kept;
    if (log[i]->status == MAT_TEMP) log[kept++] = log[i];
  }
  for (; k < marks.size(); ++k) marks[k] = kept;
  log.resize(kept);
  s.tryLogRoom = std::max(kTryLogRoom, 2 * kept);
}
}  // namespace

void logHandOut(Value* m) {
  ValueState& s = valueState();
  if (s.tryHandOuts.size() >= s.tryLogRoom) cutTryLog();
  s.tryHandOuts.push_back(m);
}

void openTryLog() {
  ValueState& s = valueState();
  s.tryMarks.push_back(s.tryHandOuts.size());
}

void closeTryLog(bool caught) {
  ValueState& s = valueState();
  std::vector<Value*>& log = s.tryHandOuts;
  const size_t mark = s.tryMarks.back();
  // A record freed and handed out again is logged again: each entry is looked at as it is now.
  if (caught)
    for (size_t i = mark; i < log.size(); ++i) releaseMat(log[i]);
  log.resize(mark);
  s.tryMarks.pop_back();
  if (s.tryMarks.empty() && log.capacity() > kTryLogRoom) {
    std::vector<Value*>().swap(log);
    s.tryLogRoom = 0;
  }
}

bool giveHeldBuffersBack(const void* spared) {
  const uint32_t before = commandBuffersKept();
  if (before) giveCommandBuffersBack(SIZE_MAX, spared);
  return commandBuffersKept() < before;
}

void releaseCommandBuffers() {
  giveCommandBuffersBack(SIZE_MAX);
  closeCommandBuffers();
}

void cleanTempMats() {
  sweepTempMats();
  trimIdleRoom();
}

void sweepTempMats() {
  TempNotes& t = g_tempNotes;
  // Freeing a value may note more (its items); they are visited in turn.
  for (uint32_t i = 0; i < t.count; ++i) {
    Value* m = t.items[i];
    m->noted = 0;
    if (m->status == MAT_TEMP) releaseMat(m);
  }
  t.count = 0;
  if (t.overflowed) {
    t.overflowed = false;
    forEachRecord([](Value* m) {
      m->noted = 0;
      if (m->status == MAT_TEMP) releaseMat(m);
    });
  }
#ifdef VELMO_CHECKED_BLOCKS
  // A temporary left unnoted would stay out of its pool for good: the checked build looks for one.
  // Pools keep up to a bound of free records, so once a command has made millions of records
  // the walk before every later command could take longer than the command: past that it is
  // left out.
  uint64_t pooled = 0;
  for (MatPool* pool : {&realPool, &gmatPool, &barePool})
    for (int bi = 0; bi < pool->nbuckets; ++bi) pooled += pool->b[bi].total;
  if (pooled > (uint64_t{1} << 20)) return;
  forEachRecord([](Value* m) {
    if (m->status == MAT_TEMP) {
      fprintf(stderr, "a temporary escaped the notes of the sweep: l2type=%d\n", m->l2type);
      abort();
    }
  });
#endif
}

namespace {
// An array of `from` pointers cut to `to`, the first `to` kept.
Value** shrinkArray(Value** items, uint32_t from, uint32_t to) {
  return static_cast<Value**>(m_realloc(items, size_t(from) * sizeof(Value*), size_t(to) * sizeof(Value*)));
}

// A free record is one on its stack that no note of the sweep still names.
bool idleRecord(const Value* m) { return m->status == MAT_FREE && !m->noted; }

// The big buckets' buffers kept with free records for the next large value go, those of the
// first `upTo` records of the stack alone, and each record takes a buffer again when it is next
// handed out.
size_t releaseBigBuffers(MatPool& pool, uint32_t upTo) {
  PoolBucket& b = pool.b[kBigBucket];
  size_t given = 0;
  for (uint32_t i = 0; i < std::min(upTo, b.nfree); ++i) {
    Value* m = b.freeStack[i];
    if (!idleRecord(m) || m->cap == 0) continue;
    size_t bytes = giveBigBufferBack(pool, m);
    dropIdleBuffer(bytes);
    given += bytes;
  }
  return given;
}

// The blocks of a bucket whose records are all free go back to the system, no more than `most`
// records, and the bucket's arrays shrink to the records left. `afterSweep`: the sweep that ends
// a command has run, so no record is noted and a free record is idle from its push on.
size_t releaseIdleChunks(PoolBucket& b, size_t most, bool afterSweep) {
  // A line that took its free records finds none to give back: the walk of its free ones (a
  // million after a loop) is spared as each line ends.
  if (!b.grown.anyWithin(most)) return 0;
  flushFresh(b);
  bool going[kMaxCarvedBlocks];
  // A big bucket's free record may keep its buffer for the next large value: its block stays
  // (and its record grows idle without a push, as the buffer goes back).
  const bool big = &b == &realPool.b[kBigBucket] || &b == &gmatPool.b[kBigBucket];
  const bool known = afterSweep && !big;
  if (known && b.walkKnown && !b.grown.anyFillable(b.idleAtWalk, b.pushedSinceWalk)) return 0;
  auto idle = [big](const Value* m) { return idleRecord(m) && !(big && m->cap); };
  size_t records = b.grown.markIdle(b.freeStack, b.nfree, idle, going, b.idleAtWalk);
  b.walkKnown = known;
  b.pushedSinceWalk = 0;
  if (records == 0) return 0;
  records = b.grown.fitMarked(going, most);
  if (records == 0) return 0;
  b.walkKnown = false;  // blocks go from the list
  b.nfree = static_cast<uint32_t>(b.grown.keepOutside(going, b.freeStack, b.nfree));
  b.total = static_cast<uint32_t>(b.grown.keepOutside(going, b.all, b.total));
  size_t given = b.grown.freeMarked(going);
  recordsMade -= records;
  given += size_t(b.arrCap - b.total) * 2 * sizeof(Value*);
  b.all = shrinkArray(b.all, b.arrCap, b.total);
  b.freeStack = shrinkArray(b.freeStack, b.arrCap, b.total);
  b.arrCap = b.total;
  return given;
}

// The notes of the sweep keep room for every record, up to their most; fewer records, less room.
size_t fitNotes() {
  TempNotes& t = g_tempNotes;
  const size_t room = std::min(recordsMade, kMostNotes);
  if (t.cap <= room) return 0;
  size_t given = size_t(t.cap - room) * sizeof(Value*);
  t.items = shrinkArray(t.items, t.cap, static_cast<uint32_t>(room));
  t.cap = static_cast<uint32_t>(room);
  return given;
}

// The use of the free records is looked at from now on.
void openUseWindow() {
  for (MatPool* pool : {&realPool, &gmatPool, &barePool})
    for (int bi = 0; bi < pool->nbuckets; ++bi) {
      PoolBucket& b = pool->b[bi];
      b.leastFree = b.nfree + b.freshLeft;
      b.leastOnStack = b.nfree;
    }
}

size_t releaseRoomBeyondUse() {
  size_t given = releaseBigBuffers(realPool, realPool.b[kBigBucket].leastOnStack) +
                 releaseBigBuffers(gmatPool, gmatPool.b[kBigBucket].leastOnStack);
  for (MatPool* pool : {&realPool, &gmatPool, &barePool})
    for (int bi = 0; bi < pool->nbuckets; ++bi) given += releaseIdleChunks(pool->b[bi], pool->b[bi].leastFree, true);
  openUseWindow();
  return given + fitNotes() + releaseMemBlocksBeyondUse();
}
}  // namespace

namespace {
size_t releaseAllPoolRoom(bool afterSweep) {
  size_t given = releaseBigBuffers(realPool, UINT32_MAX) + releaseBigBuffers(gmatPool, UINT32_MAX);
  for (MatPool* pool : {&realPool, &gmatPool, &barePool})
    for (int bi = 0; bi < pool->nbuckets; ++bi) given += releaseIdleChunks(pool->b[bi], SIZE_MAX, afterSweep);
  openUseWindow();
  return given + fitNotes() + releaseBigIntRoom() + releaseMpfRoom() + releaseVectorRoom() +
         releaseKeptBlocks();
}
}  // namespace

size_t releasePoolRoom() {
  closeCommandBuffers();
  return releaseAllPoolRoom(false);
}

void printMatBuffInfo() {
  for (int bi = 0; bi < REAL_BUCKETS; ++bi) {
    PoolBucketStat s = statOf(realPool.b[bi]);
    xMesg("matlib %d:  total = %d,  free = %d; freematlib %d: total = %d, non-free = %d", bi,
          static_cast<int>(s.total), static_cast<int>(s.freeInAll), bi, static_cast<int>(s.onStack),
          static_cast<int>(s.nonFreeOnStack));
  }
  for (int bi = 0; bi < GMAT_BUCKETS; ++bi) {
    PoolBucketStat s = statOf(gmatPool.b[bi]);
    xMesg("gmatlib %d:  total = %d,  free = %d; freegmatlib %d: total = %d, non-free = %d", bi,
          static_cast<int>(s.total), static_cast<int>(s.freeInAll), bi, static_cast<int>(s.onStack),
          static_cast<int>(s.nonFreeOnStack));
  }
  PoolBucketStat s = statOf(barePool.b[0]);
  xMesg("pmatlib:  total = %d,  free = %d; freepmatlib: total = %d, non-free = %d",
        static_cast<int>(s.total), static_cast<int>(s.freeInAll), static_cast<int>(s.onStack),
        static_cast<int>(s.nonFreeOnStack));
}

PoolBucketStat realPoolStat(int bucket) { return statOf(realPool.b[bucket]); }
PoolBucketStat gmatPoolStat(int bucket) { return statOf(gmatPool.b[bucket]); }
PoolBucketStat barePoolStat() { return statOf(barePool.b[0]); }
