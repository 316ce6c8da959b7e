// Reading the size arguments of constructors into counts, element kinds and dimension vectors.
#include "library/support/dimargs.h"
#include <cmath>
#include <cstdint>
#include "runtime/frames/bftable.h"
#include "runtime/frames/errors.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {
// A size is whole, at least 1 and within the 32-bit range; NaN and infinities fail.
bool validSize(double d) { return d >= 1.0 && d <= 2147483647.0 && d == std::trunc(d); }

// A count: a real scalar that is a valid size, a positive integer scalar, or one non-zero byte.
bool readCount(Value* x, uint32_t* out) {
  switch (x->l2type) {
    case L2_REAL_SCALAR:
      if (!validSize(x->rdata[0])) return false;
      *out = static_cast<uint32_t>(x->rdata[0]);
      return true;
    case L2_INT_SCALAR:
      if (intData(x)[0] <= 0) return false;
      *out = static_cast<uint32_t>(intData(x)[0]);
      return true;
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      if (x->len != 1 || byteData(x)[0] == 0) return false;
      *out = byteData(x)[0];
      return true;
    default:
      return false;
  }
}

uint32_t countOrFail(Value* x, PcNode* node) {
  uint32_t k = 0;
  if (!readCount(x, &k)) error_dim_val(node, x);
  return k;
}

// Rows and columns of a two-element value that is not a list.
bool readPair(Value* x, uint32_t* rows, uint32_t* cols) {
  double a, b;
  switch (x->l2type) {
    case L2_REAL_MATRIX:
      a = x->rdata[0];
      b = x->rdata[1];
      break;
    case L2_INT_MATRIX:
      if (intData(x)[0] < 1 || intData(x)[1] < 1) return false;
      a = intData(x)[0];
      b = intData(x)[1];
      break;
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      if (byteData(x)[0] == 0 || byteData(x)[1] == 0) return false;
      a = byteData(x)[0];
      b = byteData(x)[1];
      break;
    case L2_RANGE:
      a = static_cast<double>(rangeEntry(x, 0));
      b = static_cast<double>(rangeEntry(x, 1));
      break;
    default:
      return false;
  }
  if (!validSize(a) || !validSize(b)) return false;
  *rows = static_cast<uint32_t>(a);
  *cols = static_cast<uint32_t>(b);
  return true;
}

bool validEntry(Value* x, uint32_t k, double* d) { return extract_entry(x, k, d) && validSize(*d); }

// An element count that one value cannot hold is refused as the failed allocation it would be.
[[noreturn]] void tooLarge(uint64_t count) {
  allocFailed(count > UINT64_MAX / sizeof(double) ? UINT64_MAX : count * sizeof(double));
}

// The entries of x read as sizes, trailing ones dropped: a dimension vector with the element
// count in *total (cols 0), or null with total and cols for one or two dimensions.
Vector* extract_dim_vec(Value* x, uint32_t* total, uint32_t* cols, PcNode* node) {
  *total = 0;
  *cols = 0;
  int64_t i = static_cast<int64_t>(x->len) - 1;
  double d = 0;
  for (; i >= 0; --i) {
    if (!validEntry(x, static_cast<uint32_t>(i), &d)) error_dim_vec(node, x);
    if (d >= 2.0) break;
  }
  if (i == 1) {
    double a = 0, b = 0;
    if (!validEntry(x, 0, &a) || !validEntry(x, 1, &b)) error_dim_val(node, x);
    *total = static_cast<uint32_t>(a);
    *cols = static_cast<uint32_t>(b);
    return nullptr;
  }
  if (i <= 0) {
    if (x->len == 0 || !validEntry(x, 0, &d)) error_dim_val(node, x);
    *total = static_cast<uint32_t>(d);
    *cols = 1;
    return nullptr;
  }
  // Every size is checked before the vector is made, so a refusal leaves nothing behind. The
  // strides are index values, so the element count stays within their range.
  uint64_t p = 1;
  for (int64_t k = i; k >= 0; --k) {
    if (!validEntry(x, static_cast<uint32_t>(k), &d)) error_dim_val(nullptr, x);
    p *= static_cast<uint64_t>(d);
    if (p > INT32_MAX) tooLarge(p);
  }
  uint32_t n = static_cast<uint32_t>(i + 1);
  Vector* v = newVector(n);
  v->count = n;
  uint64_t stride = 1;
  for (int64_t k = i; k >= 0; --k) {
    setIndexAt(v, static_cast<uint32_t>(k), static_cast<index_t>(stride));
    extract_entry(x, static_cast<uint32_t>(k), &d);
    stride *= static_cast<uint64_t>(d);
  }
  *total = static_cast<uint32_t>(p);
  return v;
}
}  // namespace

Vector* extractMatDims(Value* x, uint32_t* rows, uint32_t* cols, int multi, PcNode* node, char* letter) {
  *rows = 0;
  *cols = 0;
  *letter = 0;
  if (x->l2type == L2_BFUNC) {
    *letter = get_mat_val_domain_type(bfOf(x));
    *rows = *cols = 1;
    return nullptr;
  }
  if (x->len == 1) {
    *letter = 'D';
    *rows = countOrFail(x, node);
    *cols = 1;
    return nullptr;
  }
  if (x->len == 2 && !isList(x)) {
    if (!readPair(x, rows, cols)) error_dim_RC_val(node, x);
    *letter = 'D';
    return nullptr;
  }
  if (x->len == 2) {
    Value* first = listData(x)[0];
    Value* second = listData(x)[1];
    if (second->l2type == L2_BFUNC) {
      *rows = countOrFail(first, node);
      *cols = 1;
      *letter = get_mat_val_domain_type(bfOf(second));
      return nullptr;
    }
    *rows = countOrFail(first, node);
    *cols = countOrFail(second, node);
    *letter = 'D';
    return nullptr;
  }
  if (x->len == 3 && isList(x) && listData(x)[2]->l2type == L2_BFUNC) {
    *rows = countOrFail(listData(x)[0], node);
    *cols = countOrFail(listData(x)[1], node);
    *letter = get_mat_val_domain_type(bfOf(listData(x)[2]));
    return nullptr;
  }
  if (!multi) return nullptr;
  Vector* v = extract_dim_vec(x, rows, cols, node);
  *letter = v ? 0 : 'D';
  return v;
}

Vector* extractRepMatDims(Value* args, Value** value, uint32_t* m, uint32_t* n, PcNode* node) {
  *value = args;
  *m = 0;
  *n = 0;
  uint32_t count = isList(args) ? args->len : 1;
  if (count != 2 && count != 3) error_bf_nargs_range(node, "reptile", static_cast<int>(count), 2, 3);
  *value = listData(args)[0];
  if (count == 3) {
    *m = countOrFail(listData(args)[1], node);
    *n = countOrFail(listData(args)[2], node);
    return nullptr;
  }
  char letter = 0;
  return extractMatDims(listData(args)[1], m, n, 1, node, &letter);
}

Value* allocateNumericalMat(Value* x, PcNode* node) {
  uint32_t rows = 0, cols = 0;
  char letter = 0;
  if (Vector* dims = extractMatDims(x, &rows, &cols, 1, node, &letter)) return newRMDM_Mat(rows, dims);
  uint64_t len = uint64_t(rows) * cols;
  if (len > UINT32_MAX) tooLarge(len);
  return allocRealMat(static_cast<uint32_t>(len), rows, cols);
}
