// The three pools of value records, singletons, release of values and the sweep of temporaries.
#pragma once
#include <cstddef>
#include <cstdint>
#include "values/matrix.h"
#include "values/value_state.h"

constexpr int REAL_BUCKETS = 11;
constexpr int GMAT_BUCKETS = 11;

struct SparseFactor;

// Each record handed out is stamped with the call depth of the function stack, which lies
// above this layer; start-up points the hook at the stack's depth counter (unset, the depth
// is 0). A counter rather than a routine: every temporary reads it.
struct PoolHooks {
  const uint32_t* stackDepth;
  // Frees the integrator state carried by a differential-equation holder value.
  void (*freeOdeIvp)(void* record);
  // Frees the factorization the sparse solvers keep with a sparse value.
  void (*freeSparseFactor)(SparseFactor* factor);
};
extern PoolHooks poolHooks;

void initMatLib();
Value* allocRealMat(uint32_t len, uint32_t nrows, uint32_t ncols);
Value* allocGMat(uint64_t bytes);
Value* newPfMat();
Value* realloc_big_gmat(Value* m, uint64_t bytes);
Value* newRealScalarMat(double x);
// A real scalar linked once, for the place that takes it at once: never a temporary, so the
// sweep has nothing to note or visit.
Value* newHeldRealScalarMat(double x);

void releaseMat(Value* m);
void ucReleaseMat(Value* m);
void ucFreeMatrix(void* m);  // ucReleaseMat as a one-argument callback for vector walkers
// The sweep of temporaries, between commands. It ends by giving back room: the free records, small
// blocks and kept buffers of each bucket that the command that ends never needed go back to the
// system, all that can go once those left come to more than kIdleKeptAfterCommand
// (values/memory.h), and the C library its free pages, so that what a peak or a drop left stays
// idle and resident no longer than the next command that does not need it.
void cleanTempMats();
// The buffers past kKeptBufferMax that free real records keep while a command runs go back to
// the system, and none is kept until the next command starts (openCommandBuffers,
// values/memory.h): as a command ends, and as the console waits for keys, when none runs (a
// script that ended has its command end only once the console's next command is read).
void releaseCommandBuffers();
// The sweep alone, between two statements of a command (a typed line of several): the room goes
// back as the whole command ends.
void sweepTempMats();
// A caught error frees the temporaries of the statements it ended, as the sweep after a command
// does, so that a loop catching an error each time round keeps no record of each pass. The
// records handed out while a try protects its body are logged; those still temporaries when the
// try catches were made by the ended statements, which nothing outside the body can hold yet
// (a value made before the try, which a caller may still hold as a temporary, is never freed
// here). A try opens its part of the log as its body starts and closes it as it ends.
void openTryLog();
// Frees the temporaries handed out since the innermost open try began (when `caught`), and
// closes its part of the log.
void closeTryLog(bool caught);
// Logs a record handed out again other than by the pools (a frame's kept scalar).
void logHandOut(Value* m);
inline void logIfTrying(Value* m) {
  if (!valueState().tryMarks.empty()) [[unlikely]] logHandOut(m);
}
// Gives back to the system what the pools hold beyond the values alive: the blocks of records
// made since start-up in which every record is free, the buffers of the big buckets' free
// records, the free records of the multiprecision pools with their digits and the free
// vectors with their slots, and the blocks kept by structures' storage (takeKeptBlock). For a point where a large command's values have gone (the tests, between two);
// the pools grow again as they did. Answers the bytes given back.
size_t releasePoolRoom();
void printMatBuffInfo();

// Pool statistics (buffstat and tests): onStack counts the free records ready to hand out, on
// the stack or not yet handed out since the bucket grew; nonFreeOnStack those of them in use.
struct PoolBucketStat { uint32_t total, freeInAll, onStack, nonFreeOnStack; };
PoolBucketStat realPoolStat(int bucket);
PoolBucketStat gmatPoolStat(int bucket);
PoolBucketStat barePoolStat();
int realBucketFor(uint64_t len);
int gmatBucketFor(uint64_t bytes);
