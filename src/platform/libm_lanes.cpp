// The C library's log and exp four numbers at a time. GNU libm's routines (its FMA build, which
// it runs on a processor with AVX2 and FMA) are a table lookup and a short polynomial with the
// fused multiply-adds its compiler chose; the lanes below take the same steps in the same
// order on its own tables (tools/libm_tables.py), so each lane rounds as the scalar routine
// does. Numbers off the routines' main paths (near-overflow exponents, subnormals, zeros,
// negatives, infinities, NaN) go to the scalar routine. The lanes check themselves against
// std::log and std::exp once before their first use, and where the system's library gives
// other bits (another version, another build) every number goes to it.
#include "platform/libm_lanes.h"
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif
#include "platform/cpu_features.h"

// Names of their own: the checked build compiles files together.
namespace libm_lanes {
namespace {
#include "platform/libm_tables.inc"

void logScalar(const double* x, double* out, size_t n) {
  for (size_t k = 0; k < n; ++k) out[k] = std::log(x[k]);
}
void expScalar(const double* x, double* out, size_t n) {
  for (size_t k = 0; k < n; ++k) out[k] = std::exp(x[k]);
}

#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__)
// The table's constants: log_data's ln2hi, ln2lo, poly (A) and poly1 (B), then (invc, logc).
constexpr int kLn2Hi = 0, kLn2Lo = 1, kA = 2, kB = 7, kLogTab = 18;
// exp_data's invln2N, negln2hiN, negln2loN, poly (C2..C5) and shift, then (tail, scale bits).
constexpr int kInvLn2N = 0, kNegLn2HiN = 1, kNegLn2LoN = 2, kC = 3, kShift = 7, kExpTab = 8;

__attribute__((target("avx2,fma"))) inline __m256d constant(const uint64_t* data, int k) {
  double v;
  std::memcpy(&v, &data[k], sizeof v);
  return _mm256_set1_pd(v);
}

// The table entries (t[i], t[i + 1]) of four even indices i, the firsts into *a and the seconds
// into *b: four loads of two where two gathers of four would wait longer.
__attribute__((target("avx2,fma"))) inline void pairsOf(const double* t, __m256i twice, __m256d* a, __m256d* b) {
  alignas(32) int64_t at[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(at), twice);
  const __m256d p02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(t + at[0])), _mm_loadu_pd(t + at[2]), 1);
  const __m256d p13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(t + at[1])), _mm_loadu_pd(t + at[3]), 1);
  *a = _mm256_unpacklo_pd(p02, p13);
  *b = _mm256_unpackhi_pd(p02, p13);
}

