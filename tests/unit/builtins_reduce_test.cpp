// The reduction builtins by kind, the skipnan maintainer's modes, and the standard deviation's
// in-place square roots.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include "runtime/frames/bftable.h"
#include "library/builtins/builtin_index.h"
#include "library/builtins/matdata_bf.h"
#include "core/symbols.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

// Runs the reduction builtins directly through their body functions, with an attribute Vector
// whose entry 0 is skipnan, and compares results as text made by describe. That text holds kind,
// shape and elements, so a right number in the wrong kind fails too. The later tests work on
// records: they build new ones from a builtin's list line, spawn from them and change their
// parameter, and free by hand what they built. The last test changes a registered record, which is
// shared, and sets it back.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// "kind rxc: elements" (complex: real parts | imaginary parts).
std::string describe(Value* m) {
  std::string s = std::string(getdatatypestr(m->l2type)) + " " + std::to_string(m->nrows) + "x" +
                  std::to_string(m->ncols) + ":";
  // Every NaN is replaced by the positive one before printing, as some C libraries write a
  // negative one as "-nan". %g keeps six significant digits, so 5/3 reads 1.66667 and -2147483648
  // reads -2.14748e+09.
  auto num = [&s](double v) {
    char buf[32];
    snprintf(buf, sizeof buf, " %g", std::isnan(v) ? NaN : v);
    s += buf;
  };
  switch (m->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR:
      for (uint32_t i = 0; i < m->len; ++i) num(intData(m)[i]);
      break;
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      for (uint32_t i = 0; i < m->len; ++i) num(byteData(m)[i]);
      break;
    // A range stores its start and step, not its elements, so exactly these two numbers are
    // printed whatever its length.
    case L2_RANGE:
      num(m->rdata[0]);
      num(m->rdata[1]);
      break;
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      for (uint32_t i = 0; i < m->len; ++i) num(compParts(m)->re->rdata[i]);
      s += " |";
      for (uint32_t i = 0; i < m->len; ++i) num(compParts(m)->im->rdata[i]);
      break;
    // Items are described by the same function, so nested lists come out as nested brackets.
    case L2_LIST: case L2_VLIST:
      for (uint32_t i = 0; i < m->len; ++i) s += " (" + describe(listData(m)[i]) + ")";
      break;
    default:
      // A kind without real data gives just its kind and shape.
      if (m->rdata)
        for (uint32_t i = 0; i < m->len; ++i) num(m->rdata[i]);
  }
  return s;
}

Value* complex2x2() {
  // Both parts hold the same numbers, rows (1, 3) and (5, 7), so the two halves of an expected
  // text must agree.
  return newCompMat(vt::realMat(2, 2, {1, 3, 5, 7}), vt::realMat(2, 2, {1, 3, 5, 7}));
}

Value* upper2x2() {
  // Entry 2, below the diagonal, is left as newUpperMat made it. The expected sum 7 = 1 + 2 + 4
  // and mean 7 / 4 = 1.75 count on it being zero.
  Value* u = newUpperMat(2);
  u->rdata[0] = 1;
  u->rdata[1] = 2;
  u->rdata[3] = 4;
  return u;
}

class ReductionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    attrs = newVector(1);
    // The bodies take skipnan from position 0, so this entry must come first. Zero means that a
    // NaN counts like any other element.
    appendMatVecEntry(attrs, newIntScalarMat(0));
  }
  void TearDown() override {
    freeVector(attrs, ucFreeMatrix);
    cleanTempMats();
  }
  // Replaces the entry in the same Vector; the setting stays until the next call, so every table
  // case sets its own.
  void setSkipnan(int k) { updateMatVecEntry(attrs, 0, newIntScalarMat(k)); }
  Vector* attrs = nullptr;
};

using Body = Value* (*)(Value*, Vector*, PcNode*);

