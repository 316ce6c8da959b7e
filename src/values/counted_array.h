// A scratch array of the counted allocator, given back however its user ends (an error or the
// interrupt included); a size past memory is the allocation error.
#pragma once
#include <cstddef>
#include "values/memory.h"

template <class T>
class CountedArray {
 public:
  explicit CountedArray(size_t n) : bytes_(m_size_mul(n ? n : 1, sizeof(T))), p_(static_cast<T*>(m_malloc(bytes_))) {}
  ~CountedArray() { m_free(p_, bytes_); }
  CountedArray(const CountedArray&) = delete;
  CountedArray& operator=(const CountedArray&) = delete;
  T* data() const { return p_; }

 private:
  size_t bytes_;
  T* p_;
};
