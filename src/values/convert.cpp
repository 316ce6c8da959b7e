// Conversions between kinds.
#include "values/convert.h"
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "core/errors.h"
#include "core/exits.h"
#include "platform/cpu_features.h"
#include "values/structured_copies.h"
#include "values/bigint.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/pools.h"
#include "values/value_state.h"

ConvertHooks convertHooks = {};

void error_convert(PcNode* node, Value* value, unsigned target) {
  raiseAt(node, "failed to convert %s to %s", getdatatypestr(value->l2type), getdatatypestr(target));
}

namespace {

Mpf* mpfAt(Value* m, uint32_t k) { return static_cast<Mpf**>(m->xdata)[k]; }
BigInt* bigIntAt(Value* m, uint32_t k) { return static_cast<BigInt**>(m->xdata)[k]; }

// The element of a big integer as a 32-bit int; outside the range it is -2147483648, the
// same answer a double out of range gives.
int32_t bigIntToInt(BigInt* z) {
  int k;
  if (mp_int_to_int(z, &k) == MP_OK) return k;
  return INT32_MIN;
}

// The language's sscanf on a copy of the text with the format; the builtin's result as is.
Value* scanString(Value* str, const char* format) {
  Value* args = newListMat(2);
  listData(args)[0] = linkMat(newStrMatCopy(strData(str)));
  listData(args)[1] = linkMat(newStrMatCopy(format));
  args->len = 2;
  Value* r = convertHooks.sscanf ? convertHooks.sscanf(args, nullptr, nullptr) : theEmptyMat();
  releaseMat(args);
  return r;
}

// Text of decimal digits alone, as a reader of text meets them one by one: the number sscanf
// reads from it, exact below 10^15, without the copies and the scan.
bool wholeDigits(Value* s, double* d) {
  if (s->len == 0 || s->len > 15) return false;
  const char* c = strData(s);
  double x = 0;
  for (uint32_t k = 0; k < s->len; ++k) {
    if (c[k] < '0' || c[k] > '9') return false;
    x = x * 10 + (c[k] - '0');
  }
  *d = x;
  return true;
}

Value* newRealLike(const Value* v) { return allocRealMat(v->len, v->nrows, v->ncols); }

// Elements of a bigint or Mpf result are set one by one; the records are new and unfilled.
Value* newMpfLike(const Value* v) { return allocEmptyMpfMat(v->nrows, v->ncols); }

}  // namespace

Value* convToDb(Value* v) {
  switch (v->l2type) {
    case L2_INT_MATRIX:
    case L2_INT_SCALAR: {
      Value* r = newRealLike(v);
      const int32_t* x = intData(v);
      double* o = r->rdata;
      mapByStretches(x, o, v->len, [](auto e) { return static_cast<double>(e); });
      return r;
    }
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: {
      Value* r = newRealLike(v);
      const uint8_t* x = byteData(v);
      double* o = r->rdata;
      mapByStretches(x, o, v->len, [](auto e) { return static_cast<double>(e); });
      return r;
    }
    case L2_RANGE: {
      Value* r = newRealLike(v);
      double* o = r->rdata;
      forEachStretch(v->len, [&](size_t k0, size_t k1) {
        for (size_t k = k0; k < k1; ++k) o[k] = static_cast<double>(rangeEntry(v, k));
      });
      return r;
    }
    case L2_REAL_MATRIX: case L2_REAL_SCALAR: case L2_UPPER: case L2_LOWER: case L2_SYMM:
    case L2_PROCESSED:
      return cloneRM(v);
    case L2_BAND:
      return band_to_rm(v, 1.0);
    case L2_SPARSE:
      return sparse_to_rm(v, 1.0);
    case L2_BIGINT: {
      Value* r = newRealLike(v);
      for (uint32_t k = 0; k < v->len; ++k) {
        pollEvery(k);
        r->rdata[k] = bigint_to_double(bigIntAt(v, k));
      }
      return r;
    }
    case L2_MPF: {
      Value* r = newRealLike(v);
      for (uint32_t k = 0; k < v->len; ++k) {
        pollEvery(k);
        r->rdata[k] = mpf_to_double(mpfAt(v, k));
      }
      return r;
    }
    case L2_STRING: {
      double d;
      if (wholeDigits(v, &d)) return newRealScalarMat(d);
      return scanString(v, "%lf");
    }
    default:
      error_convert(nullptr, v, L2_REAL_MATRIX);
  }
}

