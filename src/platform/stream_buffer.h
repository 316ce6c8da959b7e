// The bytes a C stream has read ahead and not yet handed out, for readers that scan them in
// bulk instead of asking for one character at a time.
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
