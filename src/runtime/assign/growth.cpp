// Growth of values past their end, by element family, and the working-buffer routines.
#include "runtime/assign/growth.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "core/exits.h"
#include "platform/imath.h"
#include "values/bigint.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/list_front.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/value_state.h"

namespace {

// Records of the last gmat bucket own their buffers and may be enlarged where they lie.
bool isBigGmat(const Value* m) { return m->libidx >= GMAT_BUCKETS - 1; }

// Element count rows x cols of a value about to be made; a count that no record can hold is
// the allocation error (elemSize bytes each, for the message).
uint32_t checkedCount(uint64_t rows, uint64_t cols, uint64_t elemSize) {
  uint64_t n = rows * cols;  // both below 2^32: no overflow
  if (n > UINT32_MAX) allocFailed(n > UINT64_MAX / elemSize ? UINT64_MAX : n * elemSize);
  return static_cast<uint32_t>(n);
}

// An index typed by the user may ask for gigabytes: fills and copies poll the interrupt
// between blocks (core/polled_copy.h); elements made one by one poll once a poll period.

// Pointers moved in blocks of kPollPeriod; an interrupt between blocks runs undo(copied) first,
// which must leave every record as it was.
template <class Undo>
void movePointersPolled(void* to, const void* from, uint32_t n, Undo undo) {
  auto* d = static_cast<char*>(to);
  const auto* s = static_cast<const char*>(from);
  for (uint32_t k = 0; k < n; k += kPollPeriod) {
    if (interruptDue()) {
      undo(k);
      takeInterrupt();
    }
    const uint32_t block = n - k < kPollPeriod ? n - k : kPollPeriod;
    memcpy(d + size_t(k) * sizeof(void*), s + size_t(k) * sizeof(void*), size_t(block) * sizeof(void*));
  }
}

// ---- element families with a flat buffer ----

struct RealFamily {
  using T = double;
  static T* data(Value* m) { return m->rdata; }
  static uint64_t room(const Value* m) { return m->cap; }
  static Value* make(uint32_t rows, uint32_t cols) {
    uint32_t n = checkedCount(rows, cols, sizeof(T));
    refuseBeyondMemory(uint64_t(n) * sizeof(T));
    return allocRealMat(n, rows, cols);
  }
  static bool big(uint32_t n) { return realBucketFor(n) >= REAL_BUCKETS - 1; }
  static void settle(Value* m) {
    m->l1type = L1_RM;
    m->l2type = L2_REAL_MATRIX;
  }
};

struct IntFamily {
  using T = int32_t;
  static T* data(Value* m) { return intData(m); }
  static uint64_t room(const Value* m) { return m->cap / sizeof(T); }
  static Value* make(uint32_t rows, uint32_t cols) {
    refuseBeyondMemory(uint64_t(checkedCount(rows, cols, sizeof(T))) * sizeof(T));
    return newIntMat(rows, cols);
  }
  static bool big(uint32_t n) { return gmatBucketFor(uint64_t(n) * sizeof(T)) >= GMAT_BUCKETS - 1; }
  // An integer scalar grown where it lies becomes an integer matrix.
  static void settle(Value* m) {
    m->l1type = L1_IM;
    m->l2type = L2_INT_MATRIX;
  }
};

// Byte and binary records share the layout; a grown record keeps its kind in place, and a
// new one has the kind that Make gives.
template <Value* (*Make)(uint32_t, uint32_t)>
struct ByteFamily {
  using T = uint8_t;
  static T* data(Value* m) { return byteData(m); }
  static uint64_t room(const Value* m) { return m->cap; }
  static Value* make(uint32_t rows, uint32_t cols) {
    refuseBeyondMemory(checkedCount(rows, cols, 1));
    return Make(rows, cols);
  }
  static bool big(uint32_t n) { return gmatBucketFor(n) >= GMAT_BUCKETS - 1; }
  static void settle(Value*) {}
};
using ByteMatFamily = ByteFamily<newByteMat>;
using BinaryMatFamily = ByteFamily<newBinaryMat>;
// A byte or binary value grown by columns is a byte matrix, in place as in a new record.
struct ByteColumnsFamily : ByteMatFamily {
  static void settle(Value* m) { m->l2type = L2_BYTE_MATRIX; }
};

// Buffers past the fixed pool buckets fit their request exactly, so a value appended to one
// element at a time would be copied at every step. A record grown to that size gets half as
// much again as room, and later appends find it.
// A record made by make(1, room) for a elements of `size` bytes, half as much again where that
// still fits a record, then shaped rows x cols with its a elements.
template <class Make>
Value* shapedWithRoom(uint32_t rows, uint32_t cols, uint32_t a, size_t size, Make make) {
  uint64_t room = uint64_t(a) + a / 2;
  if (room > UINT32_MAX / size) room = a;
  Value* n = make(static_cast<uint32_t>(room));
  n->nrows = rows;
  n->ncols = cols;
  n->len = a;
  return n;
}

template <class F>
Value* withSlack(uint32_t rows, uint32_t cols, uint32_t a) {
  return shapedWithRoom(rows, cols, a, sizeof(typename F::T), [](uint32_t room) { return F::make(1, room); });
}

// New elements at the end: rows added under the same columns, or columns added to one row.
// The old elements keep their offsets, so an unshared record with room grows where it lies.
template <class F>
Value* appendGrow(Value** slot, Value* m, uint32_t rows, uint32_t cols) {
  using T = typename F::T;
  uint32_t a = checkedCount(rows, cols, sizeof(T));
  if (!isShared(m) && F::room(m) >= a) {
    fillPolled(F::data(m) + m->len, 0, size_t(a - m->len) * sizeof(T));
    m->nrows = rows;
    m->ncols = cols;
    m->len = a;
    if (a > 1) F::settle(m);
    return m;
  }
  Value* n = F::big(a) ? withSlack<F>(rows, cols, a) : F::make(rows, cols);
  copyPolled(F::data(n), F::data(m), size_t(m->len) * sizeof(T));
  fillPolled(F::data(n) + m->len, 0, size_t(a - m->len) * sizeof(T));
  return replaceInSlot(slot, m, n);
}

// Each old row i goes to the start of row i of a zeroed rows x cols block.
template <class T>
void copyRowsInto(T* to, uint32_t cols, const T* from, uint32_t nrows, uint32_t ncols) {
  for (uint32_t i = 0; i < nrows; ++i) {
    pollEvery(i);
    copyPolled(to + size_t(i) * cols, from + size_t(i) * ncols, size_t(ncols) * sizeof(T));
  }
}

// Columns added (and maybe rows): every row moves, so a new record always serves.
template <class F>
Value* blockGrow(Value** slot, Value* m, uint32_t rows, uint32_t cols) {
  using T = typename F::T;
  Value* n = F::make(rows, cols);
  fillPolled(F::data(n), 0, size_t(n->len) * sizeof(T));
  copyRowsInto(F::data(n), cols, F::data(m), m->nrows, m->ncols);
  return replaceInSlot(slot, m, n);
}

// Columns added to a value of one row are elements at its end: they take the room an append
// keeps, or a row grown by x[1, k] = v would be copied whole at every step.
template <class F, class OneRow = F>
Value* columnsGrow(Value** slot, Value* m, uint32_t cols) {
  if (m->nrows == 1) return appendGrow<OneRow>(slot, m, 1, cols);
  return blockGrow<F>(slot, m, m->nrows, cols);
}

// ---- complex ----

// The grown elements of a part of an unshared complex value: its own tail zeroed, or for a
// shared part a private grown copy (an unlinked temporary). Nothing else changes yet, so an
// interrupt leaves the value as it was.
Value* preparePart(Value* part, uint32_t rows, uint32_t cols, uint32_t a) {
  if (!isShared(part)) {
    fillPolled(part->rdata + part->len, 0, size_t(a - part->len) * sizeof(double));
    return part;
  }
  Value* q = RealFamily::big(a) ? withSlack<RealFamily>(rows, cols, a) : allocRealMat(a, rows, cols);
  copyPolled(q->rdata, part->rdata, size_t(part->len) * sizeof(double));
  fillPolled(q->rdata + part->len, 0, size_t(a - part->len) * sizeof(double));
  return q;
}

// The part as grown: a private copy takes the complex value's link from the shared part.
Value* commitPart(Value* part, Value* grown, uint32_t rows, uint32_t cols, uint32_t a) {
  if (grown != part) {
    linkMat(grown);
    ucReleaseMat(part);
    return grown;
  }
  part->nrows = rows;
  part->ncols = cols;
  part->len = a;
  RealFamily::settle(part);
  return part;
}

// A part may stay where it lies only when it has room; a shared part is replaced anyway.
bool partFits(const Value* part, uint32_t a) { return isShared(part) || part->cap >= a; }

// A zero complex value of rows x cols elements (a of them) for an append; past the fixed
// buckets, which fit their request exactly, each part gets half as much again as room, as a
// real value does, or a value appended to one element at a time would copy both parts at
// every step.
Value* zeroComplexWithSlack(uint32_t rows, uint32_t cols, uint32_t a) {
  if (!RealFamily::big(a)) return zeroComplexBlock(rows, cols);
  Value* z = shapedWithRoom(rows, cols, a, sizeof(double), [](uint32_t room) {
    refuseBeyondMemory(uint64_t(room) * 2 * sizeof(double));
    return allocCompMat(room, 1, room);
  });
  for (Value* part : {compParts(z)->re, compParts(z)->im}) {
    part->nrows = rows;
    part->ncols = cols;
    part->len = a;
    RealFamily::settle(part);
    fillPolled(part->rdata, 0, size_t(a) * sizeof(double));
  }
  return z;
}

Value* cvAppendGrow(Value** slot, Value* z, uint32_t rows, uint32_t cols) {
  uint32_t a = checkedCount(rows, cols, 2 * sizeof(double));
  CompParts* p = compParts(z);
  if (!isShared(z) && partFits(p->re, a) && partFits(p->im, a)) {
    Value* re = preparePart(p->re, rows, cols, a);
    Value* im = preparePart(p->im, rows, cols, a);
    p->re = commitPart(p->re, re, rows, cols, a);
    p->im = commitPart(p->im, im, rows, cols, a);
    z->nrows = rows;
    z->ncols = cols;
    z->len = a;
    z->l2type = L2_COMPLEX_MATRIX;
    return z;
  }
  Value* n = zeroComplexWithSlack(rows, cols, a);
  copyPolled(compParts(n)->re->rdata, p->re->rdata, size_t(z->len) * sizeof(double));
  copyPolled(compParts(n)->im->rdata, p->im->rdata, size_t(z->len) * sizeof(double));
  return replaceInSlot(slot, z, n);
}

Value* cvBlockGrow(Value** slot, Value* z, uint32_t rows, uint32_t cols) {
  Value* n = zeroComplexBlock(rows, cols);
  copyRowsInto(compParts(n)->re->rdata, cols, compParts(z)->re->rdata, z->nrows, z->ncols);
  copyRowsInto(compParts(n)->im->rdata, cols, compParts(z)->im->rdata, z->nrows, z->ncols);
  return replaceInSlot(slot, z, n);
}

// The real value's rows in the top-left corner of a zero complex value of the new shape.
Value* toComp(Value** slot, Value* m, uint32_t rows, uint32_t cols) {
  Value* n = zeroComplexBlock(rows, cols);
  copyRowsInto(compParts(n)->re->rdata, cols, m->rdata, m->nrows, m->ncols);
  return replaceInSlot(slot, m, n);
}

// ---- numbers held by pointer ----

// Each number is its own record with its own digits; a request is weighed with what the
// allocator adds to each of the two blocks.
constexpr uint64_t kBlockOverhead = 16;
uint64_t numberBytes(uint64_t recordSize) {
  return sizeof(void*) + recordSize + uint64_t(valueState().max_mantissa_nbits + 7) / 8 + 2 * kBlockOverhead;
}

struct MpfFamily {
  using E = Mpf;
  static E* zero() { return allocMpf(); }
  static void give(E* x) { freeMpf(x); }
  static void copy(E* from, E* to) { copyMpfTo(from, to); }
  static Value* makeEmpty(uint32_t rows, uint32_t cols) { return allocEmptyMpfMat(rows, cols); }
};

struct BigIntFamily {
  using E = BigInt;
  // Pool records keep their last value.
  static E* zero() {
    E* z = allocBigInt();
    mp_int_zero(z);
    return z;
  }
  static void give(E* x) { freeBigInt(x); }
  static void copy(E* from, E* to) { mp_int_copy(from, to); }
  static Value* makeEmpty(uint32_t rows, uint32_t cols) { return allocEmptyBigIntMat(rows, cols); }
};

template <class F>
typename F::E** elems(Value* m) {
  return static_cast<typename F::E**>(m->xdata);
}

// New zero numbers into slots [from, to); an interrupt gives back the ones made so far and
// leaves the slots empty, so the record holding them is as it was.
template <class F>
void makeZeroNumbers(typename F::E** e, uint32_t from, uint32_t to) {
  for (uint32_t k = from; k < to; ++k) {
    if ((k - from) % kPollPeriod == 0 && interruptDue()) {
      for (uint32_t j = from; j < k; ++j) {
        F::give(e[j]);
        e[j] = nullptr;
      }
      takeInterrupt();
    }
    e[k] = F::zero();
  }
}

template <class F>
Value* makeZeros(uint32_t rows, uint32_t cols) {
  uint32_t n = checkedCount(rows, cols, sizeof(void*));
  refuseBeyondMemory(n * numberBytes(sizeof(typename F::E)));
  Value* z = F::makeEmpty(rows, cols);
  makeZeroNumbers<F>(elems<F>(z), 0, z->len);
  return z;
}

// An empty record of rows x cols numbers; past the pool's buckets, which fit their request
// exactly, with half as much again as room, so that a value grown one number at a time at its
// end moves its pointers only now and then.
template <class F>
Value* makeEmptyWithRoom(uint32_t rows, uint32_t cols) {
  const uint32_t a = checkedCount(rows, cols, sizeof(void*));
  if (gmatBucketFor(uint64_t(a) * sizeof(void*)) < GMAT_BUCKETS - 1) return F::makeEmpty(rows, cols);
  return shapedWithRoom(rows, cols, a, sizeof(void*), [](uint32_t room) { return F::makeEmpty(1, room); });
}

// New numbers at the end: rows added under the same columns, or columns added to one row. The
// old numbers keep their offsets, so an unshared record with room grows where it lies.
template <class F>
Value* numAppendGrow(Value** slot, Value* m, uint32_t rows, uint32_t cols) {
  uint32_t a = checkedCount(rows, cols, sizeof(void*));
  refuseBeyondMemory((a - m->len) * numberBytes(sizeof(typename F::E)));
  if (!isShared(m) && m->cap / sizeof(void*) >= a) {
    makeZeroNumbers<F>(elems<F>(m), m->len, a);
    m->nrows = rows;
    m->ncols = cols;
    m->len = a;
    return m;
  }
  Value* n;
  if (isShared(m)) {
    refuseBeyondMemory(uint64_t(a) * numberBytes(sizeof(typename F::E)));
    n = makeEmptyWithRoom<F>(rows, cols);
    makeZeroNumbers<F>(elems<F>(n), 0, a);
    for (uint32_t k = 0; k < m->len; ++k) {
      pollEvery(k);
      F::copy(elems<F>(m)[k], elems<F>(n)[k]);
    }
  } else {
    // The numbers move: the old record keeps none of them, so freeing it frees none. The new
    // ones are made first, while an interrupt can still drop the new record alone.
    n = makeEmptyWithRoom<F>(rows, cols);
    makeZeroNumbers<F>(elems<F>(n), m->len, a);
    // Interrupted, the new record gives up the pointers it took: the numbers stay the old one's.
    movePointersPolled(elems<F>(n), elems<F>(m), m->len,
                       [&](uint32_t copied) { memset(elems<F>(n), 0, size_t(copied) * sizeof(void*)); });
    m->len = 0;
  }
  return replaceInSlot(slot, m, n);
}

// Columns added (and maybe rows): every row moves. The numbers of a shared value are copied;
// those of an unshared one move, as in numAppendGrow, so that a value grown a column at a time
// makes no more numbers than it gains.
template <class F>
Value* numBlockGrow(Value** slot, Value* m, uint32_t rows, uint32_t cols) {
  if (isShared(m)) {
    Value* n = makeZeros<F>(rows, cols);
    for (uint32_t i = 0; i < m->nrows; ++i) {
      for (uint32_t j = 0; j < m->ncols; ++j) {
        pollEvery(j);
        F::copy(elems<F>(m)[size_t(i) * m->ncols + j], elems<F>(n)[size_t(i) * cols + j]);
      }
    }
    return replaceInSlot(slot, m, n);
  }
  const uint32_t a = checkedCount(rows, cols, sizeof(void*));
  refuseBeyondMemory((a - m->len) * numberBytes(sizeof(typename F::E)));
  // The new numbers first, into the empty (null) slots of the new record: interrupted, it
  // holds only numbers of its own, which the sweep frees with it.
  Value* n = F::makeEmpty(rows, cols);
  typename F::E** to = elems<F>(n);
  typename F::E** from = elems<F>(m);
  const uint32_t oldCols = m->ncols;
  for (uint32_t i = 0; i < m->nrows; ++i) makeZeroNumbers<F>(to, i * cols + oldCols, (i + 1) * cols);
  makeZeroNumbers<F>(to, m->nrows * cols, a);
  for (uint32_t i = 0; i < m->nrows; ++i) {
    // Interrupted, the new record gives up the pointers it took: the numbers stay the old one's.
    movePointersPolled(to + size_t(i) * cols, from + size_t(i) * oldCols, oldCols, [&](uint32_t copied) {
      for (uint32_t j = 0; j < i; ++j) memset(to + size_t(j) * cols, 0, size_t(oldCols) * sizeof(void*));
      memset(to + size_t(i) * cols, 0, size_t(copied) * sizeof(void*));
    });
  }
  m->len = 0;  // the old record keeps none of them, so freeing it frees none
  return replaceInSlot(slot, m, n);
}

// ---- strings and value lists ----

// A record handed back by realloc_big_gmat in place of the old one, made a value of the kind.
Value* adoptBigRecord(Value* r, L2Type kind) {
  r->l1type = L1_PF;
  r->l2type = kind;
  r->rdata = nullptr;
  return r;
}

// The text and the NUL of s copied into a new string with room for size characters.
Value* stringWithRoom(Value* s, uint32_t size) {
  if (size == UINT32_MAX) allocFailed(uint64_t(size) + 1);
  refuseBeyondMemory(uint64_t(size) + 1);
  Value* r = newStrMat(size + 1);
  copyPolled(strData(r), strData(s), s->len);
  strData(r)[s->len] = '\0';
  r->len = s->len;
  return r;
}

// A big string record given room for size characters and the NUL, where possible in its own
// block; moved, the new record holds the characters and the NUL, the old one is untouched.
Value* bigStringWithRoom(Value* s, uint32_t size) {
  refuseBeyondMemory(uint64_t(size) + 1);
  Value* r = realloc_big_gmat(s, uint64_t(size) + 1);
  if (r == s) return s;
  adoptBigRecord(r, L2_STRING);
  r->nrows = 1;
  r->ncols = size + 1;
  r->len = s->len;
  copyPolled(strData(r), strData(s), s->len);
  strData(r)[s->len] = '\0';
  return r;
}

uint32_t doubledRoom(uint32_t n) {
  if (n > UINT32_MAX / 2) allocFailed(uint64_t(n) * 2 * sizeof(void*));
  return 2 * n;
}

}  // namespace