namespace {
// dbl_to_int32_d of x[k] into out[k] for k < n. The truncating conversion gives the same: a
// double outside the range of int32 or NaN converts to INT32_MIN, the one value the
// instruction has for those; two at a time, where the compiler's loop tested the bounds apart.
void truncToInt32(const double* x, int32_t* out, uint32_t n) {
  uint32_t k = 0;
#if defined(__SSE2__)
  for (; k + 2 <= n; k += 2) _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_cvttpd_epi32(_mm_loadu_pd(x + k)));
#endif
  for (; k < n; ++k) out[k] = dbl_to_int32_d(x[k]);
}
#if defined(__x86_64__)
// The same conversion eight a step, in two vectors of four and one store: the loop is bound by
// moving the elements, and this one moves them in fewer steps (convert(x, "Z") of 10^6 0.17 ->
// 0.15 ms; AVX-512's eight in one vector were slower than either where measured). The
// instruction gives the same at every width, so the processor alone chooses, as for the block
// copies.
__attribute__((target("avx2"))) void truncToInt32ByQuads(const double* x, int32_t* out, uint32_t n) {
  uint32_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m128i lo = _mm256_cvttpd_epi32(_mm256_loadu_pd(x + k));
    const __m128i hi = _mm256_cvttpd_epi32(_mm256_loadu_pd(x + k + 4));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_set_m128i(hi, lo));
  }
  truncToInt32(x + k, out + k, n - k);
}
#endif

void truncToInt32Widest(const double* x, int32_t* out, uint32_t n) {
#if defined(__x86_64__)
  if (cpuHasAvx2Fma()) return truncToInt32ByQuads(x, out, n);
#endif
  truncToInt32(x, out, n);
}
}  // namespace

Value* convToIntMat(Value* v) {
  switch (v->l2type) {
    case L2_INT_MATRIX:
    case L2_INT_SCALAR:
      return cloneMatrix(v);
    case L2_REAL_SCALAR:
      return newIntScalarMat(dbl_to_int32(v->rdata[0]));
    case L2_STRING:
      return scanString(v, "%d");
    case L2_RANGE: case L2_REAL_MATRIX: case L2_PROCESSED: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
    case L2_BIGINT: case L2_MPF:
      break;
    default:
      error_convert(nullptr, v, L2_INT_MATRIX);
  }
  Value* r = newIntMat(v->nrows, v->ncols);
  int32_t* out = intData(r);
  if (v->l2type == L2_REAL_MATRIX || v->l2type == L2_PROCESSED) {
    const double* x = v->rdata;
    for (uint32_t k0 = 0; k0 < v->len; k0 += kPollPeriod) {
      pollInterrupt();
      const uint32_t k1 = v->len - k0 < kPollPeriod ? v->len : k0 + kPollPeriod;
      truncToInt32Widest(x + k0, out + k0, k1 - k0);
    }
    return r;
  }
  for (uint32_t k = 0; k < v->len; ++k) {
    pollEvery(k);
    switch (v->l2type) {
      case L2_RANGE: out[k] = dbl_to_int32(rangeEntry(v, k)); break;
      case L2_BIGINT: out[k] = bigIntToInt(bigIntAt(v, k)); break;
      case L2_MPF: out[k] = dbl_to_int32(mpf_to_double(mpfAt(v, k))); break;
      default: out[k] = byteData(v)[k]; break;  // byte and binary
    }
  }
  return r;
}

