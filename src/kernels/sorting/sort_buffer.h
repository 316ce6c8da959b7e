// The scratch array of a sort, given back however the sort ends (an interrupt included).
#pragma once
#include <cstddef>
#include "values/memory.h"

template <class T>
class SortBuffer {
 public:
  explicit SortBuffer(size_t n) : n_(n), p_(static_cast<T*>(m_malloc(n * sizeof(T)))) {}
  ~SortBuffer() { m_free(p_, n_ * sizeof(T)); }
  SortBuffer(const SortBuffer&) = delete;
  SortBuffer& operator=(const SortBuffer&) = delete;
  T* data() const { return p_; }

 private:
  size_t n_;
  T* p_;
};
