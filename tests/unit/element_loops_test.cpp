// The plain loops over the elements of dense values, through the builtins and operators that
// run them: order and equality tests over many pairs, diff, the reversals, blocks read and
// stored by strided ranges and uniform draws in bulk, each against the same answer worked out
// element by element here, at lengths around the vector widths and the poll period, with NaN,
// signed zeros and the integer and complex kinds.
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "platform/finite_test.h"
#include "platform/ranlib.h"
#include "support/console_harness.h"
#include "support/real_elements.h"
#include "support/velmo_env.h"
#include "values/matrix.h"
#include "values/payload.h"

namespace {

class ElementLoopsTest : public ::testing::Test {
 protected:
  void SetUp() override { initVelmoForTests(); }
};

// An order or equality test of two values of many elements holds for every pair or for none
// of them: == fails on a NaN, the orders never do; > and >= are < and <= turned round.
TEST_F(ElementLoopsTest, OrderAndEqualityOverManyPairsHoldAsEveryPairDoes) {
  const char* const ops[] = {"==", "!=", "<", ">", "<=", ">="};
  auto holds = [](int op, const std::vector<double>& x, const std::vector<double>& y) {
    bool all = true;
    for (size_t k = 0; k < x.size(); ++k) {
      const double a = x[k], b = y.size() == 1 ? y[0] : y[k];
      switch (op) {
        case 0: case 1: all = all && a == b; break;
        case 2: all = all && !(a >= b); break;
        case 3: all = all && !(b >= a); break;
        case 4: all = all && !(a > b); break;
        default: all = all && !(b > a); break;
      }
    }
    return op == 1 ? !all : all;
  };
  for (uint32_t n : {2u, 3u, 5u, 4096u, 4097u, 8195u})
    for (uint32_t at : {1u, n / 2 + 1, n})
      for (double v : {0.25, 0.5, 0.75, double(NAN), -0.0}) {
        const std::string base = v == 0 ? "0" : "0.5";
        runConsole("el_x = rand(1, " + std::to_string(n) + ") * 0 + " + base + "; el_y = el_x; el_x[" +
                   std::to_string(at) + "] = " + exactNumberText(v) + ";\n");
        const std::vector<double> x = realElements("el_x"), y = realElements("el_y");
        ASSERT_EQ(x.size(), n);
        for (int op = 0; op < 6; ++op) {
          runConsole(std::string("el_r = [el_x ") + ops[op] + " el_y, el_y " + ops[op] + " el_x, el_x " + ops[op] +
                     " " + base + ", el_x " + ops[op] + " el_x];\n");
          const std::vector<double> r = realElements("el_r");
          ASSERT_EQ(r.size(), 4u) << ops[op];
          const std::vector<double> one = {std::stod(base)};
          const bool want[] = {holds(op, x, y), holds(op, y, x), holds(op, x, one), holds(op, x, x)};
          for (int j = 0; j < 4; ++j)
            EXPECT_EQ(r[j] != 0, want[j]) << "case " << j << " " << ops[op] << " n " << n << " at " << at << " v " << v;
        }
      }
}

// fix truncates toward zero, keeping the sign of a zero it gives and numbers past 2^52 as they are.
TEST_F(ElementLoopsTest, FixTruncatesTowardZero) {
  runConsole("el_f = fix([-2.7, 2.7, -0.5, 1e300, 4503599627370495.5]);\n");
  const std::vector<double> r = realElements("el_f");
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0], -2.0);
  EXPECT_EQ(r[1], 2.0);
  EXPECT_EQ(r[2], 0.0);
  EXPECT_TRUE(std::signbit(r[2]));
  EXPECT_EQ(r[3], 1e300);
  EXPECT_EQ(r[4], 4503599627370495.0);
}

// The shapes the line loops meet: none, one element, rows and columns, widths odd and even.
const char* const kShapes[] = {"0, 0", "1, 1", "1, 9", "9, 1", "3, 5", "4, 9", "2, 2"};

