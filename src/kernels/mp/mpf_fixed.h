// Fixed-point kernels of the multiprecision functions: the exponential and cosine series by
// rectangular splitting, the logarithm by the arithmetic-geometric mean, pi and log 2 at any scale,
// and the rounding of a result whose error is bounded.
#pragma once
#include <cstdint>
#include "values/mpf.h"
#include "values/mpfcore.h"
#include "kernels/mp/mpfseries.h"

namespace mpfixed {

// An integer of the library's own, freed with its scope.
struct Z {
  mpz_t v;
  Z() { mpz_init(v); }
  ~Z() { mpz_clear(v); }
  Z(const Z&) = delete;
  Z& operator=(const Z&) = delete;
  operator mpz_ptr() { return v; }
  mpz_ptr operator->() { return v; }
};

// An integer borrowed from the pool of records, whose mantissas keep their room: for the short
// operands of a frequent operation, where making an integer anew costs more than its arithmetic.
struct Pooled {
  Mpf* rec = allocMpf();
  Pooled() = default;
  ~Pooled() { freeMpf(rec); }
  Pooled(const Pooled&) = delete;
  Pooled& operator=(const Pooled&) = delete;
  operator mpz_ptr() { return rec->mantissa; }
};

// A value X at scale w stands for X / 2^w. Each kernel returns false when Ctrl-C cut it short,
// its output then meaningless: the loop over the elements that asked takes the interrupt before
// any result is kept.

// x at scale w, the bits below 2^-w dropped toward zero; x finite.
void toFixed(Mpf* x, int64_t w, mpz_ptr out);
// Argument reduction by a period c, both at one scale: k = round(x / c) and r = x - k c, r then
// shifted down by `drop` bits; r may be x's own variable only if it is not c's.
void reduceFixed(mpz_ptr k, mpz_ptr r, mpz_srcptr x, mpz_srcptr c, uint64_t drop);
// exp(x) = y 2^(k - w) for a finite x below 2^32 in size whose top bit is 2^(top - 1): x less k
// log 2 by exp f, y within 2^7 units.
bool expOf(mpz_ptr y, int64_t* k, Mpf* x, int64_t top, int64_t w);
// cos(r) and sin(r) for |r| <= pi/4, within 2^6 units.
bool cosSinFixed(mpz_ptr c, mpz_ptr s, mpz_srcptr r, int64_t w);
// log(x) for a finite x > 0, within one unit.
bool logFixed(mpz_ptr out, Mpf* x, int64_t w);
// pi and log 2 within one unit, from caches kept at the widest scale asked; a cut short
// computation is not kept.
bool piFixed(mpz_ptr out, int64_t w);
bool ln2Fixed(mpz_ptr out, int64_t w);

// A result computed at w significant bits or more as value = y 2^e, wrong by less than 2^10
// units of y: compute(w, y, e) returns false when cut short.
using Compute = bool (*)(void* ctx, int64_t w, mpz_ptr y, int64_t* e);
// The value truncated to the current precision, as a new record: computed again with more bits
// while y's error leaves the truncation in doubt, and at a boundary still after three tries (an
// exact result, as 4^0.5 = 2) the boundary. Zero when cut short.
Mpf* truncated(Compute compute, void* ctx);
template <class F>
Mpf* truncatedBy(F& f) {
  return truncated([](void* c, int64_t w, mpz_ptr y, int64_t* e) { return (*static_cast<F*>(c))(w, y, e); }, &f);
}

// m 2^e truncated to the precision, infinite or zero beyond the exponent range; m is spoiled.
Mpf* fromExact(mpz_ptr m, int64_t e);

// The value of f() truncated to the precision, where f computes a new record at the precision in
// force, which this raises to w + 16 bits, within 2^9 units of its last place (a few rounded
// operations on a formula that cancels nothing those bits do not cover). A special result of f
// (an overflow) is the result.
template <class F>
Mpf* truncatedAtBits(F f) {
  MpfKind special = MPF_FINITE;
  auto compute = [&f, &special](int64_t w, mpz_ptr y, int64_t* e) {
    Mpf* r;
    {
      mpfseries::WorkingBits bits(static_cast<int>(w + 16));
      r = f();
    }
    special = r->kind;
    bool ok = r->kind == MPF_FINITE && mpf_sign(r) != 0;
    if (ok) {
      int64_t shift = w + 16 - int64_t(mpz_sizeinbase(r->mantissa, 2));
      if (shift >= 0) mpz_mul_2exp(y, r->mantissa, uint64_t(shift));
      else mpz_tdiv_q_2exp(y, r->mantissa, uint64_t(-shift));
      *e = int64_t(r->exponent) - shift;
    }
    freeMpf(r);
    return ok;
  };
  Mpf* r = truncatedBy(compute);
  if (special != MPF_FINITE) newSpecialMpf(r, special);
  return r;
}

// |x| less a tiny amount, truncated to the current precision, with x's sign: the value of a
// function that lies just inside x where its series' second term is below the last place.
Mpf* justInside(Mpf* x);

}  // namespace mpfixed
