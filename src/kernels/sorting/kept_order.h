// What an in-place sort keeps of its array: stopped by an interrupt or an error, the sort
// leaves the array as it was, since the console promises the variables untouched.
#pragma once
#include <cstddef>
#include <cstring>
#include <exception>
#include "core/polled_copy.h"
#include "values/memory.h"

class KeptOrder {
 public:
  // Small arrays are kept inside the record: no allocation on the path of the sorts run most
  // often.
  KeptOrder(void* data, size_t bytes)
      : data_(data), bytes_(bytes), kept_(bytes > sizeof small_ ? m_malloc(bytes) : small_),
        exceptions_(std::uncaught_exceptions()) {
    try {
      if (bytes) copyPolled(kept_, data, bytes);
    } catch (...) {
      release();
      throw;
    }
  }
  ~KeptOrder() {
    if (bytes_ && std::uncaught_exceptions() > exceptions_) std::memcpy(data_, kept_, bytes_);
    release();
  }
  KeptOrder(const KeptOrder&) = delete;
  KeptOrder& operator=(const KeptOrder&) = delete;

 private:
  void release() {
    if (kept_ != small_) m_free(kept_, bytes_);
  }
  void* data_;
  size_t bytes_;
  alignas(16) unsigned char small_[4096];
  void* kept_;
  int exceptions_;
};
