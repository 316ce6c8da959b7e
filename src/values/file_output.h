// Writing to file values: each text goes whole, or, when Ctrl-C stops the write before any of
// it went, not at all; a text longer than a pipe takes at once, which its reader keeps waiting,
// may be stopped after a part of it went.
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
// buffer held from calls before, met as this piece needed its room: none of the piece went.
// Ctrl-C while the write waits (a pipe or a terminal that takes nothing) stops the command within
// a quarter of a second: before any of the piece went, or, for a piece longer than PIPE_BUF
// (4096 bytes) into a pipe, after the part the pipe took, which stays there. A piece of at most
// PIPE_BUF bytes into a pipe goes whole or not at all.
size_t writeFileText(FileRec* rec, const char* text, size_t n, const char* tail = nullptr, size_t m = 0);
