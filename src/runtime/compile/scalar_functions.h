// The builtins of one real number that programs over doubles call, each with the kernel its body
// applies to a real scalar, and the numbers for which its value is a real scalar.
#pragma once
#include <cmath>
#include <cstdint>
#include "values/builtin_record.h"
#include "values/matrix.h"
#include "values/vector.h"

// In the order of their index in SC_FN operations.
inline constexpr const char* kScalarFunctionNames[] = {"floor", "ceil", "fix", "round", "abs", "sqrt"};
inline constexpr uint32_t kScalarFunctions = sizeof(kScalarFunctionNames) / sizeof(kScalarFunctionNames[0]);

// The whole part of x, its sign kept (-0.5 gives -0), as modf gives it; without a library call,
// which a processor without rounding instructions would otherwise make for floor and ceil.
inline double wholePart(double x) {
  if (!(std::fabs(x) < 4503599627370496.0)) return x;  // whole already, infinite or NaN
  return std::copysign(static_cast<double>(static_cast<int64_t>(x)), x);
}
inline double floorOf(double x) {
  double t = wholePart(x);
  return t > x ? t - 1 : t;
}
inline double ceilOf(double x) {
  double t = wholePart(x);
  return t < x ? t + 1 : t;
}

// The builtin's value of x into *r; false where that value is not a real scalar (the square root
// of a negative number or NaN is complex), which the general route then computes.
inline bool applyScalarFunction(uint32_t which, double x, double* r) {
  switch (which) {
    case 0: *r = floorOf(x); return true;
    case 1: *r = ceilOf(x); return true;
    case 2: *r = wholePart(x); return true;
    case 3: *r = std::nearbyint(x); return true;  // half to even, the rounding mode nothing changes
    case 4: *r = std::fabs(x); return true;
    default:
      if (!(x >= 0)) return false;
      *r = std::sqrt(x);
      return true;
  }
}

// The larger (which 0) or smaller (1) of two numbers as max(a, b) and min(a, b) give it, the
// builtin taking the list of the two and skipping no NaN: NaN (the record NaN) when either is,
// else the first unless the second is strictly beyond it.
inline double extremeOf(uint32_t which, double a, double b) {
  if (a != a || b != b) return theNanMat()->rdata[0];
  return (which == 0 ? b > a : b < a) ? b : a;
}

// Whether the first attribute of the builtin is the integer 0 (max's and min's skipnan, as the
// maintainer keeps it), for which extremeOf answers.
inline bool firstAttributeIsZero(const Bfunc* b) {
  if (!b->attrValues || b->attrValues->count == 0) return false;
  Value* v = static_cast<Value*>(elementAt(b->attrValues, 0));
  return v->l2type == L2_INT_SCALAR && intData(v)[0] == 0;
}
// Whether it is the empty value: a predicate given no domain.
inline bool firstAttributeIsEmpty(const Bfunc* b) {
  if (!b->attrValues || b->attrValues->count == 0) return false;
  return static_cast<Value*>(elementAt(b->attrValues, 0))->l2type == L2_NULL;
}
