// Multiprecision float records and their pool.
#include "values/mpf.h"
#include "values/memory.h"
#include "values/recstack.h"
#include "values/value_state.h"

MpfHooks mpfHooks = {};

int get_mpf_ndigits() { return valueState().max_mantissa_nbits; }

namespace {
RecordStack<Mpf> mpf_lib;
constexpr uint32_t kFirstBatch = 8;

Mpf* makeMpf() {
  Mpf* x = static_cast<Mpf*>(m_malloc(sizeof(Mpf)));
  mp_int_init_size(x->mantissa, static_cast<unsigned long>(valueState().max_mantissa_nbits));
  x->kind = MPF_FINITE;
  x->exponent = 0;
  return x;
}
}  // namespace

Mpf* allocMpf() {
  Mpf* x = mpf_lib.take(kFirstBatch, makeMpf);
  x->kind = MPF_FINITE;
  mp_int_set_value(x->mantissa, 0);
  x->exponent = 0;
  return x;
}

// allocMpf resets a record as it takes it, so a record given back is not touched: freeing
// millions of elements (a result an interrupt left half made) reads none of them.
void freeMpf(Mpf* x) { mpf_lib.give(x); }

uint32_t mpfPoolFreeCount() { return mpf_lib.size; }

size_t releaseMpfRoom() {
  return mpf_lib.release([](Mpf* x) {
    size_t bytes = size_t(x->mantissa->_mp_alloc) * sizeof(mp_limb_t) + sizeof(Mpf);
    mp_int_clear(x->mantissa);
    m_free(x, sizeof(Mpf));
    return bytes;
  });
}
