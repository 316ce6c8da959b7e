// The multiprecision forms of the element-wise builtins, by builtin name, and the loop that
// applies one to every element.
#include "kernels/numeric/mpf_elementary.h"
#include <cmath>
#include <cstring>
#include "core/exits.h"
#include "values/construct.h"
#include "values/mpfconv.h"
#include "values/mpfcore.h"
#include "kernels/mp/mpffunc.h"

namespace {

using MpfFn = Mpf* (*)(Mpf*);  // a new record

// 1 / f(x): the reciprocal trigonometric functions.
template <MpfFn F>
Mpf* reciprocal(Mpf* x) {
  Mpf* one = int_to_mpf(1, nullptr);
  Mpf* f = F(x);
  div_mpf(one, f, one);
  freeMpf(f);
  return one;
}

Mpf* cotangent(Mpf* x) {
  Mpf* c = mpf_cosine(x);
  Mpf* s = mpf_sine(x);
  div_mpf_by(c, s);
  freeMpf(s);
  return c;
}

// The real cube root: odd, so a negative number has one. exp(log(x) / 3) loses bits to the
// rounded third; Newton steps r = (2r + a / r^2) / 3 win them back.
Mpf* cubeRoot(Mpf* x) {
  if (x->kind != MPF_FINITE || mpf_sign(x) == 0) return copyMpf(x);
  Mpf* third = int_to_mpf(1, nullptr);
  div_mpf_by_int(third, 3);
  Mpf* a = mpf_abs(x, nullptr);
  Mpf* r = mpf_pow(a, third);
  Mpf* t = allocMpf();
  for (int i = 0; i < 2; ++i) {
    mul_mpf(r, r, t);
    div_mpf(a, t, t);
    mul_mpf_by_int(r, 2);
    add_mpf_to(r, t);
    div_mpf_by_int(r, 3);
  }
  if (mpf_sign(x) < 0) mpf_negate(r);
  freeMpf(t);
  freeMpf(a);
  freeMpf(third);
  return r;
}

Mpf* absolute(Mpf* x) { return mpf_abs(x, nullptr); }
Mpf* floorOf(Mpf* x) { return mpf_floor(x, nullptr); }
Mpf* ceilOf(Mpf* x) { return mpf_ceil(x, nullptr); }
Mpf* fixOf(Mpf* x) { return mpf_fix(x, nullptr); }
Mpf* roundOf(Mpf* x) { return mpf_round(x, nullptr); }
Mpf* signOf(Mpf* x) {
  if (x->kind == MPF_NAN) return newSpecialMpf(nullptr, MPF_NAN);
  const int s = x->kind == MPF_PINF ? 1 : x->kind == MPF_NINF ? -1 : mpf_sign(x);
  return int_to_mpf(s, nullptr);
}

struct NamedFn {
  const char* name;
  MpfFn fn;
};

// By builtin name.
constexpr NamedFn kMpfFunctions[] = {
    {"sin", mpf_sine},     {"cos", mpf_cosine},   {"tan", mpf_tan},
    {"cot", cotangent},    {"sec", reciprocal<mpf_cosine>}, {"csc", reciprocal<mpf_sine>},
    {"asin", mpf_asin},    {"acos", mpf_acos},    {"atan", mpf_atan},
    {"sinh", mpf_sinh},    {"cosh", mpf_cosh},    {"tanh", mpf_tanh},
    {"asinh", mpf_asinh},  {"acosh", mpf_acosh},  {"atanh", mpf_atanh},
    {"exp", mpf_exp},      {"ln", mpf_log},       {"log", mpf_log},
    {"log10", mpf_log10},  {"log2", mpf_log2},    {"sqrt", mpf_sqrt},
    {"cbrt", cubeRoot},    {"abs", absolute},     {"sign", signOf},
    {"floor", floorOf},    {"ceil", ceilOf},      {"fix", fixOf},
    {"round", roundOf},
};

template <class F>
Value* eachElement(Value* x, F f) {
  Value* r = allocEmptyMpfMat(x->nrows, x->ncols);
  Mpf** in = static_cast<Mpf**>(x->xdata);
  Mpf** out = static_cast<Mpf**>(r->xdata);
  // The array is filled in order, so an unwinding sweep never meets an unset pointer.
  for (uint32_t k = 0; k < r->len; ++k) out[k] = nullptr;
  for (uint32_t k = 0; k < r->len; ++k) {
    pollInterrupt();  // an element takes microseconds, and more where the series is long
    out[k] = f(in[k]);
  }
  pollInterrupt();  // a series cut short by the interrupt gave the last element
  return r;
}

}  // namespace

Value* mpfElementwise(const char* name, Value* x) {
  for (const NamedFn& e : kMpfFunctions)
    if (std::strcmp(e.name, name) == 0) return eachElement(x, e.fn);
  return nullptr;
}

Value* mpfLogBase(Value* x, double base) {
  if (base == M_E) return eachElement(x, mpf_log);
  Mpf* b = double_to_mpf(base, nullptr);
  Mpf* lb = mpf_log(b);
  freeMpf(b);
  Value* r;
  try {
    r = eachElement(x, [lb](Mpf* v) { return div_mpf_by(mpf_log(v), lb); });
  } catch (...) {
    freeMpf(lb);
    throw;
  }
  freeMpf(lb);
  return r;
}