// A value of the given shape whose elements are all distinct (NaN and signed zeros among them
// for the real kind): r rows of c, element k is sin(k) scaled.
std::string filled(const char* shape, const char* kind) {
  std::string s = std::string("el_m = zeros(") + shape + "); for el_k = 1:nrows(el_m)*ncols(el_m), el_m[el_k] = round(sin(el_k) * 1000) / 8; end;";
  const std::string k = kind;
  if (k == "real" || k == "complex, NaN") s += " if nrows(el_m)*ncols(el_m) > 3, el_m[2] = nan; el_m[3] = -0.0; end;";
  if (k == "integer") s += " el_m = convert(el_m, \"Z\");";
  if (k == "complex" || k == "complex, NaN") s += " el_m = el_m + 1i * (el_m + 0.5);";
  return s + "\n";
}

// The elements of a value of the three kinds as doubles, the imaginary parts after the real.
std::vector<double> anyElements(const char* name) {
  const Value* v = topValue(name);
  EXPECT_TRUE(v != nullptr) << name;
  std::vector<double> out;
  if (!v) return out;
  if (v->l2type == L2_INT_MATRIX || v->l2type == L2_INT_SCALAR) {
    for (uint32_t k = 0; k < v->len; ++k) out.push_back(intData(const_cast<Value*>(v))[k]);
  } else if (v->l2type == L2_COMPLEX_MATRIX || v->l2type == L2_COMPLEX_SCALAR) {
    CompParts* p = compParts(const_cast<Value*>(v));
    out.assign(p->re->rdata, p->re->rdata + v->len);
    out.insert(out.end(), p->im->rdata, p->im->rdata + v->len);
  } else {
    out.assign(v->rdata, v->rdata + v->len);
  }
  return out;
}

// diff along a vector or each row, and the three reversals, of real, integer and complex values.
TEST_F(ElementLoopsTest, DiffAndReversalsAreTheirElementFormulas) {
  for (const char* kind : {"real", "integer", "complex"})
    for (const char* shape : kShapes) {
      runConsole(filled(shape, kind) + "el_d = diff(el_m); el_a = reverse(el_m); el_b = rowreverse(el_m); el_c = columnreverse(el_m);\n");
      const Value* m = topValue("el_m");
      ASSERT_TRUE(m) << kind << " " << shape;
      const uint32_t rows = m->nrows, cols = m->ncols, len = m->len;
      const std::vector<double> x = anyElements("el_m");
      const size_t parts = x.size() / (len ? len : 1);
      const std::string where = std::string(kind) + " " + shape;
      // diff: a vector's neighbours, else along each row.
      std::vector<double> d;
      const bool vector = rows == 1 || cols == 1;
      for (size_t p = 0; p < parts && len; ++p)
        for (uint32_t i = 0; i < (vector ? 1 : rows); ++i)
          for (uint32_t j = 0; j + 1 < (vector ? len : cols); ++j) {
            const size_t at = p * len + size_t(i) * (vector ? 0 : cols) + j;
            d.push_back(x[at + 1] - x[at]);
          }
      const std::vector<double> gotD = anyElements("el_d");
      ASSERT_EQ(gotD.size(), d.size()) << "diff " << where;
      for (size_t k = 0; k < d.size(); ++k) EXPECT_TRUE(sameBits(gotD[k], d[k])) << "diff " << where << " at " << k;
      // The reversals: all elements, within each row, the order of the rows.
      std::vector<double> all, inRows, ofRows;
      for (size_t p = 0; p < parts && len; ++p)
        for (uint32_t i = 0; i < rows; ++i)
          for (uint32_t j = 0; j < cols; ++j) {
            all.push_back(x[p * len + (len - 1 - (size_t(i) * cols + j))]);
            inRows.push_back(x[p * len + size_t(i) * cols + (cols - 1 - j)]);
            ofRows.push_back(x[p * len + size_t(rows - 1 - i) * cols + j]);
          }
      for (auto [name, want] : {std::pair{"el_a", &all}, {"el_b", &inRows}, {"el_c", &ofRows}}) {
        const std::vector<double> got = anyElements(name);
        ASSERT_EQ(got.size(), want->size()) << name << " " << where;
        for (size_t k = 0; k < got.size(); ++k) EXPECT_TRUE(sameBits(got[k], (*want)[k])) << name << " " << where << " at " << k;
      }
    }
}

