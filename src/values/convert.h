// Conversions between kinds. Each takes one value, leaves it unchanged and returns
// a new unlinked temporary of the target kind with the same rows and columns; kinds that a
// conversion does not accept raise "%sfailed to convert %s to %s".
#pragma once
#include <cmath>
#include <cstdint>
#include "values/matrix.h"

struct PcNode;
struct Vector;

// The builtin sscanf, by which a string converts to a number; builtins/ lies above this layer,
// so start-up sets it. Unset, a string reads as no number.
struct ConvertHooks {
  Value* (*sscanf)(Value* args, Vector* attrs, PcNode* node);
};
extern ConvertHooks convertHooks;

// The conversions' raiser: "failed to convert <kind> to <kind>" after the node's prefix.
[[noreturn]] void error_convert(PcNode* node, Value* value, unsigned target);

// A real to a 32-bit int: truncation toward zero; NaN and values outside the range give
// -2147483648.
inline int32_t dbl_to_int32(long double x) {
  if (!(x > -2147483649.0L && x < 2147483648.0L)) return INT32_MIN;
  return static_cast<int32_t>(x);
}
// The same for a double, whose bounds test is exact in double arithmetic: a select rather than
// a branch, so that a loop of them vectorizes.
inline int32_t dbl_to_int32_d(double x) {
  const bool in = x > -2147483649.0 && x < 2147483648.0;
  const int32_t t = static_cast<int32_t>(in ? x : 0.0);
  return in ? t : INT32_MIN;
}
// A real to a byte: truncated toward zero to a 16-bit integer whose low 8 bits are kept;
// NaN and values outside the 16-bit range give 0.
inline uint8_t dbl_to_byte(long double x) {
  if (!(x > -32769.0L && x < 32768.0L)) return 0;
  return static_cast<uint8_t>(static_cast<int16_t>(x));
}
// Element k of a range: start + k*step in extended precision.
inline long double rangeEntry(double start, double step, uint64_t k) {
  return static_cast<long double>(start) + static_cast<long double>(k) * static_cast<long double>(step);
}
inline long double rangeEntry(const Value* rng, uint64_t k) { return rangeEntry(rng->rdata[0], rng->rdata[1], k); }
// The last element of a range, as the row it stands for holds it (the start when it has none).
inline double rangeLastEntry(const Value* rng) {
  return rng->len ? static_cast<double>(rangeEntry(rng, rng->len - 1)) : rng->rdata[0];
}
// A single row or column (one element included), which the norms take as a vector.
inline bool isVector(const Value* m) { return m->nrows == 1 || m->ncols == 1; }
// The kinds that keep row-major doubles in rdata.
inline bool isDenseReal(const Value* m) {
  switch (m->l2type) {
    case L2_REAL_MATRIX: case L2_REAL_SCALAR: case L2_UPPER: case L2_LOWER: case L2_SYMM:
    case L2_PROCESSED:
      return true;
    default:
      return false;
  }
}

Value* convToDb(Value* value);
Value* convToIntMat(Value* value);
Value* convToByteMat(Value* value);
Value* convToMpf(Value* value);
// As convToMpf, each number with all its bits (a double's 53, a big integer's every one) whatever
// the precision: for an operation whose exact result is then truncated once.
Value* convToMpfWhole(Value* value);
Value* convToBigInt(Value* value);
// As convToBigInt without strings; null (no error) when a fraction would be lost or the kind
// cannot be converted.
Value* convToBigInt_noloss(Value* value);
Value* convToCM(Value* value);
// A string, the empty value or the empty string; a string gives itself.
Value* convToString(Value* value);

// A value in the kind an operation needs for its duration: the value itself when keep says it
// has that kind already, else its conversion, released when the holder goes.
class ConvertedValue {
 public:
  ConvertedValue(Value* v, bool keep, Value* (*convert)(Value*)) : m_(keep ? v : convert(v)), own_(!keep) {}
  ~ConvertedValue();
  ConvertedValue(const ConvertedValue&) = delete;
  ConvertedValue& operator=(const ConvertedValue&) = delete;
  Value* get() const { return m_; }

 private:
  Value* m_;
  bool own_;
};