Value* convToByteMat(Value* v) {
  switch (v->l2type) {
    case L2_REAL_SCALAR:
      return newByteScalarMat(dbl_to_byte(v->rdata[0]));
    case L2_RANGE:
    case L2_REAL_MATRIX: {
      Value* r = newByteMat(v->nrows, v->ncols);
      uint8_t* out = byteData(r);
      for (uint32_t k = 0; k < v->len; ++k)
        out[k] = dbl_to_byte(v->l2type == L2_RANGE ? rangeEntry(v, k) : v->rdata[k]);
      return r;
    }
    case L2_STRING: {
      Value* r = newByteMat(1, v->len);  // an empty string gives the empty value
      if (v->len) memcpy(byteData(r), strData(v), v->len);
      return r;
    }
    default:
      error_convert(nullptr, v, L2_BYTE_MATRIX);
  }
}

Value* convToMpf(Value* v) {
  switch (v->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
    case L2_RANGE: case L2_REAL_MATRIX: case L2_REAL_SCALAR: case L2_UPPER: case L2_LOWER:
    case L2_SYMM: case L2_PROCESSED: case L2_BIGINT:
      break;
    case L2_BAND:
    case L2_SPARSE: {
      Value* dense = convToDb(v);
      Value* r = convToMpf(dense);
      releaseMat(dense);
      return r;
    }
    case L2_STRING: {
      Value* r = allocEmptyMpfMat(1, 1);
      static_cast<Mpf**>(r->xdata)[0] = string_to_mpf(strData(v), allocMpf());
      return r;
    }
    default:
      error_convert(nullptr, v, L2_MPF);
  }
  Value* r = newMpfLike(v);
  Mpf** out = static_cast<Mpf**>(r->xdata);
  for (uint32_t k = 0; k < v->len; ++k) {
    pollEvery(k);
    switch (v->l2type) {
      case L2_INT_MATRIX: case L2_INT_SCALAR: out[k] = int_to_mpf(intData(v)[k], nullptr); break;
      case L2_BYTE_MATRIX:
      case L2_BINARY_MATRIX: out[k] = int_to_mpf(byteData(v)[k], nullptr); break;
      case L2_RANGE: out[k] = double_to_mpf(static_cast<double>(rangeEntry(v, k)), nullptr); break;
      case L2_BIGINT: out[k] = big_int_to_mpf(bigIntAt(v, k), nullptr); break;
      default: out[k] = double_to_mpf(v->rdata[k], nullptr); break;  // dense real kinds
    }
  }
  return r;
}

namespace {

// The precision raised for the span of a conversion, put back however it ends.
struct WiderPrecision {
  int saved = valueState().max_mantissa_nbits;
  explicit WiderPrecision(int bits) { valueState().max_mantissa_nbits = std::max(saved, bits); }
  ~WiderPrecision() { valueState().max_mantissa_nbits = saved; }
  WiderPrecision(const WiderPrecision&) = delete;
  WiderPrecision& operator=(const WiderPrecision&) = delete;
};

}  // namespace

Value* convToMpfWhole(Value* v) {
  int64_t bits = 64;  // a double's 53
  if (v->l2type == L2_BIGINT)
    for (uint32_t k = 0; k < v->len; ++k) bits = std::max<int64_t>(bits, mp_int_count_bits(bigIntAt(v, k)));
  WiderPrecision wide(static_cast<int>(std::min<int64_t>(bits, INT32_MAX)));
  return convToMpf(v);
}