// Layout copies into results larger than the caches store past them: reshape, the order of the
// rows and tiles of a 2049 x 2048 matrix (33 MB a result), each element where the formula puts
// it, bit for bit, a NaN and negative zeros at the ends included.
TEST_F(ElementLoopsTest, LayoutCopiesPastTheCachesPlaceEveryElement) {
  runConsole(
      "el_m = reshape(round(sin(1:2049 * 2048) * 1000) / 8, 2049, 2048); el_m[1] = -0.0; el_m[2] = nan; "
      "el_m[2049 * 2048] = -0.0; el_a = reshape(el_m, 1024, 4098); el_b = columnreverse(el_m); "
      "el_c = reptile(el_m[1:1025, :], 2, 1);\n");
  // The elements are read in place: copies of this size would cost the test more than the work.
  const Value *m = topValue("el_m"), *a = topValue("el_a"), *b = topValue("el_b"), *c = topValue("el_c");
  ASSERT_TRUE(m && a && b && c);
  const size_t cols = 2048, rows = 2049, n = rows * cols, half = 1025 * cols;
  ASSERT_EQ(m->len, n);
  ASSERT_EQ(a->len, n);
  ASSERT_EQ(b->len, n);
  ASSERT_EQ(c->len, 2 * half);
  const double* x = m->rdata;
  auto differ = [](double p, double q) { return std::bit_cast<uint64_t>(p) != std::bit_cast<uint64_t>(q); };
  size_t wrong = 0;
  for (size_t k = 0; k < n; ++k) {
    const size_t i = k / cols, j = k % cols;
    wrong += differ(a->rdata[k], x[k]) + differ(b->rdata[k], x[(rows - 1 - i) * cols + j]);
    if (k < 2 * half) wrong += differ(c->rdata[k], x[k % half]);
  }
  EXPECT_EQ(wrong, 0u);
}

// Column sums and means walk eight rows at a time over blocks of whole rows up to 4096 wide:
// heights below, at and past eight and not a multiple of it, widths within a block and one past
// it, with a NaN, an infinity and a column of negative zeros, with NaN counted and left out.
// The elements are eighths, so every column's sum is exact and the mean its one rounding.
TEST_F(ElementLoopsTest, ColumnSumsAndMeansAreTheirColumnsSums) {
  for (uint32_t rows : {2u, 7u, 8u, 9u, 23u})
    for (uint32_t cols : {5u, 4097u}) {
      const std::string where = std::to_string(rows) + " x " + std::to_string(cols);
      runConsole("el_m = round(sin(reshape(1:" + std::to_string(rows * cols) + ", " + std::to_string(rows) + ", " +
                 std::to_string(cols) + ")) * 1000) / 8; el_m[2, 3] = nan; el_m[:, 4] = -0.0; el_m[" +
                 std::to_string(rows) + ", 5] = inf; el_s = columnsum(el_m); el_t = columnsum[1](el_m); "
                 "el_u = columnmean(el_m); el_w = columnmean[1](el_m);\n");
      const std::vector<double> x = realElements("el_m");
      ASSERT_EQ(x.size(), size_t(rows) * cols) << where;
      const std::vector<double> s = realElements("el_s"), t = realElements("el_t"), u = realElements("el_u"),
                                w = realElements("el_w");
      ASSERT_EQ(s.size(), cols) << where;
      ASSERT_EQ(t.size(), cols) << where;
      ASSERT_EQ(u.size(), cols) << where;
      ASSERT_EQ(w.size(), cols) << where;
      for (uint32_t j = 0; j < cols; ++j) {
        double all = 0.0, kept = 0.0;
        uint32_t count = 0;
        for (uint32_t i = 0; i < rows; ++i) {
          const double v = x[size_t(i) * cols + j];
          all += v;
          if (!std::isnan(v)) {
            kept += v;
            ++count;
          }
        }
        EXPECT_TRUE(sameBits(s[j], all)) << where << " sum of column " << j << ": " << s[j] << " " << all;
        EXPECT_TRUE(sameBits(t[j], kept)) << where << " kept sum of column " << j;
        EXPECT_TRUE(sameBits(u[j], all / rows)) << where << " mean of column " << j;
        EXPECT_TRUE(sameBits(w[j], kept / count)) << where << " kept mean of column " << j;
      }
    }
}

