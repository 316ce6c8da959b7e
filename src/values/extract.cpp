// Argument extractors and small value utilities.
#include "values/extract.h"
#include <cmath>
#include "core/exits.h"
#include "platform/finite_test.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

// The value holds an array of pointers, one per element, so the result is the value's own number,
// not a copy.
BigInt* bigIntAt(Value* v, uint32_t k) { return static_cast<BigInt**>(v->xdata)[k]; }
Mpf* mpfAt(Value* v, uint32_t k) { return static_cast<Mpf**>(v->xdata)[k]; }

// The number of a scalar-like list item: an integer or real scalar, or a byte or binary
// value's first byte.
bool itemNumber(Value* item, double* d) {
  switch (item->l2type) {
    case L2_INT_SCALAR: *d = intData(item)[0]; return true;
    case L2_REAL_SCALAR: *d = item->rdata[0]; return true;
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: *d = byteData(item)[0]; return true;
    default: return false;
  }
}

}  // namespace

int extract_integer(Value* v, int* k) {
  switch (v->l2type) {
    case L2_INT_SCALAR:
      *k = intData(v)[0];
      return 1;
    case L2_REAL_SCALAR: {
      double x = v->rdata[0];
      int32_t i = dbl_to_int32(x);
      // Converting back and comparing is the whole test. A negative zero passes, since it compares
      // equal to 0.
      if (static_cast<double>(i) != x) return 0;  // fractions, NaN and values out of range
      *k = i;
      return 1;
    }
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      if (v->len != 1) return 0;
      *k = byteData(v)[0];
      return 1;
    case L2_BIGINT:
      if (v->len != 1) return 0;
      // The conversion reports a number outside the int range instead of cutting it, and that
      // becomes status 0.
      return mp_int_to_int(bigIntAt(v, 0), k) == MP_OK;
    case L2_MPF: {
      if (v->len != 1) return 0;
      double x = mpf_to_double(mpfAt(v, 0));
      // Infinity needs a test of its own, because trunc leaves it unchanged and it would pass as
      // whole.
      if (vIsInf(x) || x != trunc(x)) return 0;  // a NaN fails the whole-number test
      // A whole number beyond the int range would come back as a wrong int: refuse it.
      int32_t i = dbl_to_int32(x);
      if (static_cast<double>(i) != x) return 0;
      *k = i;
      return 1;
    }
    default:
      return 0;
  }
}

// Unlike extract_integer, this takes fractions, NaN and infinities as they are.
int extract_RS(Value* v, double* d) {
  switch (v->l2type) {
    case L2_INT_SCALAR:
      *d = intData(v)[0];
      return 1;
    case L2_REAL_SCALAR:
      *d = v->rdata[0];
      return 1;
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      if (v->len != 1) return 0;
      *d = byteData(v)[0];
      return 1;
    case L2_BIGINT: {
      int k;
      // The number goes through an int, so a big integer such as 3000000000 is refused although a
      // double could hold it.
      if (v->len != 1 || mp_int_to_int(bigIntAt(v, 0), &k) != MP_OK) return 0;
      *d = k;
      return 1;
    }
    case L2_MPF:
      if (v->len != 1) return 0;
      *d = mpf_to_double(mpfAt(v, 0));
      return 1;
    default:
      return 0;
  }
}


// Real kinds set only the real part and break to the shared end, which zeroes the imaginary one.
// Big integers and multiprecision numbers are refused here, though extract_RS takes them.
int extract_CS(Value* v, double* re, double* im) {
  switch (v->l2type) {
    case L2_INT_SCALAR:
      *re = intData(v)[0];
      break;
    case L2_REAL_SCALAR:
      *re = v->rdata[0];
      break;
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      if (v->len != 1) return 0;
      *re = byteData(v)[0];
      break;
    case L2_COMPLEX_SCALAR:
      *re = compParts(v)->re->rdata[0];
      *im = compParts(v)->im->rdata[0];
      // Returns at once, since the shared end would overwrite the imaginary part with 0.
      return 1;
    default:
      return 0;
  }
  *im = 0.0;
  return 1;
}

int extract_2_reals(Value* v, double* a, double* b) {
  // Length is tested before kind, so a value of another length gives -1 even when its kind would
  // not fit either.
  if (v->len != 2) return -1;
  switch (v->l2type) {
    case L2_INT_MATRIX:
      *a = intData(v)[0];
      *b = intData(v)[1];
      return 2;
    case L2_REAL_MATRIX:
      *a = v->rdata[0];
      *b = v->rdata[1];
      return 2;
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      *a = byteData(v)[0];
      *b = byteData(v)[1];
      return 2;
    case L2_LIST:
    case L2_VLIST:
      if (!itemNumber(listData(v)[0], a)) return 0;
      // The first output is already written when the second item is refused, so the outputs count
      // only when the result is 2.
      if (!itemNumber(listData(v)[1], b)) return 0;
      return 2;
    default:
      return 0;
  }
}

