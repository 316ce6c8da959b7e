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

Matrix* newGBuf(uint64_t bytes, L1Type l1, L2Type l2, uint32_t nrows, uint32_t ncols, uint32_t len) {
  Matrix* m = allocGMat(bytes);
  m->l1type = l1;
  m->l2type = l2;
  m->nrows = nrows;
  m->ncols = ncols;
  m->len = len;
  m->rdata = nullptr;  // a range or interval of the record's last use left its buffer here
  return m;
}

// The sign is an int: clang before 18 takes no floating-point template arguments.
template <int Sign>
Matrix* scalarToShape(Matrix* scalar, Matrix* shape) {
  double x = static_cast<double>(Sign) * scalar->rdata[0];
  Matrix* m = allocRealMat(shape->len, shape->nrows, shape->ncols);
  for (uint32_t i = 0; i < m->len; ++i) m->rdata[i] = x;
  return m;
}

// Bytes and binary digits share one layout; only the kind differs.
template <L2Type Kind>
Matrix* newByteKind(uint32_t nrows, uint32_t ncols) {
  uint32_t n = countOf(nrows, ncols, 1);
  if (n == 0) return theEmptyMat();
  return newGBuf(n, L1_PF, Kind, nrows, ncols, n);
}

template <L2Type Kind>
Matrix* newByteScalar(uint8_t x) {
  Matrix* m = newByteKind<Kind>(1, 1);
  byteData(m)[0] = x;
  return m;
}

// Element pointers start null so a value abandoned before the caller fills them frees cleanly.
template <L2Type Kind>
Matrix* newPointerElems(uint32_t nrows, uint32_t ncols) {
  uint32_t n = countOf(nrows, ncols, sizeof(void*));
  if (n == 0) return theEmptyMat();
  Matrix* m = newGBuf(uint64_t(n) * sizeof(void*), L1_PF, Kind, nrows, ncols, n);
  memset(m->xdata, 0, size_t(n) * sizeof(void*));
  return m;
}

template <class T, T* (*Make)()>
Matrix* fillElems(Matrix* m) {
  if (ISEMPTY(m)) return m;
  T** elems = static_cast<T**>(m->xdata);
  for (uint32_t i = 0; i < m->len; ++i) {
    pollEvery(i);  // the unmade records stay null, which the sweep passes over
    elems[i] = Make();
  }
  return m;
}

template <L2Type Kind>
Matrix* newTriangular(uint32_t n) {
  uint32_t len = countOf(n, n, sizeof(double));
  Matrix* m = allocRealMat_ini(len, n, n);
  if (n >= 2) {  // a 1 by 1 result stays a real scalar
    m->l1type = L1_PF;
    m->l2type = Kind;
  }
  return m;
}

template <L2Type Kind>
Matrix* newListKind(uint32_t room) {
  return newGBuf(uint64_t(room) * sizeof(Matrix*), L1_PF, Kind, 0, room, 0);
}

// A complex value never shares its parts: a part held anywhere else is copied.
Matrix* ownPart(Matrix* part) {
  if (part->status > MAT_TEMP) part = cloneRM(part);
  return linkMat(part);
}

}  // namespace

Matrix* newBareOf(L2Type l2, void* payload, uint32_t ncols) {
  Matrix* m = newPfMat();
  m->l2type = l2;
  m->nrows = 0;
  m->ncols = ncols;
  m->len = 0;
  m->rdata = nullptr;
  m->xdata = payload;
  return m;
}

Matrix* allocRealMat_ini(uint32_t len, uint32_t nrows, uint32_t ncols) {
  Matrix* m = allocRealMat(len, nrows, ncols);
  memset(m->rdata, 0, size_t(len) * sizeof(double));
  return m;
}

Matrix* newZerosMat(uint32_t nrows, uint32_t ncols) {
  return allocRealMat_ini(countOf(nrows, ncols, sizeof(double)), nrows, ncols);
}

Matrix* RS_TO_RM(Matrix* scalar, Matrix* shape) { return scalarToShape<1>(scalar, shape); }
Matrix* RS_TO_RM_NEG(Matrix* scalar, Matrix* shape) { return scalarToShape<-1>(scalar, shape); }

Matrix* allocCompMat(uint32_t len, uint32_t nrows, uint32_t ncols) {
  Matrix* re = allocRealMat(len, nrows, ncols);
  Matrix* im = allocRealMat(len, nrows, ncols);
  CompParts* parts = newBlockOf<CompParts>();
  parts->re = linkMat(re);
  parts->im = linkMat(im);
  Matrix* m = newBareOf(len == 1 ? L2_COMPLEX_SCALAR : L2_COMPLEX_MATRIX, parts, ncols);
  m->nrows = nrows;
  m->len = len;
  return m;
}

