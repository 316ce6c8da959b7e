// File writes as whole pieces: buffered for files on disk, straight to the descriptor otherwise.
#include "frontend/file_output.h"
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include "core/exits.h"

namespace {
// Both pieces through the descriptor; a write that stopped part-way goes on from there.
size_t writeDirect(int fd, const char* text, size_t n, const char* tail, size_t m) {
  iovec pieces[2] = {{const_cast<char*>(text), n}, {const_cast<char*>(tail), m}};
  iovec* at = pieces;
  int left = 2;
  size_t done = 0;
  while (left > 0 && at->iov_len == 0) ++at, --left;
  while (left > 0) {
    ssize_t w = writev(fd, at, left);
    if (w < 0) {
      if (errno != EINTR) break;
      // Nothing went yet: the command stops here as if the write had not begun.
      if (done == 0 && interruptDue()) takeInterrupt();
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

size_t writeBuffered(FILE* f, const char* text, size_t n, const char* tail, size_t m) {
  size_t done = n ? fwrite(text, 1, n, f) : 0;
  if (done == n && m) done += fwrite(tail, 1, m, f);
  return done;
}
}  // namespace

void chooseWriteRoute(FileRec* rec) {
  rec->direct = 0;
  // A stream that also reads keeps its buffer, which its reads need.
  if (rec->mode & (FILE_MODE_R | FILE_MODE_PLUS)) return;
  struct stat st;
  if (fstat(fileno(rec->file), &st) != 0 || S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)) return;
  if (setvbuf(rec->file, nullptr, _IONBF, 0) == 0) rec->direct = 1;
}

size_t writeFileText(FileRec* rec, const char* text, size_t n, const char* tail, size_t m) {
  if (rec->direct) return writeDirect(fileno(rec->file), text, n, tail, m);
  return writeBuffered(rec->file, text, n, tail, m);
}
