// Indexed stores as one family: element kinds, value sources, the three selections (one index,
// row-column grid, row-column pairs) and the kernels written once over selection and kind.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "runtime/assign/growth.h"
#include "runtime/assign/specmat.h"
#include "runtime/assign/store_multiprecision.h"
#include "core/errors.h"
#include "runtime/eval/index_eval.h"
#include "values/clone.h"
#include "values/convert.h"
#include "values/matrix.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/value_errors.h"

struct PcNode;

namespace idxasgn {

// ---- element kinds: where a target's elements lie, how each value element is stored, and
// how the target grows ----

struct RealElems {
  using T = double;
  static T* data(Value* m) { return m->rdata; }
  static T from(double x) { return x; }
  static T from(int32_t x) { return x; }
  static T from(uint8_t x) { return x; }
  static Value* convert(Value* v) { return convToDb(v); }
  static Value* hvec(Value** s, Value* t, uint32_t n) { return rhvecGetNewCol(s, t, n); }
  static Value* rows(Value** s, Value* t, uint32_t r) { return rvGetNewRow(s, t, r); }
  static Value* cols(Value** s, Value* t, uint32_t c) { return rvGetNewCol(s, t, c); }
  static Value* rc(Value** s, Value* t, uint32_t r, uint32_t c) { return rvGetNewRC(s, t, r, c); }
};
struct IntElems {
  using T = int32_t;
  static T* data(Value* m) { return intData(m); }
  static T from(double x) { return dbl_to_int32(x); }
  static T from(int32_t x) { return x; }
  static T from(uint8_t x) { return x; }
  static Value* convert(Value* v) { return convToIntMat(v); }
  static Value* hvec(Value** s, Value* t, uint32_t n) { return ihvecGetNewCol(s, t, n); }
  static Value* rows(Value** s, Value* t, uint32_t r) { return imGetNewRow(s, t, r); }
  static Value* cols(Value** s, Value* t, uint32_t c) { return imGetNewCol(s, t, c); }
  static Value* rc(Value** s, Value* t, uint32_t r, uint32_t c) { return imGetNewRC(s, t, r, c); }
};

// Byte and binary targets: reals truncated to 16 bits, integers and bytes by their low 8 bits.
// A binary value made anew by one-index growth stays binary; every other new record is bytes.
struct ByteElems {
  using T = uint8_t;
  static T* data(Value* m) { return byteData(m); }
  static T from(double x) { return dbl_to_byte(x); }
  static T from(int32_t x) { return static_cast<uint8_t>(x); }
  static T from(uint8_t x) { return x; }
  static Value* hvec(Value** s, Value* t, uint32_t n) { return bhvecGetNewCol(s, t, n); }
  static Value* rows(Value** s, Value* t, uint32_t r) { return bymGetNewRow(s, t, r); }
  static Value* cols(Value** s, Value* t, uint32_t c) { return bymGetNewCol(s, t, c); }
  static Value* rc(Value** s, Value* t, uint32_t r, uint32_t c) { return bymGetNewRC(s, t, r, c); }
};
struct BinaryElems : ByteElems {
  static Value* rows(Value** s, Value* t, uint32_t r) { return bitmGetNewRow(s, t, r); }
};
// Complex targets grow both parts; their elements are written part by part as reals.
struct ComplexGrow {
  static Value* hvec(Value** s, Value* t, uint32_t n) { return chvecGetNewCol(s, t, n); }
  static Value* rows(Value** s, Value* t, uint32_t r) { return cvGetNewRow(s, t, r); }
  static Value* cols(Value** s, Value* t, uint32_t c) { return cvGetNewCol(s, t, c); }
  static Value* rc(Value** s, Value* t, uint32_t r, uint32_t c) { return cvGetNewRC(s, t, r, c); }
};

// ---- value sources: elements in storage order ----

// A byte source past its end reads 0 (the NUL that a string contributes to one position more
// than it has characters).
template <class T>
struct ArraySource {
  const T* x;
  T operator[](size_t k) const { return x[k]; }
};
using RealSource = ArraySource<double>;
struct ByteSource {
  const uint8_t* x;
  size_t len;
  uint8_t operator[](size_t k) const { return k < len ? x[k] : uint8_t{0}; }
};
// Band and sparse values read through their element reader.
struct EntrySource {
  Value* v;
  double operator[](size_t k) const;
};

inline const double kZeroPart = 0.0;

// A value or index that is the target record itself is read from a private copy, so that
// growth replacing the target cannot free what the kernel still reads.
class Unaliased {
 public:
  // Inline: every store passes here, and a copy is rare.
  Unaliased(Value* m, Value* target) : m_(m), own_(m == target) {
    if (own_) m_ = cloneMatrix(m);
  }
  ~Unaliased() {
    if (own_) releaseMat(m_);
  }
  Unaliased(const Unaliased&) = delete;
  Unaliased& operator=(const Unaliased&) = delete;
  Value* get() const { return m_; }

