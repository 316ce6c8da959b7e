// The bytes a C stream has read ahead and not yet handed out, for readers that scan them in
// bulk instead of asking for one character at a time; and the room left in its write buffer,
// for writers that keep each piece of text whole in one write of the system.
#pragma once
#include <cstddef>
#include <cstdio>

// The stream's read-ahead [*begin, *end), empty where the C library keeps it out of reach;
// the reader then takes characters one by one, which refills it.
void streamReadAhead(FILE* f, const char** begin, const char** end);
// Hands out the first n bytes of the read-ahead, as n reads of a character would.
void streamConsume(FILE* f, size_t n);
// Puts back the last n bytes handed out, which were `bytes`, so that the next read starts
// where these did: a file seeks back; a pipe, terminal or device, which cannot, has them pushed
// back (the C library keeps any number) when they are at most mostPushed, and else keeps none
// of them back. False when they were not given back.
bool streamGiveBack(FILE* f, const char* bytes, size_t n, size_t mostPushed);
// The bytes a write of the stream can still put into its buffer with no write of the system:
// 0 when the stream is not writing into a full buffer (it read last, was never written, or is
// line-buffered), and where the C library keeps the buffer out of reach.
size_t streamWriteRoom(FILE* f);
// The size of the stream's buffer; 0 before it has one, and out of the C library's reach.
size_t streamBufferSize(FILE* f);
