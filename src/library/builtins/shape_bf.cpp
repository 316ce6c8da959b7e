// The shape and element builtins: size, length, nrows, ncols, identity, diff, real, imag, conj,
// trans, convert and reshape, and the Hermitian layout for the eigenvalue solver.
#include <cmath>
#include <cstring>
#include "library/builtins/compact_builtins.h"
#include "kernels/elements/streamed_copy.h"
#include "kernels/linalg/sparse_store.h"
#include "runtime/arith/operator_entries.h"
#include "library/support/bfargs.h"
#include "runtime/frames/bftable.h"
#include "library/builtins/elemcount.h"
#include "library/builtins/matdata_bf.h"
#include "library/support/plain_bf.h"
#include "runtime/frames/errors.h"
#include "core/polled_copy.h"
#include "core/exits.h"
#include "values/bigint.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/convert.h"
#include "values/hash.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/mpfcore.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

bool isNumeric(const Value* x) { return x->l2type <= L2_COMPLEX_MATRIX; }

Value* intColumn(const int32_t* v, uint32_t n) {
  Value* m = newIntMat(n, 1);
  for (uint32_t i = 0; i < n; ++i) intData(m)[i] = v[i];
  return m;
}

// The extents of a multidimensional array from its strides: len / s0, s0 / s1, ...
Value* mdExtents(Value* x) {
  Vector* dims = static_cast<Vector*>(x->xdata);
  uint32_t nd = dims->count;
  Value* m = newIntMat(nd, 1);
  uint64_t outer = x->len;
  for (uint32_t i = 0; i < nd; ++i) {
    uint64_t s = static_cast<uint64_t>(indexAt(dims, i));
    intData(m)[i] = s ? static_cast<int32_t>(outer / s) : 0;
    outer = s;
  }
  return m;
}

}  // namespace

// ---- size, length, nrows, ncols ----

Value* size_bf(Value* x, Vector*, PcNode* node) {
  if (isNumeric(x)) {
    int32_t v[2] = {static_cast<int32_t>(x->nrows), static_cast<int32_t>(x->ncols)};
    return intColumn(v, 2);
  }
  switch (x->l2type) {
    case L2_LIST: case L2_VLIST: case L2_STRING:
      return newIntScalarMat(static_cast<int32_t>(x->len));
    case L2_RMDM: case L2_CMDM:
      return mdExtents(x);
    case L2_FINITE_SET: case L2_HASH:
      return newIntScalarMat(static_cast<int32_t>(hashEntryCount(hashTableOf(x))));
    default:
      error_bf_arg_domain(node, "size");
  }
}

Value* length_bf(Value* x, Vector*, PcNode*) {
  if (isNumeric(x)) return newIntScalarMat(static_cast<int32_t>(x->len));
  switch (x->l2type) {
    case L2_LIST: case L2_VLIST: case L2_STRING: case L2_RMDM: case L2_CMDM:
      return newIntScalarMat(static_cast<int32_t>(x->len));
    case L2_FINITE_SET: case L2_HASH:
      return newIntScalarMat(static_cast<int32_t>(hashEntryCount(hashTableOf(x))));
    case L2_NULL:
      return theFalseMat();
    default:
      return theTrueMat();
  }
}

Value* nrows_bf(Value* x, Vector*, PcNode*) { return newRealScalarMat(x->nrows); }
Value* ncols_bf(Value* x, Vector*, PcNode*) { return newRealScalarMat(x->ncols); }

// ---- identity ----

Value* identity_bf(Value* x, Vector*, PcNode* node) {
  int n;
  if (extract_integer(x, &n) != 1 || n <= 0) error_bf_arg_domain(node, "identity");
  if (n == 1) return theTrueMat();
  refuseBeyondMemory(uint64_t(n) * sizeof(double));
  Value* m = newBandMat(static_cast<uint32_t>(n), 0, 0);
  for (int i = 0; i < n; ++i) {
    pollEvery(static_cast<uint64_t>(i));
    m->rdata[i] = 1.0;
  }
  return m;
}

// ---- diff ----