 private:
  Value* m_;
  bool own_;
};

// A new integer, byte or binary record with every element zero, the fill of new targets.
inline Value* zeroFilled(Value* m, size_t elemSize) {
  if (m->len) fillPolled(m->xdata, 0, size_t(m->len) * elemSize);
  return m;
}
// The zero rows x cols value that an empty target becomes for a value of kind valueKind
// (reals for ranges), stored into the slot; null, with nothing made, for kinds that make none.
Value* emptyTargetFor(Value** slot, Value* t, unsigned valueKind, uint32_t rows, uint32_t cols);

// Bytes of a byte, binary or string value.
inline const uint8_t* bytesOf(Value* v) { return static_cast<const uint8_t*>(v->xdata); }

inline bool isComplexKind(unsigned k) { return k == L2_COMPLEX_SCALAR || k == L2_COMPLEX_MATRIX; }
inline bool isBytesKind(unsigned k) { return k == L2_BYTE_MATRIX || k == L2_BINARY_MATRIX; }

// The statement's reference x[...]: a real scalar put into a value that is no matrix names it.
PcNode* referenceOf(PcNode* node);

// ---- the selections ----
// Each holds its indices (read from private copies where one is the target itself) and says
// how many value elements it takes, how the target grows for it, and where its k-th element
// lies: visit(k, offset) in a target of ncols columns, forEachCell(slot, visit(k, row, col)).

template <class Grow>
Value* growForOneIndex(Value** slot, Value* t, uint32_t M) {
  if (t->len >= M) return t;
  if (t->nrows == 1) return Grow::hvec(slot, t, M);
  return Grow::rows(slot, t, static_cast<uint32_t>((uint64_t(M) + t->ncols - 1) / t->ncols));
}
template <class Grow>
Value* growForTwoIndices(Value** slot, Value* t, uint32_t R, uint32_t C) {
  if (t->nrows < R) return t->ncols < C ? Grow::rc(slot, t, R, C) : Grow::rows(slot, t, R);
  if (t->ncols < C) return Grow::cols(slot, t, C);
  return t;
}

// x[i]: the positions of one index in storage order, M the largest; a row grows its columns
// to M, any other value its rows.
class LinearSelection {
 public:
  LinearSelection(Value* target, Value* index, uint32_t M) : index_(index, target), M(M) {}
  Value* index() const { return index_.get(); }
  // A broadcast value fits every selection; any other needs one element per position.
  void require(uint64_t count, bool broadcast, PcNode* node) const {
    if (!broadcast && index()->len != count) error_refasgn_size_nomatch(node);
  }
  template <class E, class V>
  void admitNumeric(Value* v, bool broadcast, PcNode* node) { require(v->len, broadcast, node); }
  // A string fills one position more than it has characters, the last with its NUL.
  bool single() const { return index()->len == 1; }
  size_t singleOffset(size_t) const { return M - 1; }
  bool fillsStringNul(Value* v) const {
    return v->l2type == L2_STRING && index()->len == uint64_t(v->len) + 1;
  }
  bool empty() const { return false; }
  template <class Grow>
  Value* grow(Value** slot, Value* t) const { return growForOneIndex<Grow>(slot, t, M); }
  // A real target made complex with zero imaginary parts and grown on the way.
  Value* realToComplex(Value** slot, Value* t) const {
    if (t->len >= M) return toCompVar(slot, t);
    if (t->nrows == 1) return toCompWithNewCol(slot, t, M);
    return toCompWithNewRow(slot, t, static_cast<uint32_t>((uint64_t(M) + t->ncols - 1) / t->ncols));
  }
  template <class Visit>
  void visit(size_t /*ncols*/, Visit&& f) const {
    Value* index = index_.get();
    if (index->len == 1) f(size_t{0}, size_t(M - 1));
    else forEachPosition(index, [&](uint32_t k, uint32_t p) { f(size_t(k), size_t(p)); });
  }
  // Structured targets may change kind or size with each store, so the column count is read
  // again from the slot every time.
  template <class Visit>
  void forEachCell(Value** slot, Visit&& f) const {
    forEachPosition(index(), [&](uint32_t k, uint32_t p) {
      uint32_t nc = (*slot)->ncols ? (*slot)->ncols : 1;
      f(size_t(k), p / nc, p % nc);
    });
  }

