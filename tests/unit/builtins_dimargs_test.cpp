// Size arguments of constructors: counts, pairs, element kinds from domain builtins, dimension
// vectors, the tiling arguments of reptile, and their errors.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "runtime/frames/bftable.h"
#include "library/support/dimargs.h"
#include "core/exits.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "support/builtin_records.h"
#include "support/command_fixtures.h"
#include "support/recent_lines.h"
#include "support/tree_text.h"
#include "support/value_makers.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

// Feeds size arguments straight to the readers that constructors use and checks what comes back
// through their output parameters. Up to two significant sizes come back as rows and columns with
// a null result; three or more come back as a vector of strides that the caller must free, with
// the element total in the rows output. Bad sizes end the command with an error, so those calls go
// through a helper that catches it and hands back the last screen line. The last test covers two
// users of the same rules, one for tiling and one that allocates the result.
class DimArgsTest : public ParsedCommandTest {};

// The newest screen line after f ended the command with an error.
std::string raised(const std::function<void()>& f) {
  // A call that succeeds gives a text matching none of the expected messages, so a missing error
  // fails the caller's search.
  if (!endsWithError(f)) return "no error";
  std::vector<std::string> lines = recentLines(1);
  return lines.empty() ? "" : lines.back();
}

// A domain builtin of the given name (only its name is read).
Value* domainNamed(const char* name) {
  return newBfMat(makeTestBuiltin(name, [](Value*, Vector*, PcNode*) { return theTrueMat(); }, nullptr));
}

// Copies the strides into a plain vector for comparison; v stays the caller's to free.
std::vector<int> strides(Vector* v) {
  std::vector<int> out;
  for (uint32_t i = 0; i < v->count; ++i) out.push_back(indexAt(v, i));
  return out;
}

TEST_F(DimArgsTest, TwoDimensionalSizesAndElementKinds) {
  struct Case { const char* name; Value* x; uint32_t rows, cols; char letter; };
  // A lone count n means n by 1. Ones at the end are dropped before sizes are counted, so {2, 3,
  // 1, 1} is still 2 by 3 and {7, 1, 1} is 7 by 1, neither giving strides. The letter is D when no
  // domain is passed, the domain's own letter for _Z or _C, and the character '0' for another
  // builtin.
  const Case cases[] = {
      {"real count", realRow({5}), 5, 1, 'D'},
      {"integer count", intRow({5}), 5, 1, 'D'},
      {"byte count", byteRow({5}), 5, 1, 'D'},
      {"real pair", realRow({3, 4}), 3, 4, 'D'},
      {"integer pair", intRow({3, 4}), 3, 4, 'D'},
      {"byte pair", byteRow({3, 4}), 3, 4, 'D'},
      {"two arguments", vlist({realRow({3}), intRow({4})}), 3, 4, 'D'},
      {"range 2:3", newRngMat(1, 2, 2, 1), 2, 3, 'D'},
      {"domain alone", domainNamed("_Z"), 1, 1, 'Z'},
      {"count and domain", vlist({realRow({3}), domainNamed("_Z")}), 3, 1, 'Z'},
      {"pair and domain", vlist({realRow({3}), realRow({4}), domainNamed("_C")}), 3, 4, 'C'},
      {"other builtin", domainNamed("bftest_other"), 1, 1, '0'},
      {"trailing ones", realRow({2, 3, 1, 1}), 2, 3, 'D'},
      {"all ones", realRow({1, 1, 1}), 1, 1, 'D'},
      {"one big size", realRow({7, 1, 1}), 7, 1, 'D'},
  };
  for (const Case& c : cases) {
    // Starting values that no case expects, so an output left unwritten shows up as a failure.
    uint32_t rows = 99, cols = 99;
    char letter = 'x';
    EXPECT_EQ(extractMatDims(c.x, &rows, &cols, 1, nullptr, &letter), nullptr) << c.name;
    EXPECT_EQ(rows, c.rows) << c.name;
    EXPECT_EQ(cols, c.cols) << c.name;
    EXPECT_EQ(letter, c.letter) << c.name;
  }
}