namespace {

// Differences of consecutive elements: along a vector, or along each row of a matrix. The
// result shape, or 0 elements when there is nothing to difference.
struct DiffShape {
  uint32_t rows, cols;
  bool vector;
  uint32_t count() const { return rows * cols; }
};

DiffShape diffShape(const Value* x) {
  if (x->nrows == 1) return {1, x->ncols ? x->ncols - 1 : 0, true};
  if (x->ncols == 1) return {x->nrows - 1, 1, true};
  return {x->nrows, x->ncols ? x->ncols - 1 : 0, false};
}

// Calls put(out, hi, lo) for each difference, with the element indices of Out[k] = In[k+1] -
// In[k] along the vector or each row.
template <class Put>
void diffEach(const Value* x, DiffShape s, Put put) {
  if (s.vector) {
    for (uint32_t k = 0; k + 1 < x->len; ++k) put(k, k + 1, k);
    return;
  }
  for (uint32_t i = 0; i < x->nrows; ++i) {
    const size_t row = size_t(i) * x->ncols, o = size_t(i) * s.cols;
    for (uint32_t j = 0; j < s.cols; ++j) put(o + j, row + j + 1, row + j);
  }
}

// The same on plain elements, a plain loop over each line that the compiler turns into vector
// instructions; Sub does the kind's subtraction (a function object, so it is inlined).
template <class T, class Sub>
void diffInto(const T* in, T* out, const Value* x, DiffShape s, Sub sub) {
  const size_t lines = s.vector ? 1 : x->nrows, n = s.vector ? s.count() : s.cols;
  const size_t stride = s.vector ? 0 : x->ncols;
  for (size_t i = 0; i < lines; ++i) {
    const T* line = in + i * stride;
    T* to = out + i * n;
    for (size_t j = 0; j < n; ++j) to[j] = sub(line[j + 1], line[j]);
  }
}

// The same on the records of a big-integer or multiprecision matrix, exact in its kind; one
// difference of long numbers may take a while, so each polls the interrupt.
template <class T, class Sub>
void diffRecords(Value* x, Value* r, DiffShape s, Sub sub) {
  T** in = static_cast<T**>(x->xdata);
  T** out = static_cast<T**>(r->xdata);
  diffEach(x, s, [&](size_t o, size_t hi, size_t lo) {
    pollInterrupt();
    sub(in[hi], in[lo], out[o]);
  });
}

constexpr auto subD = [](double a, double b) { return a - b; };
constexpr auto subI = [](int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
};
constexpr auto subB = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a - b); };

Value* diffReal(Value* x, DiffShape s) {
  Value* r = allocRealMat(s.count(), s.rows, s.cols);
  diffInto(x->rdata, r->rdata, x, s, subD);
  return r;
}

}  // namespace

Value* diff_bf(Value* x, Vector*, PcNode*) {
  DiffShape s = diffShape(x);
  switch (x->l2type) {
    case L2_INT_MATRIX: {
      if (s.count() == 0) return theEmptyMat();
      Value* r = newIntMat(s.rows, s.cols);
      diffInto(intData(x), intData(r), x, s, subI);
      return r;
    }
    case L2_RANGE:
      if (s.count() == 0) return theEmptyMat();
      if (x->len == 2) return newRealScalarMat(x->rdata[1]);
      // Every difference of an even-spaced vector is its step.
      return newRngMat(s.rows, s.cols, x->rdata[1], 0.0);
    case L2_REAL_MATRIX: case L2_UPPER: case L2_LOWER: case L2_SYMM: case L2_PROCESSED:
      if (s.count() == 0) return theEmptyMat();
      return diffReal(x, s);
    case L2_BYTE_MATRIX: {
      if (s.count() == 0) return theEmptyMat();
      Value* r = newByteMat(s.rows, s.cols);
      diffInto(byteData(x), byteData(r), x, s, subB);
      return r;
    }
    case L2_BAND: case L2_SPARSE: {
      if (s.count() == 0) return theEmptyMat();
      Value* d = convToDb(x);
      Value* r = diffReal(d, s);
      releaseMat(d);
      return r;
    }
    case L2_COMPLEX_MATRIX: {
      if (s.count() == 0) return theEmptyMat();
      CompParts* p = compParts(x);
      return newCompMat(diffReal(p->re, s), diffReal(p->im, s));
    }
    case L2_BIGINT: {
      if (s.count() == 0) return theEmptyMat();
      Value* r = allocBigIntMat(s.rows, s.cols);
      diffRecords<BigInt>(x, r, s, [](BigInt* a, BigInt* b, BigInt* d) { mp_int_sub(a, b, d); });
      return r;
    }
    case L2_MPF: {
      if (s.count() == 0) return theEmptyMat();
      Value* r = allocMpfMat(s.rows, s.cols);
      diffRecords<Mpf>(x, r, s, [](Mpf* a, Mpf* b, Mpf* d) { sub_mpf(a, b, d); });
      return r;
    }
    default:
      return theEmptyMat();
  }
}

// ---- real, imag, conj ----

