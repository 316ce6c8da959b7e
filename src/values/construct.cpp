// Constructors of the plain value kinds over the three pool accessors.
#include "values/construct.h"
#include <cstring>
#include "core/exits.h"
#include "values/bigint.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// Element counts come from user sizes; they must fit the record's 32-bit len.
uint32_t countOf(uint32_t nrows, uint32_t ncols, size_t elemSize) {
  uint64_t n = uint64_t(nrows) * ncols;
  if (n > UINT32_MAX) allocFailed(n * elemSize);
  return static_cast<uint32_t>(n);
}

Value* newGBuf(uint64_t bytes, L1Type l1, L2Type l2, uint32_t nrows, uint32_t ncols, uint32_t len) {
  Value* m = allocGMat(bytes);
  m->l1type = l1;
  m->l2type = l2;
  m->nrows = nrows;
  m->ncols = ncols;
  m->len = len;
  m->rdata = nullptr;  // a range or interval of the record's last use left its buffer here
  return m;
}

// A real scalar spread over the shape of another value.
Value* RS_TO_RM(Value* scalar, Value* shape) {
  double x = scalar->rdata[0];
  Value* m = allocRealMat(shape->len, shape->nrows, shape->ncols);
  for (uint32_t i = 0; i < m->len; ++i) m->rdata[i] = x;
  return m;
}

// Bytes and binary digits share one layout; only the kind differs.
template <L2Type Kind>
Value* newByteKind(uint32_t nrows, uint32_t ncols) {
  uint32_t n = countOf(nrows, ncols, 1);
  if (n == 0) return theEmptyMat();
  return newGBuf(n, L1_PF, Kind, nrows, ncols, n);
}

template <L2Type Kind>
Value* newByteScalar(uint8_t x) {
  Value* m = newByteKind<Kind>(1, 1);
  byteData(m)[0] = x;
  return m;
}

// Element pointers start null so a value abandoned before the caller fills them frees cleanly.
template <L2Type Kind>
Value* newPointerElems(uint32_t nrows, uint32_t ncols) {
  uint32_t n = countOf(nrows, ncols, sizeof(void*));
  if (n == 0) return theEmptyMat();
  Value* m = newGBuf(uint64_t(n) * sizeof(void*), L1_PF, Kind, nrows, ncols, n);
  memset(m->xdata, 0, size_t(n) * sizeof(void*));
  return m;
}

template <class T, T* (*Make)()>
Value* fillElems(Value* m) {
  if (ISEMPTY(m)) return m;
  T** elems = static_cast<T**>(m->xdata);
  for (uint32_t i = 0; i < m->len; ++i) {
    pollEvery(i);  // the unmade records stay null, which the sweep passes over
    elems[i] = Make();
  }
  return m;
}

template <L2Type Kind>
Value* newTriangular(uint32_t n) {
  uint32_t len = countOf(n, n, sizeof(double));
  Value* m = allocRealMat_ini(len, n, n);
  if (n >= 2) {  // a 1 by 1 result stays a real scalar
    m->l1type = L1_PF;
    m->l2type = Kind;
  }
  return m;
}

template <L2Type Kind>
Value* newListKind(uint32_t room) {
  return newGBuf(uint64_t(room) * sizeof(Value*), L1_PF, Kind, 0, room, 0);
}

// A complex value never shares its parts: a part held anywhere else is copied.
Value* ownPart(Value* part) {
  if (part->status > MAT_TEMP) part = cloneRM(part);
  return linkMat(part);
}

}  // namespace

Value* newBareOf(L2Type l2, void* payload, uint32_t ncols) {
  Value* m = newPfMat();
  m->l2type = l2;
  m->nrows = 0;
  m->ncols = ncols;
  m->len = 0;
  m->rdata = nullptr;
  m->xdata = payload;
  return m;
}

Value* allocRealMat_ini(uint32_t len, uint32_t nrows, uint32_t ncols) {
  Value* m = allocRealMat(len, nrows, ncols);
  memset(m->rdata, 0, size_t(len) * sizeof(double));
  return m;
}

Value* newZerosMat(uint32_t nrows, uint32_t ncols) {
  return allocRealMat_ini(countOf(nrows, ncols, sizeof(double)), nrows, ncols);
}

Value* allocCompMat(uint32_t len, uint32_t nrows, uint32_t ncols) {
  Value* re = allocRealMat(len, nrows, ncols);
  Value* im = allocRealMat(len, nrows, ncols);
  CompParts* parts = newBlockOf<CompParts>();
  parts->re = linkMat(re);
  parts->im = linkMat(im);
  Value* m = newBareOf(len == 1 ? L2_COMPLEX_SCALAR : L2_COMPLEX_MATRIX, parts, ncols);
  m->nrows = nrows;
  m->len = len;
  return m;
}

Value* newCompMat(Value* re, Value* im) {
  if (re->len == 1 && im->len > 1) {
    Value* spread = RS_TO_RM(re, im);
    releaseMat(re);
    re = spread;
  } else if (re->len > 1 && im->len == 1) {
    Value* spread = RS_TO_RM(im, re);
    releaseMat(im);
    im = spread;
  } else if (re->nrows != im->nrows || re->ncols != im->ncols) {
    xAbort("Error constructing complex matrix: real and imaginary parts don't match.");
  }
  // The pool records are taken only once the parts are known to fit, so an error above
  // leaves nothing half-built for the sweep to find.
  CompParts* parts = newBlockOf<CompParts>();
  parts->re = ownPart(re);
  parts->im = ownPart(im);  // the same record passed twice is linked by now, so it is copied
  Value* m = newBareOf(parts->re->len == 1 ? L2_COMPLEX_SCALAR : L2_COMPLEX_MATRIX, parts,
                        parts->re->ncols);
  m->nrows = parts->re->nrows;
  m->len = parts->re->len;
  return m;
}

