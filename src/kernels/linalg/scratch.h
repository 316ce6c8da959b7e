// Work arrays of the solvers, taken from the value pools and given back when they go.
#pragma once
#include <cmath>
#include <cstdint>
#include "values/memory.h"
#include "values/pools.h"

// Element count of a rows x cols result; one past what a value can hold is the allocation
// error (factors such as an n x n V can be far larger than the value they come from).
inline uint32_t checkedLen(uint64_t rows, uint64_t cols) {
  uint64_t n = rows * cols;  // both below 2^32, so this cannot wrap
  if (n > UINT32_MAX) allocFailed(m_size_mul(n, sizeof(double)));
  return static_cast<uint32_t>(n);
}

// The element count of a container's work array sized by a dimension the user chose, once
// its bytes pass the checked arithmetic and the memory the system could give now: a
// dimension beyond memory is the allocation error at once, with the bytes it would take,
// rather than a fill the interrupt cannot stop and the process killed for memory.
template <class T>
size_t workCount(uint64_t n) {
  uint64_t bytes = m_size_mul(n, sizeof(T));
  if (!m_request_possible(bytes)) allocFailed(bytes);
  refuseBeyondMemory(bytes);
  return static_cast<size_t>(n);
}

// Whether a LAPACK workspace query's answer is a count the library's 32-bit sizes can name.
inline bool workFits(double query) { return query < 2147483647.0; }

// Workspace size the library asks for (at least the given floor; past a 32-bit count, the
// largest one).
inline int askedWork(double query, int floor) {
  double q = std::ceil(query);
  if (!workFits(q)) q = 2147483647.0;
  int w = static_cast<int>(q);
  return w > floor ? w : floor;
}

// Pool records, so that an allocation failure is the ordinary run-time error; an error
// raised while one is held unwinds through the destructor, which gives it back.
class Scratch {
 public:
  explicit Scratch(uint64_t count) {
    if (count == 0) count = 1;  // pools hand out no empty records
    if (count > UINT32_MAX) allocFailed(m_size_mul(count, sizeof(double)));
    m_ = allocRealMat(static_cast<uint32_t>(count), static_cast<uint32_t>(count), 1);
  }
  ~Scratch() { releaseMat(m_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  double* data() { return m_->rdata; }
  double& operator[](size_t k) { return m_->rdata[k]; }

 private:
  Value* m_;
};

// Integer work arrays (pivots) from the counted allocator.
class IntScratch {
 public:
  explicit IntScratch(uint64_t count)
      : bytes_(m_size_mul(count ? count : 1, sizeof(int32_t))),
        p_(static_cast<int32_t*>(m_malloc(bytes_))) {}
  ~IntScratch() { m_free(p_, bytes_); }
  IntScratch(const IntScratch&) = delete;
  IntScratch& operator=(const IntScratch&) = delete;
  int32_t* data() { return p_; }
  int32_t& operator[](size_t k) { return p_[k]; }

 private:
  size_t bytes_;
  int32_t* p_;
};
