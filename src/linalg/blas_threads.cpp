// Start-up setting of the BLAS library's worker threads.
#include "linalg/blas_threads.h"
#include <cstdlib>

namespace {

bool setTimeoutVar = false;

// The statically linked library reads its settings in an initialiser of default priority,
// which runs after this one. A library loaded as a shared object has read them already, and
// its workers keep their own spin.
__attribute__((constructor(101))) void shortBlasSpinAtStart() {
  if (!getenv("OPENBLAS_THREAD_TIMEOUT"))
    setTimeoutVar = setenv("OPENBLAS_THREAD_TIMEOUT", "4", 0) == 0;
}

}  // namespace

void blasThreadsFor(uint64_t) {
  if (!setTimeoutVar) return;
  unsetenv("OPENBLAS_THREAD_TIMEOUT");
  setTimeoutVar = false;
}