TEST_F(DimArgsTest, ThreeOrMoreSizesGiveStridesOrNothing) {
  uint32_t rows = 99, cols = 99;
  char letter = 'x';
  // Each stride is the product of the sizes after it: for 2, 3, 4 that is 3*4 = 12, then 4, then
  // 1. The total 2*3*4 = 24 goes to rows, and cols is 0.
  Vector* v = extractMatDims(realRow({2, 3, 4}), &rows, &cols, 1, nullptr, &letter);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(strides(v), (std::vector<int>{12, 4, 1}));
  EXPECT_EQ(rows, 24u);
  EXPECT_EQ(cols, 0u);
  // The null character here, unlike the printable '0' that a builtin other than a domain gives.
  EXPECT_EQ(letter, 0);
  freeVector(v, nullptr);  // the caller owns the vector

  v = extractMatDims(vlist({realRow({3}), intRow({4}), realRow({5})}), &rows, &cols, 1, nullptr, &letter);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(strides(v), (std::vector<int>{20, 5, 1}));
  EXPECT_EQ(rows, 60u);
  freeVector(v, nullptr);

  // Trailing ones go, leading ones stay.
  v = extractMatDims(realRow({1, 2, 3, 1}), &rows, &cols, 1, nullptr, &letter);
  ASSERT_NE(v, nullptr);
  // The sizes 1, 2, 3, 1 are read as 1, 2, 3, hence strides 2*3 = 6, 3 and 1.
  EXPECT_EQ(strides(v), (std::vector<int>{6, 3, 1}));
  freeVector(v, nullptr);

  // Without multidimensional sizes every output still says "nothing read".
  rows = cols = 99;
  letter = 'x';
  // With the flag at 0, three sizes raise no error. The null result looks the same as for a plain
  // matrix, so rows being 0 is what tells the caller that no sizes were read.
  EXPECT_EQ(extractMatDims(realRow({2, 3, 4}), &rows, &cols, 0, nullptr, &letter), nullptr);
  EXPECT_EQ(rows, 0u);
  EXPECT_EQ(cols, 0u);
  EXPECT_EQ(letter, 0);
  EXPECT_EQ(extractMatDims(theEmptyMat(), &rows, &cols, 0, nullptr, &letter), nullptr);
  EXPECT_EQ(rows, 0u);
  EXPECT_EQ(letter, 0);
}

TEST_F(DimArgsTest, BadSizesRaiseTheDimensionErrors) {
  // Each value is built by a function when its turn comes, so none has to outlast the error raised
  // by an earlier case.
  struct Case { const char* name; std::function<Value*()> x; const char* message; };
  // The wording depends on the form. A pair in one value reports both sizes, while separate
  // arguments report just the bad one. In a longer vector a bad first size says "value" and a bad
  // last one "values". In the last case each size is fine alone, but 65536*65536*2 = 2^33 elements
  // are too many.
  const Case cases[] = {
      {"zero", [] { return realRow({0}); }, "Error: invalid matrix dimension value 0"},
      {"negative", [] { return realRow({-2}); }, "Error: invalid matrix dimension value -2"},
      {"fraction", [] { return realRow({2.5}); }, "Error: invalid matrix dimension value 2.5"},
      {"infinite", [] { return realRow({HUGE_VAL}); }, "Error: invalid matrix dimension value inf"},
      {"past 32 bits", [] { return realRow({4294967296.0}); }, "Error: invalid matrix dimension value 4.29497e+09"},
      {"zero integer", [] { return intRow({0}); }, "Error: invalid matrix dimension value 0"},
      {"zero byte", [] { return byteRow({0}); }, "Error: invalid matrix dimension value 0"},
      {"string", [] { return str("3"); }, "Error: invalid matrix dimension value type 'string'"},
      {"real pair", [] { return realRow({3, 0}); }, "Error: invalid matrix dimension values rows = 3, columns = 0"},
      {"integer pair", [] { return intRow({0, 2}); }, "Error: invalid matrix dimension values rows = 0, columns = 2"},
      {"range 0:1", [] { return newRngMat(1, 2, 0, 1); }, "Error: invalid matrix dimension values type 'even spaced vector'"},
      {"bad second argument", [] { return vlist({realRow({3}), realRow({0.5})}); }, "Error: invalid matrix dimension value 0.5"},
      {"bad count before a domain", [] { return vlist({str("x"), domainNamed("_Z")}); }, "Error: invalid matrix dimension value type 'string'"},
      {"bad last size", [] { return realRow({2, 3, 0.5}); }, "Error: invalid matrix dimension values type 'real matrix'"},
      {"bad first size", [] { return realRow({0.5, 3, 3}); }, "Error: invalid matrix dimension value type 'real matrix'"},
      {"empty", [] { return theEmptyMat(); }, "Error: invalid matrix dimension value type 'null'"},
      {"too many elements", [] { return realRow({65536, 65536, 2}); }, "Attempt to allocate"},
  };
  for (const Case& c : cases) {
    uint32_t rows, cols;
    char letter;
    Value* x = c.x();
    EXPECT_NE(raised([&] { extractMatDims(x, &rows, &cols, 1, nullptr, &letter); }).find(c.message), std::string::npos)
        << c.name << ": " << recentLines(1).back();
  }
  // A bad first size of a dimension vector is reported without the expression's place.
  PcNode* node = newPcNode(OP_BF_CALL, 0, 0, 7);
  uint32_t rows, cols;
  char letter;
  Value* x = realRow({0.5, 3, 3});
  // Position 3 means that only three characters stand before the message, which leaves no room for
  // a place even though a node was passed.
  EXPECT_EQ(raised([&] { extractMatDims(x, &rows, &cols, 1, node, &letter); }).find("Error: invalid"), 3u);
}

