// The order of two strings as the comparison operators read them: unsigned bytes up to the
// first zero byte, as strcmp orders them.
#pragma once
#include <cstring>

// -1, 0 or 1. The first two bytes are compared here: strings compared in a loop mostly differ
// within them or are a single character, and those then cost no library call.
inline int textOrderSign(const char* a, const char* b) {
  for (int k = 0; k < 2; ++k) {
    auto x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
    if (x != y || x == 0) return (x > y) - (x < y);
  }
  int c = strcmp(a + 2, b + 2);
  return (c > 0) - (c < 0);
}
