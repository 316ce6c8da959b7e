// One-index assignment kernels and the element machinery the indexed kernels share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "assign/growth.h"
#include "core/errors.h"
#include "eval/index_eval.h"
#include "values/convert.h"
#include "values/matrix.h"
#include "values/pools.h"

struct PcNode;

// A kernel writes the value at the positions of the index (at least one; M the largest) into
// the target held in the slot, growing or converting it first, and returns the target after
// the assignment. A replacement is stored in the slot with one link and the old record loses
// it. The index and the value stay the caller's; node words the messages.
using RefAsgnFun = Matrix* (*)(Matrix* target, Matrix* index, uint32_t M, Matrix* value,
                               Matrix** slot, PcNode* node);

// Indexed by l1type(target) * 5 + l1type(value).
extern const RefAsgnFun refAsgnFun[25];

Matrix* refAsgnRM_RS(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);
Matrix* refAsgnRM_RM(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);
Matrix* refAsgnRM_IS(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);
Matrix* refAsgnRM_IM(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);
Matrix* refAsgnRM_PF(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);
Matrix* refAsgnIM_RS(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);
Matrix* refAsgnIM_RM(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);
Matrix* refAsgnIM_IS(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);
Matrix* refAsgnIM_IM(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);
Matrix* refAsgnIM_PF(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);
// Targets of the last class: ranges, bytes, binaries, structured, complex, strings, the empty
// value; the rest refuse.
Matrix* refAsgnPF_RS(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);
Matrix* refAsgnPF_RM(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);
Matrix* refAsgnPF_IS(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);
Matrix* refAsgnPF_IM(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);
Matrix* refAsgnPF_PF(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node);

// ---- shared by the indexed-assignment kernels ----
namespace idxasgn {

// Target element types: where the elements lie, how each value element is stored, and how the
// target grows for one index (a row grows its columns to M, a taller value its rows) and for
// two (to R rows and C columns, rows and columns together when both run past).
template <class Grow>
Matrix* growForOneIndex(Matrix** slot, Matrix* t, uint32_t M) {
  if (t->len >= M) return t;
  if (t->nrows == 1) return Grow::hvec(slot, t, M);
  return Grow::rows(slot, t, static_cast<uint32_t>((uint64_t(M) + t->ncols - 1) / t->ncols));
}
template <class Grow>
Matrix* growForTwoIndices(Matrix** slot, Matrix* t, uint32_t R, uint32_t C) {
  if (t->nrows < R) return t->ncols < C ? Grow::rc(slot, t, R, C) : Grow::rows(slot, t, R);
  if (t->ncols < C) return Grow::cols(slot, t, C);
  return t;
}

struct RealElems {
  using T = double;
  static T* data(Matrix* m) { return m->rdata; }
  static T from(double x) { return x; }
  static T from(int32_t x) { return x; }
  static T from(uint8_t x) { return x; }
  static Matrix* convert(Matrix* v) { return convToDb(v); }
  static Matrix* hvec(Matrix** s, Matrix* t, uint32_t n) { return rhvecGetNewCol(s, t, n); }
  static Matrix* rows(Matrix** s, Matrix* t, uint32_t r) { return rvGetNewRow(s, t, r); }
  static Matrix* cols(Matrix** s, Matrix* t, uint32_t c) { return rvGetNewCol(s, t, c); }
  static Matrix* rc(Matrix** s, Matrix* t, uint32_t r, uint32_t c) { return rvGetNewRC(s, t, r, c); }
};
struct IntElems {
  using T = int32_t;
  static T* data(Matrix* m) { return intData(m); }
  static T from(double x) { return dbl_to_int32(x); }
  static T from(int32_t x) { return x; }
  static T from(uint8_t x) { return x; }
  static Matrix* convert(Matrix* v) { return convToIntMat(v); }
  static Matrix* hvec(Matrix** s, Matrix* t, uint32_t n) { return ihvecGetNewCol(s, t, n); }
  static Matrix* rows(Matrix** s, Matrix* t, uint32_t r) { return imGetNewRow(s, t, r); }
  static Matrix* cols(Matrix** s, Matrix* t, uint32_t c) { return imGetNewCol(s, t, c); }
  static Matrix* rc(Matrix** s, Matrix* t, uint32_t r, uint32_t c) { return imGetNewRC(s, t, r, c); }
};

// Byte and binary targets: reals truncated to 16 bits, integers and bytes by their low 8 bits.
// A binary value made anew by one-index growth stays binary; every other new record is bytes.
struct ByteElems {
  using T = uint8_t;
  static T* data(Matrix* m) { return byteData(m); }
  static T from(double x) { return dbl_to_byte(x); }
  static T from(int32_t x) { return static_cast<uint8_t>(x); }
  static T from(uint8_t x) { return x; }
  static Matrix* hvec(Matrix** s, Matrix* t, uint32_t n) { return bhvecGetNewCol(s, t, n); }
  static Matrix* rows(Matrix** s, Matrix* t, uint32_t r) { return bymGetNewRow(s, t, r); }
  static Matrix* cols(Matrix** s, Matrix* t, uint32_t c) { return bymGetNewCol(s, t, c); }
  static Matrix* rc(Matrix** s, Matrix* t, uint32_t r, uint32_t c) { return bymGetNewRC(s, t, r, c); }
};
struct BinaryElems : ByteElems {
  static Matrix* rows(Matrix** s, Matrix* t, uint32_t r) { return bitmGetNewRow(s, t, r); }
};
// Complex targets grow both parts; their elements are written part by part as reals.
struct ComplexGrow {
  static Matrix* hvec(Matrix** s, Matrix* t, uint32_t n) { return chvecGetNewCol(s, t, n); }
  static Matrix* rows(Matrix** s, Matrix* t, uint32_t r) { return cvGetNewRow(s, t, r); }
  static Matrix* cols(Matrix** s, Matrix* t, uint32_t c) { return cvGetNewCol(s, t, c); }
  static Matrix* rc(Matrix** s, Matrix* t, uint32_t r, uint32_t c) { return cvGetNewRC(s, t, r, c); }
};

// Value elements in storage order; a byte source past its end reads 0 (the NUL that a string
// contributes to one position more than it has characters).
template <class T>
struct ArraySource {
  const T* x;
  T operator[](size_t k) const { return x[k]; }
};
using RealSource = ArraySource<double>;
using IntSource = ArraySource<int32_t>;
struct ByteSource {
  const uint8_t* x;
  size_t len;
  uint8_t operator[](size_t k) const { return k < len ? x[k] : uint8_t{0}; }
};
// Band and sparse values read through their element reader.
struct EntrySource {
  Matrix* v;
  double operator[](size_t k) const;
};

// A value or index that is the target record itself is read from a private copy, so that
// growth replacing the target cannot free what the kernel still reads.
class Unaliased {
 public:
  Unaliased(Matrix* m, Matrix* target);
  ~Unaliased();
  Unaliased(const Unaliased&) = delete;
  Unaliased& operator=(const Unaliased&) = delete;
  Matrix* get() const { return m_; }