Value* zeroComplexBlock(uint32_t rows, uint32_t cols) {
  uint32_t a = checkedCount(rows, cols, 2 * sizeof(double));
  refuseBeyondMemory(uint64_t(a) * 2 * sizeof(double));
  Value* z = allocCompMat(a, rows, cols);
  fillPolled(compParts(z)->re->rdata, 0, size_t(a) * sizeof(double));
  fillPolled(compParts(z)->im->rdata, 0, size_t(a) * sizeof(double));
  return z;
}

Value* zeroRealBlock(uint32_t rows, uint32_t cols) {
  Value* m = RealFamily::make(rows, cols);
  fillPolled(m->rdata, 0, size_t(m->len) * sizeof(double));
  return m;
}

Value* replaceInSlot(Value** slot, Value* old, Value* replacement) {
  linkMat(replacement);
  *slot = replacement;
  ucReleaseMat(old);
  return replacement;
}

// ---- real ----

Value* rvGetNewRow(Value** slot, Value* m, uint32_t rows) {
  return appendGrow<RealFamily>(slot, m, rows, m->ncols);
}
Value* rhvecGetNewCol(Value** slot, Value* m, uint32_t n) {
  return appendGrow<RealFamily>(slot, m, 1, n);
}
Value* rvGetNewCol(Value** slot, Value* m, uint32_t cols) {
  return columnsGrow<RealFamily>(slot, m, cols);
}
Value* rvGetNewRC(Value** slot, Value* m, uint32_t rows, uint32_t cols) {
  return blockGrow<RealFamily>(slot, m, rows, cols);
}

