// The tables of the vector log and power kernels (powlog_kernels.h), which
// tools/powlog_tables.py writes into powlog_tables.cpp.
#pragma once
#include <cstdint>

namespace powlog {

// x = 2^k z: the bits of x plus kDelta carry k + 1023 in the exponent field and the interval
// of z in the next kLogBits bits; z lies in [0.703, 1.406), and the interval around 1 has
// invc = 1.
constexpr int kLogBits = 4;
constexpr int kLogN = 1 << kLogBits;
constexpr uint64_t kDelta = 0x0009800000000000;
constexpr int kExpN = 16;

}  // namespace powlog

struct PowLogTables {
  // Per interval of z: invc, a short number near 1/z there (z * invc - 1 is exact), and
  // -log(invc) as logcHi + logcLo, logcHi a multiple of 2^-42.
  double invc[powlog::kLogN], logcHi[powlog::kLogN], logcLo[powlog::kLogN];
  // 2^(j / kExpN) as expHi + expLo.
  double expHi[powlog::kExpN], expLo[powlog::kExpN];
  // The same entries by rows, one aligned load a lane: {invc, logcHi, logcLo, 0} and
  // {expHi, expLo}.
  alignas(32) double logRows[powlog::kLogN][4];
  alignas(16) double expRows[powlog::kExpN][2];
};
extern const PowLogTables kPowLogTables;
