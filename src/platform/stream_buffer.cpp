// The read-ahead of a C stream: glibc's read pointers, which its own getc macro reads too.
#include "platform/stream_buffer.h"
#include <sys/types.h>
#include <unistd.h>

void streamReadAhead(FILE* f, const char** begin, const char** end) {
#ifdef __GLIBC__
  *begin = f->_IO_read_ptr;
  *end = f->_IO_read_ptr < f->_IO_read_end ? f->_IO_read_end : f->_IO_read_ptr;
#else
  (void)f;
  *begin = *end = nullptr;
#endif
}

void streamConsume(FILE* f, size_t n) {
#ifdef __GLIBC__
  f->_IO_read_ptr += n;
#else
  for (; n > 0; --n) getc(f);
#endif
}

size_t streamWriteRoom(FILE* f) {
#ifdef __GLIBC__
  // The room the C library's own write fills before it writes anything out. A stream that read
  // last, was never written or is line-buffered keeps its write end at its write pointer.
  return f->_IO_write_end > f->_IO_write_ptr ? static_cast<size_t>(f->_IO_write_end - f->_IO_write_ptr) : 0;
#else
  (void)f;
  return 0;
#endif
}

size_t streamBufferSize(FILE* f) {
#ifdef __GLIBC__
  return f->_IO_buf_end > f->_IO_buf_base ? static_cast<size_t>(f->_IO_buf_end - f->_IO_buf_base) : 0;
#else
  (void)f;
  return 0;
#endif
}

bool streamGiveBack(FILE* f, const char* bytes, size_t n, size_t mostPushed) {
  if (n == 0) return true;
  // A seek frees what was pushed back before, so only a stream that can seek is asked to. A
  // device may seek and still not go back before where it stands (/dev/zero stays at 0).
  if (lseek(fileno(f), 0, SEEK_CUR) >= 0 && fseeko(f, -static_cast<off_t>(n), SEEK_CUR) == 0) return true;
  if (n > mostPushed) return false;
  for (size_t k = n; k-- > 0;) ungetc(static_cast<unsigned char>(bytes[k]), f);
  return true;
}
