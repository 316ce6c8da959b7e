// The fft and ifft builtins over the multidimensional transform.
#include "library/linalg/fft_bf.h"
#include <climits>
#include <cstring>
#include <vector>
#include "core/exits.h"
#include "runtime/frames/errors.h"
#include "kernels/fft/fftn.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// The transform of the real elements x of a value of the given dimensions, written into a
// new complex value's parts: the kit reads x itself, so no complex copy of it is made first.
// Should the kit refuse the shape, the parts hold x untransformed, as a refused transform
// in place leaves them.
void transformReal(int ndim, const int* dims, const double* x, uint32_t len, double* re, double* im, int sign,
                   double scaling) {
  noteLibraryRun();
  if (fftnReal(ndim, dims, x, re, im, sign, scaling) == 0) return;
  memcpy(re, x, size_t(len) * sizeof(double));
  memset(im, 0, size_t(len) * sizeof(double));
}

// The numeric kinds read straight into a new complex matrix: one pass, no real copy between.
Value* complexOfNumeric(Value* a) {
  Value* c = allocCompMat(a->len, a->nrows, a->ncols);
  double* re = compParts(c)->re->rdata;
  uint32_t n = a->len;
  switch (a->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR:
      for (uint32_t i = 0; i < n; ++i) re[i] = intData(a)[i];
      break;
    case L2_RANGE:
      for (uint32_t i = 0; i < n; ++i) re[i] = static_cast<double>(rangeEntry(a, i));
      break;
    default:  // byte and binary
      for (uint32_t i = 0; i < n; ++i) re[i] = byteData(a)[i];
      break;
  }
  memset(compParts(c)->im->rdata, 0, size_t(n) * sizeof(double));
  return c;
}

// A complex value that may be transformed: the argument itself when nobody else holds it.
Value* writableComplex(Value* a) {
  if (a->status == MAT_TEMP) return a;
  Value* c = allocCompMat(a->len, a->nrows, a->ncols);
  memcpy(compParts(c)->re->rdata, compParts(a)->re->rdata, size_t(a->len) * sizeof(double));
  memcpy(compParts(c)->im->rdata, compParts(a)->im->rdata, size_t(a->len) * sizeof(double));
  return c;
}

// The two dimensions of a matrix, fastest-varying first.
void matrixDims(const Value* a, int dims[2], PcNode* node, const char* name) {
  if (a->nrows > INT_MAX || a->ncols > INT_MAX) error_bf_arg_domain(node, name);
  dims[0] = static_cast<int>(a->ncols);
  dims[1] = static_cast<int>(a->nrows);
}

// The transform of a complex matrix over its two dimensions.
Value* transformMatrix(Value* c, int sign, double scaling, PcNode* node, const char* name) {
  int dims[2];
  matrixDims(c, dims, node, name);
  noteLibraryRun();
  fftn(2, dims, compParts(c)->re->rdata, compParts(c)->im->rdata, sign, scaling);
  return c;
}

// The transform of a dense real matrix into a new complex one.
Value* transformRealMatrix(Value* a, int sign, double scaling, PcNode* node, const char* name) {
  int dims[2];
  matrixDims(a, dims, node, name);
  Value* c = allocCompMat(a->len, a->nrows, a->ncols);
  transformReal(2, dims, a->rdata, a->len, compParts(c)->re->rdata, compParts(c)->im->rdata, sign, scaling);
  return c;
}

// The sizes of a multidimensional array, fastest-varying first: they follow from the strides
// and are handed over from the last dimension to the first.
std::vector<int> arrayDims(const Value* a, PcNode* node, const char* name) {
  const Vector* strides = static_cast<const Vector*>(a->xdata);
  uint32_t k = strides->count;
  std::vector<int> dims(k);
  uint64_t outer = a->len;
  for (uint32_t i = 0; i < k; ++i) {
    uint64_t s = static_cast<uint64_t>(indexAt(strides, i));
    uint64_t size = s ? outer / s : 0;
    if (size < 1 || size > INT_MAX) error_bf_arg_domain(node, name);
    dims[k - 1 - i] = static_cast<int>(size);
    outer = s;
  }
  return dims;
}

// The transform of a complex multidimensional array over all its dimensions.
Value* transformArray(Value* c, int sign, double scaling, PcNode* node, const char* name) {
  std::vector<int> dims = arrayDims(c, node, name);
  noteLibraryRun();
  fftn(static_cast<int>(dims.size()), dims.data(), c->rdata, c->rdata + c->len, sign, scaling);
  return c;
}

// The shared body of fft and ifft: sign -1 forward, +1 inverse; scaling 1 none, -1 divides
// by the number of elements; name for messages.
Value* do_fft(int sign, double scaling, Value* a, PcNode* node, const char* name) {
  Value* result;
  switch (a->l2type) {
    case L2_REAL_MATRIX: case L2_REAL_SCALAR: case L2_UPPER: case L2_LOWER: case L2_SYMM:
    case L2_PROCESSED:
      result = transformRealMatrix(a, sign, scaling, node, name);
      break;
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      result = transformMatrix(writableComplex(a), sign, scaling, node, name);
      break;
    case L2_INT_MATRIX: case L2_RANGE: case L2_INT_SCALAR: case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      result = transformMatrix(complexOfNumeric(a), sign, scaling, node, name);
      break;
    case L2_BAND: case L2_SPARSE:
      result = transformMatrix(convToCM(a), sign, scaling, node, name);
      break;
    case L2_RMDM: {
      if (a->len == 0) error_bf_arg_domain(node, name);
      std::vector<int> dims = arrayDims(a, node, name);
      Value* c = dupCMDM(a);
      transformReal(static_cast<int>(dims.size()), dims.data(), a->rdata, a->len, c->rdata, c->rdata + a->len, sign,
                    scaling);
      result = c;
      break;
    }
    case L2_CMDM:
      if (a->len == 0) error_bf_arg_domain(node, name);
      result = transformArray(cloneMatrix(a), sign, scaling, node, name);
      break;
    default:
      error_bf_arg_domain(node, name);
  }
  fft_free();
  return result;
}

}  // namespace

Value* fft_bf(Value* a, Vector*, PcNode* node) { return do_fft(-1, 1, a, node, "fft"); }
Value* ifft_bf(Value* a, Vector*, PcNode* node) { return do_fft(1, -1, a, node, "ifft"); }
