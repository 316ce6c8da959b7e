// Copies and fills of blocks a user may make gigabytes long, polling the interrupt between
// pieces of kPollBytes: the first touch of fresh pages alone can take a second per 400 MB.
#pragma once
#include <cstddef>
#include <cstring>
#include "core/exits.h"

inline void copyPolled(void* to, const void* from, size_t bytes) {
  char* d = static_cast<char*>(to);
  const char* s = static_cast<const char*>(from);
  for (; bytes > kPollBytes; d += kPollBytes, s += kPollBytes, bytes -= kPollBytes) {
    std::memcpy(d, s, kPollBytes);
    pollInterrupt();
  }
  std::memcpy(d, s, bytes);
}

inline void fillPolled(void* p, int byte, size_t bytes) {
  char* d = static_cast<char*>(p);
  for (; bytes > kPollBytes; d += kPollBytes, bytes -= kPollBytes) {
    std::memset(d, byte, kPollBytes);
    pollInterrupt();
  }
  std::memset(d, byte, bytes);
}
