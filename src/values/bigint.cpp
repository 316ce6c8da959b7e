// Arbitrary-precision integers of big-integer values and their pool.
#include "values/bigint.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/recstack.h"
#include "values/value_state.h"

namespace {
RecordStack<BigInt> longint_lib;
constexpr uint32_t kFirstBatch = 8;
constexpr unsigned long kFirstBits = 128;

BigInt* makeBigInt(unsigned long bits) {
  BigInt* z = static_cast<BigInt*>(m_malloc(sizeof(BigInt)));
  mp_int_init_size(z, bits);
  return z;
}
}  // namespace

BigInt* allocBigInt() {
  // The first batch is sized before any precision is set; refills follow the precision.
  unsigned long bits = longint_lib.items ? static_cast<unsigned long>(valueState().max_mantissa_nbits) : kFirstBits;
  return longint_lib.take(kFirstBatch, [bits] { return makeBigInt(bits); });
}

void freeBigInt(BigInt* z) { longint_lib.give(z); }

uint32_t bigIntPoolFreeCount() { return longint_lib.size; }
