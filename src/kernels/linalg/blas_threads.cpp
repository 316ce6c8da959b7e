// Start-up setting of the BLAS library's worker threads.
#include "kernels/linalg/blas_threads.h"
#include <dlfcn.h>
#include "core/exits.h"
#include <cstdlib>

// Present when the BLAS library is OpenBLAS (linked in, or the system's shared one); another
// library has one thread to begin with.
extern "C" void openblas_set_num_threads(int) __attribute__((weak));
extern "C" int openblas_get_num_threads() __attribute__((weak));

// OpenBLAS's own start-up and the flag saying its workers run; its first job shared out starts
// them when the flag is clear.
extern "C" void gotoblas_init() __attribute__((weak));
extern "C" int blas_server_avail __attribute__((weak));

namespace {

bool setTimeoutVar = false;

// The statically linked library reads its settings in an initialiser of default priority,
// which runs after this one. The value is the base-2 logarithm of the spin in cycles of the
// processor's time-stamp counter: 2^23 is 4 ms at 2 GHz, less on a faster counter.
// Then the library starts here, with its workers taken for running: it reads every setting
// and counts the processors as it would, but starts no thread. Starting a worker per
// processor (each clearing its thread-local blocks and taking a buffer) was most of the
// program's time to its first prompt, for a console that may never share a job out; the first
// one that does starts them, with the count the library chose.
__attribute__((constructor(101))) void shortBlasSpinAtStart() {
  if (!getenv("OPENBLAS_THREAD_TIMEOUT"))
    setTimeoutVar = setenv("OPENBLAS_THREAD_TIMEOUT", "23", 0) == 0;
  // A shared library has started already (its flag is set): its workers are stopped below.
  if (gotoblas_init && &blas_server_avail && !blas_server_avail) {
    blas_server_avail = 1;
    gotoblas_init();
    blas_server_avail = 0;
  }
}

// A library loaded as a shared object initialised itself before any initialiser of ours, read
// its settings and started its workers, which now spin. Stopping them puts the console at
// rest at once; the library starts them again for the first job large enough to share out
// (the way it does in a forked child).
__attribute__((constructor(102))) void stopSharedBlasWorkers() {
  auto* avail = static_cast<volatile int*>(dlsym(RTLD_DEFAULT, "blas_server_avail"));
  auto* shutdown = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "blas_thread_shutdown_"));
  if (avail && shutdown && *avail) shutdown();
}

}  // namespace

void blasThreadsFor(uint64_t) {
  noteLibraryRun();
  if (!setTimeoutVar) return;
  unsetenv("OPENBLAS_THREAD_TIMEOUT");
  setTimeoutVar = false;
}

bool blasHasThreads() { return openblas_get_num_threads && openblas_get_num_threads() > 1; }

SingleBlasThread::SingleBlasThread() {
  noteLibraryRun();
  if (!openblas_set_num_threads || !openblas_get_num_threads) return;
  saved = openblas_get_num_threads();
  if (saved > 1) openblas_set_num_threads(1);
}

SingleBlasThread::~SingleBlasThread() {
  if (saved > 1) openblas_set_num_threads(saved);
}
