// Doubles compared and written to the last bit, and the elements of a real value a command-line
// variable holds: what the tests of the element loops read back after typing a command.
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "values/matrix.h"

inline bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// The same bits, or both NaN of whatever sign and payload.
inline bool sameOrBothNaN(double a, double b) { return sameBits(a, b) || (std::isnan(a) && std::isnan(b)); }

// The number as the console reads it back exactly: 17 digits, the sign of a zero kept.
inline std::string exactNumberText(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return std::string(buf) == "-0" ? "-0.0" : buf;
}

// The elements of a real value a command-line variable holds, in storage order.
inline std::vector<double> realElements(const char* name) {
  const Value* v = topValue(name);
  EXPECT_TRUE(v != nullptr) << name;
  if (!v) return {};
  return std::vector<double>(v->rdata, v->rdata + v->len);
}