// ---- complex ----

Value* cvGetNewRow(Value** slot, Value* z, uint32_t rows) {
  return cvAppendGrow(slot, z, rows, z->ncols);
}
Value* chvecGetNewCol(Value** slot, Value* z, uint32_t n) { return cvAppendGrow(slot, z, 1, n); }
Value* cvGetNewCol(Value** slot, Value* z, uint32_t cols) {
  if (z->nrows == 1) return cvAppendGrow(slot, z, 1, cols);  // as columnsGrow
  return cvBlockGrow(slot, z, z->nrows, cols);
}
Value* cvGetNewRC(Value** slot, Value* z, uint32_t rows, uint32_t cols) {
  return cvBlockGrow(slot, z, rows, cols);
}

// Growing the real value in place first would give the same value; one copy serves all four.
Value* toCompVar(Value** slot, Value* m) { return toComp(slot, m, m->nrows, m->ncols); }
Value* toCompWithNewRow(Value** slot, Value* m, uint32_t rows) {
  return toComp(slot, m, rows, m->ncols);
}
Value* toCompWithNewCol(Value** slot, Value* m, uint32_t cols) {
  return toComp(slot, m, m->nrows, cols);
}
Value* toCompWithNewRC(Value** slot, Value* m, uint32_t rows, uint32_t cols) {
  return toComp(slot, m, rows, cols);
}

