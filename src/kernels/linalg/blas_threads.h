// Keeps the BLAS library's idle worker threads from using processor time.
#pragma once
#include <cstdint>

// OpenBLAS workers spin for about 2^28 cycles after start-up and after every job before they
// sleep, which a console waiting for a key pays in processor time (close to a second on a
// many-core machine). A statically linked library is told at start-up to spin for 2^23
// cycles instead, a few milliseconds: long enough to carry the workers awake from one job to
// the next of a loop, and from one command to the next of lines that come in a burst (the
// console's round trip of a line is about a millisecond; waking the workers costs a tenth of
// a millisecond or more, a few per cent of a threaded 1000 x 1000 product), and short enough
// that the console at rest costs nothing a few milliseconds after a command.
// A shared library has started its workers before the program runs: they are stopped at
// start-up and come back with the first shared-out job.

// Called before a library job of the given size (floating-point operations): the first call
// gives programs started from the console back the environment that the user set. Each notes
// the job as a run that no poll reaches (noteLibraryRun, core/exits.h).
void blasThreadsFor(uint64_t flops);

// True when the BLAS library shares a large job among more than one thread.
bool blasHasThreads();

// While alive, BLAS calls run on the calling thread alone (and, made, it notes a library run): for runs of many small calls (the
// blocks of a sparse factor), where waking the workers for each costs more than they save,
// and far more when other programs keep the processors busy.
class SingleBlasThread {
 public:
  SingleBlasThread();
  ~SingleBlasThread();
  SingleBlasThread(const SingleBlasThread&) = delete;
  SingleBlasThread& operator=(const SingleBlasThread&) = delete;

 private:
  int saved = 0;
};
