// Fourier transforms of lengths with a prime factor of a few dozen, or past 4,096 points with an
// 11 or 13 among small factors, which take the mixed-radix plan: against exact transforms, the
// identities of the transform, and the same bits whatever the shape of the vector or the
// instruction set.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include "library/linalg/fft_bf.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

struct FftPrimeCase {
  int n;
  bool complexInput, inverse;
  double norm;  // the largest magnitude of the exact result
  int first, count;
};
struct FftPrimePlace {
  int place;  // 0-based
  double re, im;
};
#include "fft_prime_rows.inc"

class FftPrimeTest : public ::testing::Test {
 protected:
  void SetUp() override { initVelmoForTests(); }
};

// The table's inputs, exact in binary: ((7k^2 + 3k) mod 23) - 11 + (k mod 4) / 4 and, for a
// complex input, ((k^2 + 5k) mod 13) - 6 - (k mod 2) / 2 as its imaginary part.
double primeRe(long k) { return static_cast<double>((7 * k * k + 3 * k) % 23 - 11) + static_cast<double>(k % 4) / 4; }
double primeIm(long k) { return static_cast<double>((k * k + 5 * k) % 13 - 6) - static_cast<double>(k % 2) / 2; }

// A 1 x n row (or an n x 1 column) of the table's input, real or complex.
Value* primeInput(int n, bool complexInput, bool column) {
  uint32_t len = static_cast<uint32_t>(n), rows = column ? len : 1, cols = column ? 1 : len;
  if (!complexInput) {
    Value* a = allocRealMat(len, rows, cols);
    for (int k = 0; k < n; ++k) a->rdata[k] = primeRe(k);
    return a;
  }
  Value* c = allocCompMat(len, rows, cols);
  for (int k = 0; k < n; ++k) {
    compParts(c)->re->rdata[k] = primeRe(k);
    compParts(c)->im->rdata[k] = primeIm(k);
  }
  return c;
}

// fft or ifft of a, a released; the complex result's parts are copied out and it is released.
void primeTransform(Value* a, bool inverse, std::vector<double>& re, std::vector<double>& im) {
  Value* f = inverse ? ifft_bf(a, nullptr, nullptr) : fft_bf(a, nullptr, nullptr);
  re.assign(compParts(f)->re->rdata, compParts(f)->re->rdata + f->len);
  im.assign(compParts(f)->im->rdata, compParts(f)->im->rdata + f->len);
  if (f != a) releaseMat(f);
  releaseMat(a);
}

// Every case of the table, as a row and as a column: within a few units of rounding of the
// exact transform (relative to the largest element, growing with the length's logarithm as a
// transform's error bound does), and the row and the column alike to the last bit.
TEST_F(FftPrimeTest, ExactTransformsAsRowAndColumn) {
  for (const FftPrimeCase& c : kFftPrimeCases) {
    std::string name = std::string(c.inverse ? "ifft" : "fft") + " of " + std::to_string(c.n) +
                       (c.complexInput ? " complex" : " real");
    std::vector<double> re, im, colRe, colIm;
    primeTransform(primeInput(c.n, c.complexInput, false), c.inverse, re, im);
    primeTransform(primeInput(c.n, c.complexInput, true), c.inverse, colRe, colIm);
    double worst = 0;
    for (int k = c.first; k < c.first + c.count; ++k) {
      const FftPrimePlace& p = kFftPrimePlaces[k];
      worst = std::fmax(worst, std::hypot(re[p.place] - p.re, im[p.place] - p.im));
    }
    EXPECT_LE(worst / c.norm, 2e-16 * std::log2(c.n)) << name;
    EXPECT_EQ(re, colRe) << name;
    EXPECT_EQ(im, colIm) << name;
  }
}