Value* newCompScalarMat(double re, double im) {
  return newCompMat(newRealScalarMat(re), newRealScalarMat(im));
}

Value* newStrMat(uint32_t size) {
  if (size == 0) return theEmptyMat();
  // A string's size is its column count, which the language reads as a 32-bit integer.
  if (size > static_cast<uint32_t>(INT32_MAX)) allocFailed(size);
  Value* m = newGBuf(size, L1_PF, L2_STRING, 1, size, size - 1);
  strData(m)[size - 1] = '\0';
  return m;
}

Value* newStrMatCopy(const char* s) { return newStrMatOf(s, strlen(s)); }

Value* newStrMatOf(const char* p, size_t n) {
  if (n >= UINT32_MAX) allocFailed(n + 1);
  Value* m = newStrMat(static_cast<uint32_t>(n + 1));
  memcpy(strData(m), p, n);
  strData(m)[n] = '\0';
  return m;
}

Value* newListMat(uint32_t n) {
  if (n == 0) return theEmptyMat();
  return newListKind<L2_LIST>(n);
}

Value* newVListMat(uint32_t n) { return newListKind<L2_VLIST>(n ? n : 1); }

Value* newIntMat(uint32_t nrows, uint32_t ncols) {
  uint32_t n = countOf(nrows, ncols, sizeof(int32_t));
  if (n == 0) return theEmptyMat();
  if (n == 1) return newGBuf(sizeof(int32_t), L1_IS, L2_INT_SCALAR, 1, 1, 1);
  return newGBuf(uint64_t(n) * sizeof(int32_t), L1_IM, L2_INT_MATRIX, nrows, ncols, n);
}

Value* newIntScalarMat(int32_t x) {
  Value* m = newIntMat(1, 1);
  intData(m)[0] = x;
  return m;
}

Value* newByteMat(uint32_t nrows, uint32_t ncols) { return newByteKind<L2_BYTE_MATRIX>(nrows, ncols); }
Value* newByteScalarMat(uint8_t x) { return newByteScalar<L2_BYTE_MATRIX>(x); }
Value* newBinaryMat(uint32_t nrows, uint32_t ncols) {
  return newByteKind<L2_BINARY_MATRIX>(nrows, ncols);
}
Value* newBinaryScalarMat(uint8_t x) { return newByteScalar<L2_BINARY_MATRIX>(x); }

Value* newRngMat(uint32_t nrows, uint32_t ncols, double start, double step) {
  Value* m = newGBuf(2 * sizeof(double), L1_PF, L2_RANGE, nrows, ncols,
                      countOf(nrows, ncols, sizeof(double)));
  m->rdata = static_cast<double*>(m->xdata);
  m->rdata[0] = start;
  m->rdata[1] = step;
  return m;
}

Value* allocItvMat(uint32_t n) {
  if (n > UINT32_MAX / 4) allocFailed(uint64_t(n) * 4 * sizeof(double));
  Value* m = newGBuf(uint64_t(n) * 4 * sizeof(double), L1_PF, L2_INTERVAL, n, 4, 4 * n);
  m->rdata = static_cast<double*>(m->xdata);
  return m;
}

Value* newItvMat(double lo, double hi, double loClosed, double hiClosed) {
  Value* m = allocItvMat(1);
  m->rdata[0] = lo;
  m->rdata[1] = hi;
  m->rdata[2] = loClosed;
  m->rdata[3] = hiClosed;
  return m;
}

Value* allocEmptyMpfMat(uint32_t nrows, uint32_t ncols) { return newPointerElems<L2_MPF>(nrows, ncols); }
Value* allocMpfMat(uint32_t nrows, uint32_t ncols) {
  return fillElems<Mpf, allocMpf>(allocEmptyMpfMat(nrows, ncols));
}
Value* allocEmptyBigIntMat(uint32_t nrows, uint32_t ncols) {
  return newPointerElems<L2_BIGINT>(nrows, ncols);
}
Value* allocBigIntMat(uint32_t nrows, uint32_t ncols) {
  return fillElems<BigInt, allocBigInt>(allocEmptyBigIntMat(nrows, ncols));
}

Value* newUpperMat(uint32_t n) { return newTriangular<L2_UPPER>(n); }
Value* newLowerMat(uint32_t n) { return newTriangular<L2_LOWER>(n); }
Value* newSymmMat(uint32_t n) { return newTriangular<L2_SYMM>(n); }

Value* newUfMat(FuncRec* f) { return newBareOf(L2_UFUNC, f); }
Value* newBfMat(Bfunc* f) { return newBareOf(L2_BFUNC, f); }
Value* newGvMat(uint32_t globalIndex) { return newBareOf(L2_GV, nullptr, globalIndex); }

Value* newIdentityMat(uint32_t n) {
  Value* m = newBandMat(n, 0, 0);
  for (uint32_t j = 0; j < n; ++j) m->rdata[j] = 1.0;
  return m;
}