// Row forms give one result per row and column forms one per column: 1 to 6 in 2x3 has row sums 6
// and 15, column sums 5, 7 and 9. Variances divide by n - 1: for 1, 2, 3, 4 the mean is 2.5, the
// squares add up to 5, and 5 / 3 = 1.66667. A single element has variance 0.
TEST_F(ReductionTest, KindsAndBuiltins) {
  struct Case {
    const char* name;
    // Integer sums stay 32-bit and wrap: 2147483647 + 1 gives -2147483648. Byte sums move to the
    // integer kind, so 255 + 255 = 510 fits.
    Body body;
    // Called inside the loop, so each case gets a fresh value after the cleanup that ended the one
    // before. The range (1, 5, 1, 2) stands for 1, 3, 5, 7, 9 with sum 25; the falling one 10, 8,
    // 6, 4 still gives its range smallest first, as 4 and 10.
    std::function<Value*()> make;
    // With skipnan on, a NaN leaves the count as well as the sum: 1, NaN, 3 has mean 4 / 2 = 2 and
    // variance 2 / 1 = 2. Nothing but NaN sums to 0.
    int skipnan;
    // A complex variance is real and adds both parts: 1, 3, 5, 7 has mean 4 and squares adding to
    // 20, so the two parts give 40 / 3 = 13.3333. The column form of range puts smallest values in
    // the first row and largest in the second; the row form uses two columns.
    const char* want;
  } cases[] = {
      // Real matrices: the shape rule, skipnan.
      {"sum", sum_bf, [] { return vt::realMat(2, 3, {1, 2, 3, 4, 5, 6}); }, 0, "real scalar 1x1: 21"},
      {"rowsum", rowsum_bf, [] { return vt::realMat(2, 3, {1, 2, 3, 4, 5, 6}); }, 0, "real matrix 2x1: 6 15"},
      {"columnsum", columnsum_bf, [] { return vt::realMat(2, 3, {1, 2, 3, 4, 5, 6}); }, 0,
       "real matrix 1x3: 5 7 9"},
      {"columnmax", columnmax_bf, [] { return vt::realMat(3, 1, {4, 9, 2}); }, 0, "real scalar 1x1: 9"},
      {"rowvar", rowvar_bf, [] { return vt::realMat(3, 1, {4, 9, 2}); }, 0, "real matrix 3x1: 0 0 0"},
      {"columnvar", columnvar_bf, [] { return vt::realMat(2, 2, {1, 2, 3, 6}); }, 0, "real matrix 1x2: 2 8"},
      {"max", max_bf, [] { return vt::realMat(1, 3, {1, NaN, 3}); }, 0, "real scalar 1x1: nan"},
      {"max", max_bf, [] { return vt::realMat(1, 3, {1, NaN, 3}); }, 1, "real scalar 1x1: 3"},
      {"mean", mean_bf, [] { return vt::realMat(1, 3, {1, NaN, 3}); }, 1, "real scalar 1x1: 2"},
      {"sum", sum_bf, [] { return vt::realMat(1, 3, {1, NaN, 3}); }, 1, "real scalar 1x1: 4"},
      {"var", var_bf, [] { return vt::realMat(1, 3, {1, NaN, 3}); }, 1, "real scalar 1x1: 2"},
      {"sum", sum_bf, [] { return vt::realMat(1, 2, {NaN, NaN}); }, 1, "real scalar 1x1: 0"},
      {"columnmin", columnmin_bf, [] { return vt::realMat(2, 2, {NaN, 5, 1, NaN}); }, 1,
       "real matrix 1x2: 1 5"},
      // Integers, bytes and binaries keep their kinds where the fields do.
      {"sum", sum_bf, [] { return vt::intMat(1, 2, {2147483647, 1}); }, 0, "integer scalar 1x1: -2.14748e+09"},
      {"rowmax", rowmax_bf, [] { return vt::intMat(2, 2, {1, 9, 7, 3}); }, 0, "integer matrix 2x1: 9 7"},
      {"columnmax", columnmax_bf, [] { return vt::intMat(2, 2, {1, 9, 7, 3}); }, 0, "integer matrix 1x2: 7 9"},
      {"mean", mean_bf, [] { return vt::intMat(2, 2, {1, 9, 7, 3}); }, 0, "real scalar 1x1: 5"},
      {"var", var_bf, [] { return vt::intMat(1, 4, {1, 2, 3, 4}); }, 0, "real scalar 1x1: 1.66667"},
      {"range", range_bf, [] { return vt::intMat(2, 2, {1, 9, 7, 3}); }, 0, "integer matrix 1x2: 1 9"},
      {"max", max_bf, [] { return vt::byteMat(1, 3, {255, 1, 7}); }, 0, "byte matrix 1x1: 255"},
      {"sum", sum_bf, [] { return vt::byteMat(1, 2, {255, 255}); }, 0, "integer scalar 1x1: 510"},
      {"min", min_bf, [] { return vt::byteMat(1, 3, {1, 0, 1}, true); }, 0, "byte matrix 1x1: 0"},
      {"rowsum", rowsum_bf, [] { return vt::byteMat(2, 2, {1, 0, 1, 1}, true); }, 0, "integer matrix 2x1: 1 2"},
      {"columnrange", columnrange_bf, [] { return vt::byteMat(2, 2, {3, 4, 1, 9}); }, 0,
       "byte matrix 2x2: 1 4 3 9"},
      // Ranges by formula; a range of several rows and columns by its elements.
      {"max", max_bf, [] { return newRngMat(1, 5, 1, 2); }, 0, "real scalar 1x1: 9"},
      {"min", min_bf, [] { return newRngMat(1, 5, 9, -2); }, 0, "real scalar 1x1: 1"},
      {"sum", sum_bf, [] { return newRngMat(1, 5, 1, 2); }, 0, "real scalar 1x1: 25"},
      {"mean", mean_bf, [] { return newRngMat(1, 5, 1, 2); }, 0, "real scalar 1x1: 5"},
      {"var", var_bf, [] { return newRngMat(1, 4, 1, 1); }, 0, "real scalar 1x1: 1.66667"},
      {"rowsum", rowsum_bf, [] { return newRngMat(1, 5, 1, 2); }, 0, "real scalar 1x1: 25"},
      {"rowsum", rowsum_bf, [] { return newRngMat(3, 1, 1, 2); }, 0, "even spaced vector 3x1: 1 2"},
      {"rowmax", rowmax_bf, [] { return newRngMat(2, 3, 0, 1); }, 0, "real matrix 2x1: 2 5"},
      {"columnmean", columnmean_bf, [] { return newRngMat(2, 3, 0, 1); }, 0, "real matrix 1x3: 1.5 2.5 3.5"},
      {"rowrange", rowrange_bf, [] { return newRngMat(2, 3, 0, 1); }, 0, "real matrix 2x2: 0 2 3 5"},
      {"range", range_bf, [] { return newRngMat(1, 4, 10, -2); }, 0, "real matrix 1x2: 4 10"},
      // Complex values part by part.
      {"rowmean", rowmean_bf, complex2x2, 0, "complex matrix 2x1: 2 6 | 2 6"},
      {"columnmean", columnmean_bf, complex2x2, 0, "complex matrix 1x2: 3 5 | 3 5"},
      {"sum", sum_bf, complex2x2, 0, "complex scalar 1x1: 16 | 16"},
      {"var", var_bf, complex2x2, 0, "real scalar 1x1: 13.3333"},
      {"rowvar", rowvar_bf, complex2x2, 0, "real matrix 2x1: 4 4"},
      // Structured kinds read through their full storage, by the fields (NaN flag off).
      {"sum", sum_bf, upper2x2, 0, "real scalar 1x1: 7"},
      {"rowmax", rowmax_bf, upper2x2, 0, "real matrix 2x1: 2 4"},
      {"mean", mean_bf, upper2x2, 0, "real scalar 1x1: 1.75"},
      // Scalars.
      {"var", var_bf, [] { return newRealScalarMat(4); }, 0, "real scalar 1x1: 0"},
      {"stddev", stddev_bf, [] { return newIntScalarMat(4); }, 0, "real scalar 1x1: 0"},
      {"rowmax", rowmax_bf, [] { return newIntScalarMat(4); }, 0, "integer scalar 1x1: 4"},
      {"stddev", stddev_bf, [] { return vt::realMat(1, 8, {2, 4, 4, 4, 5, 5, 7, 9}); }, 0,
       "real scalar 1x1: 2.13809"},
      {"columnstddev", columnstddev_bf, [] { return vt::realMat(2, 2, {1, 2, 3, 6}); }, 0,
       "real matrix 1x2: 1.41421 2.82843"},
      // Lists: the item itself when it has one element, else its number.
      {"max", max_bf, [] { return vt::listOf({newIntScalarMat(4), vt::realMat(1, 3, {2, 8, 1}), newIntScalarMat(5)}); },
       0, "real scalar 1x1: 8"},
      {"min", min_bf, [] { return vt::listOf({newIntScalarMat(4), newRealScalarMat(NaN), newIntScalarMat(5)}); }, 1,
       "integer scalar 1x1: 4"},
      {"max", max_bf, [] { return vt::listOf({newIntScalarMat(4), newRealScalarMat(NaN)}); }, 0,
       "real scalar 1x1: nan"},
  };
  for (const Case& c : cases) {
    setSkipnan(c.skipnan);
    Value* x = c.make();
    Value* r = c.body(x, attrs, nullptr);
    EXPECT_EQ(c.want, describe(r)) << c.name << " of " << describe(x) << " skipnan " << c.skipnan;
    // Comes last, because the comparison and its failure text still read x and r.
    cleanTempMats();
  }
}