namespace {

// The big integers of a value of a convertible kind, or null when strict and a fraction
// would be lost. Strings and other kinds are handled by the callers.
Value* toBigInts(Value* v, bool noloss) {
  if (noloss && v->l2type == L2_RANGE) {
    double ip;
    if (modf(v->rdata[0], &ip) != 0.0 || modf(v->rdata[1], &ip) != 0.0) return nullptr;
  }
  Value* r = allocBigIntMat(v->nrows, v->ncols);
  for (uint32_t k = 0; k < v->len; ++k) {
    pollEvery(k);
    BigInt* z = bigIntAt(r, k);
    switch (v->l2type) {
      case L2_INT_MATRIX: case L2_INT_SCALAR: mp_int_set_value(z, intData(v)[k]); break;
      case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: mp_int_set_value(z, byteData(v)[k]); break;
      case L2_RANGE: double_to_bigint(static_cast<double>(rangeEntry(v, k)), z); break;
      case L2_REAL_MATRIX: case L2_PROCESSED:
      case L2_REAL_SCALAR: {
        double ip;
        if (noloss && modf(v->rdata[k], &ip) != 0.0) {  // a NaN fails too
          releaseMat(r);
          return nullptr;
        }
        double_to_bigint(v->rdata[k], z);
        break;
      }
      default: {  // L2_MPF
        Mpf* x = mpfAt(v, k);
        if (noloss && x->exponent < 0) {
          releaseMat(r);
          return nullptr;
        }
        mpf_to_big_int(x, z);
        break;
      }
    }
  }
  return r;
}

bool bigIntConvertible(const Value* v) {
  switch (v->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: case L2_RANGE: case L2_REAL_MATRIX: case L2_PROCESSED:
    case L2_REAL_SCALAR: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: case L2_MPF:
      return true;
    default:
      return false;
  }
}

}  // namespace

Value* convToBigInt(Value* v) {
  if (v->l2type == L2_STRING) {
    Value* r = allocBigIntMat(1, 1);
    string_to_long_int(strData(v), bigIntAt(r, 0));
    return r;
  }
  if (!bigIntConvertible(v)) error_convert(nullptr, v, L2_BIGINT);
  return toBigInts(v, false);
}

Value* convToBigInt_noloss(Value* v) {
  if (!bigIntConvertible(v)) return nullptr;
  return toBigInts(v, true);
}

Value* convToCM(Value* v) {
  // The kind is tested before the zero imaginary part is made, so that a value without
  // elements gets the conversion error rather than the allocator's.
  if (v->l2type > L2_MPF) error_convert(nullptr, v, L2_COMPLEX_MATRIX);
  Value* im = allocRealMat_ini(v->len, v->nrows, v->ncols);
  Value* re = isDenseReal(v) ? cloneRM(v) : convToDb(v);
  return newCompMat(re, im);
}

namespace {

Value* stringOf(const std::string& s) { return newStrMatCopy(s.c_str()); }

Value* oneElementToString(Value* v) {
  switch (v->l2type) {
    case L2_INT_SCALAR:
      return stringOf(std::to_string(intData(v)[0]));
    case L2_REAL_SCALAR: {
      char buf[64];
      snprintf(buf, sizeof buf, "%g", v->rdata[0]);
      return stringOf(buf);
    }
    case L2_BIGINT: {
      return newStrMatCopy(bigIntDecimal(bigIntAt(v, 0)).c_str());
    }
    case L2_MPF: {
      int digits = static_cast<int>(get_mpf_ndigits() / 3.2);
      std::string s(static_cast<size_t>(digits) + 64, '\0');
      mpf_to_string(mpfAt(v, 0), s.data(), digits);
      return newStrMatCopy(s.c_str());
    }
    default:
      return theEmptyMat();
  }
}

}  // namespace

Value* convToString(Value* v) {
  bool vector = v->nrows == 1 || v->ncols == 1;
  if (v->l2type == L2_BYTE_MATRIX && vector) {
    Value* s = newStrMat(v->len + 1);
    memcpy(strData(s), byteData(v), v->len);
    return s;
  }
  if (v->l2type == L2_BINARY_MATRIX && vector) {
    Value* s = newStrMat(v->len + 1);
    for (uint32_t k = 0; k < v->len; ++k) strData(s)[k] = byteData(v)[k] ? '1' : '0';
    return s;
  }
  if (v->l2type == L2_STRING) return v;
  if (v->len == 1) return oneElementToString(v);
  return newStrMatCopy("");
}

ConvertedValue::~ConvertedValue() {
  if (own_) releaseMat(m_);
}
