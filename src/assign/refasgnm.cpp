// Paired-index assignment x[r; c] = v: how row and column positions pair up, and the kernels.
#include "assign/refasgnm.h"
#include <type_traits>
#include "assign/refasgn1.h"
#include "assign/refasgn_mp.h"
#include "assign/specmat.h"
#include "executor/errors.h"
#include "values/construct.h"
#include "values/payload.h"

namespace {

using namespace idxasgn;

// Pairs row positions with column positions and writes one value element, or a broadcast one, to
// each pair. The table at the end selects a kernel by target and value class. Numeric kernels
// check the sizes, grow the target and write through forEachPair; kernels for the last class first
// dispatch on the kind and often convert the target, then hand over to a numeric kernel or call
// refMAsgnPF_PF again. Size checks come before growth, because the pair loops do no bounds checks
// of their own. The result is the matrix now in the slot, which may differ from the t passed in.
const double kZero = 0.0;

// The 0-based k-th position of an index value, read without a call per element.
class Positions {
 public:
  explicit Positions(Matrix* index) : m_(index) {}
  // Positions are stored 1-based, so a stored 3 gives 2. The two scalar branches ignore k and
  // repeat their single position. Real numbers lose their fraction before the subtraction: 2.7
  // becomes 2 and then 1.
  uint32_t operator[](uint32_t k) const {
    switch (m_->l2type) {
      case L2_INT_MATRIX: return static_cast<uint32_t>(intData(m_)[k] - 1);
      case L2_RANGE: return static_cast<uint32_t>(static_cast<int64_t>(rangeEntry(m_, k)) - 1);
      case L2_INT_SCALAR: return static_cast<uint32_t>(intData(m_)[0] - 1);
      default: return static_cast<uint32_t>(static_cast<int64_t>(m_->rdata[0]) - 1);
    }
  }

