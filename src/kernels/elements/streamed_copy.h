// Copies into results larger than the caches, stored past the caches.
#pragma once
#include <cstddef>

// From this many bytes a result no longer stays in the last-level cache for its next reader:
// a copy into it stores past the caches, which spares reading each line of the fresh block
// before writing it (a third of the traffic of a plain copy).
constexpr size_t kStreamedCopyMin = size_t{32} << 20;

// The bytes of from into to (which do not overlap), polling the interrupt as copyPolled does:
// with stores that bypass the caches where the whole result the copy belongs to holds at least
// kStreamedCopyMin bytes, ordered before any later store; else a plain polled copy.
void copyIntoResult(void* to, const void* from, size_t bytes, size_t resultBytes);
// to[k] = -from[k] for k < n (the sign bit flipped, NaN's too), stored as copyIntoResult stores.
void negatedIntoResult(double* to, const double* from, size_t n, size_t resultBytes);