// The identities: a unit impulse transforms to ones exactly, an impulse at m to the roots
// exp(-2 pi i mk/n), a constant c to n c at 0 and zeros; ifft(fft(x)) gives x back; a complex
// input with zero imaginary parts transforms as the real one to the last bit.
TEST_F(FftPrimeTest, Identities) {
  for (int n : {74, 2 * 3 * 41, 7 * 43, 1961, 2809, 4 * 3 * 5 * 37, 8 * 7 * 11 * 13, 4 * 4 * 4 * 9 * 5 * 13}) {
    std::string name = "n = " + std::to_string(n);
    std::vector<double> re, im;
    Value* e = allocRealMat(static_cast<uint32_t>(n), 1, static_cast<uint32_t>(n));
    for (int k = 0; k < n; ++k) e->rdata[k] = k == 0;
    primeTransform(e, false, re, im);
    for (int k = 0; k < n; ++k) {
      ASSERT_EQ(re[k], 1) << name << " [" << k << "]";
      ASSERT_EQ(im[k], 0) << name << " [" << k << "]";
    }

    int m = n / 3 + 1;
    e = allocRealMat(static_cast<uint32_t>(n), 1, static_cast<uint32_t>(n));
    for (int k = 0; k < n; ++k) e->rdata[k] = k == m;
    primeTransform(e, false, re, im);
    double shifted = 0;
    for (int k = 0; k < n; ++k) {
      double angle = -2 * M_PI * static_cast<double>((static_cast<long>(m) * k) % n) / n;
      shifted = std::fmax(shifted, std::hypot(re[k] - std::cos(angle), im[k] - std::sin(angle)));
    }
    EXPECT_LE(shifted, 2e-16 * std::log2(n)) << name;

    Value* constant = allocRealMat(static_cast<uint32_t>(n), 1, static_cast<uint32_t>(n));
    for (int k = 0; k < n; ++k) constant->rdata[k] = 0.75;
    primeTransform(constant, false, re, im);
    EXPECT_EQ(re[0], 0.75 * n) << name;
    for (int k = 1; k < n; ++k) ASSERT_LE(std::hypot(re[k], im[k]), 1e-15 * 0.75 * n) << name << " [" << k << "]";

    std::vector<double> back, backIm;
    Value* x = primeInput(n, true, false);
    primeTransform(x, false, re, im);
    Value* f = allocCompMat(static_cast<uint32_t>(n), 1, static_cast<uint32_t>(n));
    std::copy(re.begin(), re.end(), compParts(f)->re->rdata);
    std::copy(im.begin(), im.end(), compParts(f)->im->rdata);
    primeTransform(f, true, back, backIm);
    double roundTrip = 0;
    for (int k = 0; k < n; ++k)
      roundTrip = std::fmax(roundTrip, std::hypot(back[k] - primeRe(k), backIm[k] - primeIm(k)));
    EXPECT_LE(roundTrip, 1e-15 * std::log2(n) * 11) << name;  // the inputs reach 11 in magnitude

    std::vector<double> realRe, realIm, zeroRe, zeroIm;
    primeTransform(primeInput(n, false, false), false, realRe, realIm);
    Value* z = allocCompMat(static_cast<uint32_t>(n), 1, static_cast<uint32_t>(n));
    for (int k = 0; k < n; ++k) {
      compParts(z)->re->rdata[k] = primeRe(k);
      compParts(z)->im->rdata[k] = 0;
    }
    primeTransform(z, false, zeroRe, zeroIm);
    EXPECT_EQ(realRe, zeroRe) << name;
    EXPECT_EQ(realIm, zeroIm) << name;
  }
}

// The odd-prime pass built for the baseline instruction set gives the same bits as the wider
// one the processor may have (VELMO_SIMD=sse2 holds a new plan to the baseline). The length is
// one no other test transforms, so that both plans are made here.
TEST_F(FftPrimeTest, SameBitsOnEveryInstructionSet) {
  const int n = 2 * 31 * 47 * 3;  // the pairs of 31 and 47, many lanes at once and a few left
  std::vector<double> wideRe, wideIm, baseRe, baseIm;
  const char* before = std::getenv("VELMO_SIMD");
  std::string saved = before ? before : "";
  primeTransform(primeInput(n, true, false), false, wideRe, wideIm);
  setenv("VELMO_SIMD", "sse2", 1);
  primeTransform(primeInput(n, true, true), false, baseRe, baseIm);
  if (before)
    setenv("VELMO_SIMD", saved.c_str(), 1);
  else
    unsetenv("VELMO_SIMD");
  EXPECT_EQ(wideRe, baseRe);
  EXPECT_EQ(wideIm, baseIm);
}

