// Small builders and readers of values shared by the value-layer tests.
#pragma once
#include <gmp.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>
#include "values/bigint.h"
#include "values/construct.h"
#include "values/mpf.h"
#include "values/payload.h"
#include "values/pools.h"
#include "support/value_makers.h"  // listOf and ints
#include "support/velmo_env.h"

namespace vt {

// Tests of value routines: the system is up, and each test's temporaries are swept after it.
class ValuesTest : public ::testing::Test {
 protected:
  // The start-up call returns at once when the interpreter already runs, so running it before each
  // test costs one real start-up per process.
  void SetUp() override { initVelmoForTests(); }
  void TearDown() override { cleanTempMats(); }
};

// Fills the storage in list order, which is row by row: realMat(2, 2, {1, 2, 3, 4}) has 3 at row
// 2, column 1. The list must not be longer than rows * cols, as the loop writes without a bound
// check; a shorter one leaves the tail unset here.
inline Value* realMat(uint32_t rows, uint32_t cols, std::initializer_list<double> xs) {
  Value* m = allocRealMat(rows * cols, rows, cols);
  uint32_t k = 0;
  for (double x : xs) m->rdata[k++] = x;
  return m;
}

inline Value* intMat(uint32_t rows, uint32_t cols, std::initializer_list<int32_t> xs) {
  Value* m = newIntMat(rows, cols);
  uint32_t k = 0;
  for (int32_t x : xs) intData(m)[k++] = x;
  return m;
}

inline Value* byteMat(uint32_t rows, uint32_t cols, std::initializer_list<int> xs, bool binary = false) {
  Value* m = binary ? newBinaryMat(rows, cols) : newByteMat(rows, cols);
  uint32_t k = 0;
  // The cast keeps the low eight bits, so 256 is stored as 0 and -1 as 255. A binary matrix takes
  // the same path, so its callers pass just 0 and 1.
  for (int x : xs) byteData(m)[k++] = static_cast<uint8_t>(x);
  return m;
}

inline Value* bigIntsOf(uint32_t rows, uint32_t cols, std::initializer_list<const char*> texts) {
  Value* m = allocBigIntMat(rows, cols);
  uint32_t k = 0;
  for (const char* t : texts) mpz_set_str(static_cast<BigInt**>(m->xdata)[k++], t, 10);
  return m;
}

inline BigInt* bigIntAt(Value* m, uint32_t k) { return static_cast<BigInt**>(m->xdata)[k]; }
inline Mpf* mpfAt(Value* m, uint32_t k) { return static_cast<Mpf**>(m->xdata)[k]; }

// With a null buffer GMP allocates the digits itself, so they are copied and then released through
// GMP's own free function, which need not be the C library's.
inline std::string bigIntText(Value* m, uint32_t k) {
  char* s = mpz_get_str(nullptr, 10, bigIntAt(m, k));
  std::string r = s;
  void (*freefunc)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &freefunc);
  // GMP's free function takes the block's size, which is the digits plus the closing zero byte.
  freefunc(s, r.size() + 1);
  return r;
}

// An Mpf element set to mantissa * 2^exponent (already in normal form).
inline Mpf* setMpf(Mpf* x, long mantissa, int32_t exponent) {
  x->kind = MPF_FINITE;
  mpz_set_si(x->mantissa, mantissa);
  x->exponent = exponent;
  return x;
}

// Reads len stored numbers, so it suits kinds with full storage; a range stores just its start and
// step and must be read another way.
inline std::vector<double> doubles(const Value* m) { return {m->rdata, m->rdata + m->len}; }
inline std::vector<int> bytes(Value* m) { return {byteData(m), byteData(m) + m->len}; }
inline std::vector<double> reParts(Value* c) { return doubles(compParts(c)->re); }
inline std::vector<double> imParts(Value* c) { return doubles(compParts(c)->im); }

}  // namespace vt
