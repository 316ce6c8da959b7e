// The remainder a % b of two doubles: fmod's exact value, without its long division when
// both are whole numbers, as loop counters and indices mostly are.
#pragma once
#include <cmath>
#include <cstdint>

inline double realRemainder(double a, double b) {
  // Whole numbers below 2^53 convert exactly, so the integer remainder is fmod's; it keeps
  // the sign of a, zero included (-4 % 2 is -0).
  constexpr double kExact = 9007199254740992.0;
  constexpr double kInt32 = 2147483648.0;  // the 32-bit division is the quicker one
  if (std::fabs(a) < kInt32 && std::fabs(b) < kInt32 && b != 0) {
    auto ia = static_cast<int32_t>(a), ib = static_cast<int32_t>(b);
    if (static_cast<double>(ia) == a && static_cast<double>(ib) == b) {
      int32_t r = ia % ib;
      return r == 0 ? std::copysign(0.0, a) : static_cast<double>(r);
    }
  } else if (std::fabs(a) < kExact && std::fabs(b) < kExact && b != 0) {
    auto ia = static_cast<int64_t>(a), ib = static_cast<int64_t>(b);
    if (static_cast<double>(ia) == a && static_cast<double>(ib) == b) {
      int64_t r = ia % ib;
      return r == 0 ? std::copysign(0.0, a) : static_cast<double>(r);
    }
  }
  return std::fmod(a, b);
}