int extract_entry(Value* v, uint32_t k, double* d) {
  switch (v->l2type) {
    case L2_INT_MATRIX:
    case L2_INT_SCALAR:
      *d = intData(v)[k];
      return 1;
    case L2_RANGE:
      *d = static_cast<double>(rangeEntry(v, k));
      return 1;
    case L2_REAL_MATRIX:
    case L2_REAL_SCALAR:
      *d = v->rdata[k];
      return 1;
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      *d = byteData(v)[k];
      return 1;
    case L2_LIST:
    case L2_VLIST:
      // Items follow the rules of extract_RS, so a one-element big integer fits inside a list
      // although a big integer value itself is refused here.
      return extract_RS(listData(v)[k], d);
    default:
      return 0;
  }
}

Value* getMatVecComponent(Value* v, int k) {
  if (k < 0 || static_cast<uint32_t>(k) >= v->len) xAbort(nullptr);
  uint32_t i = static_cast<uint32_t>(k);
  switch (v->l2type) {
    case L2_INT_MATRIX:
    case L2_INT_SCALAR:
      return newIntScalarMat(intData(v)[i]);
    case L2_REAL_MATRIX: case L2_REAL_SCALAR: case L2_UPPER: case L2_LOWER: case L2_SYMM:
    case L2_PROCESSED:
      return newRealScalarMat(v->rdata[i]);
    case L2_BIGINT: {
      Value* r = allocBigIntMat(1, 1);
      mp_int_copy(bigIntAt(v, i), bigIntAt(r, 0));
      return r;
    }
    case L2_MPF: {
      // The empty slot is given a fresh copy, where the big integer case copies into an element
      // its allocation already made. Either way the result shares no number with v.
      Value* r = allocEmptyMpfMat(1, 1);
      static_cast<Mpf**>(r->xdata)[0] = copyMpf(mpfAt(v, i));
      return r;
    }
    case L2_LIST:
    case L2_VLIST:
      // The list's own item, not a copy: changing it in place changes the list.
      return listData(v)[i];
    case L2_STRING: {
      // Size 2 leaves room for a terminating zero after the one character.
      Value* s = newStrMat(2);
      strData(s)[0] = strData(v)[i];
      return s;
    }
    default:
      xAbort(nullptr);
  }
}

// For these values nrows is the number of dimensions and xdata the vector of their sizes. The kind
// is not checked, so both arguments must be multidimensional.
bool sameDims(const Value* a, const Value* b) {
  if (a->nrows != b->nrows) return false;
  const Vector* da = static_cast<const Vector*>(a->xdata);
  const Vector* db = static_cast<const Vector*>(b->xdata);
  for (uint32_t i = 0; i < a->nrows; ++i)
    if (indexAt(da, i) != indexAt(db, i)) return false;
  return true;
}

uint32_t getListNColumns(Value* list) {
  Value** items = listData(list);
  // The length test comes first because an empty list has no first item to look at.
  if (list->len == 0 || !isList(items[0])) return 1;
  uint32_t n = items[0]->len;
  for (uint32_t i = 1; i < list->len; ++i) {
    Value* item = items[i];
    // An item that is no list counts as length 1. Items of lengths 3 and 3 give 3, lengths 3 and 2
    // give 1, and a list of empty lists gives 0.
    if (isList(item) ? item->len != n : n != 1) return 1;
  }
  return n;
}

void parts_to_z(uint32_t m, uint32_t n, const double* re, const double* im, double* z) {
  for (uint32_t i = 0; i < m; ++i)
    for (uint32_t j = 0; j < n; ++j) {
      // For m = 2 and n = 3, the element at row 1, column 2 is read from 1 * 3 + 2 = 5 and written
      // at 2 * (1 + 2 * 2) = 10, its imaginary part at 11. The size_t casts keep the products from
      // wrapping at 32 bits.
      size_t p = 2 * (i + size_t(j) * m);
      z[p] = re[size_t(i) * n + j];
      z[p + 1] = im ? im[size_t(i) * n + j] : 0.0;
    }
}

// The same index mapping reversed; here im must be a real array, as it is written without a null
// test.
void z_to_parts(uint32_t m, uint32_t n, const double* z, double* re, double* im) {
  for (uint32_t i = 0; i < m; ++i)
    for (uint32_t j = 0; j < n; ++j) {
      size_t p = 2 * (i + size_t(j) * m);
      re[size_t(i) * n + j] = z[p];
      im[size_t(i) * n + j] = z[p + 1];
    }
}

// The value must be complex, since both of its parts are read without a look at its kind.
double* cm_to_z(Value* a) {
  double* z = static_cast<double*>(m_malloc(m_size_mul(a->len, 2 * sizeof(double))));
  parts_to_z(a->nrows, a->ncols, compParts(a)->re->rdata, compParts(a)->im->rdata, z);
  return z;
}

// Copies out of z, which stays the caller's to free.
Value* z_to_cm(const double* z, uint32_t m, uint32_t n) {
  Value* c = allocCompMat(static_cast<uint32_t>(m_size_mul(m, n)), m, n);
  z_to_parts(m, n, z, compParts(c)->re->rdata, compParts(c)->im->rdata);
  return c;
}