// Four logarithms; *scalar gets a bit per lane off both of the routine's paths.
__attribute__((target("avx2,fma"))) inline __m256d log4(__m256d x, int* scalar) {
  const __m256i ix = _mm256_castpd_si256(x);
  // x = 2^k z with z in [OFF, 2 OFF): the interval of z indexes the table.
  const __m256i tmp = _mm256_sub_epi64(ix, _mm256_set1_epi64x(0x3fe6000000000000));
  const __m256i twice = _mm256_slli_epi64(_mm256_and_si256(_mm256_srli_epi64(tmp, 45), _mm256_set1_epi64x(127)), 1);
  const double* tab = reinterpret_cast<const double*>(kLogData + kLogTab);
  __m256d invc, logc;
  pairsOf(tab, twice, &invc, &logc);
  // k is the arithmetic shift of tmp by 52: of its high word by 20.
  const __m256i high = _mm256_permutevar8x32_epi32(_mm256_srai_epi32(tmp, 20), _mm256_setr_epi32(1, 3, 5, 7, 0, 0, 0, 0));
  const __m256d kd = _mm256_cvtepi32_pd(_mm256_castsi256_si128(high));
  const __m256i top12 = _mm256_set1_epi64x(static_cast<int64_t>(0xfff0000000000000ull));
  const __m256d z = _mm256_castsi256_pd(_mm256_sub_epi64(ix, _mm256_and_si256(tmp, top12)));
  __m256d r = _mm256_fmadd_pd(z, invc, _mm256_set1_pd(-1.0));
  __m256d w = _mm256_fmadd_pd(kd, constant(kLogData, kLn2Hi), logc);
  __m256d hi = _mm256_add_pd(w, r);
  __m256d lo = _mm256_fmadd_pd(kd, constant(kLogData, kLn2Lo), _mm256_add_pd(_mm256_sub_pd(w, hi), r));
  __m256d r2 = _mm256_mul_pd(r, r), r3 = _mm256_mul_pd(r, r2);
  __m256d p1 = _mm256_fmadd_pd(r, constant(kLogData, kA + 2), constant(kLogData, kA + 1));
  __m256d p2 = _mm256_fmadd_pd(r, constant(kLogData, kA + 4), constant(kLogData, kA + 3));
  __m256d t = _mm256_fmadd_pd(r2, constant(kLogData, kA), lo);
  __m256d p = _mm256_fmadd_pd(p2, r2, p1);
  const __m256d mainPath = _mm256_add_pd(_mm256_fmadd_pd(r3, p, t), hi);

  // Near 1: 1 - 2^-4 <= x < 1 + 0x1.09p-4; the main path: positive, normal and finite.
  const __m256i below = _mm256_set1_epi64x(0x3fee000000000000 - 1), above = _mm256_set1_epi64x(0x3ff1090000000000);
  const __m256i near = _mm256_andnot_si256(_mm256_cmpgt_epi64(ix, _mm256_sub_epi64(above, _mm256_set1_epi64x(1))),
                                           _mm256_cmpgt_epi64(ix, below));
  const __m256i normal = _mm256_andnot_si256(_mm256_cmpgt_epi64(ix, _mm256_set1_epi64x(0x7fefffffffffffff)),
                                             _mm256_cmpgt_epi64(ix, _mm256_set1_epi64x(0x000fffffffffffff)));
  *scalar = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_xor_si256(normal, _mm256_set1_epi64x(-1))));
  if (_mm256_testz_si256(near, near)) return mainPath;

  // Near 1: log1p of r = x - 1 by a longer polynomial, its r^2 / 2 term in two parts.
  const __m256d b0 = constant(kLogData, kB);
  r = _mm256_sub_pd(x, _mm256_set1_pd(1.0));
  r2 = _mm256_mul_pd(r, r);
  r3 = _mm256_mul_pd(r, r2);
  __m256d q1 = _mm256_fmadd_pd(r, constant(kLogData, kB + 2), constant(kLogData, kB + 1));
  __m256d q2 = _mm256_fmadd_pd(r, constant(kLogData, kB + 5), constant(kLogData, kB + 4));
  __m256d q3 = _mm256_fmadd_pd(r, constant(kLogData, kB + 8), constant(kLogData, kB + 7));
  q1 = _mm256_fmadd_pd(r2, constant(kLogData, kB + 3), q1);
  q2 = _mm256_fmadd_pd(r2, constant(kLogData, kB + 6), q2);
  q3 = _mm256_fmadd_pd(r2, constant(kLogData, kB + 9), q3);
  q3 = _mm256_fmadd_pd(r3, constant(kLogData, kB + 10), q3);
  q3 = _mm256_fmadd_pd(q3, r3, q2);
  q3 = _mm256_fmadd_pd(q3, r3, q1);
  const __m256d split = _mm256_set1_pd(0x1p27);
  const __m256d rhi = _mm256_fnmadd_pd(split, r, _mm256_fmadd_pd(r, split, r));
  const __m256d rhi2 = _mm256_mul_pd(rhi, rhi), rlo = _mm256_sub_pd(r, rhi);
  hi = _mm256_fmadd_pd(rhi2, b0, r);
  lo = _mm256_fmadd_pd(rhi2, b0, _mm256_sub_pd(r, hi));
  lo = _mm256_fmadd_pd(_mm256_mul_pd(b0, rlo), _mm256_add_pd(r, rhi), lo);
  return _mm256_blendv_pd(mainPath, _mm256_add_pd(hi, _mm256_fmadd_pd(q3, r3, lo)), _mm256_castsi256_pd(near));
}

// Four exponentials; *scalar gets a bit per lane off the routine's main path.
__attribute__((target("avx2,fma"))) inline __m256d exp4(__m256d x, int* scalar) {
  const __m256i ix = _mm256_castpd_si256(x);
  // The main path: 2^-54 <= |x| < 512.
  const __m256i abstop = _mm256_and_si256(_mm256_srli_epi64(ix, 52), _mm256_set1_epi64x(0x7ff));
  const __m256i off = _mm256_or_si256(_mm256_cmpgt_epi64(_mm256_set1_epi64x(0x3c9), abstop),
                                      _mm256_cmpgt_epi64(abstop, _mm256_set1_epi64x(0x407)));
  *scalar = _mm256_movemask_pd(_mm256_castsi256_pd(off));
  // x = k ln2 / N + r, with |r| <= ln2 / 2N; exp(x) = 2^(k / N) exp(r).
  const __m256d shift = constant(kExpData, kShift);
  __m256d kd = _mm256_fmadd_pd(x, constant(kExpData, kInvLn2N), shift);
  const __m256i ki = _mm256_castpd_si256(kd);
  kd = _mm256_sub_pd(kd, shift);
  __m256d r = _mm256_fmadd_pd(kd, constant(kExpData, kNegLn2HiN), x);
  r = _mm256_fmadd_pd(kd, constant(kExpData, kNegLn2LoN), r);
  const __m256i twice = _mm256_slli_epi64(_mm256_and_si256(ki, _mm256_set1_epi64x(127)), 1);
  const double* tab = reinterpret_cast<const double*>(kExpData + kExpTab);
  __m256d tail, scaleBits;
  pairsOf(tab, twice, &tail, &scaleBits);
  const __m256i sbits = _mm256_add_epi64(_mm256_castpd_si256(scaleBits), _mm256_slli_epi64(ki, 45));
  const __m256d r2 = _mm256_mul_pd(r, r);
  __m256d t = _mm256_fmadd_pd(_mm256_fmadd_pd(r, constant(kExpData, kC + 1), constant(kExpData, kC)), r2,
                              _mm256_add_pd(r, tail));
  t = _mm256_fmadd_pd(_mm256_mul_pd(r2, r2), _mm256_fmadd_pd(r, constant(kExpData, kC + 3), constant(kExpData, kC + 2)), t);
  const __m256d scale = _mm256_castsi256_pd(sbits);
  return _mm256_fmadd_pd(scale, t, scale);
}