// Where every row or column to reduce has one element, sum, max and mean have nothing to do and
// must hand back the same pointer, not a copy. Variances do not follow this: rowvar of a 3x1
// matrix gives zeros in the table above.
TEST_F(ReductionTest, ShapeRuleReturnsTheValueItself) {
  Value* col = vt::realMat(3, 1, {1, 5, 2});
  EXPECT_EQ(col, rowmax_bf(col, attrs, nullptr));
  EXPECT_EQ(col, rowsum_bf(col, attrs, nullptr));
  Value* row = vt::realMat(1, 3, {1, 5, 2});
  EXPECT_EQ(row, columnmean_bf(row, attrs, nullptr));
  Value* c = complex2x2();
  Value* crow = newCompMat(vt::realMat(1, 2, {1, 2}), vt::realMat(1, 2, {3, 4}));
  EXPECT_EQ(crow, columnsum_bf(crow, attrs, nullptr));
  // The counterpart: rows of two elements need a real reduction, so the result has to be another
  // value.
  EXPECT_NE(c, rowsum_bf(c, attrs, nullptr));
}

// columnrange of a real matrix, to the bit, against each column walked element by element:
// the extremes start at its first element and move only to a strictly smaller (larger) one,
// so the first of equal ones stays (a zero's sign alike), and a NaN anywhere gives the quiet
// NaN, whatever its sign. Shapes whose rows are not a multiple of the kernel's four, and
// whose columns are not of the vector width.
TEST_F(ReductionTest, ColumnRangeKeepsTheColumnWalksBits) {
  // The NaN stands last, so taking indexes modulo 5 instead of 10 leaves it out. Equal zeros of
  // both signs and a repeated 1.5 make ties.
  const double pool[] = {0.0, -0.0, 1.5, -2.0, std::numeric_limits<double>::infinity(), 3.0, -0.0, 7.25, 1.5, -NaN};
  // Bits are compared because == calls 0.0 and -0.0 equal and never finds a NaN equal to itself.
  auto bits = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  for (uint32_t r : {1u, 2u, 5u, 9u})
    for (uint32_t c : {2u, 3u, 9u, 17u}) {
      Value* x = allocRealMat(r * c, r, c);
      // The largest has no NaN; the others have the negative one, some the positive one too.
      const bool withNaN = r * c < 9 * 17;
      // The step 7 shares no factor with 10 or 5, so the walk visits the whole pool before it
      // repeats. For r = 2 it starts at index 2 (1.5), then index 9 (the NaN).
      for (uint32_t k = 0; k < r * c; ++k) x->rdata[k] = pool[(k * 7 + r) % (withNaN ? 10 : 5)];
      // Position 13 exists from 14 elements on, hence the bound.
      if (withNaN && r * c > 13) x->rdata[13] = NaN;
      Value* got = columnrange_bf(x, attrs, nullptr);
      // Two rows even for a matrix of one row: range never returns its argument as sum does, but
      // gives that row as both smallest and largest.
      ASSERT_EQ(2u, got->nrows);
      ASSERT_EQ(c, got->ncols);
      for (uint32_t j = 0; j < c; ++j) {
        double lo = x->rdata[j], hi = lo;
        bool nan = false;
        for (uint32_t i = 0; i < r; ++i) {
          const double v = x->rdata[size_t(i) * c + j];
          nan |= std::isnan(v);
          // Strict comparison keeps the first of equal values, so a column 0.0, -0.0 keeps 0.0.
          // The isnan test lets a later number take over from a leading NaN.
          if (v < lo || std::isnan(lo)) lo = v;
          if (v > hi || std::isnan(hi)) hi = v;
        }
        if (nan) lo = hi = NaN;
        EXPECT_EQ(bits(lo), bits(got->rdata[j])) << r << "x" << c << " column " << j;
        // The largest values fill the second row, which starts c elements in.
        EXPECT_EQ(bits(hi), bits(got->rdata[c + j])) << r << "x" << c << " column " << j;
      }
    }
}

