// Helpers of the multiprecision tests: agreement of a value with a decimal reference.
#include "values_mpf_support.h"
#include "values/value_state.h"

namespace mpft {

int agreeingBits(Mpf* x, const char* reference) {
  if (x->kind != MPF_FINITE) return -1;
  int saved = get_mpf_ndigits();
  valueState().max_mantissa_nbits = 1024;  // the reference is read far beyond the value's precision
  Owned ref = num(reference);
  Owned diff = own(sub_mpf(x, ref.get(), nullptr));
  valueState().max_mantissa_nbits = saved;
  if (mpf_sign(diff.get()) == 0) return 1 << 20;
  auto top = [](Mpf* v) { return int64_t(mp_int_count_bits(v->mantissa)) + v->exponent; };
  return static_cast<int>(top(ref.get()) - top(diff.get()));
}

}  // namespace mpft