 private:
  Unaliased index_;
  uint32_t M;
};

// x[i, j]: every row position with every column position, rows outer; R and C the largest.
// An index may be empty when the three-index statement calls.
class GridSelection {
 public:
  [[gnu::always_inline]] GridSelection(Value* target, Value* rows, Value* cols, uint32_t R, uint32_t C)
      : rows_(rows, target), cols_(cols, target), R(R), C(C) {}
  Value* rows() const { return rows_.get(); }
  Value* cols() const { return cols_.get(); }
  bool holds(uint64_t count) const { return uint64_t(rows()->len) * cols()->len == count; }
  void require(uint64_t count, bool broadcast, PcNode* node) const {
    if (!broadcast && !holds(count)) sizeError(node);
  }
  [[noreturn]] static void sizeError(PcNode* node) { error_refasgn2_size_nomatch(node); }
  template <class E, class V>
  void admitNumeric(Value* v, bool broadcast, PcNode* node) { require(v->len, broadcast, node); }
  bool single() const { return rows()->len == 1 && cols()->len == 1; }
  size_t singleOffset(size_t ncols) const { return size_t(R - 1) * ncols + (C - 1); }
  bool fillsStringNul(Value*) const { return false; }
  bool empty() const { return rows()->len == 0 || cols()->len == 0; }
  template <class Grow>
  Value* grow(Value** slot, Value* t) const { return growForTwoIndices<Grow>(slot, t, R, C); }
  Value* realToComplex(Value** slot, Value* t) const {
    if (t->nrows < R) return t->ncols < C ? toCompWithNewRC(slot, t, R, C) : toCompWithNewRow(slot, t, R);
    return t->ncols < C ? toCompWithNewCol(slot, t, C) : toCompVar(slot, t);
  }
  template <class Visit>
  void visit(size_t ncols, Visit&& f) const {
    Value* rows = rows_.get();
    Value* cols = cols_.get();
    if (rows->len == 1 && cols->len == 1) {
      f(size_t{0}, size_t(R - 1) * ncols + (C - 1));
      return;
    }
    size_t k = 0;
    forEachPosition(rows, [&](uint32_t, uint32_t r) {
      size_t row = size_t(r) * ncols;
      forEachPosition(cols, [&](uint32_t, uint32_t c) { f(k++, row + c); });
    });
  }
  // For a column index that is a range of whole start and step (`:` and a:s:b among them):
  // run(k, off, step, n) for each row of the selection, whose n places are off, off + step, ...
  // and take the value's elements from k on; answers false, and calls nothing, for any other.
  template <class Run>
  bool visitRuns(size_t ncols, Run&& run) const {
    Value* cols = cols_.get();
    int64_t first, step;
    if (cols->l2type != L2_RANGE || !wholeRangeSteps(cols, &first, &step)) return false;
    const uint32_t n = cols->len;
    forEachPosition(rows_.get(), [&](uint32_t i, uint32_t r) {
      run(size_t(i) * n, size_t(r) * ncols + size_t(first), step, n);
    });
    return true;
  }
  template <class Visit>
  void forEachCell(Value**, Visit&& f) const {
    size_t k = 0;
    forEachPosition(rows(), [&](uint32_t, uint32_t r) {
      forEachPosition(cols(), [&](uint32_t, uint32_t c) { f(k++, r, c); });
    });
  }

