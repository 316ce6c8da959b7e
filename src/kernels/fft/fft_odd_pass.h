// The odd-prime pass of the mixed-radix transforms over a block of lanes, written once for each
// vector width it is compiled for (fft_mixed.cpp for the baseline, fft_odd_pass_avx2.cpp).
#pragma once
#include <cstddef>

// One complex number, real part first, as the interleaved arrays hold them; and the complex
// numbers of two lanes side by side, kept in a buffer of the former (so aligned as one).
typedef double FftCx __attribute__((vector_size(16)));
typedef double FftCx2 __attribute__((vector_size(32), aligned(16), may_alias));

// Lanes transformed together: the points of one column of each.
constexpr size_t kFftLanes = 16;

// Point j of lane l is in[j * sj + l * sl]; output q of lane l goes to out[q * so + l * sol],
// times w[(q - 1) * sw + l] unless w is null. roots holds cos and sin of 2 pi r / ip; buf room
// for (ip + 1) * kFftLanes complex numbers, seq for ip - 1 complex numbers.
struct FftOddJob {
  size_t ip;
  const FftCx* roots;
  const FftCx* in;
  size_t sj, sl;
  FftCx* out;
  size_t so, sol;
  const FftCx* w;
  size_t sw, lanes;
  FftCx2* buf;
  FftCx* seq;
};

// The pass built for AVX2; fft_mixed.cpp builds the baseline one for itself.
void fftOddLanesAvx2(const FftOddJob& job);

