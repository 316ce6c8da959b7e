// Random-variate base generator: a combined multiplicative congruential generator.
// Two prime-modulus generators combined by difference give a long period from two
// 31-bit seeds; all arithmetic stays exact in 64-bit integers.
#include "platform/ranlib.h"

namespace {
constexpr int64_t M1 = 2147483563, A1 = 40014;
constexpr int64_t M2 = 2147483399, A2 = 40692;
int64_t s1 = 1234567890, s2 = 123456789;

int64_t reduceSeed(int64_t seed, int64_t m) {
  int64_t r = seed % (m - 1);
  if (r < 0) r += m - 1;
  return r + 1;  // 1 .. m-1: zero would stick
}
}  // namespace

void setall(int32_t seed1, int32_t seed2) {
  s1 = reduceSeed(seed1, M1);
  s2 = reduceSeed(seed2, M2);
}

void getsd(int32_t* seed1, int32_t* seed2) {
  *seed1 = static_cast<int32_t>(s1);
  *seed2 = static_cast<int32_t>(s2);
}

int32_t ignlgi() {
  s1 = (s1 * A1) % M1;
  s2 = (s2 * A2) % M2;
  int64_t z = s1 - s2;
  if (z < 1) z += M1 - 1;
  return static_cast<int32_t>(z);
}

double genunf(double lo, double hi) {
  return lo + (hi - lo) * (static_cast<double>(ignlgi()) * 4.656613057391769e-10);
}

int32_t ignuin(int32_t lo, int32_t hi) {
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  // Rejection keeps every value equally likely.
  uint64_t limit = (2147483562ull / span) * span;
  uint64_t k;
  do k = static_cast<uint64_t>(ignlgi()) - 1; while (k >= limit);
  return static_cast<int32_t>(static_cast<int64_t>(lo) + static_cast<int64_t>(k % span));
}