 private:
  Unaliased rows_, cols_;
  uint32_t R, C;
};

// Pairwise: the k-th row position with the k-th column position. Per row: row position i
// with every column position in row i of the column index. Per column: column position i with
// every row position in column i of the row index.
enum class Pairing { Pairwise, PerRow, PerColumn };

// The 0-based k-th position of an index value, read without a call per element.
class Positions {
 public:
  explicit Positions(Value* index) : m_(index) {}
  uint32_t operator[](uint32_t k) const {
    switch (m_->l2type) {
      case L2_INT_MATRIX: return static_cast<uint32_t>(intData(m_)[k] - 1);
      case L2_RANGE: return static_cast<uint32_t>(static_cast<int64_t>(rangeEntry(m_, k)) - 1);
      case L2_INT_SCALAR: return static_cast<uint32_t>(intData(m_)[0] - 1);
      default: return static_cast<uint32_t>(static_cast<int64_t>(m_->rdata[0]) - 1);
    }
  }

 private:
  Value* m_;
};

// x[r; c]: row and column positions paired up, pairwise unless a real value into a real
// target chooses another pairing; R and C the largest.
class PairedSelection {
 public:
  PairedSelection(Value* target, Value* rows, Value* cols, uint32_t R, uint32_t C)
      : rows_(rows, target), cols_(cols, target), R(R), C(C) {}
  Value* rows() const { return rows_.get(); }
  Value* cols() const { return cols_.get(); }
  bool equalLengths() const { return rows()->len == cols()->len; }
  bool holds(uint64_t count) const { return equalLengths() && count == rows()->len; }
  // Pairwise: equal index lengths, and one element broadcast or one per pair.
  void require(uint64_t count, bool broadcast, PcNode* node) const {
    if (!equalLengths() || (!broadcast && count != rows()->len)) sizeError(node);
  }
  [[noreturn]] static void sizeError(PcNode* node) { error_refasgnm_size_nomatch(node); }
  template <class E, class V>
  void admitNumeric(Value* v, bool broadcast, PcNode* node) {
    if constexpr (std::is_same_v<E, RealElems> && std::is_same_v<V, RealElems>) {
      mode_ = choosePairing(broadcast ? nullptr : v, node);
      valueCols_ = v->ncols;
    } else {
      require(v->len, broadcast, node);
    }
  }
  // The pairs are always walked, as the other pairings need.
  bool single() const { return false; }
  size_t singleOffset(size_t) const { return 0; }
  bool fillsStringNul(Value*) const { return false; }
  bool empty() const { return false; }
  template <class Grow>
  Value* grow(Value** slot, Value* t) const { return growForTwoIndices<Grow>(slot, t, R, C); }
  Value* realToComplex(Value** slot, Value* t) const {
    if (t->nrows < R) return t->ncols < C ? toCompWithNewRC(slot, t, R, C) : toCompWithNewRow(slot, t, R);
    return t->ncols < C ? toCompWithNewCol(slot, t, C) : toCompVar(slot, t);
  }
  template <class Visit>
  void visit(size_t ncols, Visit&& f) const {
    forEachPair([&](size_t k, uint32_t r, uint32_t c) { f(k, r * ncols + c); });
  }
  template <class Visit>
  void forEachCell(Value**, Visit&& f) const { forEachPair(f); }

