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

void copyStreamed(void* to, const void* from, size_t bytes) {
#if defined(__SSE2__)
  char* d = static_cast<char*>(to);
  const char* s = static_cast<const char*>(from);
  // Up to the destination's first 16-byte boundary by a plain copy, then 64 bytes a step.
  const size_t lead = std::min(bytes, (16 - reinterpret_cast<uintptr_t>(d) % 16) % 16);
  std::memcpy(d, s, lead);
  d += lead, s += lead, bytes -= lead;
  size_t done = 0;
  while (done + 64 <= bytes) {
    const size_t end = std::min(bytes - bytes % 64, done + kPollBytes);
    for (; done < end; done += 64) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + done));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + done + 16));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + done + 32));
      const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + done + 48));
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + done), a);
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + done + 16), b);
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + done + 32), c);
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + done + 48), e);
    }
    _mm_sfence();  // ordered before an unwinding poll too
    pollInterrupt();
  }
  std::memcpy(d + done, s + done, bytes - done);
#else
  copyPolled(to, from, bytes);
#endif
}

}  // namespace

void copyIntoResult(void* to, const void* from, size_t bytes, size_t resultBytes) {
  if (resultBytes >= kStreamedCopyMin) copyStreamed(to, from, bytes);
  else copyPolled(to, from, bytes);
}