// ---- integer ----

Value* ihvecGetNewCol(Value** slot, Value* m, uint32_t n) {
  return appendGrow<IntFamily>(slot, m, 1, n);
}
Value* imGetNewRow(Value** slot, Value* m, uint32_t rows) {
  return appendGrow<IntFamily>(slot, m, rows, m->ncols);
}
Value* imGetNewCol(Value** slot, Value* m, uint32_t cols) {
  return columnsGrow<IntFamily>(slot, m, cols);
}
Value* imGetNewRC(Value** slot, Value* m, uint32_t rows, uint32_t cols) {
  return blockGrow<IntFamily>(slot, m, rows, cols);
}

// ---- byte and binary ----

Value* bhvecGetNewCol(Value** slot, Value* m, uint32_t n) {
  return appendGrow<ByteMatFamily>(slot, m, 1, n);
}
Value* bymGetNewRow(Value** slot, Value* m, uint32_t rows) {
  return appendGrow<ByteMatFamily>(slot, m, rows, m->ncols);
}
Value* bymGetNewCol(Value** slot, Value* m, uint32_t cols) {
  return columnsGrow<ByteMatFamily, ByteColumnsFamily>(slot, m, cols);
}
Value* bymGetNewRC(Value** slot, Value* m, uint32_t rows, uint32_t cols) {
  return blockGrow<ByteMatFamily>(slot, m, rows, cols);
}
Value* bitmGetNewRow(Value** slot, Value* m, uint32_t rows) {
  return appendGrow<BinaryMatFamily>(slot, m, rows, m->ncols);
}