 private:
  // Borrowed, not owned: the index must outlive this object.
  Matrix* m_;
};

// Pairwise: the k-th row position with the k-th column position. Per row: row position i
// with every column position in row i of the column index. Per column: column position i with
// every row position in column i of the row index.
enum class Pairing { Pairwise, PerRow, PerColumn };

// The pairs in order: visit(value element, row, column), all 0-based; valueCols is the column
// count of the value that the per-column pairing reads by (row, column).
template <class Visit>
void forEachPair(Pairing mode, Matrix* rows, Matrix* cols, uint32_t valueCols, Visit&& visit) {
  Positions rp(rows), cp(cols);
  switch (mode) {
    case Pairing::Pairwise:
      // Only the row length bounds this loop, so callers must have checked that the column index
      // is equally long.
      for (uint32_t k = 0; k < rows->len; ++k) visit(size_t(k), rp[k], cp[k]);
      break;
    // With rows {1, 3} and a column index of {1, 2} over {3, 4}, the 0-based pairs are (0,0),
    // (0,1), (2,2), (2,3), taking value elements 0 to 3 in turn.
    case Pairing::PerRow: {
      uint32_t cc = cols->ncols;
      for (uint32_t i = 0; i < rows->len; ++i)
        for (uint32_t j = 0; j < cc; ++j) visit(size_t(i) * cc + j, rp[i], cp[i * cc + j]);
      break;
    }
    // Walks column by column while the value is stored by rows. With a row index of {1, 2} over
    // {3, 4}, columns {5, 6} and valueCols 2, the pairs (0,4), (2,4), (1,5), (3,5) take elements
    // 0, 2, 1, 3. When a target position occurs twice, the later visit wins.
    case Pairing::PerColumn: {
      uint32_t rc = rows->ncols;
      for (uint32_t i = 0; i < cols->len; ++i)
        for (uint32_t j = 0; j < rows->nrows; ++j)
          visit(size_t(j) * valueCols + i, rp[j * rc + i], cp[i]);
      break;
    }
  }
}

bool equalLengths(Matrix* rows, Matrix* cols) { return rows->len == cols->len; }
// No exemption for a single element: one value fits only when both indices have length one.
bool pairsHold(Matrix* rows, Matrix* cols, Matrix* v) { return equalLengths(rows, cols) && v->len == rows->len; }

// Pairwise only: a broadcast value needs equal index lengths, any other as many elements.
void pairwiseRule(Matrix* rows, Matrix* cols, Matrix* v, bool broadcast, PcNode* node) {
  if (!equalLengths(rows, cols) || (!broadcast && v->len != rows->len)) error_refasgnm_size_nomatch(node);
}

// The three pairings, tried in order, for a broadcast value (v null) or a value of v->len
// elements; a real target with a real value alone has them all.
Pairing choosePairing(Matrix* rows, Matrix* cols, Matrix* v, PcNode* node) {
  uint32_t m = rows->len, p = cols->len;
  if (!v) {
    // Testing equal lengths first loses nothing. If m equals p and the column index also has m
    // rows, it has one column, and the per-row pairing would give the same pairs; the same holds
    // for a row index with p columns.
    if (m == p) return Pairing::Pairwise;
    if (m == cols->nrows) return Pairing::PerRow;
    if (rows->ncols == p) return Pairing::PerColumn;
  } else {
    if (m == p && p == v->len) return Pairing::Pairwise;
    // The product is taken in 64 bits so that a wrapped 32-bit result cannot match the value's
    // length by chance. Two rows with a 2 by 3 column index need six elements.
    if (m == cols->nrows && uint64_t(m) * cols->ncols == v->len) return Pairing::PerRow;
    // The value is read by row and column here, so its shape must equal that of the row index. For
    // a 2 by 3 row index and three columns, a 3 by 2 value is refused although it has six
    // elements.
    if (rows->ncols == p && rows->nrows == v->nrows && p == v->ncols) return Pairing::PerColumn;
  }
  error_refasgnm_size_nomatch(node);
}

// The target grown to hold (R, C), then the pairs written with element conversion E.
template <class E, class Src>
Matrix* writePairs(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Pairing mode,
                   uint32_t valueCols, const Src& src, bool broadcast, Matrix** slot) {
  // Data pointer and column count must be read after growth. If a 2 by 2 target grows to three
  // columns, the element at (1,0) moves from offset 2 to offset 3.
  t = growForTwoIndices<E>(slot, t, R, C);
  typename E::T* d = E::data(t);
  size_t nc = t->ncols;
  forEachPair(mode, rows, cols, valueCols, [&](size_t k, uint32_t r, uint32_t c) {
    d[r * nc + c] = E::from(src[broadcast ? 0 : k]);
  });
  return t;
}

// Expects a target that is already complex and large enough, and index lengths already checked.
// The two parts are written in separate passes with their own broadcast flags, so a real value can
// come with one zero for the imaginary part.
template <class Src, class ImSrc>
void writeComplexPairs(Matrix* z, Matrix* rows, Matrix* cols, const Src& re, const ImSrc& im,
                       bool broadcast, bool imBroadcast) {
  double* dr = compParts(z)->re->rdata;
  double* di = compParts(z)->im->rdata;
  size_t nc = z->ncols;
  forEachPair(Pairing::Pairwise, rows, cols, 0, [&](size_t k, uint32_t r, uint32_t c) {
    dr[r * nc + c] = static_cast<double>(re[broadcast ? 0 : k]);
  });
  forEachPair(Pairing::Pairwise, rows, cols, 0, [&](size_t k, uint32_t r, uint32_t c) {
    di[r * nc + c] = static_cast<double>(im[imBroadcast ? 0 : k]);
  });
}

// A real target made complex together with its growth.
Matrix* realToComplex(Matrix** slot, Matrix* t, uint32_t R, uint32_t C) {
  // Only a dimension that is too small grows. A 2 by 5 target with R 3 and C 4 gets a third row
  // and keeps its five columns.
  if (t->nrows < R) return t->ncols < C ? toCompWithNewRC(slot, t, R, C) : toCompWithNewRow(slot, t, R);
  return t->ncols < C ? toCompWithNewCol(slot, t, C) : toCompVar(slot, t);
}

// Real and integer targets with values of the four numeric classes. E the target's element
// type, V the value's; the real target with a real value has every pairing.
template <class E, class V, bool Broadcast>
Matrix* numericKernel(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  // The value is guarded as well as the indices, since it can be the target itself when both have
  // the same element type.
  Unaliased ur(rows, t), uc(cols, t), uv(v, t);
  rows = ur.get();
  cols = uc.get();
  v = uv.get();
  Pairing mode = Pairing::Pairwise;
  // A null value tells choosePairing that one element is broadcast, so only index shapes count.
  // Other type combinations accept the pairwise form alone.
  if (std::is_same_v<E, RealElems> && std::is_same_v<V, RealElems>)
    mode = choosePairing(rows, cols, Broadcast ? nullptr : v, node);
  else
    pairwiseRule(rows, cols, v, Broadcast, node);
  return writePairs<E>(t, rows, cols, R, C, mode, v->ncols, ArraySource<typename V::T>{V::data(v)},
                       Broadcast, slot);
}

template <class E, class V, bool B>
Matrix* kernel(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v, Matrix** slot,
               PcNode* node) {
  return numericKernel<E, V, B>(t, rows, cols, R, C, v, slot, node);
}

// Before the underscore, RM is a real target and IM an integer one. After it, RS and IS broadcast
// a single real or integer element, while RM and IM supply one element per pair.
constexpr auto refMAsgnRM_RS = kernel<RealElems, RealElems, true>;
constexpr auto refMAsgnRM_RM = kernel<RealElems, RealElems, false>;
constexpr auto refMAsgnRM_IS = kernel<RealElems, IntElems, true>;
constexpr auto refMAsgnRM_IM = kernel<RealElems, IntElems, false>;
constexpr auto refMAsgnIM_RS = kernel<IntElems, RealElems, true>;
constexpr auto refMAsgnIM_RM = kernel<IntElems, RealElems, false>;
constexpr auto refMAsgnIM_IS = kernel<IntElems, IntElems, true>;
constexpr auto refMAsgnIM_IM = kernel<IntElems, IntElems, false>;

bool isComplexKind(unsigned k) { return k == L2_COMPLEX_SCALAR || k == L2_COMPLEX_MATRIX; }
bool isBytesKind(unsigned k) { return k == L2_BYTE_MATRIX || k == L2_BINARY_MATRIX; }

// Declared early because refMAsgnIM_PF passes complex values on to it.
Matrix* refMAsgnPF_PF(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node);

// Byte and binary values into real or integer targets: one byte broadcast, or one per pair.
template <class E>
Matrix* bytesInto(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                  Matrix** slot, PcNode* node) {
  bool one = v->len == 1;
  pairwiseRule(rows, cols, v, one, node);
  return writePairs<E>(t, rows, cols, R, C, Pairing::Pairwise, 0, ByteSource{bytesOf(v), v->len}, one, slot);
}

// Also finishes assignments whose target was a range or empty and has just been replaced by a real
// matrix.
Matrix* refMAsgnRM_PF(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  Unaliased ur(rows, t), uc(cols, t);
  rows = ur.get();
  cols = uc.get();
  switch (v->l2type) {
    case L2_RANGE: {
      // Checked before the copy is made, so the kernel's own size check cannot raise an error
      // while the copy is still held. Equal lengths also make that kernel choose the pairwise
      // form.
      if (!pairsHold(rows, cols, v)) error_refasgnm_size_nomatch(node);
      Matrix* d = convToDb(v);
      Matrix* r = refMAsgnRM_RM(t, rows, cols, R, C, d, slot, node);
      releaseMat(d);
      return r;
    }
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return bytesInto<RealElems>(t, rows, cols, R, C, v, slot, node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      // The kind decides, not the length: a complex matrix with one element is not broadcast.
      bool one = v->l2type == L2_COMPLEX_SCALAR;
      pairwiseRule(rows, cols, v, one, node);
      // Runs after the size check, so a mismatch leaves the target real and at its old size.
      Matrix* z = realToComplex(slot, t, R, C);
      writeComplexPairs(z, rows, cols, RealSource{compParts(v)->re->rdata},
                        RealSource{compParts(v)->im->rdata}, one, one);
      return z;
    }
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

Matrix* refMAsgnIM_PF(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  Unaliased ur(rows, t), uc(cols, t);
  rows = ur.get();
  cols = uc.get();
  switch (v->l2type) {
    case L2_RANGE: {
      if (!pairsHold(rows, cols, v)) error_refasgnm_size_nomatch(node);
      // Converted to integers rather than doubles, so that the integer target keeps its type.
      Matrix* d = convToIntMat(v);
      Matrix* r = refMAsgnIM_IM(t, rows, cols, R, C, d, slot, node);
      releaseMat(d);
      return r;
    }
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return bytesInto<IntElems>(t, rows, cols, R, C, v, slot, node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      pairwiseRule(rows, cols, v, v->len == 1, node);
      // An integer target cannot hold imaginary parts, so it becomes complex first and the complex
      // case does the growing and writing.
      return refMAsgnPF_PF(replaceInSlot(slot, t, convToCM(t)), rows, cols, R, C, v, slot, node);
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

// Structured targets take the pairs one at a time; each store may change their kind.
template <class Src>
Matrix* specmatByPairs(Matrix** slot, Matrix* rows, Matrix* cols, const Src& src, bool broadcast,
                       PcNode* node) {
  forEachPair(Pairing::Pairwise, rows, cols, 0, [&](size_t k, uint32_t r, uint32_t c) {
    // Passes the slot and not a matrix pointer, so the next store works on whatever the last one
    // left there.
    ref2_asgn_specmat(slot, r, c, static_cast<double>(src[broadcast ? 0 : k]), node);
  });
  return *slot;
}

Matrix* newZeroBlock(Matrix** slot, Matrix* t, uint32_t R, uint32_t C, bool integer) {
  Matrix* m = integer ? zeroFilled(newIntMat(R, C), sizeof(int32_t)) : zeroRealBlock(R, C);
  return replaceInSlot(slot, t, m);
}

// Targets of the last class with values of the four numeric classes.
template <class V, bool Broadcast>
Matrix* numericIntoPF(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node, RefMAsgnFun real, RefMAsgnFun intKernel) {
  // Comes before the index guards because the multiprecision routine sets up its own.
  if (isMpTarget(t)) return refMAsgnMP(t, rows, cols, R, C, v, slot, node);
  Unaliased ur(rows, t), uc(cols, t);
  rows = ur.get();
  cols = uc.get();
  constexpr bool isReal = std::is_same_v<V, RealElems>;
  ArraySource<typename V::T> src{V::data(v)};
  unsigned tk = t->l2type;
  if (tk == L2_PROCESSED) {
    // The cache would describe the old elements; the real kernel chooses the pairing.
    strip_pm(t);
    return real(t, rows, cols, R, C, v, slot, node);
  }
  bool structured = tk == L2_UPPER || tk == L2_LOWER || tk == L2_SYMM || tk == L2_BAND || tk == L2_SPARSE;
  // The sizes accepted are the same as under the pairwise rule; only the error raised differs. The
  // two branches after it make the same check, since the last is reached only by a broadcast
  // value.
  if (structured && isReal && !Broadcast) {
    if (!pairsHold(rows, cols, v)) error_refasgn2_size_nomatch(node);
  } else if (tk != L2_NULL || !Broadcast) {
    pairwiseRule(rows, cols, v, Broadcast, node);
  } else {
    pairwiseRule(rows, cols, v, true, node);
  }
  switch (tk) {
    case L2_RANGE:
      // The pairwise rule has already passed, so the real kernel settles on the pairwise form
      // here, as it does for the empty target.
      return real(replaceInSlot(slot, t, convToDb(t)), rows, cols, R, C, v, slot, node);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return writePairs<ByteElems>(t, rows, cols, R, C, Pairing::Pairwise, 0, src, Broadcast, slot);
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_BAND: case L2_SPARSE:
      // Integer values leave the switch and end in the undefined operator error.
      if (isReal) return specmatByPairs(slot, rows, cols, src, Broadcast, node);
      break;
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      Matrix* z = growForTwoIndices<ComplexGrow>(slot, t, R, C);
      // The broadcast zero clears the old imaginary part at the written pairs and leaves other
      // elements alone.
      writeComplexPairs(z, rows, cols, src, RealSource{&kZero}, Broadcast, true);
      return z;
    }
    case L2_NULL:
      // Assigning {5, 6} to rows {1, 2} and columns {1, 3} of the empty value makes a 2 by 3 zero
      // matrix with 5 at its first element and 6 at its last.
      if (isReal) return real(newZeroBlock(slot, t, R, C, false), rows, cols, R, C, v, slot, node);
      return intKernel(newZeroBlock(slot, t, R, C, true), rows, cols, R, C, v, slot, node);
    default:
      break;
  }
  error_undef_opr2(node, t, v, 0);
}

// This and the next three entry points fix the value's element type and broadcasting, and pass the
// real and integer kernels for that same value class.
Matrix* refMAsgnPF_RS(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  return numericIntoPF<RealElems, true>(t, rows, cols, R, C, v, slot, node, refMAsgnRM_RS, refMAsgnIM_RS);
}
Matrix* refMAsgnPF_RM(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  return numericIntoPF<RealElems, false>(t, rows, cols, R, C, v, slot, node, refMAsgnRM_RM, refMAsgnIM_RM);
}
Matrix* refMAsgnPF_IS(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  return numericIntoPF<IntElems, true>(t, rows, cols, R, C, v, slot, node, refMAsgnRM_IS, refMAsgnIM_IS);
}
Matrix* refMAsgnPF_IM(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  return numericIntoPF<IntElems, false>(t, rows, cols, R, C, v, slot, node, refMAsgnRM_IM, refMAsgnIM_IM);
}

// Values of the last class into targets of the last class. Calls to itself follow a change of the
// target to complex, or of an empty target to the value's kind, so the second pass finds a case
// that writes.
Matrix* refMAsgnPF_PF(Matrix* t, Matrix* rows, Matrix* cols, uint32_t R, uint32_t C, Matrix* v,
                      Matrix** slot, PcNode* node) {
  if (isMpTarget(t)) return refMAsgnMP(t, rows, cols, R, C, v, slot, node);
  Unaliased ur(rows, t), uc(cols, t), uv(v, t);
  rows = ur.get();
  cols = uc.get();
  v = uv.get();
  bool one = v->len == 1;
  unsigned vk = v->l2type;
  // Equal index lengths, and one element or one per pair.
  auto fits = [&] { return equalLengths(rows, cols) && (one || v->len == rows->len); };
  switch (t->l2type) {
    case L2_RANGE:
      if (!fits() || vk > L2_COMPLEX_MATRIX) error_refasgnm_size_nomatch(node);
      return refMAsgnRM_PF(replaceInSlot(slot, t, convToDb(t)), rows, cols, R, C, v, slot, node);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      if (isBytesKind(vk)) {
        if (!fits()) error_refasgnm_size_nomatch(node);
        return writePairs<ByteElems>(t, rows, cols, R, C, Pairing::Pairwise, 0,
                                     ByteSource{bytesOf(v), v->len}, one, slot);
      }
      if (isComplexKind(vk)) {
        if (!fits()) error_refasgnm_size_nomatch(node);
        // The size test comes first, so the byte target is not converted for an assignment that
        // will fail.
        return refMAsgnPF_PF(replaceInSlot(slot, t, convToCM(t)), rows, cols, R, C, v, slot, node);
      }
      // The next case label follows directly, so this relies on the error call not returning.
      error_undef_opr2(node, t, v, 0);
    case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_BAND: case L2_SPARSE: case L2_PROCESSED:
      if (!fits()) error_refasgnm_size_nomatch(node);
      if (isComplexKind(vk))
        return refMAsgnPF_PF(replaceInSlot(slot, t, convToCM(t)), rows, cols, R, C, v, slot, node);
      // Complex values have already left, so this refuses the kinds that come after the structured
      // ones in the enum.
      if (vk > L2_PROCESSED) error_refasgnm_size_nomatch(node);
      return specmatByPairs(slot, rows, cols, EntrySource{v}, one, node);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      if (vk == L2_COMPLEX_SCALAR || vk == L2_COMPLEX_MATRIX) {
        pairwiseRule(rows, cols, v, vk == L2_COMPLEX_SCALAR, node);
        Matrix* z = growForTwoIndices<ComplexGrow>(slot, t, R, C);
        bool b = vk == L2_COMPLEX_SCALAR;
        writeComplexPairs(z, rows, cols, RealSource{compParts(v)->re->rdata},
                          RealSource{compParts(v)->im->rdata}, b, b);
        return z;
      }
      if (vk > L2_MPF) error_undef_opr2(node, t, v, 0);
      pairwiseRule(rows, cols, v, one, node);
      // The temporary is made after the size rule, which could otherwise raise an error with it
      // still allocated, and is released once its elements are written.
      Matrix* d = convToDb(v);
      Matrix* z = growForTwoIndices<ComplexGrow>(slot, t, R, C);
      writeComplexPairs(z, rows, cols, RealSource{d->rdata}, RealSource{&kZero}, one, true);
      releaseMat(d);
      return z;
    }
    case L2_NULL:
      // Unlike numeric scalars, a single element is not broadcast into the empty value: one byte
      // for three pairs is an error.
      if (!pairsHold(rows, cols, v)) error_refasgnm_size_nomatch(node);
      switch (vk) {
        // A range gives a real block; the other accepted kinds get a zero block of their own kind.
        case L2_RANGE:
          return refMAsgnRM_PF(newZeroBlock(slot, t, R, C, false), rows, cols, R, C, v, slot, node);
        case L2_BYTE_MATRIX:
          return refMAsgnPF_PF(replaceInSlot(slot, t, zeroFilled(newByteMat(R, C), 1)), rows, cols, R, C, v, slot, node);
        case L2_BINARY_MATRIX:
          return refMAsgnPF_PF(replaceInSlot(slot, t, zeroFilled(newBinaryMat(R, C), 1)), rows, cols, R, C, v, slot, node);
        case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
          return refMAsgnPF_PF(replaceInSlot(slot, t, zeroComplexBlock(R, C)), rows, cols, R, C, v, slot, node);
        default:
          error_undef_opr2(node, t, v, 0);
      }
    default:
      error_undef_opr2(node, t, v, 0);
  }
}

}  // namespace

// Five target classes by five value classes, with the target as the outer order. Entry 3 * 5 + 1 =
// 16 is refMAsgnIM_RM. The first two target rows share the real kernels and the next two the
// integer ones, because growth and writing are the same for a scalar and a matrix target.
// Reordering entries changes which kernel a class pair gets.
const RefMAsgnFun refMAsgnFun[25] = {
    refMAsgnRM_RS, refMAsgnRM_RM, refMAsgnRM_IS, refMAsgnRM_IM, refMAsgnRM_PF,
    refMAsgnRM_RS, refMAsgnRM_RM, refMAsgnRM_IS, refMAsgnRM_IM, refMAsgnRM_PF,
    refMAsgnIM_RS, refMAsgnIM_RM, refMAsgnIM_IS, refMAsgnIM_IM, refMAsgnIM_PF,
    refMAsgnIM_RS, refMAsgnIM_RM, refMAsgnIM_IS, refMAsgnIM_IM, refMAsgnIM_PF,
    refMAsgnPF_RS, refMAsgnPF_RM, refMAsgnPF_IS, refMAsgnPF_IM, refMAsgnPF_PF,
};
