// Copies into results larger than the caches, stored past the caches.
#include "kernels/elements/streamed_copy.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "core/exits.h"
#include "core/polled_copy.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The 16 bytes a step stores: as loaded, or each double's sign bit flipped (exactly -x, a NaN's
// sign included, as the negation the compiler emits).
#if defined(__SSE2__)
template <bool Negate>
inline __m128i streamedLane(const char* s) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  return Negate ? _mm_xor_si128(a, _mm_set1_epi64x(INT64_MIN)) : a;
}
#endif

template <bool Negate>
void plainPiece(char* d, const char* s, size_t bytes) {
  if (!Negate) {
    std::memcpy(d, s, bytes);
    return;
  }
  for (size_t k = 0; k < bytes; k += sizeof(double)) {
    double x;
    std::memcpy(&x, s + k, sizeof x);
    x = -x;
    std::memcpy(d + k, &x, sizeof x);
  }
}

template <bool Negate>
void copyStreamed(void* to, const void* from, size_t bytes) {
#if defined(__SSE2__)
  char* d = static_cast<char*>(to);
  const char* s = static_cast<const char*>(from);
  // Up to the destination's first 16-byte boundary by a plain copy, then 64 bytes a step.
  const size_t lead = std::min(bytes, (16 - reinterpret_cast<uintptr_t>(d) % 16) % 16);
  plainPiece<Negate>(d, s, lead);
  d += lead, s += lead, bytes -= lead;
  size_t done = 0;
  while (done + 64 <= bytes) {
    const size_t end = std::min(bytes - bytes % 64, done + kPollBytes);
    for (; done < end; done += 64) {
      const __m128i a = streamedLane<Negate>(s + done);
      const __m128i b = streamedLane<Negate>(s + done + 16);
      const __m128i c = streamedLane<Negate>(s + done + 32);
      const __m128i e = streamedLane<Negate>(s + done + 48);
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + done), a);
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + done + 16), b);
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + done + 32), c);
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + done + 48), e);
    }
    _mm_sfence();  // ordered before an unwinding poll too
    pollInterrupt();
  }
  plainPiece<Negate>(d + done, s + done, bytes - done);
#else
  if (!Negate) {
    copyPolled(to, from, bytes);
  } else {
    const double* s = static_cast<const double*>(from);
    double* d = static_cast<double*>(to);
    mapByStretches(s, d, bytes / sizeof(double), [](double x) { return -x; });
  }
#endif
}

}  // namespace

void copyIntoResult(void* to, const void* from, size_t bytes, size_t resultBytes) {
  if (resultBytes >= kStreamedCopyMin) copyStreamed<false>(to, from, bytes);
  else copyPolled(to, from, bytes);
}

void negatedIntoResult(double* to, const double* from, size_t n, size_t resultBytes) {
  if (resultBytes >= kStreamedCopyMin) copyStreamed<true>(to, from, n * sizeof(double));
  else mapByStretches(from, to, n, [](double x) { return -x; });
}
