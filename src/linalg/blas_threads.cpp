// Start-up setting of the BLAS library's worker threads.
#include "linalg/blas_threads.h"
#include <dlfcn.h>
#include <cstdlib>

namespace {

bool setTimeoutVar = false;

// The statically linked library reads its settings in an initialiser of default priority,
// which runs after this one.
__attribute__((constructor(101))) void shortBlasSpinAtStart() {
  if (!getenv("OPENBLAS_THREAD_TIMEOUT"))
    setTimeoutVar = setenv("OPENBLAS_THREAD_TIMEOUT", "4", 0) == 0;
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
  if (!setTimeoutVar) return;
  unsetenv("OPENBLAS_THREAD_TIMEOUT");
  setTimeoutVar = false;
}
