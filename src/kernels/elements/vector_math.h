// Elementary functions over arrays of doubles through the vector math library, on the widest
// instruction set the processor has (or the one VELMO_SIMD caps it at): one kernel per function,
// so a scalar gives what the same element of an array gives.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>

// The functions of one argument, in the order of the kernel tables; cot, sec and csc come
// last, formed in the same pass from the kernels of tan, cos and sin: cot x = tan(pi/2 - x)
// (pi/2 the double nearest it), sec x = 1 / cos x, csc x = 1 / sin x.
enum class VecFn : uint8_t {
  Sin, Cos, Tan, Asin, Acos, Atan, Sinh, Cosh, Tanh, Asinh, Acosh, Atanh,
  Exp, Log, Log10, Log2, Cbrt,
  Cot, Sec, Csc,
  Count
};
// The functions with a kernel of their own: those before cot.
constexpr size_t kVecKernelCount = static_cast<size_t>(VecFn::Cot);
constexpr double kVecHalfPi = 1.5707963267948966;

// The instruction sets a kernel runs on, narrowest first.
enum class VecPath : uint8_t { Sse2, Avx2, Avx512, Count };

// out[k] = f(x[k]) for k < n; out may be x. Elements the kernels leave to the C library
// (NaN, infinities, zeros and subnormals, the few ranges where a kernel falls short of one ulp,
// and NaN results) take the function this system has always used, so that those results stay
// exactly what they were.
// Returns the least element of x (NaN when one is NaN, +inf for none), which tells the caller
// whether all lie inside a domain without reading them again.
// These make a new result (out being x only for a copy): they poll the interrupt between
// stretches.
double vecMap(VecFn f, const double* x, double* out, size_t n);
// out[k] = atan2(y[k], x[k]); one pair alone through the same kernel.
void vecAtan2(const double* y, const double* x, double* out, size_t n);
double vecAtan21(double y, double x);
// out[k] = x[k]^e, a NaN base giving itself; out may be x. A whole exponent (and a NaN or
// subnormal one) keeps the C library's power, exact where the power is, but for two, whose
// square is the product (powElement); one half is the
// square root; other exponents go through the kernel, except where the C library gives the
// result: bases that are not positive normal doubles (zeros, negatives, infinities, NaN)
// and results that are not normal or lie beyond 2^1023.
// Returns the least base that is not NaN (+inf for none), which tells the caller whether a
// negative base needs the complex power without reading them again.
double vecPow(const double* x, double e, double* out, size_t n);
double vecPow1(double x, double e);
// out[k] = x[k * sx]^e[k * se], sx and se 0 or 1: each element what vecPow gives for its base
// and exponent; out is neither x nor e. Returns the least base that is not NaN (+inf for none).
double vecPowPairs(const double* x, size_t sx, const double* e, size_t se, double* out, size_t n);
// One element of a real power to a whole exponent, as vecPow gives it for a base that is no NaN:
// the C library's power, except the square, which is the product of the base with itself, the
// correctly rounded square (the library's power may miss it by an ulp) and what x ^ 2 of a
// number gives.
inline double powElement(double b, double e) { return e == 2.0 ? b * b : std::pow(b, e); }

// The path in use: the widest the processor has, capped by VELMO_SIMD (sse2, avx2 or
// avx512) when it is set at start-up.
VecPath vecPath();
const char* vecPathName(VecPath p);
// Selects a path the processor has (false, and nothing changes, for one it lacks).
bool setVecPath(VecPath p);