// What is refused depends on the builtin: the table above sums binaries by row, but var rejects
// them, and mean takes complex values while rowmax and range do not, as complex numbers have no
// order. The whole message is compared, so shared code must still report the name of the builtin
// that was called.
TEST_F(ReductionTest, UnhandledKindsNameTheBuiltin) {
  struct Case {
    Body body;
    const char* name;
    Value* x;
  } cases[] = {
      {sum_bf, "sum", vt::bigIntsOf(1, 1, {"5"})},
      {sum_bf, "sum", newStrMatCopy("abc")},
      {mean_bf, "mean", newStrMatCopy("abc")},
      {var_bf, "var", vt::byteMat(1, 2, {1, 0}, true)},
      {rowmax_bf, "rowmax", complex2x2()},
      {range_bf, "range", complex2x2()},
      {columnrange_bf, "columnrange", theEmptyMat()},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(endsWithError([&] { c.body(c.x, attrs, nullptr); })) << c.name;
    EXPECT_EQ(std::string("   Error: in  while calling '") + c.name + "' argument not in domain", lastErrorMessage());
    cleanTempMats();
  }
}

TEST_F(ReductionTest, StandardDeviationRootsTemporariesInPlaceOnly) {
  Value* x = vt::realMat(2, 2, {1, 2, 3, 6});
  Value* r = columnstddev_bf(x, attrs, nullptr);
  // The column variances are 2 and 8, and their roots 1.41421 and 2.82843. The status says that
  // the result is an unlinked temporary.
  EXPECT_EQ(MAT_TEMP, r->status);
  // A variance that is a shared value is never overwritten.
  Value* s = stddev_bf(newRealScalarMat(3), attrs, nullptr);
  // One element has variance zero, for which a shared zero value exists; the root must go into a
  // value of its own.
  EXPECT_NE(theFalseMat(), s);
  EXPECT_EQ(0.0, theFalseMat()->rdata[0]);
}