// isnan, isfinite and hasnan by vector lanes, over lengths around the vector widths and one past
// the poll period, with NaN of both signs, both infinities and both zeros at the ends and
// inside, real and complex (the parts of an element hold different specials).
TEST_F(ElementLoopsTest, NanAndFiniteMasksAreTheirElementTests) {
  for (uint32_t n : {1u, 2u, 7u, 8u, 9u, 17u, 4097u}) {
    const std::string len = std::to_string(n);
    std::string make = "el_x = sin(1:" + len + ") * 100; el_x[" + len + "] = -0.0;";
    if (n >= 7) make += " el_x[1] = nan; el_x[3] = inf; el_x[4] = -inf; el_x[5] = -nan; el_x[6] = 0.0;";
    for (const char* kind : {"real", "complex"}) {
      const bool complex = std::string(kind) == "complex";
      std::string command = make;
      if (complex) command += " el_x = el_x + 1i * reverse(el_x);";
      runConsole(command + " el_n = isnan(el_x); el_f = isfinite(el_x); el_h = hasnan(el_x); el_g = hasnan(el_x[" +
                 len + "]);\n");
      const std::vector<double> x = anyElements("el_x"), nan = anyElements("el_n"), fin = anyElements("el_f");
      const std::string where = std::string(kind) + " of " + len;
      ASSERT_EQ(x.size(), size_t(n) * (complex ? 2 : 1)) << where;
      ASSERT_EQ(nan.size(), n) << where;
      ASSERT_EQ(fin.size(), n) << where;
      bool any = false, last = false;
      for (uint32_t k = 0; k < n; ++k) {
        const double re = x[k], im = complex ? x[n + k] : 0.0;
        const bool isNan = std::isnan(re) || std::isnan(im);
        const bool finite = !vIsInf(re) && !vIsInf(im);
        any = any || isNan;
        last = isNan;
        EXPECT_EQ(nan[k], isNan ? 1.0 : 0.0) << where << " isnan at " << k;
        EXPECT_EQ(fin[k], finite ? 1.0 : 0.0) << where << " isfinite at " << k;
      }
      EXPECT_EQ(topNumber("el_h"), any ? 1.0 : 0.0) << where;
      EXPECT_EQ(topNumber("el_g"), last ? 1.0 : 0.0) << where;
    }
  }
}

// range and rowrange read both extremes in vector lanes: each is the element-by-element rule's
// (start at the first element, move only to a strictly smaller or larger one, the first NaN
// ends the walk as both), here over lengths around the vector widths, with zeros of both signs
// first, NaN of both signs at the start, inside and at the end, and infinities.
TEST_F(ElementLoopsTest, RangeIsTheElementWalk) {
  const std::vector<std::string> specials = {"", "el_x[2] = -0.0; el_x[5] = 0.0;", "el_x[1] = 0.0; el_x[3] = -0.0;",
                                             "el_x[1] = -nan; el_x[4] = nan;", "el_x[5] = nan;",
                                             "el_x[3] = inf; el_x[4] = -inf;"};
  for (uint32_t n : {5u, 7u, 8u, 9u, 31u, 33u, 65u, 4099u})
    for (size_t v = 0; v < specials.size(); ++v) {
      const std::string len = std::to_string(n);
      // abs keeps the data at or above zero, so the zeros put in are the smallest elements.
      const std::string data = v == 1 || v == 2 ? "abs(sin(1:" + len + ")) + 1" : "sin(1:" + len + ") * 100";
      runConsole("el_x = " + data + "; " + specials[v] + " el_x[" + len + "] = " + (v == 4 ? "-nan" : "0.5") +
                 "; el_r = range(el_x); el_w = rowrange([el_x; reverse(el_x)]);\n");
      const std::vector<double> x = realElements("el_x"), r = realElements("el_r"), w = realElements("el_w");
      const std::string where = len + " with " + specials[v];
      ASSERT_EQ(x.size(), n) << where;
      ASSERT_EQ(r.size(), 2u) << where;
      ASSERT_EQ(w.size(), 4u) << where;
      auto walk = [](const std::vector<double>& y) {
        double lo = y[0], hi = y[0];
        for (size_t k = 1; k < y.size() && !std::isnan(lo); ++k) {
          if (std::isnan(y[k])) lo = hi = y[k];
          if (lo > y[k]) lo = y[k];
          if (y[k] > hi) hi = y[k];
        }
        return std::pair{lo, hi};
      };
      const auto [lo, hi] = walk(x);
      const auto [rlo, rhi] = walk(std::vector<double>(x.rbegin(), x.rend()));
      EXPECT_TRUE(sameBits(r[0], lo) && sameBits(r[1], hi)) << where << ": " << r[0] << " " << r[1];
      EXPECT_TRUE(sameBits(w[0], lo) && sameBits(w[1], hi)) << where << " rowrange";
      EXPECT_TRUE(sameBits(w[2], rlo) && sameBits(w[3], rhi)) << where << " rowrange reversed";
    }
}

