// Arbitrary-precision integers of big-integer values, and the pool they come from.
#pragma once
#include <cstdint>
#include <string>
#include "platform/imath.h"

// An element of an L2_BIGINT value; pointers to it are the library's mp_int.
using BigInt = mpz_rec;

// An integer from the pool; it keeps whatever value it had when freed.
BigInt* allocBigInt();
void freeBigInt(BigInt* z);
// Integers waiting on the pool (tests and statistics).
uint32_t bigIntPoolFreeCount();
// The integers waiting on the pool, with their digits, go back to the system (releasePoolRoom,
// values/pools.h); answers the bytes.
size_t releaseBigIntRoom();

// The largest big integer an operation makes, in bits (4 MiB, about ten million decimal
// digits). The integer library's calls cannot be interrupted: on operands of this size each
// ends within a fraction of a second, so the loops around them answer Ctrl-C in time.
constexpr uint64_t kBigIntMaxBits = uint64_t{1} << 25;
// The allocation error, with the bytes it would take, for a big integer of more bits than
// that; called with the size of a result before it is computed.
void refuseBigIntBits(uint64_t bits);
// |b|^k exactly into dst (a new integer when null); b^0 is 1, also for b = 0. The squarings
// poll the interrupt, and a result past the largest big integer is refused before the first.
BigInt* mp_int_pow(BigInt* b, BigInt* dst, int k);
// The decimal text of z; a long number is cut in pieces, polling the interrupt between them.
std::string bigIntDecimal(BigInt* z);
// Reads an optional sign and the digits of the radix after leading blanks, as
// mp_int_read_string does; a text past the largest big integer is refused, a long one read in
// pieces that poll the interrupt.
mp_result bigIntReadText(BigInt* z, mp_size radix, const char* text);
