// Multiprecision hyperbolic functions and their inverses, through exp and log.
#include <initializer_list>
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "kernels/mp/mpffunc.h"

namespace {

Mpf* newInt(int k) { return int_to_mpf(k, allocMpf()); }

void negate(Mpf* x) {
  if (x->kind == MPF_FINITE) mp_int_neg(x->mantissa, x->mantissa);
  else if (x->kind != MPF_NAN) x->kind = x->kind == MPF_PINF ? MPF_NINF : MPF_PINF;
}

// E = e^x and its reciprocal, handed to f; both freed after.
template <class F>
Mpf* withExp(Mpf* x, F f) {
  Mpf* e = mpf_exp(x);
  Mpf* one = newInt(1);
  Mpf* inv = div_mpf(one, e, nullptr);
  Mpf* r = f(e, inv);
  for (Mpf* t : {e, one, inv}) freeMpf(t);
  return r;
}

// log(v) for a new record v, which is freed.
Mpf* logOf(Mpf* v) {
  Mpf* r = mpf_log(v);
  freeMpf(v);
  return r;
}

// sqrt(x^2 + d) for d = 1 or -1.
Mpf* rootOfSquarePlus(Mpf* x, int d) {
  Mpf* s = mul_mpf(x, x, nullptr);
  Mpf* dd = newInt(d);
  add_mpf_to(s, dd);
  Mpf* r = mpf_sqrt(s);
  freeMpf(dd);
  freeMpf(s);
  return r;
}

}  // namespace

Mpf* mpf_cosh(Mpf* x) {
  return withExp(x, [](Mpf* e, Mpf* inv) { return div_mpf_by_int(add_mpf(e, inv, nullptr), 2); });
}

Mpf* mpf_sinh(Mpf* x) {
  return withExp(x, [](Mpf* e, Mpf* inv) { return div_mpf_by_int(sub_mpf(e, inv, nullptr), 2); });
}

// At the ends of the range E or 1/E is infinite and the quotient would be inf/inf.
Mpf* mpf_tanh(Mpf* x) {
  return withExp(x, [](Mpf* e, Mpf* inv) {
    if (e->kind == MPF_PINF) return newInt(1);
    if (inv->kind == MPF_PINF) return newInt(-1);
    Mpf* num = sub_mpf(e, inv, nullptr);
    Mpf* den = add_mpf(e, inv, nullptr);
    div_mpf_by(num, den);
    freeMpf(den);
    return num;
  });
}

Mpf* mpf_acosh(Mpf* x) {
  Mpf* root = rootOfSquarePlus(x, -1);
  Mpf* r = logOf(add_mpf(x, root, nullptr));
  freeMpf(root);
  return r;
}

// Odd: taken on |x|, where x + sqrt(x^2 + 1) does not cancel, and negated for x < 0.
Mpf* mpf_asinh(Mpf* x) {
  Mpf* ax = mpf_abs(x, nullptr);
  Mpf* root = rootOfSquarePlus(ax, 1);
  Mpf* r = logOf(add_mpf(ax, root, nullptr));
  if (x->kind == MPF_NINF || mpf_sign(x) < 0) negate(r);
  freeMpf(root);
  freeMpf(ax);
  return r;
}

Mpf* mpf_atanh(Mpf* x) {
  Mpf* one = newInt(1);
  Mpf* num = add_mpf(one, x, nullptr);
  Mpf* den = sub_mpf(one, x, nullptr);
  Mpf* r = logOf(div_mpf_by(num, den));
  div_mpf_by_int(r, 2);
  freeMpf(den);
  freeMpf(one);
  return r;
}