// convert(x, "Z") of a real matrix in vector lanes: truncation toward zero, INT32_MIN for NaN,
// the infinities and anything outside (-2^31 - 1, 2^31), over lengths around the vector widths
// with the edges of that interval and both zeros at every lane.
TEST_F(ElementLoopsTest, ConversionToIntegersTruncatesWithinTheRange) {
  const char* const edges = "[2147483647.9, 2147483648, -2147483648.5, -2147483648.99999, -2147483649, nan, inf, "
                            "-inf, -0.0, 0.7, -0.7, 1e300, -nan]";
  for (uint32_t n : {1u, 3u, 8u, 13u, 26u, 4099u}) {
    const std::string len = std::to_string(n);
    runConsole("el_e = " + std::string(edges) + "; el_x = sin(1:" + len + ") * 3e9; for el_k = 1:" +
               std::to_string(n < 13 ? n : 13) + ", el_x[el_k + " + std::to_string(n > 13 ? n - 13 : 0) +
               "] = el_e[el_k]; end; el_z = convert(el_x, \"Z\");\n");
    const std::vector<double> x = realElements("el_x"), z = anyElements("el_z");
    ASSERT_EQ(x.size(), n) << len;
    ASSERT_EQ(z.size(), n) << len;
    for (uint32_t k = 0; k < n; ++k) {
      const long double v = x[k];
      const int32_t want = v > -2147483649.0L && v < 2147483648.0L ? static_cast<int32_t>(v) : INT32_MIN;
      EXPECT_EQ(z[k], want) << len << " at " << k << ": " << exactNumberText(x[k]);
    }
  }
}

// substitute of a real matrix by a number is a new matrix made in one pass: each element equal
// to the key (both zeros for a zero, any NaN for NaN) becomes the new value, every other one is
// kept to the bit, and the operand is left as it was; at lengths around the vector widths and
// the poll period.
TEST_F(ElementLoopsTest, SubstituteByANumberReplacesTheEqualElementsOnly) {
  for (uint32_t n : {1u, 3u, 8u, 13u, 4099u, 8200u}) {
    const std::string len = std::to_string(n);
    runConsole("el_x = round(sin(1:" + len + ") * 2); el_x[1] = -0.0; if " + len + " > 2, el_x[2] = nan; el_x[3] = 0.0; end; "
               "el_y = -el_x; el_z = substitute(el_x, 0, 7); el_n = substitute(el_x, nan, -1.5); "
               "el_o = substitute(el_x, 1, -0.0);\n");
    const std::vector<double> x = realElements("el_x"), y = realElements("el_y"), z = realElements("el_z"),
                              nz = realElements("el_n"), o = realElements("el_o");
    ASSERT_EQ(x.size(), n) << len;
    ASSERT_EQ(z.size(), n) << len;
    ASSERT_EQ(nz.size(), n) << len;
    ASSERT_EQ(o.size(), n) << len;
    for (uint32_t k = 0; k < n; ++k) {
      EXPECT_TRUE(sameBits(x[k], -y[k])) << len << " operand at " << k;
      EXPECT_TRUE(sameBits(z[k], x[k] == 0 ? 7.0 : x[k])) << len << " at " << k;
      EXPECT_TRUE(sameBits(nz[k], std::isnan(x[k]) ? -1.5 : x[k])) << len << " at " << k;
      EXPECT_TRUE(sameBits(o[k], x[k] == 1 ? -0.0 : x[k])) << len << " at " << k;
    }
  }
}

