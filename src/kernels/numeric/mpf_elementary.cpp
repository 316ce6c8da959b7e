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
    {"cot", mpf_cot},      {"sec", mpf_sec},      {"csc", mpf_csc},
    {"asin", mpf_asin},    {"acos", mpf_acos},    {"atan", mpf_atan},
    {"sinh", mpf_sinh},    {"cosh", mpf_cosh},    {"tanh", mpf_tanh},
    {"asinh", mpf_asinh},  {"acosh", mpf_acosh},  {"atanh", mpf_atanh},
    {"exp", mpf_exp},      {"ln", mpf_log},       {"log", mpf_log},
    {"log10", mpf_log10},  {"log2", mpf_log2},    {"sqrt", mpf_sqrt},
    {"cbrt", mpf_cbrt},    {"abs", absolute},     {"sign", signOf},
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
  Value* r;
  try {
    r = eachElement(x, [b](Mpf* v) { return mpf_log_base(v, b); });
  } catch (...) {
    freeMpf(b);
    throw;
  }
  freeMpf(b);
  return r;
}