 private:
  Matrix* m_;
  bool own_;
};

// A new integer, byte or binary record with every element zero, the fill of new targets.
inline Matrix* zeroFilled(Matrix* m, size_t elemSize) {
  if (m->len) fillPolled(m->xdata, 0, size_t(m->len) * elemSize);
  return m;
}

// Bytes of a byte, binary or string value.
inline const uint8_t* bytesOf(Matrix* v) { return static_cast<const uint8_t*>(v->xdata); }

// Value elements stored at the index's positions of d: the one element at every position, or
// element k at the k-th position.
template <class E, class Src>
void scatter1(typename E::T* d, Matrix* index, uint32_t M, const Src& src, bool broadcast) {
  if (index->len == 1) {
    d[M - 1] = E::from(src[0]);
  } else if (broadcast) {
    typename E::T x = E::from(src[0]);
    forEachPosition(index, [&](uint32_t, uint32_t p) { d[p] = x; });
  } else {
    forEachPosition(index, [&](uint32_t k, uint32_t p) { d[p] = E::from(src[k]); });
  }
}

template <class E, class Src>
Matrix* grownAndWritten1(Matrix* t, Matrix* index, uint32_t M, const Src& src, bool broadcast,
                         Matrix** slot) {
  t = growForOneIndex<E>(slot, t, M);
  scatter1<E>(E::data(t), index, M, src, broadcast);
  return t;
}

inline void countRule(Matrix* index, uint64_t count, PcNode* node) {
  if (index->len != count) error_refasgn_size_nomatch(node);
}

// Byte, binary and string values: one element is broadcast; a string also fills one position
// more than it has characters, the last one with its terminating NUL.
template <class E>
Matrix* fromBytes1(Matrix* t, Matrix* index, uint32_t M, Matrix* v, Matrix** slot, PcNode* node) {
  bool broadcast = v->len == 1;
  bool withNul = v->l2type == L2_STRING && index->len == uint64_t(v->len) + 1;
  if (!broadcast && !withNul) countRule(index, v->len, node);
  return grownAndWritten1<E>(t, index, M, ByteSource{bytesOf(v), v->len}, broadcast, slot);
}

}  // namespace idxasgn
