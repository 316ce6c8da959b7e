// Cloning, copying and truth of values.
#include "values/clone.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "core/exits.h"
#include "platform/block_transpose.h"
#include "core/polled_copy.h"
#include "values/structured_copies.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/hash.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/mpfcore.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/objects.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/records.h"
#include "values/stackqueue.h"
#include "values/vector.h"

RecordHooks recordHooks = {};

// Large copies poll the interrupt: the copy is a temporary from the start, which the sweep
// after the command frees.
namespace {

// A bare record of the source's kind and shape over a copied payload.
Value* newBareLike(const Value* src, void* payload) {
  Value* m = newPfMat();
  m->l2type = src->l2type;
  m->nrows = src->nrows;
  m->ncols = src->ncols;
  m->len = src->len;
  m->rdata = nullptr;
  m->xdata = payload;
  return m;
}

Value* cloneIntMat(Value* v) {
  Value* c = newIntMat(v->nrows, v->ncols);
  copyPolled(c->xdata, v->xdata, size_t(v->len) * sizeof(int32_t));
  return c;
}

template <Value* (*Make)(uint32_t, uint32_t)>
Value* cloneBytes(Value* v) {
  Value* c = Make(v->nrows, v->ncols);
  copyPolled(c->xdata, v->xdata, v->len);
  return c;
}

Value* cloneBand(Value* v) {
  const BandDescriptor* d = static_cast<const BandDescriptor*>(v->xdata);
  uint32_t kl = static_cast<uint32_t>(-d->lower), ku = static_cast<uint32_t>(d->upper);
  Value* c = newBandMat(v->nrows, kl, ku);
  copyPolled(c->rdata, v->rdata, size_t(kl + ku + 1) * v->nrows * sizeof(double));
  return c;
}

Value* cloneComplex(Value* v) {
  Value* c = allocCompMat(v->len, v->nrows, v->ncols);
  copyPolled(compParts(c)->re->rdata, compParts(v)->re->rdata, size_t(v->len) * sizeof(double));
  copyPolled(compParts(c)->im->rdata, compParts(v)->im->rdata, size_t(v->len) * sizeof(double));
  return c;
}

Value* cloneMd(Value* v) {
  Value* c = v->l2type == L2_RMDM ? dupRMDM(v) : dupCMDM(v);
  copyPolled(c->rdata, v->rdata, mdBufferBytes(v));
  return c;
}

// A list or value list with room for at least one item, so that a copy of a list without
// items is still a list.
template <L2Type Kind>
Value* cloneItems(Value* v) {
  uint32_t room = v->len ? v->len : 1;
  Value* c = Kind == L2_LIST ? newListMat(room) : newVListMat(room);
  Value** from = listData(v);
  Value** to = listData(c);
  for (uint32_t i = 0; i < v->len; ++i) to[i] = linkMat(from[i]);
  c->len = v->len;
  return c;
}

}  // namespace

Value* cloneRM(Value* m) {
  Value* c = allocRealMat(m->len, m->nrows, m->ncols);
  copyPolled(c->rdata, m->rdata, size_t(m->len) * sizeof(double));
  return c;
}

Value* cloneMpfMat(Value* v) {
  Value* c = allocEmptyMpfMat(v->nrows, v->ncols);
  Mpf** from = static_cast<Mpf**>(v->xdata);
  Mpf** to = static_cast<Mpf**>(c->xdata);
  for (uint32_t k = 0; k < v->len; ++k) to[k] = copyMpf(from[k]);
  return c;
}

Value* cloneUfMat(Value* v) { return recordHooks.copyFunction(static_cast<FuncRec*>(v->xdata)); }

namespace {

Value* cloneBigIntMat(Value* v) {
  Value* c = allocBigIntMat(v->nrows, v->ncols);
  BigInt** from = static_cast<BigInt**>(v->xdata);
  BigInt** to = static_cast<BigInt**>(c->xdata);
  for (uint32_t k = 0; k < v->len; ++k) mp_int_copy(from[k], to[k]);
  return c;
}

// The buffer of the copy fits the text (ncols = len + 1).
Value* cloneStrMat(Value* v) {
  Value* c = newStrMat(v->len + 1);
  copyPolled(strData(c), strData(v), v->len);
  return c;
}

Value* cloneListMat(Value* v) { return cloneItems<L2_LIST>(v); }
Value* cloneVListMat(Value* v) { return cloneItems<L2_VLIST>(v); }

// Node by node, a copy that stops half-way freed with what it holds: a member kept by its number
// alone gets no record in either set.
Value* cloneSetMat(Value* v) {
  return newSetMat(copyHashTable(xsetOf(v)));
}

Value* cloneBfMat(Value* v) {
  return newBfMat(recordHooks.copyBuiltin(static_cast<const Bfunc*>(v->xdata)));
}

}  // namespace