// strcmp compares eight bytes a word: its answer is still the difference of the first unequal
// bytes (read unsigned), for a difference at every place around the word edges, a text that is
// a prefix of the other and bytes past 127.
TEST_F(ElementLoopsTest, StrcmpIsItsFirstUnequalBytes) {
  const std::string base = "abcdefghijklmnopqrstu";
  std::vector<std::pair<std::string, std::string>> pairs = {{base, base}, {"", base}, {base, ""}, {"", ""}};
  for (size_t k = 0; k < base.size(); ++k) {
    std::string low = base, high = base;
    low[k] = 'A';
    high.replace(k, 1, "\xc3\xa9");
    pairs.push_back({base, low});
    pairs.push_back({high, base});
    pairs.push_back({base.substr(0, k), base});
    pairs.push_back({base, base.substr(0, k) + "~"});
  }
  for (const auto& [a, b] : pairs) {
    runConsole("el_c = strcmp(\"" + a + "\", \"" + b + "\");\n");
    size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    const int want = (k < a.size() ? static_cast<unsigned char>(a[k]) : 0) - (k < b.size() ? static_cast<unsigned char>(b[k]) : 0);
    EXPECT_EQ(topNumber("el_c"), want) << a << " " << b;
  }
  // Long texts are compared a block of 4096 bytes at a time: differences on either side of a
  // block's edge, in the last part block, at the end of the shorter text, and none.
  struct Long {
    size_t run;
    const char* tail;
    size_t otherRun;
    const char* otherTail;
  };
  const Long longs[] = {{4096, "", 4096, ""},      {4095, "b", 4096, ""},       {4096, "b", 4097, ""},
                        {4097, "\xc3\xa9", 4098, ""}, {8192, "", 8191, ""},    {5000, "", 5000, "z"},
                        {4000, "A", 4001, ""},     {12288, "c", 12288, "b"}};
  for (const Long& l : longs) {
    const std::string a = std::string(l.run, 'a') + l.tail, b = std::string(l.otherRun, 'a') + l.otherTail;
    runConsole("el_c = strcmp(" + std::to_string(l.run) + " * \"a\" + \"" + l.tail + "\", " +
               std::to_string(l.otherRun) + " * \"a\" + \"" + l.otherTail + "\");\n");
    size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    const int want = (k < a.size() ? static_cast<unsigned char>(a[k]) : 0) - (k < b.size() ? static_cast<unsigned char>(b[k]) : 0);
    EXPECT_EQ(topNumber("el_c"), want) << l.run << l.tail << " " << l.otherRun << l.otherTail;
  }
}

// The transpose by tiles and blocks of four by four (or two by two) doubles, of shapes whose
// sides are odd, even, of no multiple of four and past a tile (in one side or both): element
// (i, j) of x' is element (j, i) of x, conjugated for the complex kind, whose NaN parts change
// their sign as negation changes it.
TEST_F(ElementLoopsTest, TransposeIsItsElementFormula) {
  for (const char* kind : {"real", "integer", "complex", "complex, NaN"})
    for (const char* shape : {"1, 1", "3, 5", "33, 35", "2, 65", "64, 3", "1, 9", "130, 7", "6, 259", "129, 131"}) {
      runConsole(filled(shape, kind) + "el_t = el_m';\n");
      const Value* m = topValue("el_m");
      ASSERT_TRUE(m) << kind << " " << shape;
      const uint32_t rows = m->nrows, cols = m->ncols, len = m->len;
      const std::vector<double> x = anyElements("el_m"), got = anyElements("el_t");
      ASSERT_EQ(got.size(), x.size()) << kind << " " << shape;
      for (size_t p = 0; p < x.size() / len; ++p)
        for (uint32_t i = 0; i < cols; ++i)
          for (uint32_t j = 0; j < rows; ++j) {
            const double want = p ? -x[p * len + size_t(j) * cols + i] : x[size_t(j) * cols + i];
            ASSERT_TRUE(sameBits(got[p * len + size_t(i) * rows + j], want)) << kind << " " << shape << " " << i << " " << j;
          }
    }
}