// ---- multiprecision and big integers ----

// A value of one row takes its new columns at its end.
Value* mpfmGetNewRow(Value** slot, Value* m, uint32_t rows) {
  return numAppendGrow<MpfFamily>(slot, m, rows, m->ncols);
}
Value* mpfmGetNewCol(Value** slot, Value* m, uint32_t cols) {
  if (m->nrows == 1) return numAppendGrow<MpfFamily>(slot, m, 1, cols);
  return numBlockGrow<MpfFamily>(slot, m, m->nrows, cols);
}
Value* mpfmGetNewRC(Value** slot, Value* m, uint32_t rows, uint32_t cols) {
  return numBlockGrow<MpfFamily>(slot, m, rows, cols);
}
Value* bintmGetNewRow(Value** slot, Value* m, uint32_t rows) {
  return numAppendGrow<BigIntFamily>(slot, m, rows, m->ncols);
}
Value* bintmGetNewCol(Value** slot, Value* m, uint32_t cols) {
  if (m->nrows == 1) return numAppendGrow<BigIntFamily>(slot, m, 1, cols);
  return numBlockGrow<BigIntFamily>(slot, m, m->nrows, cols);
}
Value* bintmGetNewRC(Value** slot, Value* m, uint32_t rows, uint32_t cols) {
  return numBlockGrow<BigIntFamily>(slot, m, rows, cols);
}