namespace {

enum class Part { Real, Imag, Conj };
const char* const kPartNames[] = {"real", "imag", "conj"};

// The conjugate's parts: the real part copied and the imaginary part negated, each stored past
// the caches where the two together outgrow them (a complex value never shares its parts).
Value* conjugateParts(Value* x) {
  CompParts* p = compParts(x);
  const size_t n = p->re->len, resultBytes = 2 * n * sizeof(double);
  Value* re = allocRealMat(p->re->len, p->re->nrows, p->re->ncols);
  copyIntoResult(re->rdata, p->re->rdata, n * sizeof(double), resultBytes);
  Value* im = allocRealMat(p->im->len, p->im->nrows, p->im->ncols);
  negatedIntoResult(im->rdata, p->im->rdata, n, resultBytes);
  return newCompMat(re, im);
}

Value* partOf(Value* x, Part which, PcNode* node) {
  switch (x->l2type) {
    case L2_REAL_SCALAR:
      return which == Part::Imag ? theFalseMat() : x;
    case L2_INT_MATRIX: case L2_RANGE: case L2_INT_SCALAR: case L2_REAL_MATRIX: case L2_UPPER:
    case L2_LOWER: case L2_SYMM: case L2_BAND: case L2_SPARSE: case L2_PROCESSED:
      return which == Part::Imag ? newZerosMat(x->nrows, x->ncols) : x;
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      CompParts* p = compParts(x);
      if (which == Part::Real) return p->re;
      if (which == Part::Imag) return p->im;
      if (x->l2type == L2_COMPLEX_SCALAR) return newCompScalarMat(p->re->rdata[0], -p->im->rdata[0]);
      return conjugateParts(x);
    }
    default:
      error_bf_arg_domain(node, kPartNames[static_cast<int>(which)]);
  }
}

}  // namespace

Value* real_bf(Value* x, Vector*, PcNode* node) { return partOf(x, Part::Real, node); }
Value* imag_bf(Value* x, Vector*, PcNode* node) { return partOf(x, Part::Imag, node); }
Value* conj_bf(Value* x, Vector*, PcNode* node) { return partOf(x, Part::Conj, node); }

Value* trans_bf(Value* x, Vector*, PcNode* node) { return getMatTrs(x, node); }

// ---- convert ----

namespace {

bool isComplexKind(const Value* x) { return x->l2type == L2_COMPLEX_SCALAR || x->l2type == L2_COMPLEX_MATRIX; }
bool isBigInt(const Value* x) { return x->l2type == L2_BIGINT; }
bool isMpf(const Value* x) { return x->l2type == L2_MPF; }
bool isSparse(const Value* x) { return x->l2type == L2_SPARSE; }

// The conversions convert() offers, by target letter: which kinds already are the target,
// and the conversion for the others (null: not available yet).
struct ConvertTarget {
  char letter;
  bool (*already)(const Value*);
  Value* (*convert)(Value*);
};
const ConvertTarget kConvertTargets[] = {
    {'C', isComplexKind, convToCM},   {'D', isDenseReal, convToDb},
    {'L', isBigInt, convToBigInt},    {'M', isMpf, convToMpf},
    {'S', isSparse, mat_to_sparse}, {'T', isString, convToString},
    {'Z', isIntKind, convToIntMat},
};

char targetLetter(Value* type) {
  if (type->l2type == L2_STRING) return strData(type)[0];
  if (type->l2type == L2_BFUNC) return get_mat_val_domain_type(bfOf(type));
  return 'D';
}

}  // namespace

Value* convert_bf(Value* args, Vector*, PcNode* node) {
  if (!bfArgIsList(args) || args->len != 2) error_bf_nargs(node, "convert", static_cast<int>(args->len), 2);
  Value* x = listData(args)[0];
  char letter = targetLetter(listData(args)[1]);
  for (const ConvertTarget& t : kConvertTargets) {
    if (t.letter != letter) continue;
    if (t.already(x)) return x;
    // Only the sparse form reads the structure; the other kinds take the matrix it equals.
    bool plain = letter != 'S' && pfRole(x->l2type) == PfRole::Structured;
    Value* from = plain ? cloneRM(x) : x;
    Value* r = t.convert(from);
    if (plain) releaseMat(from);
    if (!r) error_bf_arg_domain(node, "convert");
    return r;
  }
  error_convert(node, x, L2_COMPLEX_MATRIX);
}

// ---- reshape ----