// A block read by two indices and stored back, with ranges of steps one, two and minus ones as
// columns, `:` among them, against the positions worked out here; and a store of one number.
TEST_F(ElementLoopsTest, StridedBlocksReadAndStoreTheirPositions) {
  struct Sel {
    const char* rows;
    const char* cols;
    std::vector<int> r, c;  // 1-based
  };
  const std::vector<Sel> sels = {
      {"1:2:7", ":", {1, 3, 5, 7}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"7:-2:1", "2:3:9", {7, 5, 3, 1}, {2, 5, 8}},
      {"[2, 6, 3]", "9:-1:1", {2, 6, 3}, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"4", "1:2:9", {4}, {1, 3, 5, 7, 9}},
      {":", "5:5", {1, 2, 3, 4, 5, 6, 7}, {5}},
  };
  for (const char* kind : {"real", "integer", "complex"})
    for (const Sel& s : sels) {
      runConsole(filled("7, 9", kind));
      const std::vector<double> x = anyElements("el_m");
      const size_t parts = x.size() / 63;
      const std::string where = std::string(kind) + " [" + s.rows + ", " + s.cols + "]";
      runConsole(std::string("el_s = el_m[") + s.rows + ", " + s.cols + "];\n");
      std::vector<double> want;
      for (size_t p = 0; p < parts; ++p)
        for (int i : s.r)
          for (int j : s.c) want.push_back(x[p * 63 + size_t(i - 1) * 9 + size_t(j - 1)]);
      std::vector<double> got = anyElements("el_s");
      ASSERT_EQ(got.size(), want.size()) << where;
      for (size_t k = 0; k < got.size(); ++k) EXPECT_TRUE(sameBits(got[k], want[k])) << "read " << where << " at " << k;
      // Stored back negated into a copy: the selected places change, no other.
      runConsole(std::string("el_t = el_m; el_t[") + s.rows + ", " + s.cols + "] = -el_s; el_u = el_m; el_u[" + s.rows +
                 ", " + s.cols + "] = 7;\n");
      std::vector<double> t = x, u = x;
      size_t k = 0;
      for (int i : s.r)
        for (int j : s.c) {
          const size_t at = size_t(i - 1) * 9 + size_t(j - 1);
          for (size_t p = 0; p < parts; ++p) {
            t[p * 63 + at] = -want[p * (want.size() / parts) + k];
            u[p * 63 + at] = p == 0 ? 7.0 : 0.0;
          }
          ++k;
        }
      got = anyElements("el_t");
      ASSERT_EQ(got.size(), t.size()) << where;
      for (size_t q = 0; q < got.size(); ++q) EXPECT_TRUE(sameBits(got[q], t[q])) << "store " << where << " at " << q;
      got = anyElements("el_u");
      ASSERT_EQ(got.size(), u.size()) << where;
      for (size_t q = 0; q < got.size(); ++q) EXPECT_TRUE(sameBits(got[q], u[q])) << "store one " << where << " at " << q;
    }
}

// Uniform draws filled in bulk are the generator's draws one by one, in order, whatever the
// count (below, at and past the lanes drawn together and the poll period), over a range of
// the builtin's, and the generator goes on from where the last draw left it.
TEST_F(ElementLoopsTest, BulkUniformDrawsAreTheDrawsOneByOne) {
  const std::vector<std::string> calls = {"rand(1, 1)", "rand(1, 3)", "rand(1, 4)", "rand(2, 3)",
                                          "rand(1, 4103)", "rand[[-2, 3]](3, 3)", "rand(1, 0)", "rand(5, 1)"};
  const std::vector<std::pair<double, double>> bounds = {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {-2, 3}, {0, 1}, {0, 1}};
  setall(12345, 67890);
  std::string cmd;
  for (size_t c = 0; c < calls.size(); ++c) cmd += "el_r" + std::to_string(c) + " = " + calls[c] + "; ";
  runConsole(cmd + "\n");
  setall(12345, 67890);
  for (size_t c = 0; c < calls.size(); ++c) {
    const std::vector<double> got = realElements(("el_r" + std::to_string(c)).c_str());
    for (size_t k = 0; k < got.size(); ++k) {
      const double want = genunf(bounds[c].first, bounds[c].second);
      ASSERT_TRUE(sameBits(got[k], want)) << calls[c] << " at " << k << ": " << got[k] << " " << want;
    }
  }
}

}  // namespace