 private:
  // The three pairings, tried in order, for a broadcast value (v null) or a value of v->len
  // elements.
  Pairing choosePairing(Value* v, PcNode* node) const {
    Value* rows = rows_.get();
    Value* cols = cols_.get();
    uint32_t m = rows->len, p = cols->len;
    if (!v) {
      if (m == p) return Pairing::Pairwise;
      if (m == cols->nrows) return Pairing::PerRow;
      if (rows->ncols == p) return Pairing::PerColumn;
    } else {
      if (m == p && p == v->len) return Pairing::Pairwise;
      if (m == cols->nrows && uint64_t(m) * cols->ncols == v->len) return Pairing::PerRow;
      if (rows->ncols == p && rows->nrows == v->nrows && p == v->ncols) return Pairing::PerColumn;
    }
    error_refasgnm_size_nomatch(node);
  }
  // The pairs in order: f(value element, row, column), all 0-based; the per-column pairing
  // reads the value by (row, column).
  template <class Visit>
  void forEachPair(Visit&& f) const {
    Value* rows = rows_.get();
    Value* cols = cols_.get();
    Positions rp(rows), cp(cols);
    switch (mode_) {
      case Pairing::Pairwise:
        for (uint32_t k = 0; k < rows->len; ++k) f(size_t(k), rp[k], cp[k]);
        break;
      case Pairing::PerRow: {
        uint32_t cc = cols->ncols;
        for (uint32_t i = 0; i < rows->len; ++i)
          for (uint32_t j = 0; j < cc; ++j) f(size_t(i) * cc + j, rp[i], cp[i * cc + j]);
        break;
      }
      case Pairing::PerColumn: {
        uint32_t rc = rows->ncols;
        for (uint32_t i = 0; i < cols->len; ++i)
          for (uint32_t j = 0; j < rows->nrows; ++j)
            f(size_t(j) * valueCols_ + i, rp[j * rc + i], cp[i]);
        break;
      }
    }
  }

