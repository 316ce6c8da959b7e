// Arbitrary-precision integers of big-integer values, and the pool they come from.
#pragma once
#include <cstdint>
#include "platform/imath.h"

// An element of an L2_BIGINT value; pointers to it are the library's mp_int.
using BigInt = mpz_rec;

// An integer from the pool; it keeps whatever value it had when freed.
BigInt* allocBigInt();
void freeBigInt(BigInt* z);
// Integers waiting on the pool (tests and statistics).
uint32_t bigIntPoolFreeCount();
