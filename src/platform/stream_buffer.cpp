// The read-ahead of a C stream: glibc's read pointers, which its own getc macro reads too.
#include "platform/stream_buffer.h"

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