// ---- strings ----

Value* txmAddLen(Value** slot, Value* s, uint32_t n) {
  if (n == UINT32_MAX) allocFailed(uint64_t(n) + 1);
  uint32_t old = s->len;
  if (isShared(s)) {
    s = replaceInSlot(slot, s, stringWithRoom(s, n));
  } else if (s->cap < uint64_t(n) + 1) {
    if (isBigGmat(s)) {
      Value* r = bigStringWithRoom(s, n);
      if (r != s) s = replaceInSlot(slot, s, r);
    } else {
      s = replaceInSlot(slot, s, stringWithRoom(s, n));
    }
  }
  fillPolled(strData(s) + old, ' ', n - old);
  strData(s)[n] = '\0';
  s->len = n;
  return s;
}

Value* strmat_extend_cap(Value* s, uint32_t size) {
  if (s->cap >= uint64_t(size) + 1) return s;
  Value* r = isBigGmat(s) ? bigStringWithRoom(s, size) : stringWithRoom(s, size);
  if (r == s) return s;  // grown in its own block
  releaseMat(s);
  return r;
}

// ---- value lists ----

Value* vlGetNewLen(Value** slot, Value* v, uint32_t n) {
  uint64_t bytes = uint64_t(n) * sizeof(Value*);
  if (isShared(v) || v->cap < bytes) refuseBeyondMemory(2 * bytes);
  bool grow = v->cap < bytes;
  if (grow && !isShared(v) && v->rdata) {
    // The room before the items goes back behind them; a buffer that then has little to spare
    // grows all the same, or a queue taking and putting at a full list would move every item
    // for each put.
    uint64_t after = v->cap + uint64_t(listFrontRoom(v)) * sizeof(Value*);
    closeListFront(v);
    grow = after < bytes + uint64_t(v->len / 4) * sizeof(Value*);
  }
  Value* r = v;
  if (isShared(v)) {
    r = newVListMat(doubledRoom(n));
    for (uint32_t k = 0; k < v->len; ++k) {
      if (k % kPollPeriod == 0 && interruptDue()) {
        // The clones made so far are the new record's own; it keeps nothing else.
        for (uint32_t j = 0; j < k; ++j) ucReleaseMat(listData(r)[j]);
        takeInterrupt();
      }
      listData(r)[k] = linkMat(cloneKeepingKind(listData(v)[k]));
    }
  } else if (grow) {
    if (isBigGmat(v)) r = realloc_big_gmat(v, std::max<uint64_t>(bytes, v->cap + sizeof(Value*)));
    if (r == v && !isBigGmat(v)) r = newVListMat(doubledRoom(n));
    if (r != v) {
      // The entries move with their links; the old record keeps none, so freeing it drops none.
      adoptBigRecord(r, L2_VLIST);
      r->nrows = 0;
      r->ncols = static_cast<uint32_t>(r->cap / sizeof(Value*));
      movePointersPolled(listData(r), listData(v), v->len, [&](uint32_t) { r->len = 0; });
    }
  }
  uint32_t old = v->len;
  for (uint32_t k = old; k < n; ++k) {
    if ((k - old) % kPollPeriod == 0 && interruptDue()) {
      // Back to the value as it was: the new entries drop their links, and a new record
      // keeps nothing (the clones of a shared value are its own).
      for (uint32_t j = old; j < k; ++j) ucReleaseMat(listData(r)[j]);
      if (r != v) {
        if (isShared(v))
          for (uint32_t j = 0; j < old; ++j) ucReleaseMat(listData(r)[j]);
        r->len = 0;
      }
      takeInterrupt();
    }
    listData(r)[k] = linkMat(theEmptyMat());
  }
  r->len = n;
  if (r == v) return v;
  v->len = isShared(v) ? v->len : 0;
  return replaceInSlot(slot, v, r);
}

