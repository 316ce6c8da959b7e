// Multiprecision float records and the pool they come from.
#pragma once
#include <cstdint>
#include "platform/imath.h"

enum MpfKind : uint8_t { MPF_FINITE = 0, MPF_PINF = 1, MPF_NINF = 2, MPF_NAN = 3 };

// value = mantissa * 2^exponent; special kinds keep mantissa 0 and exponent 0.
struct Mpf {
  MpfKind kind;
  mpz_t mantissa;  // decays to the library's mp_int
  int32_t exponent;
};

int get_mpf_ndigits();

// A finite zero from the pool, whatever the record held before.
Mpf* allocMpf();
void freeMpf(Mpf* x);
// Records waiting on the pool (tests and statistics).
uint32_t mpfPoolFreeCount();
// The records waiting on the pool, with their mantissas, go back to the system
// (releasePoolRoom, values/pools.h); answers the bytes.
size_t releaseMpfRoom();

// 1 when a lies in the interval piece (lower, upper, lower-closed flag, upper-closed flag).
struct IntervalPiece;
int mpf_in_interval(Mpf* a, const IntervalPiece* piece);

// pi at the precision (into dst, a new record when null) from the kernels, for the refresh of
// "Pi" by the precision setting in console/, a layer below them; start-up sets it.
struct MpfHooks {
  Mpf* (*pi)(Mpf* dst);
};
extern MpfHooks mpfHooks;
