// The free-record stack shared by the multiprecision pools.
#pragma once
#include <cstddef>
#include <cstdint>
#include "values/memory.h"

// Records are made in batches and kept on the stack for the next value, until release() gives
// them all back to the system.
template <class T>
struct RecordStack {
  static constexpr uint32_t kFirstCap = 32;
  // A batch takes milliseconds at most: a stack grown to millions by a large value would
  // otherwise remake all of them at once, a second and more that no interrupt reaches, where
  // the caller's loop polls between the records it takes.
  static constexpr uint32_t kBatchMax = 1u << 16;
  T** items = nullptr;
  uint32_t size = 0;  // records on the stack
  uint32_t cap = 0;

  // The first take fills firstBatch records; an empty stack refills to its capacity, or to
  // kBatchMax records when that is less.
  template <class Make>
  T* take(uint32_t firstBatch, Make make) {
    if (!items) {
      reserve(kFirstCap);
      fill(firstBatch, make);
    } else if (size == 0) {
      fill(cap < kBatchMax ? cap : kBatchMax, make);
    }
    return items[--size];
  }

  void give(T* x) {
    if (!items) reserve(kFirstCap);
    else if (size == cap) reserve(cap * 2);
    items[size++] = x;
  }

  // Every record on the stack goes, each by `destroy` (which answers the bytes it freed), and
  // the stack's room with them: the next take starts as the first did. Answers the bytes.
  template <class Destroy>
  size_t release(Destroy destroy) {
    size_t given = size_t(cap) * sizeof(T*);
    while (size) given += destroy(items[--size]);
    m_free(items, size_t(cap) * sizeof(T*));
    items = nullptr;
    cap = 0;
    return given;
  }

 private:
  void reserve(uint32_t n) {
    items = static_cast<T**>(m_realloc(items, cap * sizeof(T*), n * sizeof(T*)));
    cap = n;
  }
  // Each record counts as soon as it exists, so a failed batch leaves the stack consistent.
  template <class Make>
  void fill(uint32_t n, Make make) {
    while (size < n) items[size++] = make();
  }
};
