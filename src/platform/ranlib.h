// Random-variate generators: the seeded base generator and the variates drawn from it.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>

void setall(int32_t seed1, int32_t seed2);
// Two seeds for setall from two numbers (a clock reading and a process id), each bit of
// either seed depending on every bit of both: the base generator's first draw moves only by
// about 1e-5 between seeds one apart, so near readings must not give near seeds.
void mixSeeds(uint64_t a, uint64_t b, int32_t* seed1, int32_t* seed2);
// The base generator's next draws, made a block at a time (several steps at once, see
// genunfFill) and handed out one by one: the same draws in the same order as one step after
// another, for the price of reading an array. Setting the seeds drops the block.
struct BaseDraws {
  static constexpr uint32_t kBlock = 256;
  uint32_t next = kBlock;  // kBlock: none made ahead
  int32_t draws[kBlock];
};
extern BaseDraws g_baseDraws;
// Makes the next block of draws and hands out its first.
int32_t refillBaseDraws();
// Next integer of the base generator, 1 .. 2147483562.
inline int32_t ignlgi() {
  BaseDraws& b = g_baseDraws;
  return b.next < BaseDraws::kBlock ? b.draws[b.next++] : refillBaseDraws();
}
// Uniform real in the open interval (0, 1): logarithms of it are always finite.
inline double ranf() { return static_cast<double>(ignlgi()) * 4.656613057391769e-10; }
// Two standard normal deviates by the polar method, the one to hand out first in *first.
inline void polarPair(double* first, double* second) {
  double a, b, r;
  do {
    a = 2.0 * ranf() - 1.0;
    b = 2.0 * ranf() - 1.0;
    r = a * a + b * b;
  } while (r >= 1.0 || r == 0.0);
  double f = std::sqrt(-2.0 * std::log(r) / r);
  *second = a * f;
  *first = b * f;
}
// The uniform real in [lo, hi] of the base generator's draw z.
inline double uniformOf(int32_t z, double lo, double hi) {
  const double u = static_cast<double>(z) * 4.656613057391769e-10;
  const double span = hi - lo;
  // Bounds far apart overflow their difference; the weighted form does not.
  if (!std::isfinite(span)) return lo * (1.0 - u) + hi * u;
  return lo + span * u;
}
// Uniform real in [lo, hi].
inline double genunf(double lo, double hi) { return uniformOf(ignlgi(), lo, hi); }
// out[k] = genunf(lo, hi) for k < n, the same draws in the same order, taken several at once.
void genunfFill(double lo, double hi, double* out, size_t n);
// Uniform integer in [lo, hi].
int32_t ignuin(int32_t lo, int32_t hi);

// None of the variates below ends the process: a parameter outside its family gives NaN (or,
// for the counts, 0) and an infinite one the family's limit.

// out[k] = the k-th of n variates of the family named, the draws of one after another: the
// constants of the family are worked out once and the draws made in one loop, and a fill of
// one is a single draw. The same draws come in the same order however the variates are split
// among fills.
// Gamma deviates of rate a and shape r: density a^r t^(r-1) e^(-a t) / Gamma(r).
void gengamFill(double a, double r, double* out, size_t n);
// Beta deviates with parameters a and b.
void genbetFill(double a, double b, double* out, size_t n);
// Chi-square deviates with df degrees of freedom.
void genchiFill(double df, double* out, size_t n);
// F deviates with dfn and dfd degrees of freedom.
void genfFill(double dfn, double dfd, double* out, size_t n);
// Student t deviates with df degrees of freedom.
void gentFill(double df, double* out, size_t n);
// Binomial deviates: successes in n trials of probability p.
void ignbinFill(int32_t n, double p, double* out, size_t count);
// Poisson deviates of mean mu (a count past any integer type's range for a mean as large).
void ignpoiFill(double mu, double* out, size_t n);
// Geometric deviates of success probability p, the trial of the first success (1, 2, ...):
// 1 plus a Poisson count whose mean is (1 - p) / p times a standard exponential deviate
// (-ln u), failures before the first success being Poisson with an exponentially
// distributed mean.
void igngeoFill(double p, double* out, size_t n);
// One multinomial draw of n items over ncat categories of probabilities p (the last one
// taking the rest) into ix.
void genmul(int32_t n, const double* p, int32_t ncat, int32_t* ix);
