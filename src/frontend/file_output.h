// Writing to file values: each text goes whole, or, when Ctrl-C stops the write before any of
// it went, not at all.
#pragma once
#include <cstddef>
#include "values/payload.h"

// Chooses how the newly opened record writes. A pipe, a terminal or a socket opened only to
// write is written unbuffered, straight to its descriptor: a write there can block, and Ctrl-C
// breaks it off, which the C library's buffer would answer by dropping what it held. Files on
// disk keep the buffer: their writes do not block on a reader.
void chooseWriteRoute(FileRec* rec);

// Writes n bytes of text and then m bytes of tail as one piece; the number of bytes written,
// n + m unless the system refused the write (a pipe whose reader has gone, a full disk, a
// file-size limit), and errno then says why. On a buffered file the refusal may be of what the
// buffer held from calls before, met as this piece needed its room: none of the piece went. Ctrl-C
// during a blocked write stops the command when nothing of the piece has gone yet; once part of
// it went, the rest follows, so that no piece is cut.
size_t writeFileText(FileRec* rec, const char* text, size_t n, const char* tail = nullptr, size_t m = 0);