namespace {

// A dimension given as a real (truncated, at least 1) or an integer (above 0). NaN passes the
// bound and counts as 0; a real past what a count can hold saturates, so that the product is
// the allocation error.
bool realDim(double v, uint64_t* out) {
  *out = 0;
  if (v < 1) return false;
  if (v == v) *out = v >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(v);
  return true;
}
bool intDim(int32_t v, uint64_t* out) {
  *out = v > 0 ? static_cast<uint64_t>(v) : 0;
  return v > 0;
}
// Other kinds leave the dimension 0.
bool readDim(Value* d, uint64_t* out) {
  *out = 0;
  if (d->l2type == L2_REAL_SCALAR) return realDim(d->rdata[0], out);
  if (d->l2type == L2_INT_SCALAR) return intDim(intData(d)[0], out);
  return true;
}

void readDimPair(Value* d, uint64_t* r, uint64_t* c, PcNode* node) {
  if (d->len != 2) return;
  bool ok = true;
  if (d->l2type == L2_REAL_MATRIX) ok = realDim(d->rdata[0], r) && realDim(d->rdata[1], c);
  else if (d->l2type == L2_INT_MATRIX) ok = intDim(intData(d)[0], r) && intDim(intData(d)[1], c);
  if (!ok) error_dim_RC_val(node, d);
}

// The first min(len, r*c) elements in storage order, zeros after: the elements lie in the new
// shape as they did, so one copy, past the caches where the result is larger than they are.
template <class T>
void copyPadded(const T* in, uint32_t len, T* out, uint32_t n) {
  uint32_t k = len < n ? len : n;
  copyIntoResult(out, in, size_t(k) * sizeof(T), size_t(n) * sizeof(T));
  if (n > k) fillPolled(out + k, 0, size_t(n - k) * sizeof(T));
}

Value* reshapeReal(Value* x, uint32_t n, uint32_t r, uint32_t c) {
  Value* m = allocRealMat(n, r, c);
  copyPadded(x->rdata, x->len, m->rdata, n);
  return m;
}

}  // namespace

Value* reshape_bf(Value* args, Vector*, PcNode* node) {
  uint32_t count = bfArgCount(args);
  if (!bfArgIsList(args) || (count != 2 && count != 3))
    error_bf_nargs(node, "reshape", static_cast<int>(bfArgIsList(args) ? count : args->len), 2);
  Value* x = listData(args)[0];
  uint64_t r = 0, c = 0;
  if (count == 2) {
    Value* d = listData(args)[1];
    if (d->l2type == L2_REAL_SCALAR || d->l2type == L2_INT_SCALAR) {
      if (!readDim(d, &r)) error_dim_val(node, d);
      c = 1;
    } else {
      readDimPair(d, &r, &c, node);
    }
  } else {
    if (!readDim(listData(args)[1], &r)) error_dim_val(node, listData(args)[1]);
    if (!readDim(listData(args)[2], &c)) error_dim_val(node, listData(args)[2]);
  }
  if (r == 0 || c == 0)
    error_bf_args_len_nomatch(node, "reshape", static_cast<int>(r * c), static_cast<int>(x->len));
  uint32_t n = checkedElementCount(r, c);
  uint32_t rows = static_cast<uint32_t>(r), cols = static_cast<uint32_t>(c);
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: {
      Value* m = newIntMat(rows, cols);
      copyPadded(intData(x), x->len, intData(m), n);
      return m;
    }
    case L2_RANGE:
      return newRngMat(rows, cols, x->rdata[0], x->rdata[1]);
    case L2_REAL_MATRIX: case L2_REAL_SCALAR: case L2_UPPER: case L2_LOWER: case L2_SYMM:
    case L2_PROCESSED:
      return reshapeReal(x, n, rows, cols);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: {
      Value* m = newByteMat(rows, cols);
      copyPadded(byteData(x), x->len, byteData(m), n);
      return m;
    }
    case L2_BAND: case L2_SPARSE:
      return compactReshape(x, rows, cols);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      CompParts* p = compParts(x);
      return newCompMat(reshapeReal(p->re, n, rows, cols), reshapeReal(p->im, n, rows, cols));
    }
    default:
      error_bf_arg_domain(node, "reshape");
  }
}

// ---- Hermitian layout ----

double* cm_to_uh(Value* x) {
  CompParts* p = compParts(x);
  uint32_t m = x->nrows, n = x->ncols;
  double* z = static_cast<double*>(m_malloc(m_size_mul(x->len, 2 * sizeof(double))));
  for (uint32_t i = 0; i < m; ++i)
    for (uint32_t j = i; j < n; ++j) {
      size_t src = size_t(i) * n + j, dst = 2 * (size_t(j) * m + i);
      z[dst] = p->re->rdata[src];
      z[dst + 1] = p->im->rdata[src];
    }
  return z;
}
