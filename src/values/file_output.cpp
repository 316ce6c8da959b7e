// File writes as whole pieces: buffered for files on disk, straight to the descriptor otherwise.
#include "values/file_output.h"
#include <poll.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <climits>
#include <cerrno>
#include <cstdio>
#include "core/exits.h"
#include "platform/stream_buffer.h"

namespace {
// Waits until the descriptor takes a write, looking at Ctrl-C between waits of a quarter second:
// a pipe whose reader does not read, or a terminal held by Ctrl-S, keeps the call no longer
// than that once Ctrl-C is pressed, and the command stops there. A descriptor in error is left
// to the write, which says why.
void awaitRoom(int fd) {
  pollfd p{fd, POLLOUT, 0};
  for (;;) {
    int r = poll(&p, 1, 250);
    if (r > 0 || (r < 0 && errno != EINTR)) return;
    if (interruptDue()) takeInterrupt();
  }
}

// The first pieces of at[0..left) up to `most` bytes in all, into out; their count.
int firstBytes(const iovec* at, int left, size_t most, iovec* out) {
  int k = 0;
  for (; k < left && most > 0; ++k) {
    size_t n = at[k].iov_len < most ? at[k].iov_len : most;
    out[k] = {at[k].iov_base, n};
    most -= n;
  }
  return k;
}

// Both pieces through the descriptor; a write that stopped part-way goes on from there. Where
// the write may wait (kWaits), each write waits for room first; into a pipe, which then takes
// PIPE_BUF bytes without waiting, a text longer than that goes PIPE_BUF bytes at a time, so that
// no write waits past the look at Ctrl-C. So a text the reader keeps waiting is stopped by
// Ctrl-C before any of it went, or, once the pipe took a part of it, after that part.
enum WriteWait { kNever, kWaits, kPipe };
size_t writeDirect(int fd, const char* text, size_t n, const char* tail, size_t m, WriteWait wait) {
  iovec pieces[2] = {{const_cast<char*>(text), n}, {const_cast<char*>(tail), m}};
  iovec* at = pieces;
  int left = 2;
  size_t done = 0;
  while (left > 0 && at->iov_len == 0) ++at, --left;
  while (left > 0) {
    if (wait != kNever) awaitRoom(fd);
    iovec part[2];
    int count = wait == kPipe ? firstBytes(at, left, PIPE_BUF, part) : 0;
    ssize_t w = wait == kPipe ? writev(fd, part, count) : writev(fd, at, left);
    if (w < 0) {
      if (errno != EINTR) break;
      if (interruptDue()) takeInterrupt();
      continue;
    }
    if (w == 0) break;
    done += static_cast<size_t>(w);
    size_t k = static_cast<size_t>(w);
    while (left > 0 && k >= at->iov_len) k -= at->iov_len, ++at, --left;
    if (left > 0) {
      at->iov_base = static_cast<char*>(at->iov_base) + k;
      at->iov_len -= k;
    }
  }
  return done;
}

// The piece goes into the buffer whole: when it has no room for it, what it holds is written
// out first. So each write of the system ends where a piece ends, and another process appending
// to the file never finds a piece cut by one of its own; and a refusal met there is this call's,
// which then writes nothing of its piece. A piece longer than the buffer of a file opened to
// append goes in one write of its own, as the C library would cut it at its buffer's size.
size_t writeBuffered(FileRec* rec, const char* text, size_t n, const char* tail, size_t m) {
  FILE* f = rec->file;
  if (streamWriteRoom(f) < n + m) {
    if (fflush(f) != 0) return 0;
    if ((rec->mode & FILE_MODE_A) && n + m > streamBufferSize(f)) return writeDirect(fileno(f), text, n, tail, m, kNever);
  }
  size_t done = n ? fwrite(text, 1, n, f) : 0;
  if (done == n && m) done += fwrite(tail, 1, m, f);
  return done;
}
}  // namespace

void chooseWriteRoute(FileRec* rec) {
  rec->direct = 0;
  struct stat st;
  bool disk = fstat(fileno(rec->file), &st) != 0 || S_ISREG(st.st_mode) || S_ISBLK(st.st_mode);
  // A stream that also reads keeps its buffer, which its reads need.
  if (disk || (rec->mode & (FILE_MODE_R | FILE_MODE_PLUS))) {
    // A file opened to append has its buffer made now, so that its size, which decides the
    // pieces written past it, is known from the first write on.
    if (disk && (rec->mode & FILE_MODE_A)) setvbuf(rec->file, nullptr, _IOFBF, 0);
    return;
  }
  if (setvbuf(rec->file, nullptr, _IONBF, 0) == 0) rec->direct = S_ISFIFO(st.st_mode) ? 2 : 1;
}

size_t writeFileText(FileRec* rec, const char* text, size_t n, const char* tail, size_t m) {
  errno = 0;
  size_t done = rec->direct ? writeDirect(fileno(rec->file), text, n, tail, m, rec->direct == 2 ? kPipe : kWaits)
                            : writeBuffered(rec, text, n, tail, m);
  // A short write with no reason given (a write of the system that took nothing) is still a
  // refusal, and its caller says why.
  if (done != n + m && errno == 0) errno = EIO;
  return done;
}
