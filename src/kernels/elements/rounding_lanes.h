// Whole numbers of arrays of doubles (floor, ceil, trunc, round half to even) in loops the
// compiler turns into vector instructions, on the widest set the vector math path allows; the
// results are the C library's floor, ceil, modf's whole part and nearbyint, bit for bit.
#pragma once
#include <cstddef>
#include <cstdint>

enum class RoundTo : uint8_t { Floor, Ceil, Trunc, Even, Count };

// out[k] = the whole number x[k] rounds to; out may be x.
void roundLanes(RoundTo to, const double* x, double* out, size_t n);

// Each instruction set's loop, in the order of RoundTo (rounding_loops.h writes them).
using RoundLoop = void (*)(const double* x, double* out, size_t n);
extern const RoundLoop kRoundSse2[];
extern const RoundLoop kRoundAvx2[];