// ---- the skipnan maintainer ----

// A new record from the list line of the registered builtin.
Bfunc* built(int index) { return bfOf(getBf(index))->maintainer(BF_BUILD, nullptr, nullptr); }
// A record built on its own: its attribute names and inputs, shared by its spawns, go with it.
void freeBuilt(Bfunc* f) {
  // The names are plain indexes, so no function is needed to free the elements. This must wait
  // until every spawn of the record is gone, since spawns use the same Vector.
  freeVector(f->attrNames, nullptr);
  // Tells freeBfunc to take the inputs too; by default they are left, because other records may
  // share them.
  f->ownsInputs = 1;
  freeBfunc(f);
}
// The value still belongs to the record: a later change of the parameter may release it.
Value* skipnanValue(Bfunc* f) { return static_cast<Value*>(elementAt(f->attrValues, 0)); }

// One maintainer serves all eighteen; each record keeps its own line, so building again from
// any of them gives that builtin, not max.
TEST_F(ReductionTest, SharedMaintainerBuildsEveryRecordUnderItsOwnLine) {
  Bfunc* max = built(BF_INDEX_max);
  Bfunc* sum = built(BF_INDEX_sum);
  EXPECT_STREQ("sum", bfName(sum));
  EXPECT_EQ(sum_bf, sum->body);
  // The steps are common to both, yet the maintainers compare unequal because each also carries
  // its list line.
  EXPECT_EQ(max->maintainer.steps(), sum->maintainer.steps());
  EXPECT_FALSE(max->maintainer == sum->maintainer);
  Bfunc* rebuilt = sum->maintainer(BF_BUILD, nullptr, nullptr);
  EXPECT_STREQ("sum", bfName(rebuilt));
  EXPECT_EQ(sum_bf, rebuilt->body);
  freeBuilt(rebuilt);
  // Looked at after the rebuilt record is freed: that must not have touched the names and values
  // of the record it was built from.
  EXPECT_EQ(1u, sum->nparams);
  EXPECT_EQ(findFieldIndexByStr("skipnan"), indexAt(sum->attrNames, 0));
  EXPECT_EQ("integer scalar 1x1: 0", describe(skipnanValue(sum)));
  EXPECT_STREQ("max", bfName(max));
  freeBuilt(max);
  freeBuilt(sum);
}