// The body each file compiles for its own instruction set: kept out of every other file, so
// that no copy built for a wider set is linked in for the baseline.
#ifdef FFT_ODD_PASS_BODY
namespace {

inline FftCx oddSplat(double a) { return FftCx{a, a}; }
inline FftCx oddMinusI(FftCx a) { return FftCx{a[1], -a[0]}; }
// a times w, each part rounded as (a.re w.re - a.im w.im, a.re w.im + a.im w.re).
inline FftCx oddTimes(FftCx a, FftCx w) { return a * oddSplat(w[0]) + FftCx{a[1], a[0]} * FftCx{-w[1], w[1]}; }
inline FftCx laneOf(const FftCx2* v, size_t l) {
  const FftCx2& x = v[l / 2];
  return l & 1 ? FftCx{x[2], x[3]} : FftCx{x[0], x[1]};
}

// Outputs q and p - q of lane l from the cosines' sum a and the sines' sum b.
inline void emitPair(const FftOddJob& job, size_t q, size_t l, FftCx a, FftCx b) {
  b = oddMinusI(b);
  FftCx* yq = job.out + q * job.so + l * job.sol;
  FftCx* yr = job.out + (job.ip - q) * job.so + l * job.sol;
  if (job.w) {
    *yq = oddTimes(a + b, job.w[(q - 1) * job.sw + l]);
    *yr = oddTimes(a - b, job.w[(job.ip - q - 1) * job.sw + l]);
  } else {
    *yq = a + b;
    *yr = a - b;
  }
}

// With the pairs' sums s_j and differences d_j (j = 1..h), output q is t_0 + sum s_j cos(2 pi
// jq/p) - i sum d_j sin(2 pi jq/p) and output p - q the same with + i: four real products a
// pair. Every lane sums in the same order whichever way it is taken, so that a lane's result
// does not depend on its neighbours.
template <int NV>
void oddLanesBody(const FftOddJob& job) {
  const size_t ip = job.ip, h = (ip - 1) / 2, L = job.lanes, row = kFftLanes / 2;
  FftCx2* t0 = job.buf;
  FftCx2* sums = t0 + row;          // sums[(j - 1) * row + l / 2]
  FftCx2* diffs = sums + h * row;   // diffs[(j - 1) * row + l / 2]
  auto at = [&job](size_t j, size_t l) { return job.in[j * job.sj + l * job.sl]; };
  for (size_t l = 0; l < L; l += 2) {
    FftCx x = at(0, l), y = l + 1 < L ? at(0, l + 1) : FftCx{0, 0};
    t0[l / 2] = FftCx2{x[0], x[1], y[0], y[1]};
    for (size_t j = 1; j <= h; ++j) {
      FftCx a0 = at(j, l), b0 = at(ip - j, l);
      FftCx a1 = l + 1 < L ? at(j, l + 1) : FftCx{0, 0}, b1 = l + 1 < L ? at(ip - j, l + 1) : FftCx{0, 0};
      FftCx s0 = a0 + b0, d0 = a0 - b0, s1 = a1 + b1, d1 = a1 - b1;
      sums[(j - 1) * row + l / 2] = FftCx2{s0[0], s0[1], s1[0], s1[1]};
      diffs[(j - 1) * row + l / 2] = FftCx2{d0[0], d0[1], d1[0], d1[1]};
    }
  }
  for (size_t l = 0; l < L; ++l) {
    FftCx acc = laneOf(t0, l);
    for (size_t j = 0; j < h; ++j) acc += laneOf(sums + j * row, l);
    job.out[l * job.sol] = acc;
  }
  FftCx* seq0 = job.seq;  // cos and sin of 2 pi jq/p for j = 1..h, then of j(q+1)
  FftCx* seq1 = seq0 + h;
  for (size_t q = 1; q <= h; q += 2) {
    bool two = q + 1 <= h;
    for (size_t j = 0, r0 = 0, r1 = 0; j < h; ++j) {
      r0 += q;
      if (r0 >= ip) r0 -= ip;
      r1 += q + 1;
      if (r1 >= ip) r1 -= ip;
      seq0[j] = job.roots[r0];
      seq1[j] = job.roots[r1];
    }
    size_t l = 0;
    // Two outputs and 2 NV lanes at a time, their sums in chains side by side.
    for (; two && l + 2 * NV <= L; l += 2 * NV) {
      FftCx2 a0[NV], a1[NV], b0[NV], b1[NV];
      for (int v = 0; v < NV; ++v) {
        a0[v] = a1[v] = t0[l / 2 + v];
        b0[v] = b1[v] = FftCx2{0, 0, 0, 0};
      }
      for (size_t j = 0; j < h; ++j) {
        double c0 = seq0[j][0], s0 = seq0[j][1], c1 = seq1[j][0], s1 = seq1[j][1];
        FftCx2 vc0 = {c0, c0, c0, c0}, vs0 = {s0, s0, s0, s0}, vc1 = {c1, c1, c1, c1}, vs1 = {s1, s1, s1, s1};
        for (int v = 0; v < NV; ++v) {
          FftCx2 s = sums[j * row + l / 2 + v], d = diffs[j * row + l / 2 + v];
          a0[v] += s * vc0;
          a1[v] += s * vc1;
          b0[v] += d * vs0;
          b1[v] += d * vs1;
        }
      }
      for (int v = 0; v < NV; ++v) {
        for (size_t half = 0; half < 2; ++half) {
          size_t k = 2 * half, lane = l + 2 * v + half;
          emitPair(job, q, lane, FftCx{a0[v][k], a0[v][k + 1]}, FftCx{b0[v][k], b0[v][k + 1]});
          emitPair(job, q + 1, lane, FftCx{a1[v][k], a1[v][k + 1]}, FftCx{b1[v][k], b1[v][k + 1]});
        }
      }
    }
    // The lanes left one at a time, summed in the same order.
    for (; l < L; ++l) {
      FftCx a0 = laneOf(t0, l), a1 = a0, b0 = FftCx{0, 0}, b1 = b0;
      for (size_t j = 0; j < h; ++j) {
        FftCx s = laneOf(sums + j * row, l), d = laneOf(diffs + j * row, l);
        a0 += s * oddSplat(seq0[j][0]);
        b0 += d * oddSplat(seq0[j][1]);
        a1 += s * oddSplat(seq1[j][0]);
        b1 += d * oddSplat(seq1[j][1]);
      }
      emitPair(job, q, l, a0, b0);
      if (two) emitPair(job, q + 1, l, a1, b1);
    }
  }
}

}  // namespace
#endif