template <__m256d (*Lanes)(__m256d, int*), double (*Scalar)(double)>
__attribute__((target("avx2,fma"))) void overLanes(const double* x, double* out, size_t n) {
  size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    int scalar;
    __m256d v = _mm256_loadu_pd(x + k);
    __m256d y = Lanes(v, &scalar);
    if (scalar) {
      alignas(32) double in[4], res[4];
      _mm256_store_pd(in, v);
      _mm256_store_pd(res, y);
      for (int j = 0; j < 4; ++j)
        if (scalar >> j & 1) res[j] = Scalar(in[j]);
      y = _mm256_load_pd(res);
    }
    _mm256_storeu_pd(out + k, y);
  }
  for (; k < n; ++k) out[k] = Scalar(x[k]);
}

double logOne(double x) { return std::log(x); }
double expOne(double x) { return std::exp(x); }

__attribute__((target("avx2,fma"))) void logAvx2(const double* x, double* out, size_t n) { overLanes<log4, logOne>(x, out, n); }
__attribute__((target("avx2,fma"))) void expAvx2(const double* x, double* out, size_t n) { overLanes<exp4, expOne>(x, out, n); }

// Whether the lanes give the system library's bits: on numbers from every interval of both
// tables, positive doubles of every exponent, numbers around 1, the exponential's whole range
// and the unit interval.
bool lanesAgree() {
  constexpr size_t kCount = 1024;
  double x[kCount], lanes[kCount];
  uint64_t state = 0x9e3779b97f4a7c15ull;
  for (size_t k = 0; k < kCount; ++k) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const uint64_t bits = state >> 1;
    const double unit = std::ldexp(static_cast<double>(state >> 11), -53);
    std::memcpy(&x[k], &bits, sizeof x[k]);
    if (k % 4 == 1) x[k] = 0.875 + unit * 0.25;
    if (k % 4 == 2) x[k] = unit * 1500.0 - 750.0;
    if (k % 4 == 3) x[k] = unit;
  }
  const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  logAvx2(x, lanes, kCount);
  for (size_t k = 0; k < kCount; ++k)
    if (!same(lanes[k], std::log(x[k]))) return false;
  expAvx2(x, lanes, kCount);
  for (size_t k = 0; k < kCount; ++k)
    if (!same(lanes[k], std::exp(x[k]))) return false;
  return true;
}

// Whether the C library is of the versions whose log and exp these are (2.28 on): an older one
// rounds otherwise in too few places for a check of a thousand numbers to be sure to meet one.
bool libraryHasTheseRoutines() {
  int major = 0, minor = 0;
  if (std::sscanf(gnu_get_libc_version(), "%d.%d", &major, &minor) != 2) return false;
  return major > 2 || (major == 2 && minor >= 28);
}

// Asked once: VELMO_SIMD=sse2 holds the lanes back too.
bool lanesUsable() {
  static const bool usable = [] {
    const char* cap = std::getenv("VELMO_SIMD");
    const bool capped = cap && std::strcmp(cap, "sse2") == 0;
    return cpuHasAvx2Fma() && !capped && libraryHasTheseRoutines() && lanesAgree();
  }();
  return usable;
}
#endif
}  // namespace
}  // namespace libm_lanes

void logLanes(const double* x, double* out, size_t n) {
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__)
  if (libm_lanes::lanesUsable()) return libm_lanes::logAvx2(x, out, n);
#endif
  libm_lanes::logScalar(x, out, n);
}

void expLanes(const double* x, double* out, size_t n) {
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__)
  if (libm_lanes::lanesUsable()) return libm_lanes::expAvx2(x, out, n);
#endif
  libm_lanes::expScalar(x, out, n);
}