TEST_F(ReductionTest, SpawnGivesZeroOrOneAndRefusesNonIntegers) {
  Bfunc* mean = built(BF_INDEX_mean);
  struct Case {
    Value* parm;
    const char* want;  // null: refused
  } cases[] = {
      {newRealScalarMat(5), "integer scalar 1x1: 1"},
      {newIntScalarMat(0), "integer scalar 1x1: 0"},
      {newIntScalarMat(-3), "integer scalar 1x1: 1"},
      {newRealScalarMat(2.5), nullptr},
      {newStrMatCopy("on"), nullptr},
  };
  for (const Case& c : cases) {
    Vector* parms = newVector(1);
    appendMatVecEntry(parms, c.parm);
    Bfunc* f = mean->maintainer(BF_SPAWN, mean, parms);
    // A refused spawn leaves the Vector with the caller, who frees it here. After a successful one
    // it belongs to the new record, and freeBfunc releases it along with that record.
    if (!c.want) {
      EXPECT_EQ(nullptr, f) << describe(c.parm);
      freeVector(parms, ucFreeMatrix);
      continue;
    }
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(c.want, describe(skipnanValue(f)));
    EXPECT_STREQ("mean", bfName(f));
    EXPECT_EQ(mean_bf, f->body);
    freeBfunc(f);
  }
  // Freed after its spawns, which share its attribute names.
  freeBuilt(mean);
}

TEST_F(ReductionTest, SetKeepsIntegersConvertsNumbersAndRefusesTheRest) {
  Bfunc* max = built(BF_INDEX_max);
  index_t skipnan = findFieldIndexByStr("skipnan");
  // Changing differs from spawning here: an integer scalar goes in untouched, so 7 stays 7 and
  // does not become 1, while the real 5 below is turned into integer 1.
  Value* seven = newIntScalarMat(7);
  EXPECT_EQ(max, changeBfParm(max, skipnan, seven));
  EXPECT_EQ(seven, skipnanValue(max));  // an integer scalar is kept as it is
  EXPECT_EQ(max, changeBfParm(max, skipnan, newRealScalarMat(5)));
  EXPECT_EQ("integer scalar 1x1: 1", describe(skipnanValue(max)));
  EXPECT_EQ(max, changeBfParm(max, skipnan, newRealScalarMat(0)));
  EXPECT_EQ("integer scalar 1x1: 0", describe(skipnanValue(max)));
  EXPECT_EQ(nullptr, changeBfParm(max, skipnan, newStrMatCopy("yes")));
  EXPECT_EQ(nullptr, changeBfParm(max, skipnan, newRealScalarMat(0.5)));
  // max has no parameter under this name, so the change is refused whatever the value.
  EXPECT_EQ(nullptr, changeBfParm(max, findFieldIndexByStr("p"), newIntScalarMat(1)));
  // Still the 0 set before the three refusals: a refused change leaves the old value in place.
  EXPECT_EQ("integer scalar 1x1: 0", describe(skipnanValue(max)));
  freeBuilt(max);
}

// The change works in place on the record in the table, so whoever looks the builtin up afterwards
// gets the new setting. The columns are (NaN, 2) and (1, 3): skipping gives 2 and 4.
TEST_F(ReductionTest, RegisteredBuiltinSharesTheChange) {
  Value* reg = getBf(findBuiltin(findSymbolIndex("columnsum")));
  Bfunc* f = bfOf(reg);
  index_t skipnan = findFieldIndexByStr("skipnan");
  ASSERT_EQ(f, changeBfParm(f, skipnan, newIntScalarMat(1)));
  Value* x = vt::realMat(2, 2, {NaN, 1, 2, 3});
  EXPECT_EQ("real matrix 1x2: 2 4", describe(f->body(x, f->attrValues, nullptr)));
  // Puts the default back for later users of the shared record, and shows that the NaN counts
  // again in the first column.
  ASSERT_EQ(f, changeBfParm(f, skipnan, newIntScalarMat(0)));
  EXPECT_EQ("real matrix 1x2: nan 4", describe(f->body(x, f->attrValues, nullptr)));
}

}  // namespace