  Unaliased rows_, cols_;
  uint32_t R, C;
  Pairing mode_ = Pairing::Pairwise;
  uint32_t valueCols_ = 0;
};

// ---- the kernels, once for every selection ----

// Value elements stored at the selection in d: the one element everywhere, or element k at
// the k-th place of the selection.
template <class E, class Sel, class Src>
void writeSelection(const Sel& sel, typename E::T* d, size_t ncols, const Src& src, bool broadcast) {
  if (sel.single()) {
    d[sel.singleOffset(ncols)] = E::from(src[0]);
  } else if (broadcast) {
    typename E::T x = E::from(src[0]);
    sel.visit(ncols, [&](size_t, size_t off) { d[off] = x; });
  } else {
    // Rows of the selection as plain loops, where the columns are a stride.
    if constexpr (std::is_same_v<Sel, GridSelection>) {
      if (sel.visitRuns(ncols, [&](size_t k, size_t off, int64_t step, uint32_t n) {
            typename E::T* to = d + off;
            if constexpr (std::is_same_v<Src, ArraySource<typename E::T>>) {
              // A run of the value's own element kind, which from() keeps as it is: one copy.
              if (step == 1) {
                memcpy(to, src.x + k, n * sizeof(typename E::T));
                return;
              }
            }
            if (step == 1) {
              for (uint32_t j = 0; j < n; ++j) to[j] = E::from(src[k + j]);
            } else {
              for (uint32_t j = 0; j < n; ++j) to[int64_t(j) * step] = E::from(src[k + j]);
            }
          }))
        return;
    }
    sel.visit(ncols, [&](size_t k, size_t off) { d[off] = E::from(src[k]); });
  }
}

// The target grown to hold the selection, then the elements written.
template <class E, class Sel, class Src>
Value* grownAndWritten(Value* t, const Sel& sel, const Src& src, bool broadcast, Value** slot) {
  t = sel.template grow<E>(slot, t);
  if (sel.single()) E::data(t)[sel.singleOffset(t->ncols)] = E::from(src[0]);  // the loop's store
  else writeSelection<E>(sel, E::data(t), t->ncols, src, broadcast);
  return t;
}

// Values of the four numeric classes into real and integer targets: V the value's element
// kind, one element broadcast or as many as the selection takes. Inlined into each kernel:
// this is the path of every scalar store in a loop.
template <class E, class V, bool Broadcast, class Sel>
[[gnu::always_inline]] inline Value* storeNumeric(Value* t, Sel& sel, Value* v, Value** slot, PcNode* node) {
  Unaliased val(v, t);
  v = val.get();
  sel.template admitNumeric<E, V>(v, Broadcast, node);
  return grownAndWritten<E>(t, sel, ArraySource<typename V::T>{V::data(v)}, Broadcast, slot);
}

// Byte, binary and string values: one element is broadcast.
template <class E, class Sel>
Value* storeBytes(Value* t, const Sel& sel, Value* v, Value** slot, PcNode* node) {
  bool broadcast = v->len == 1;
  if (!sel.fillsStringNul(v)) sel.require(v->len, broadcast, node);
  return grownAndWritten<E>(t, sel, ByteSource{bytesOf(v), v->len}, broadcast, slot);
}

// The value converted to the target's element kind for the kernel's own use, released when
// done; one converted element is broadcast.
template <class E, class Sel>
Value* storeConverted(Value* t, const Sel& sel, Value* v, Value** slot) {
  Value* d = E::convert(v);
  Value* r = grownAndWritten<E>(t, sel, ArraySource<typename E::T>{E::data(d)}, d->len == 1, slot);
  releaseMat(d);
  return r;
}

// A complex target, grown first: real parts from re, imaginary parts from im.
template <class Sel, class Src, class ImSrc>
Value* storeComplexParts(Value* t, const Sel& sel, const Src& re, const ImSrc& im, bool broadcast,
                          bool imBroadcast, Value** slot) {
  Value* z = sel.template grow<ComplexGrow>(slot, t);
  writeSelection<RealElems>(sel, compParts(z)->re->rdata, z->ncols, re, broadcast);
  writeSelection<RealElems>(sel, compParts(z)->im->rdata, z->ncols, im, imBroadcast);
  return z;
}

// A complex value into a real target: the target turns complex with zero imaginary parts,
// grown on the way; then both parts of the selection are written.
template <class Sel>
Value* storeComplexIntoReal(Value* t, const Sel& sel, Value* v, Value** slot, PcNode* node) {
  bool broadcast = v->l2type == L2_COMPLEX_SCALAR;
  sel.require(v->len, broadcast, node);
  Value* z = sel.realToComplex(slot, t);
  writeSelection<RealElems>(sel, compParts(z)->re->rdata, z->ncols, RealSource{compParts(v)->re->rdata}, broadcast);
  writeSelection<RealElems>(sel, compParts(z)->im->rdata, z->ncols, RealSource{compParts(v)->im->rdata}, broadcast);
  return z;
}

// A value of a real kind into a complex target: real parts, zero imaginary parts.
template <class Sel>
Value* storeRealIntoComplex(Value* t, const Sel& sel, Value* v, Value** slot, PcNode* node) {
  sel.require(v->len, v->len == 1, node);
  Value* d = convToDb(v);
  Value* r = storeComplexParts(t, sel, RealSource{d->rdata}, RealSource{&kZeroPart}, d->len == 1, true, slot);
  releaseMat(d);
  return r;
}

// Structured targets take the selection one element at a time: each store may change their
// kind or size.
template <class Sel, class Src>
Value* storeStructured(Value** slot, const Sel& sel, const Src& src, bool broadcast, PcNode* node) {
  sel.forEachCell(slot, [&](size_t k, uint32_t r, uint32_t c) {
    ref2_asgn_specmat(slot, r, c, static_cast<double>(src[broadcast ? 0 : k]), node);
  });
  return *slot;
}

// ---- the tables by storage class ----

// A value of a numeric class is read by its element kind; a scalar is stored at every
// selected position. A scalar target is stored as the matrix of its class.
template <L1Type C>
using ClassElems = std::conditional_t<C == L1_RS || C == L1_RM, RealElems, IntElems>;
constexpr bool isScalarClass(L1Type c) { return c == L1_RS || c == L1_IS; }
constexpr bool isRealClass(L1Type c) { return c == L1_RS || c == L1_RM; }

// The kernel of a target of class T and a value of class V. Stores names a statement form's
// kernels: Fun their type, numericKernel<E, V, Broadcast> a numeric class into a numeric
// class, numericIntoPFKernel<V, Broadcast> a numeric class into the last class, RM_PF and
// IM_PF the last class into a real or an integer target, PF_PF the last class into itself.
template <class Stores, L1Type T, L1Type V>
constexpr typename Stores::Fun storeKernel() {
  if constexpr (T == L1_PF && V == L1_PF) return Stores::PF_PF;
  else if constexpr (T == L1_PF) return Stores::template numericIntoPFKernel<ClassElems<V>, isScalarClass(V)>;
  else if constexpr (V == L1_PF) return isRealClass(T) ? Stores::RM_PF : Stores::IM_PF;
  else return Stores::template numericKernel<ClassElems<T>, ClassElems<V>, isScalarClass(V)>;
}

// ---- the last class into itself with two indices ----

// x[i, j] = v and x[r; c] = v with target and value both of the last class: one kind switch
// for the grid and the paired selection. Stores also names the selection (Sel), the
// multiprecision kernel (MP), and whether an empty target refuses a value that is no number,
// or that it cannot take, with the selection's size message (kEmptyRefusesBySize) rather than
// as an undefined operation; each selection raises its own size message.
template <class Stores>
Value* storeLastClassByTwo(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                            Value** slot, PcNode* node) {
  if (isMpTarget(t)) return Stores::MP(t, rows, cols, R, C, v, slot, node);
  typename Stores::Sel sel(t, rows, cols, R, C);
  Unaliased uv(v, t);
  v = uv.get();
  const bool one = v->len == 1;
  const unsigned vk = v->l2type;
  switch (t->l2type) {
    case L2_RANGE:
      if (vk > L2_COMPLEX_MATRIX) sel.sizeError(node);
      sel.require(v->len, one, node);
      return Stores::RM_PF(replaceInSlot(slot, t, convToDb(t)), sel.rows(), sel.cols(), R, C, v, slot, node);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      if (isBytesKind(vk)) return storeBytes<ByteElems>(t, sel, v, slot, node);
      if (isComplexKind(vk)) {
        sel.require(v->len, one, node);
        return Stores::PF_PF(replaceInSlot(slot, t, convToCM(t)), sel.rows(), sel.cols(), R, C, v, slot, node);
      }
      error_undef_opr2(node, t, v, 0);
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_BAND: case L2_SPARSE: case L2_PROCESSED:
      sel.require(v->len, one, node);
      if (isComplexKind(vk))
        return Stores::PF_PF(replaceInSlot(slot, t, convToCM(t)), sel.rows(), sel.cols(), R, C, v, slot, node);
      if (vk > L2_PROCESSED) sel.sizeError(node);  // ranges, bytes, binaries and the structured kinds pass
      return storeStructured(slot, sel, EntrySource{v}, one, node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      if (isComplexKind(vk)) {
        bool broadcast = vk == L2_COMPLEX_SCALAR;
        sel.require(v->len, broadcast, node);
        return storeComplexParts(t, sel, RealSource{compParts(v)->re->rdata},
                                 RealSource{compParts(v)->im->rdata}, broadcast, broadcast, slot);
      }
      if (vk > L2_MPF) error_undef_opr2(node, t, v, 0);
      return storeRealIntoComplex(t, sel, v, slot, node);
    case L2_NULL: {
      if (!sel.holds(v->len)) sel.sizeError(node);
      if constexpr (Stores::kEmptyRefusesBySize) {
        if (vk > L2_COMPLEX_MATRIX) sel.sizeError(node);
        if (R == 0 || C == 0) return t;
      }
      Value* z = emptyTargetFor(slot, t, vk, R, C);
      if (!z) {
        if constexpr (Stores::kEmptyRefusesBySize) sel.sizeError(node);
        else error_undef_opr2(node, t, v, 0);
      }
      if (vk == L2_RANGE) return Stores::RM_PF(z, sel.rows(), sel.cols(), R, C, v, slot, node);
      return Stores::PF_PF(z, sel.rows(), sel.cols(), R, C, v, slot, node);
    }
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

}  // namespace idxasgn

// The 25 kernels of a store table, rows the target's class and columns the value's, in the
// order l1type(target) * 5 + l1type(value), from the form's kernels (idxasgn::storeKernel).
#define STORE_CLASS_ROW(Stores, T)                                                   \
  idxasgn::storeKernel<Stores, T, L1_RS>(), idxasgn::storeKernel<Stores, T, L1_RM>(), \
      idxasgn::storeKernel<Stores, T, L1_IS>(), idxasgn::storeKernel<Stores, T, L1_IM>(), \
      idxasgn::storeKernel<Stores, T, L1_PF>()
#define STORE_CLASS_CELLS(Stores)                                                        \
  STORE_CLASS_ROW(Stores, L1_RS), STORE_CLASS_ROW(Stores, L1_RM), STORE_CLASS_ROW(Stores, L1_IS), \
      STORE_CLASS_ROW(Stores, L1_IM), STORE_CLASS_ROW(Stores, L1_PF)