Value* vlRoomAtFront(Value** slot, Value* v) {
  if (!isShared(v) && v->rdata) return v;
  if (isShared(v)) v = vlGetNewLen(slot, v, v->len);  // its own copy, with room behind
  uint32_t n = v->len;
  uint64_t spare = v->cap / sizeof(Value*) - n;
  // Room in proportion to the items, so that the moves they make are paid by the puts that
  // use it; half of what is spare stays behind the items for puts at the end.
  if (spare > n / 4) {
    auto gap = static_cast<uint32_t>((spare + 1) / 2);
    Value** items = listData(v);
    std::memmove(items + gap, items, size_t(n) * sizeof(Value*));
    v->rdata = reinterpret_cast<double*>(items);
    v->xdata = items + gap;
    v->cap -= gap * uint32_t{sizeof(Value*)};
    return v;
  }
  refuseBeyondMemory(uint64_t(n) * 2 * sizeof(Value*));
  uint32_t room = doubledRoom(n > 2 ? n : 2);
  Value* r = newVListMat(room);
  uint32_t gap = (room - n + 1) / 2;
  Value** start = listData(r);
  r->rdata = reinterpret_cast<double*>(start);
  r->xdata = start + gap;
  r->cap -= gap * uint32_t{sizeof(Value*)};
  // The entries move with their links; the old record keeps none, so freeing it drops none.
  movePointersPolled(listData(r), listData(v), n, [&](uint32_t) { r->len = 0; });
  r->len = n;
  v->len = 0;
  return replaceInSlot(slot, v, r);
}

// ---- working buffers ----