Matrix* newCompMat(Matrix* re, Matrix* im) {
  if (re->len == 1 && im->len > 1) {
    Matrix* spread = RS_TO_RM(re, im);
    releaseMat(re);
    re = spread;
  } else if (re->len > 1 && im->len == 1) {
    Matrix* spread = RS_TO_RM(im, re);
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
  Matrix* m = newBareOf(parts->re->len == 1 ? L2_COMPLEX_SCALAR : L2_COMPLEX_MATRIX, parts,
                        parts->re->ncols);
  m->nrows = parts->re->nrows;
  m->len = parts->re->len;
  return m;
}

Matrix* newCompScalarMat(double re, double im) {
  return newCompMat(newRealScalarMat(re), newRealScalarMat(im));
}

Matrix* newStrMat(uint32_t size) {
  if (size == 0) return theEmptyMat();
  Matrix* m = newGBuf(size, L1_PF, L2_STRING, 1, size, size - 1);
  strData(m)[size - 1] = '\0';
  return m;
}

Matrix* newStrMatCopy(const char* s) { return newStrMatOf(s, strlen(s)); }

Matrix* newStrMatOf(const char* p, size_t n) {
  if (n >= UINT32_MAX) allocFailed(n + 1);
  Matrix* m = newStrMat(static_cast<uint32_t>(n + 1));
  memcpy(strData(m), p, n);
  strData(m)[n] = '\0';
  return m;
}

Matrix* newListMat(uint32_t n) {
  if (n == 0) return theEmptyMat();
  return newListKind<L2_LIST>(n);
}

Matrix* newVListMat(uint32_t n) { return newListKind<L2_VLIST>(n ? n : 1); }

Matrix* newIntMat(uint32_t nrows, uint32_t ncols) {
  uint32_t n = countOf(nrows, ncols, sizeof(int32_t));
  if (n == 0) return theEmptyMat();
  if (n == 1) return newGBuf(sizeof(int32_t), L1_IS, L2_INT_SCALAR, 1, 1, 1);
  return newGBuf(uint64_t(n) * sizeof(int32_t), L1_IM, L2_INT_MATRIX, nrows, ncols, n);
}

Matrix* newIntScalarMat(int32_t x) {
  Matrix* m = newIntMat(1, 1);
  intData(m)[0] = x;
  return m;
}

Matrix* newByteMat(uint32_t nrows, uint32_t ncols) { return newByteKind<L2_BYTE_MATRIX>(nrows, ncols); }
Matrix* newByteScalarMat(uint8_t x) { return newByteScalar<L2_BYTE_MATRIX>(x); }
Matrix* newBinaryMat(uint32_t nrows, uint32_t ncols) {
  return newByteKind<L2_BINARY_MATRIX>(nrows, ncols);
}
Matrix* newBinaryScalarMat(uint8_t x) { return newByteScalar<L2_BINARY_MATRIX>(x); }

Matrix* newRngMat(uint32_t nrows, uint32_t ncols, double start, double step) {
  Matrix* m = newGBuf(2 * sizeof(double), L1_PF, L2_RANGE, nrows, ncols,
                      countOf(nrows, ncols, sizeof(double)));
  m->rdata = static_cast<double*>(m->xdata);
  m->rdata[0] = start;
  m->rdata[1] = step;
  return m;
}

Matrix* allocItvMat(uint32_t n) {
  if (n > UINT32_MAX / 4) allocFailed(uint64_t(n) * 4 * sizeof(double));
  Matrix* m = newGBuf(uint64_t(n) * 4 * sizeof(double), L1_PF, L2_INTERVAL, n, 4, 4 * n);
  m->rdata = static_cast<double*>(m->xdata);
  return m;
}

Matrix* newItvMat(double lo, double hi, double loClosed, double hiClosed) {
  Matrix* m = allocItvMat(1);
  m->rdata[0] = lo;
  m->rdata[1] = hi;
  m->rdata[2] = loClosed;
  m->rdata[3] = hiClosed;
  return m;
}

Matrix* allocEmptyMpfMat(uint32_t nrows, uint32_t ncols) { return newPointerElems<L2_MPF>(nrows, ncols); }
Matrix* allocMpfMat(uint32_t nrows, uint32_t ncols) {
  return fillElems<Mpf, allocMpf>(allocEmptyMpfMat(nrows, ncols));
}
Matrix* allocEmptyBigIntMat(uint32_t nrows, uint32_t ncols) {
  return newPointerElems<L2_BIGINT>(nrows, ncols);
}
Matrix* allocBigIntMat(uint32_t nrows, uint32_t ncols) {
  return fillElems<BigInt, allocBigInt>(allocEmptyBigIntMat(nrows, ncols));
}

Matrix* newUpperMat(uint32_t n) { return newTriangular<L2_UPPER>(n); }
Matrix* newLowerMat(uint32_t n) { return newTriangular<L2_LOWER>(n); }
Matrix* newSymmMat(uint32_t n) { return newTriangular<L2_SYMM>(n); }

Matrix* newUfMat(FuncRec* f) { return newBareOf(L2_UFUNC, f); }
Matrix* newBfMat(Bfunc* f) { return newBareOf(L2_BFUNC, f); }
Matrix* newGvMat(uint32_t globalIndex) { return newBareOf(L2_GV, nullptr, globalIndex); }

Matrix* newIdentityMat(uint32_t n) {
  Matrix* m = newBandMat(n, 0, 0);
  for (uint32_t j = 0; j < n; ++j) m->rdata[j] = 1.0;
  return m;
}
