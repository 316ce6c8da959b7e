// Growable work arrays of the integrators, from the counted allocator and freed on unwind.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "values/memory.h"

// The integrators call back into scripts, whose errors unwind through them: a destructor
// gives the array back, so no table of a failed integration outlives it.
// Work arrays alive now, across all integrations (a check that none outlives its call).
inline int64_t workBufsLive = 0;

template <class T>
class WorkBuf {
 public:
  WorkBuf() = default;
  explicit WorkBuf(uint64_t count) { resize(count); }
  ~WorkBuf() {
    if (!p_) return;
    m_free(p_, bytes_);
    --workBufsLive;
  }
  WorkBuf(const WorkBuf&) = delete;
  WorkBuf& operator=(const WorkBuf&) = delete;

  // Keeps the first elements; new ones are zero.
  void resize(uint64_t count) {
    size_t bytes = m_size_mul(count ? count : 1, sizeof(T));
    if (bytes <= bytes_) return;
    if (!p_) {
      // Zero from the system as it comes: an array of hundreds of megabytes (an integrand of
      // millions of numbers) costs no pass to clear, which would run between two polls.
      p_ = static_cast<T*>(m_calloc(bytes));
      ++workBufsLive;
      bytes_ = bytes;
      return;
    }
    p_ = static_cast<T*>(m_realloc(p_, bytes_, bytes));
    std::memset(reinterpret_cast<char*>(p_) + bytes_, 0, bytes - bytes_);
    bytes_ = bytes;
  }
  uint64_t capacity() const { return bytes_ / sizeof(T); }
  T* data() { return p_; }
  const T* data() const { return p_; }
  T& operator[](size_t k) { return p_[k]; }
  const T& operator[](size_t k) const { return p_[k]; }

 private:
  T* p_ = nullptr;
  size_t bytes_ = 0;
};