Value* cloneMatrix(Value* v) {
  switch (v->l2type) {
    case L2_INT_MATRIX:
    case L2_INT_SCALAR:
      return cloneIntMat(v);
    case L2_RANGE:
      return newRngMat(v->nrows, v->ncols, v->rdata[0], v->rdata[1]);
    case L2_REAL_MATRIX: case L2_REAL_SCALAR: case L2_UPPER: case L2_LOWER: case L2_SYMM:
    case L2_PROCESSED:
      return cloneRM(v);
    case L2_BYTE_MATRIX:
      return cloneBytes<newByteMat>(v);
    case L2_BINARY_MATRIX:
      return cloneBytes<newBinaryMat>(v);
    case L2_BAND:
      return cloneBand(v);
    case L2_SPARSE:
      return copySparseMat(v, 1.0);
    case L2_BIGINT:
      return cloneBigIntMat(v);
    case L2_MPF:
      return cloneMpfMat(v);
    case L2_COMPLEX_SCALAR:
    case L2_COMPLEX_MATRIX:
      return cloneComplex(v);
    case L2_LIST:
      return cloneListMat(v);
    case L2_VLIST:
      return cloneVListMat(v);
    case L2_UFUNC:
      return cloneUfMat(v);
    case L2_BFUNC:
      return cloneBfMat(v);
    case L2_OBJECT:
      return newBareLike(v, cloneObject(static_cast<Xobject*>(v->xdata)));
    case L2_RMDM:
    case L2_CMDM:
      return cloneMd(v);
    case L2_STRING:
      return cloneStrMat(v);
    case L2_FINITE_SET:
      return cloneSetMat(v);
    case L2_STACK:
      return newStackMat(copyStack(stackOf(v)));
    case L2_QUEUE:
      return newQueMat(copyQue(queueOf(v)));
    case L2_HASH:
      return newHashMat(copyHashTable(hashTableOf(v)));
    case L2_INTERVAL: case L2_POINTER: case L2_RNG0: case L2_NULL: case L2_SET: case L2_CLASS:
    case L2_REGEXP: case L2_COND_CLASS: case L2_LOCAL_ADDR: case L2_DNE: case L2_POINTER_SET:
    case L2_FILE: case L2_AUTOMATON:  // shared by every holder
      return v;
    default:
      xAbort("error in clonemat");
  }
}

Value* cloneKeepingKind(Value* v) {
  Value* c = cloneMatrix(v);
  if ((v->l2type == L2_UPPER || v->l2type == L2_LOWER || v->l2type == L2_SYMM) && c->len >= 2) {
    c->l1type = L1_PF;
    c->l2type = v->l2type;
    c->xdata = nullptr;  // a factor kept by the source is its own cache
  }
  return c;
}

Value* theEleMat(uint32_t n) {
  Value* m = allocRealMat_ini(static_cast<uint32_t>(m_size_mul(n, n)), n, n);
  for (uint32_t i = 0; i < n; ++i) m->rdata[size_t(i) * n + i] = 1.0;
  return m;
}

Value* copy_rm_lower(Value* v) {
  uint32_t n = v->nrows;
  Value* c = allocRealMat_ini(v->len, n, n);
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j <= i; ++j) c->rdata[size_t(i) * n + j] = v->rdata[size_t(i) * n + j];
  return c;
}

namespace {

// The triangle transposes go by square tiles of this many rows and columns: a column read
// element by element touches a new cache line at every step, while a tile uses the lines it
// reads and writes whole, and the two tiles (8 KiB each) stay in the first-level cache. Tiles
// off the diagonal move two by two in registers; on the diagonal, element by element.
constexpr uint32_t kTriangleTile = 32;

// Row i of the lower triangle, up to column i - 1 or, with the diagonal, i, from column i of
// the upper; after each band of rows, `afterRows(i0, i1)`. The two triangles never overlap, so
// src and dst may be one matrix.
template <typename AfterRows>
void upperToLowerTiles(const double* src, double* dst, uint32_t n, uint32_t diagonal, AfterRows afterRows) {
  for (uint32_t i0 = 0; i0 < n; i0 += kTriangleTile) {
    pollInterrupt();
    const uint32_t i1 = std::min(n, i0 + kTriangleTile);
    for (uint32_t j0 = 0; j0 < i0; j0 += kTriangleTile)
      transposeBlock(src + size_t(j0) * n + i0, n, dst + size_t(i0) * n + j0, n, kTriangleTile, i1 - i0);
    for (uint32_t i = i0; i < i1; ++i)
      for (uint32_t j = i0; j < i + diagonal; ++j) dst[size_t(i) * n + j] = src[size_t(j) * n + i];
    afterRows(i0, i1);
  }
}

}  // namespace