TEST_F(DimArgsTest, TilingArgumentsAndNumericalResults) {
  Value* x = realRow({1, 2});
  Value* value = nullptr;
  uint32_t m = 99, n = 99;
  EXPECT_EQ(extractRepMatDims(vlist({x, realRow({2}), intRow({3})}), &value, &m, &n, nullptr), nullptr);
  // The value to tile is handed back as the same object, not a copy.
  EXPECT_EQ(value, x);
  EXPECT_EQ(m, 2u);
  EXPECT_EQ(n, 3u);
  value = nullptr;
  EXPECT_EQ(extractRepMatDims(vlist({x, realRow({2, 3})}), &value, &m, &n, nullptr), nullptr);
  EXPECT_EQ(value, x);
  EXPECT_EQ(m, 2u);
  EXPECT_EQ(n, 3u);
  Vector* v = extractRepMatDims(vlist({x, realRow({2, 3, 4})}), &value, &m, &n, nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(m, 24u);
  freeVector(v, nullptr);
  // A bare value instead of a list counts as one argument.
  EXPECT_NE(raised([&] { extractRepMatDims(x, &value, &m, &n, nullptr); })
                .find("calling 'reptile' with 1 arguments, should be between 2 and 3"),
            std::string::npos);
  Value* four = vlist({x, x, x, x});
  EXPECT_NE(raised([&] { extractRepMatDims(four, &value, &m, &n, nullptr); }).find("with 4 arguments"),
            std::string::npos);

  // The sizes decide the kind of result: two give a real matrix, a domain alone gives 1 by 1 and
  // so a scalar, and three give the multidimensional kind with all 24 elements in len.
  Value* r = allocateNumericalMat(vlist({realRow({2}), realRow({3})}), nullptr);
  EXPECT_EQ(r->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(r->nrows, 2u);
  EXPECT_EQ(r->ncols, 3u);
  r = allocateNumericalMat(domainNamed("_Z"), nullptr);
  EXPECT_EQ(r->l2type, L2_REAL_SCALAR);
  r = allocateNumericalMat(realRow({2, 3, 4}), nullptr);
  EXPECT_EQ(r->l2type, L2_RMDM);
  EXPECT_EQ(r->len, 24u);
  // Each size fits in 32 bits, but the product 8589934588 does not, so the refusal concerns the
  // element count.
  Value* huge = vlist({realRow({2147483647}), realRow({4})});
  EXPECT_NE(raised([&] { allocateNumericalMat(huge, nullptr); }).find("Attempt to allocate"), std::string::npos);
}

}  // namespace