// A matrix whose dimensions both take the mixed-radix plan is transformed one dimension after
// the other: its transform is, to the last bit, that of each row (as a 1 x n row) and then of
// each column (as an n x 1 column) of the result. Its inverse gives the matrix back.
TEST_F(FftPrimeTest, MatrixIsItsRowsThenItsColumns) {
  const uint32_t rows = 74, cols = 111;
  Value* a = allocCompMat(rows * cols, rows, cols);
  for (uint32_t k = 0; k < rows * cols; ++k) {
    compParts(a)->re->rdata[k] = primeRe(k);
    compParts(a)->im->rdata[k] = primeIm(k);
  }
  std::vector<double> mid(2 * rows * cols);  // the rows' transforms, interleaved
  for (uint32_t r = 0; r < rows; ++r) {
    Value* row = allocCompMat(cols, 1, cols);
    for (uint32_t c = 0; c < cols; ++c) {
      compParts(row)->re->rdata[c] = compParts(a)->re->rdata[r * cols + c];
      compParts(row)->im->rdata[c] = compParts(a)->im->rdata[r * cols + c];
    }
    std::vector<double> re, im;
    primeTransform(row, false, re, im);
    for (uint32_t c = 0; c < cols; ++c) {
      mid[2 * (r * cols + c)] = re[c];
      mid[2 * (r * cols + c) + 1] = im[c];
    }
  }
  std::vector<double> wantRe(rows * cols), wantIm(rows * cols);
  for (uint32_t c = 0; c < cols; ++c) {
    Value* column = allocCompMat(rows, rows, 1);
    for (uint32_t r = 0; r < rows; ++r) {
      compParts(column)->re->rdata[r] = mid[2 * (r * cols + c)];
      compParts(column)->im->rdata[r] = mid[2 * (r * cols + c) + 1];
    }
    std::vector<double> re, im;
    primeTransform(column, false, re, im);
    for (uint32_t r = 0; r < rows; ++r) {
      wantRe[r * cols + c] = re[r];
      wantIm[r * cols + c] = im[r];
    }
  }
  std::vector<double> gotRe, gotIm;
  primeTransform(a, false, gotRe, gotIm);
  EXPECT_EQ(gotRe, wantRe);
  EXPECT_EQ(gotIm, wantIm);

  Value* f = allocCompMat(rows * cols, rows, cols);
  std::copy(gotRe.begin(), gotRe.end(), compParts(f)->re->rdata);
  std::copy(gotIm.begin(), gotIm.end(), compParts(f)->im->rdata);
  std::vector<double> backRe, backIm;
  primeTransform(f, true, backRe, backIm);
  double worst = 0;
  for (uint32_t k = 0; k < rows * cols; ++k)
    worst = std::fmax(worst, std::hypot(backRe[k] - primeRe(k), backIm[k] - primeIm(k)));
  EXPECT_LE(worst, 1e-15 * std::log2(rows * cols) * 11);
}

// An array of three dimensions, one of them of the mixed-radix plan's and the others FFTW's,
// against the transform summed directly over all three in extended precision.
TEST_F(FftPrimeTest, ArrayAgainstDirectSum) {
  const int n1 = 3, n2 = 74, n3 = 2, len = n1 * n2 * n3;  // slowest first
  Vector* strides = newVector(3);
  for (index_t s : {n2 * n3, n3, 1}) addIndexVectorElement(strides, s);
  Value* a = newRMDM_Mat(len, strides);
  for (int k = 0; k < len; ++k) a->rdata[k] = primeRe(k);
  Value* f = fft_bf(a, nullptr, nullptr);
  ASSERT_EQ(f->l2type, L2_CMDM);
  const long double tau = 6.283185307179586476925286766559L;
  double worst = 0, norm = 0;
  for (int k1 = 0; k1 < n1; ++k1)
    for (int k2 = 0; k2 < n2; ++k2)
      for (int k3 = 0; k3 < n3; ++k3) {
        long double re = 0, im = 0;
        for (int j1 = 0; j1 < n1; ++j1)
          for (int j2 = 0; j2 < n2; ++j2)
            for (int j3 = 0; j3 < n3; ++j3) {
              long double turns = static_cast<long double>((j1 * k1) % n1) / n1 +
                                  static_cast<long double>((j2 * k2) % n2) / n2 +
                                  static_cast<long double>((j3 * k3) % n3) / n3;
              long double x = primeRe((j1 * n2 + j2) * n3 + j3);
              re += x * cosl(tau * turns);
              im -= x * sinl(tau * turns);
            }
        int k = (k1 * n2 + k2) * n3 + k3;
        worst = std::fmax(worst, std::hypot(f->rdata[k] - static_cast<double>(re), f->rdata[len + k] - static_cast<double>(im)));
        norm = std::fmax(norm, static_cast<double>(std::hypot(re, im)));
      }
  EXPECT_LE(worst / norm, 2e-16 * std::log2(len));
  releaseMat(f);
  releaseMat(a);
}

}  // namespace