Value* copy_rm_upper_to_lower(Value* v) {
  const uint32_t n = v->nrows;
  Value* c = allocRealMat(v->len, n, n);
  double* dst = c->rdata;
  upperToLowerTiles(v->rdata, dst, n, 1, [&](uint32_t i0, uint32_t i1) {
    for (uint32_t i = i0; i < i1; ++i) std::fill(dst + size_t(i) * n + i + 1, dst + size_t(i + 1) * n, 0.0);
  });
  return c;
}

void mirror_upper_to_lower(Value* v) {
  upperToLowerTiles(v->rdata, v->rdata, v->nrows, 0, [](uint32_t, uint32_t) {});
}

void lower_to_upper(Value* v) {
  const uint32_t n = v->nrows;
  double* a = v->rdata;
  // Each element above the diagonal takes its mirror, which becomes 0: the pairs are apart, so
  // the tiles may take them in any order.
  for (uint32_t i0 = 0; i0 < n; i0 += kTriangleTile) {
    pollInterrupt();
    const uint32_t i1 = std::min(n, i0 + kTriangleTile);
    for (uint32_t i = i0; i < i1; ++i)
      for (uint32_t j = i + 1; j < i1; ++j) {
        a[size_t(i) * n + j] = a[size_t(j) * n + i];
        a[size_t(j) * n + i] = 0.0;
      }
    for (uint32_t j0 = i1; j0 < n; j0 += kTriangleTile) {
      const uint32_t j1 = std::min(n, j0 + kTriangleTile);
      transposeBlock(a + size_t(j0) * n + i0, n, a + size_t(i0) * n + j0, n, j1 - j0, i1 - i0);
      for (uint32_t j = j0; j < j1; ++j) std::fill(a + size_t(j) * n + i0, a + size_t(j) * n + i1, 0.0);
    }
  }
}

namespace {

template <class T>
bool anyNonZero(const T* x, uint32_t n) {
  for (uint32_t k = 0; k < n; ++k)
    if (x[k] != 0) return true;
  return false;
}

}  // namespace

int getMatLogVal(Value* v) {
  switch (v->l2type) {
    case L2_INT_MATRIX:
    case L2_INT_SCALAR:
      return anyNonZero(intData(v), v->len);
    case L2_REAL_MATRIX:
    case L2_REAL_SCALAR:
      return anyNonZero(v->rdata, v->len);  // NaN != 0
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      return anyNonZero(byteData(v), v->len);
    case L2_COMPLEX_SCALAR:
    case L2_COMPLEX_MATRIX:
      for (uint32_t k = 0; k < v->len; ++k)
        if (compParts(v)->re->rdata[k] != 0 || compParts(v)->im->rdata[k] != 0) return 1;
      return 0;
    case L2_LIST:
    case L2_VLIST:
    case L2_STRING:
      return v->len != 0;
    case L2_NULL:
      return 0;
    default:
      return 1;
  }
}

namespace {

void negateDoubles(double* x, uint32_t n) {
  for (uint32_t k = 0; k < n; ++k) x[k] = -x[k];
}

}  // namespace

Value* negateMat(Value* v, PcNode* node) {
  if (v->status >= MAT_LINK) return recordHooks.negate(v, node);
  switch (v->l2type) {
    case L2_INT_MATRIX:
    case L2_INT_SCALAR: {
      int32_t* x = intData(v);
      for (uint32_t k = 0; k < v->len; ++k)
        x[k] = wrapNeg(x[k]);
      return v;
    }
    case L2_RANGE:
      v->rdata[0] = -v->rdata[0];
      v->rdata[1] = -v->rdata[1];
      return v;
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM:
      reset_pm(v);  // a factorization of the old value would no longer hold
      [[fallthrough]];
    case L2_REAL_MATRIX:
    case L2_REAL_SCALAR:
      negateDoubles(v->rdata, v->len);
      return v;
    case L2_BYTE_MATRIX:
      for (uint32_t k = 0; k < v->len; ++k) byteData(v)[k] = static_cast<uint8_t>(0u - byteData(v)[k]);
      return v;
    case L2_BINARY_MATRIX:
      for (uint32_t k = 0; k < v->len; ++k) byteData(v)[k] = !byteData(v)[k];
      return v;
    case L2_BIGINT: {
      BigInt** z = static_cast<BigInt**>(v->xdata);
      for (uint32_t k = 0; k < v->len; ++k) mp_int_neg(z[k], z[k]);
      return v;
    }
    case L2_MPF: {
      Mpf** x = static_cast<Mpf**>(v->xdata);
      for (uint32_t k = 0; k < v->len; ++k) mpf_negate(x[k]);
      return v;
    }
    case L2_COMPLEX_SCALAR:
    case L2_COMPLEX_MATRIX:
      negateDoubles(compParts(v)->re->rdata, v->len);
      negateDoubles(compParts(v)->im->rdata, v->len);
      return v;
    default:
      return recordHooks.negate(v, node);
  }
}
