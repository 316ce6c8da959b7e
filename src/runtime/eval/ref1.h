// One-index reference A[i], and the element gathering that every numeric reference shares.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/imath.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/element.h"
#include "values/matrix.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/payload.h"
#include "values/pools.h"

struct PcNode;

// OP_REF: A[i] by linear positions in storage order.
Value* getMatRef(PcNode* node);
// OP_REF on a local variable indexed by a real-scalar variable or literal: the value and the
// index are read from their slots; cases it does not serve go to getMatRef.
Value* getMatRef_v_vrs(PcNode* node);

// Kinds whose elements a numeric reference gathers: 0 to 16 and strings.
inline bool isGatherKind(unsigned l2type) { return l2type <= L2_COMPLEX_MATRIX || l2type == L2_STRING; }

// The element at linear position p (0-based) in the one-element form of the value's kind: an
// integer scalar, a real scalar, a 1 x 1 byte, binary, big-integer or multiprecision value, a
// complex scalar or a one-character string (the character's immortal record, theCharMat).
Value* elementValue(Value* a, size_t p);

// A new value of a's element kind and the given shape (n = rows x cols, at least 2; a string
// takes n characters whatever the shape, band and sparse values give real matrices) whose
// element k is a's element at linear position p, for each visit(k, p) that walk makes.
template <class Walk>
Value* gatherElements(Value* a, uint32_t rows, uint32_t cols, uint32_t n, Walk&& walk) {
  switch (a->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: {
      Value* r = newIntMat(rows, cols);
      const int32_t* in = intData(a);
      int32_t* out = intData(r);
      walk([&](uint32_t k, size_t p) { out[k] = in[p]; });
      return r;
    }
    case L2_RANGE: {
      Value* r = allocRealMat(n, rows, cols);
      walk([&](uint32_t k, size_t p) { r->rdata[k] = static_cast<double>(rangeEntry(a, p)); });
      return r;
    }
    case L2_REAL_MATRIX: case L2_REAL_SCALAR: case L2_UPPER: case L2_LOWER: case L2_SYMM:
    case L2_PROCESSED: {
      Value* r = allocRealMat(n, rows, cols);
      const double* in = a->rdata;
      walk([&](uint32_t k, size_t p) { r->rdata[k] = in[p]; });
      return r;
    }
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: {
      Value* r = a->l2type == L2_BYTE_MATRIX ? newByteMat(rows, cols) : newBinaryMat(rows, cols);
      const uint8_t* in = byteData(a);
      uint8_t* out = byteData(r);
      walk([&](uint32_t k, size_t p) { out[k] = in[p]; });
      return r;
    }
    case L2_BAND: case L2_SPARSE: {
      Value* r = allocRealMat(n, rows, cols);
      EntryFun entry = mat_entry_fun[a->l2type];
      walk([&](uint32_t k, size_t p) { r->rdata[k] = entry(a, p); });
      return r;
    }
    case L2_BIGINT: {
      Value* r = allocBigIntMat(rows, cols);
      BigInt** in = static_cast<BigInt**>(a->xdata);
      BigInt** out = static_cast<BigInt**>(r->xdata);
      walk([&](uint32_t k, size_t p) { mp_int_copy(in[p], out[k]); });
      return r;
    }
    case L2_MPF: {
      Value* r = allocMpfMat(rows, cols);
      Mpf** in = static_cast<Mpf**>(a->xdata);
      Mpf** out = static_cast<Mpf**>(r->xdata);
      walk([&](uint32_t k, size_t p) { copyMpfTo(in[p], out[k]); });
      return r;
    }
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: {
      Value* r = allocCompMat(n, rows, cols);
      const double* re = compParts(a)->re->rdata;
      const double* im = compParts(a)->im->rdata;
      double* ore = compParts(r)->re->rdata;
      double* oim = compParts(r)->im->rdata;
      walk([&](uint32_t k, size_t p) {
        ore[k] = re[p];
        oim[k] = im[p];
      });
      return r;
    }
    default: {  // a string
      if (n == UINT32_MAX) allocFailed(uint64_t(n) + 1);
      Value* r = newStrMat(n + 1);
      const char* in = strData(a);
      char* out = strData(r);
      walk([&](uint32_t k, size_t p) { out[k] = in[p]; });
      return r;
    }
  }
}
