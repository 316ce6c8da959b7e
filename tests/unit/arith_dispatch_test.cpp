// Operator tables: one probe per cell of every table, the kinds of the last storage class
// and the undefined-operation errors.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/class_tables.h"
#include "core/exits.h"
#include "support/operator_cells.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/bigint.h"
#include "values/element.h"
#include "values/construct.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// Checks the operator tables by running small probes through them and comparing the result's kind
// and elements with a plain computation over doubles. The probe lists follow the table order, so
// in a table of 25 cells the left operand is entry cell / 5 and the right one entry cell % 5. The
// reference functions read operands through realsOf, which hides how a kind stores its elements,
// and expectValues reads the result the same way. The later tests go below the storage class, to
// the kinds that share the last one, and expectUndefined covers the pairs an operator refuses.
class ArithDispatchTest : public vt::ValuesTest {};

// Any value of the kinds built here, read as reals in row-major order.
std::vector<double> realsOf(Value* m) {
  std::vector<double> v;
  for (uint32_t k = 0; k < m->len; ++k) {
    switch (m->l2type) {
      case L2_INT_SCALAR: case L2_INT_MATRIX: v.push_back(intData(m)[k]); break;
      case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: v.push_back(byteData(m)[k]); break;
      // A range stores its start and step, so element k is computed: rng(2, 2, 1, 1) reads as 1,
      // 2, 3, 4.
      case L2_RANGE: v.push_back(m->rdata[0] + k * m->rdata[1]); break;
      // Read through the entry function because a band does not store its implied zeros, so
      // rdata[k] would not be element k.
      case L2_BAND: v.push_back(mat_entry_fun[L2_BAND](m, k)); break;
      case L2_BIGINT: v.push_back(mpz_get_d(static_cast<BigInt**>(m->xdata)[k])); break;
      // Real matrices and the structured kinds made here keep their elements in full, row by row,
      // so they are read directly.
      default: v.push_back(m->rdata[k]); break;
    }
  }
  return v;
}

Value* rng(uint32_t r, uint32_t c, double start, double step) { return newRngMat(r, c, start, step); }

// Builds a full real matrix and then changes its tags, so dispatch sends it to the last storage
// class. Nothing checks the elements against the kind: the caller must supply the zeros of a
// triangle or the equal mirrored elements of a symmetric matrix.
Value* structured(L2Type kind, uint32_t n, std::initializer_list<double> xs) {
  Value* m = vt::realMat(n, n, xs);
  m->l1type = L1_PF;
  m->l2type = kind;
  return m;
}

// Reference results over reals: element-wise with a one-element side spread, and the
// matrix product with a one-element side scaling.
std::vector<double> refElementwise(Value* a, Value* b, char op) {
  std::vector<double> x = realsOf(a), y = realsOf(b), r;
  size_t n = std::max(x.size(), y.size());
  for (size_t k = 0; k < n; ++k) {
    // A side of one element meets each element of the other, so 2.5 with {1, 2, 3} gives three
    // results. Otherwise both sides need the same length, since k indexes both without a check.
    double l = x.size() == 1 ? x[0] : x[k], rr = y.size() == 1 ? y[0] : y[k];
    r.push_back(op == '+' ? l + rr : op == '-' ? l - rr : l * rr);
  }
  return r;
}

std::vector<double> refProduct(Value* a, Value* b) {
  // A one-element side scales the other instead of taking part in a matrix product, so its shape
  // need not conform.
  if (a->len == 1 || b->len == 1) return refElementwise(a, b, '*');
  std::vector<double> x = realsOf(a), y = realsOf(b), r(size_t(a->nrows) * b->ncols, 0.0);
  // Storage is row by row, so element (i, j) sits at i * ncols + j. The columns of a must equal
  // the rows of b, which the square probes ensure.
  for (uint32_t i = 0; i < a->nrows; ++i)
    for (uint32_t j = 0; j < b->ncols; ++j)
      for (uint32_t k = 0; k < a->ncols; ++k) r[i * b->ncols + j] += x[i * a->ncols + k] * y[k * b->ncols + j];
  return r;
}

// One operand of each storage class, in table order RS, RM, IS, IM, PF (a range).
std::vector<Value*> rowProbes() {
  return {vt::realMat(1, 1, {2.5}), vt::realMat(1, 3, {1, 2, 3}), newIntScalarMat(3),
          vt::intMat(1, 3, {10, 20, 30}), rng(1, 3, 1, 2)};
}
// The product tables need square operands: two 2x2 matrices conform, while two of the 1x3 row
// probes would not. The range holds 1, 2, 3, 4.
std::vector<Value*> squareProbes() {
  return {vt::realMat(1, 1, {2.5}), vt::realMat(2, 2, {1, 2, 3, 4}), newIntScalarMat(3),
          vt::intMat(2, 2, {5, 6, 7, 8}), rng(2, 2, 1, 1)};
}

// Short names for the five result kinds, so that the tables below can be read as 5x5 grids with
// the left operand choosing the row.
constexpr L2Type RS = L2_REAL_SCALAR, RM = L2_REAL_MATRIX, IS = L2_INT_SCALAR,
                 IM = L2_INT_MATRIX, RN = L2_RANGE;

// Kinds of the results of + and - by cell; ranges stay ranges with scalars and ranges.
const L2Type kSumKinds[25] = {RS, RM, RS, RM, RN, RM, RM, RM, RM, RM, RS, RM, IS,
                              IM, RN, RM, RM, IM, IM, RM, RN, RM, RN, RM, RN};
// The same as for sums except in the last cell. Two ranges added stay evenly spaced, but their
// matrix product need not be, so range times range gives a real matrix.
const L2Type kMpyKinds[25] = {RS, RM, RS, RM, RN, RM, RM, RM, RM, RM, RS, RM, IS,
                              IM, RN, RM, RM, IM, IM, RM, RN, RM, RN, RM, RM};

// The size is asserted first because the loop indexes both vectors with k. The comparison allows
// for rounding in the last places, but NaN equals nothing, so results that may hold NaN are
// compared by their own test.
void expectValues(Value* res, const std::vector<double>& want, const std::string& where) {
  std::vector<double> got = realsOf(res);
  ASSERT_EQ(got.size(), want.size()) << where;
  for (size_t k = 0; k < got.size(); ++k) EXPECT_DOUBLE_EQ(got[k], want[k]) << where << " @" << k;
}

// A refusal has two parts, the jump back to the command loop and the message that names the
// operator. Both are checked, so a kernel that throws for some other reason does not pass.
void expectUndefined(const std::function<void()>& call, const std::string& opName,
                     const std::string& where) {
  EXPECT_THROW(call(), CommandLoopJump) << where;
  EXPECT_TRUE(recentLinesContain("Error: '" + opName + "' cannot be evaluated", 2)) << where;
}

}  // namespace

// The plain and the q tables are held to the same kinds and values, and the result must be a
// temporary.
TEST_F(ArithDispatchTest, EveryCellOfThePlusMinusAndProductTablesGivesItsKindAndValues) {
  struct Table { const OprFunc* cells; char op; const L2Type* kinds; bool square; const char* name; };
  const Table tables[] = {
      {sumfun, '+', kSumKinds, false, "sumfun"},   {subfun, '-', kSumKinds, false, "subfun"},
      {qsumfun, '+', kSumKinds, false, "qsumfun"}, {qsubfun, '-', kSumKinds, false, "qsubfun"},
      {mpyfun, '*', kMpyKinds, true, "mpyfun"},    {qmpyfun, '*', kMpyKinds, true, "qmpyfun"},
  };
  for (const Table& t : tables) {
    for (int cell = 0; cell < 25; ++cell) {
      // Fresh operands are built for each cell, so one cell's result cannot affect the next.
      std::vector<Value*> p = t.square ? squareProbes() : rowProbes();
      for (Value* m : p) linkMat(m);  // held elsewhere: no kernel may reuse them
      // Cell 14, for example, takes probe 2 on the left, the integer scalar, and probe 4 on the
      // right, the range; the sum table expects a range there.
      Value* a = p[cell / 5];
      Value* b = p[cell % 5];
      Value* res = t.cells[cell](a, b, nullptr);
      std::string where = std::string(t.name) + " cell " + std::to_string(cell);
      EXPECT_EQ(res->l2type, t.kinds[cell]) << where;
      EXPECT_EQ(res->status, MAT_TEMP) << where;
      // The reference is computed from a and b after the kernel has run, which is why the operands
      // were linked: one overwritten by the kernel would spoil the expected values.
      expectValues(res, t.op == '*' ? refProduct(a, b) : refElementwise(a, b, t.op), where);
    }
  }
}

// With a one-element side, element-wise and matrix products agree, so the two tables must hold the
// same function. With two 2x2 operands they differ: {5, 6, 7, 8} with {1, 2, 3, 4} starts with 5
// element-wise, but with 5*1 + 6*3 = 23 as a matrix product.
TEST_F(ArithDispatchTest, ElementwiseProductReusesTheProductOnlyWhereAScalarTakesPart) {
  for (int cell = 0; cell < 25; ++cell) {
    std::vector<Value*> p = squareProbes();
    Value* a = p[cell / 5];
    Value* b = p[cell % 5];
    bool scalarSide = a->len == 1 || b->len == 1;
    std::string where = "dmufun cell " + std::to_string(cell);
    if (scalarSide) {
      EXPECT_EQ(dmufun[cell], mpyfun[cell]) << where;
      expectValues(tableCell<dmufun>(a, b, nullptr), refProduct(a, b), where);
    } else {
      expectValues(tableCell<dmufun>(a, b, nullptr), refElementwise(a, b, '*'), where);
    }
  }
}

// Element by element over every cell: two integer classes truncate, any real side is IEEE;
// remainders take the dividend's sign, as fmod does for integers too.
TEST_F(ArithDispatchTest, QuotientsRemaindersAndElementPowersOfEveryCell) {
  struct Entry { Value* (*entry)(Value*, Value*, PcNode*); char op; const char* name; };
  const Entry entries[] = {
      {tableCell<ddvfun>, '/', "./"}, {tableCell<modfun>, '%', "%"}, {tableCell<dpwfun>, '^', ".^"}};
  for (const Entry& e : entries) {
    for (int cell = 0; cell < 25; ++cell) {
      std::vector<Value*> p = squareProbes();
      for (Value* m : p) linkMat(m);
      Value* a = p[cell / 5];
      Value* b = p[cell % 5];
      // Truncation needs both sides to be of an integer class; one real side makes the quotient a
      // real one.
      const bool ints = (a->l1type == L1_IS || a->l1type == L1_IM) && (b->l1type == L1_IS || b->l1type == L1_IM);
      std::vector<double> x = realsOf(a), y = realsOf(b), want;
      for (size_t k = 0; k < std::max(x.size(), y.size()); ++k) {
        double l = x.size() == 1 ? x[0] : x[k], r = y.size() == 1 ? y[0] : y[k];
        // The integer matrix {5, 6, 7, 8} over the integer scalar 3 gives 1, 2, 2, 2, but over the
        // real 2.5 it starts with exactly 2. The largest integer power tried, 8^8 = 16777216, fits
        // in 32 bits, so wrapping plays no part in the reference.
        want.push_back(e.op == '/' ? (ints ? std::trunc(l / r) : l / r)
                       : e.op == '%' ? std::fmod(l, r) : std::pow(l, r));
      }
      Value* res = e.entry(a, b, nullptr);
      std::string where = std::string(e.name) + " cell " + std::to_string(cell);
      EXPECT_EQ(res->status, MAT_TEMP) << where;
      expectValues(res, want, where);
    }
  }
}

// A quotient by a number keeps a range or a structured kind while the zeros it implies stay
// zeros; a divisor of zero or NaN gives an ordinary matrix holding the quotients.
TEST_F(ArithDispatchTest, QuotientsByANumberKeepTheKindWhereItStillHolds) {
  const double nan = std::nan("");
  // The make functions build the operand when its case is reached. The field by is the divisor,
  // passed as a real scalar, and kind is the result kind expected.
  struct Case { const char* what; std::function<Value*()> make; double by; L2Type kind; };
  // The range -1, 0, 1 over 0 gives minus infinity, NaN and infinity, which no start and step can
  // describe. A triangle over 0 turns its implied zeros into NaN and so loses its kind. A
  // symmetric matrix over 0 stays symmetric, because mirrored elements are equal and have equal
  // quotients.
  const Case cases[] = {
      {"range", [] { return rng(1, 3, 1, 1); }, 2, L2_RANGE},
      {"range by 0", [] { return rng(1, 3, -1, 1); }, 0, L2_REAL_MATRIX},
      {"upper", [] { return structured(L2_UPPER, 2, {1, 2, 0, 3}); }, -2, L2_UPPER},
      {"upper by 0", [] { return structured(L2_UPPER, 2, {1, 2, 0, 3}); }, 0, L2_REAL_MATRIX},
      {"lower by NaN", [] { return structured(L2_LOWER, 2, {1, 0, 2, 3}); }, nan, L2_REAL_MATRIX},
      {"symmetric by 0", [] { return structured(L2_SYMM, 2, {1, 2, 2, 3}); }, 0, L2_SYMM},
      {"processed", [] { return structured(L2_PROCESSED, 2, {1, 2, 3, 4}); }, 2, L2_REAL_MATRIX},
  };
  for (const Case& c : cases) {
    Value* x = c.make();
    // The elements are copied before the division, so the expected values hold even if the kernel
    // reuses x.
    std::vector<double> want = realsOf(x);
    for (double& v : want) v /= c.by;
    Value* res = getMatSlash(x, vt::realMat(1, 1, {c.by}), nullptr);
    EXPECT_EQ(res->l2type, c.kind) << c.what;
    std::vector<double> got = realsOf(res);
    ASSERT_EQ(got.size(), want.size()) << c.what;
    for (size_t k = 0; k < got.size(); ++k) {
      // NaN does not compare equal to itself, so an expected NaN is tested for by kind and the
      // numeric comparison is skipped.
      if (std::isnan(want[k])) {
        EXPECT_TRUE(std::isnan(got[k])) << c.what << " @" << k;
        continue;
      }
      EXPECT_DOUBLE_EQ(got[k], want[k]) << c.what << " @" << k;
      // A kept triangle's other half holds plain zeros, not -0 from a negative divisor.
      if (want[k] == 0 && c.kind != L2_REAL_MATRIX) {
        // The comparison above takes -0 and 0 as equal, so the sign needs its own check. In the
        // case of the upper triangle over -2, plain division would give 0 / -2 = -0 below the
        // diagonal.
        EXPECT_FALSE(std::signbit(got[k])) << c.what << " @" << k;
      }
    }
  }
  // Divided element by element, mirrored pairs of two symmetric matrices give equal quotients, so
  // the kind is kept. Two upper triangles divide 0 by 0 below the diagonal, and that NaN does not
  // fit a triangle.
  Value* s = structured(L2_SYMM, 2, {1, 2, 2, 4});
  EXPECT_EQ(tableCell<ddvfun>(s, s, nullptr)->l2type, L2_SYMM);
  EXPECT_EQ(tableCell<ddvfun>(structured(L2_UPPER, 2, {1, 2, 0, 3}), structured(L2_UPPER, 2, {1, 2, 0, 3}),
                              nullptr)->l2type,
            L2_REAL_MATRIX);
}

// A matrix exponent is never taken, and the systems of / and \ need matching sizes.
TEST_F(ArithDispatchTest, MatrixExponentsAndUnmatchedSystemsAreRefused) {
  for (int cell = 0; cell < 25; ++cell) {
    std::vector<Value*> p = squareProbes();
    // Columns 1 and 3 are the real and the integer matrix as exponent. They are refused whatever
    // the base is, scalar bases included; the other three columns are skipped.
    if (cell % 5 != 1 && cell % 5 != 3) continue;
    expectUndefined([&] { getMatPow(p[cell / 5], p[cell % 5], nullptr); }, "^",
                    "powfun cell " + std::to_string(cell));
  }
  Value* row = vt::realMat(1, 3, {1, 2, 3});
  Value* square = vt::intMat(2, 2, {1, 0, 0, 1});
  EXPECT_THROW(getMatSlash(row, square, nullptr), CommandLoopJump);
  EXPECT_THROW(getMatBsl(square, row, nullptr), CommandLoopJump);
  // Two integers have no infinity to fall back on, so a zero divisor is an error here, while a
  // real division by 0 yields infinities or NaN.
  EXPECT_THROW(tableCell<ddvfun>(newIntScalarMat(1), newIntScalarMat(0), nullptr), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("divide by zero", 2));
}

TEST_F(ArithDispatchTest, UnaryTablesNegateAndTransposeEveryStorageClass) {
  std::vector<Value*> p = {vt::realMat(1, 1, {2.5}), vt::realMat(2, 3, {1, 2, 3, 4, 5, 6}),
                            newIntScalarMat(-7), vt::intMat(2, 3, {1, 2, 3, 4, 5, 6}),
                            rng(1, 3, 1, 2)};
  // These kinds serve both operators: negating or transposing keeps the kind of each probe, ranges
  // included.
  const L2Type negKinds[5] = {RS, RM, IS, IM, RN};
  // The 2x3 matrix 1 to 6 becomes 3x2 and reads 1, 4, 2, 5, 3, 6. A row range becomes a column
  // with its elements in the same order, so it can stay a range.
  const std::vector<double> trsWant[5] = {{2.5}, {1, 4, 2, 5, 3, 6}, {-7}, {1, 4, 2, 5, 3, 6}, {1, 3, 5}};
  for (int c = 0; c < 5; ++c) {
    Value* n = getMatNeg(p[c], nullptr);
    EXPECT_EQ(n->l2type, negKinds[c]) << c;
    // The operand is read after it has been negated and is used again for the transpose, so this
    // passes only while getMatNeg leaves it unchanged.
    std::vector<double> want = realsOf(p[c]);
    for (double& x : want) x = -x;
    expectValues(n, want, "negfun " + std::to_string(c));
    Value* t = getMatTrs(p[c], nullptr);
    EXPECT_EQ(t->l2type, negKinds[c]) << c;
    EXPECT_EQ(t->nrows, p[c]->ncols) << c;
    EXPECT_EQ(t->ncols, p[c]->nrows) << c;
    expectValues(t, trsWant[c], "trsfun " + std::to_string(c));
  }
}

// Kinds of the last class with a real scalar, an integer scalar and a real matrix on either
// side: what each operator makes of them, or that it refuses them (kinds whose kernels are
// built elsewhere).
TEST_F(ArithDispatchTest, LastClassKindsAreHandledOrRefusedByKind) {
  // The kind count is not itself a kind, so it can mark a refused operation in a table of result
  // kinds.
  constexpr L2Type NO = L2_KIND_COUNT;  // undefined
  constexpr L2Type SY = L2_SYMM, UP = L2_UPPER, LO = L2_LOWER, BG = L2_BIGINT;
  // Columns: PF+RS RS+PF PF+IS IS+PF PF+RM RM+PF PF-RS RS-PF PF-IS IS-PF PF*RS RS*PF.
  struct Case { const char* what; std::function<Value*()> make; std::vector<L2Type> kinds; };
  const std::vector<L2Type> none(12, NO);
  // Adding a scalar to a triangle fills its zeros, so the kind is lost, while scaling keeps them.
  // Symmetry survives both, yet symmetric plus an integer scalar is expected as an ordinary matrix
  // although the difference stays symmetric. Bytes and binary digits give integers with an integer
  // scalar and reals with a real one.
  const Case cases[] = {
      {"range", [] { return rng(1, 2, 1, 1); }, {RN, RN, RN, RN, RM, RM, RN, RN, RN, RN, RN, RN}},
      {"byte", [] { return vt::byteMat(1, 2, {1, 2}); }, {RM, RM, IM, IM, RM, RM, RM, RM, IM, IM, RM, RM}},
      {"binary", [] { return vt::byteMat(1, 2, {1, 0}, true); }, {RM, RM, IM, IM, RM, RM, RM, RM, IM, IM, RM, RM}},
      {"upper", [] { return structured(L2_UPPER, 2, {1, 2, 0, 3}); }, {RM, RM, RM, RM, RM, RM, RM, RM, RM, RM, UP, UP}},
      {"lower", [] { return structured(L2_LOWER, 2, {1, 0, 2, 3}); }, {RM, RM, RM, RM, RM, RM, RM, RM, RM, RM, LO, LO}},
      {"symmetric", [] { return structured(L2_SYMM, 2, {1, 2, 2, 3}); }, {SY, SY, RM, RM, RM, RM, SY, SY, SY, SY, SY, SY}},
      {"processed", [] { return structured(L2_PROCESSED, 2, {1, 2, 3, 4}); }, {RM, RM, RM, RM, RM, RM, RM, RM, RM, RM, RM, RM}},
      {"band", [] {
         // With both widths 0 the band is just the diagonal, so two stored numbers describe the
         // 2x2 matrix {1, 0, 0, 2}.
         Value* m = newBandMat(2, 0, 0);
         m->rdata[0] = 1;
         m->rdata[1] = 2;
         return m;
       }, {RM, RM, RM, RM, RM, RM, RM, RM, RM, RM, L2_BAND, L2_BAND}},
      {"big integer", [] { return vt::bigIntsOf(1, 2, {"1", "2"}); }, {RM, RM, BG, BG, RM, RM, RM, RM, BG, BG, RM, RM}},
      {"null", [] { return theNullMat(); }, none},
  };
  for (const Case& c : cases) {
    Value* x = c.make();
    Value* s = vt::realMat(1, 1, {2});
    Value* k = newIntScalarMat(2);
    // The matrix operand takes the shape of x, 2x2 or 1x2, so that a refusal can come from the
    // kind alone and not from the sizes.
    Value* m = x->nrows == 2 && x->ncols == 2 ? vt::realMat(2, 2, {1, 1, 1, 1}) : vt::realMat(1, 2, {1, 1});
    // The elements of x as a plain real value, for the reference results.
    Value* dense = x;
    if (x->l2type == L2_BAND) dense = vt::realMat(2, 2, {1, 0, 0, 2});
    if (x->l2type == L2_BIGINT) dense = vt::realMat(1, 2, {1, 2});
    struct Probe { OprFunc f; Value* l; Value* r; char op; };
    // The probes stand in the order of the kinds' columns, since kinds[i] is the expectation for
    // probes[i]; the two lists must be changed together.
    const Probe probes[12] = {
        {sumPF_RS, x, s, '+'}, {sumRS_PF, s, x, '+'}, {sumPF_IS, x, k, '+'}, {sumIS_PF, k, x, '+'},
        {sumPF_RM, x, m, '+'}, {sumRM_PF, m, x, '+'}, {subPF_RS, x, s, '-'}, {subRS_PF, s, x, '-'},
        {subPF_IS, x, k, '-'}, {subIS_PF, k, x, '-'}, {mpyPF_RS, x, s, '*'}, {mpyRS_PF, s, x, '*'},
    };
    for (int i = 0; i < 12; ++i) {
      const Probe& p = probes[i];
      std::string where = std::string(c.what) + " probe " + std::to_string(i);
      if (c.kinds[i] == NO) {
        expectUndefined([&] { p.f(p.l, p.r, nullptr); }, std::string(1, p.op), where);
        continue;
      }
      Value* res = p.f(p.l, p.r, nullptr);
      EXPECT_EQ(res->l2type, c.kinds[i]) << where;
      // Whichever side is x is replaced by its dense form for the reference, so the operand order
      // is kept for the differences.
      expectValues(res, refElementwise(p.l == x ? dense : p.l, p.r == x ? dense : p.r, p.op), where);
    }
  }
}

// A pair of equal kinds can keep its kind, while the mixed pairs here give a real matrix or are
// refused. The ranges 1, 2, 3, 4 and 0, 2, 4, 6 add up to 1, 4, 7, 10, again evenly spaced.
TEST_F(ArithDispatchTest, TwoValuesOfTheLastClassGoByTheirKindPair) {
  struct Case { const char* what; std::function<Value*()> a, b; L2Type plus, times; };
  constexpr L2Type NO = L2_KIND_COUNT;
  const Case cases[] = {
      {"range range", [] { return rng(2, 2, 1, 1); }, [] { return rng(2, 2, 0, 2); }, RN, RM},
      {"byte upper", [] { return vt::byteMat(2, 2, {1, 2, 3, 4}); },
       [] { return structured(L2_UPPER, 2, {1, 2, 0, 3}); }, RM, RM},
      {"range byte", [] { return rng(2, 2, 1, 1); }, [] { return vt::byteMat(2, 2, {1, 2, 3, 4}); }, RM, RM},
      {"symmetric binary", [] { return structured(L2_SYMM, 2, {1, 2, 2, 1}); },
       [] { return vt::byteMat(2, 2, {1, 0, 0, 1}, true); }, RM, RM},
      {"byte byte", [] { return vt::byteMat(2, 2, {1, 2, 3, 4}); }, [] { return vt::byteMat(2, 2, {5, 6, 7, 8}); },
       L2_BYTE_MATRIX, L2_BYTE_MATRIX},
      {"binary binary", [] { return vt::byteMat(2, 2, {1, 0, 1, 1}, true); },
       [] { return vt::byteMat(2, 2, {1, 1, 0, 1}, true); }, L2_BINARY_MATRIX, L2_BINARY_MATRIX},
      {"upper lower", [] { return structured(L2_UPPER, 2, {1, 2, 0, 3}); },
       [] { return structured(L2_LOWER, 2, {1, 0, 2, 3}); }, RM, RM},
      {"processed processed", [] { return structured(L2_PROCESSED, 2, {1, 2, 3, 4}); },
       [] { return structured(L2_PROCESSED, 2, {4, 3, 2, 1}); }, RM, RM},
      {"upper upper", [] { return structured(L2_UPPER, 2, {1, 2, 0, 3}); },
       [] { return structured(L2_UPPER, 2, {1, 2, 0, 3}); }, L2_UPPER, L2_UPPER},
      {"string interval", [] { return newStrMatCopy("ab"); }, [] { return newItvMat(0, 1, 1, 1); }, NO, NO},
      {"range set", [] { return rng(2, 2, 1, 1); }, [] { return theCompleteMat(); }, NO, NO},
  };
  for (const Case& c : cases) {
    Value* a = c.a();
    Value* b = c.b();
    struct Probe { OprFunc f; L2Type want; char op; };
    // Sums and differences share one expected kind. The product has its own because two ranges
    // lose their kind under it.
    for (const Probe& p : {Probe{sumPF_PF, c.plus, '+'}, Probe{subPF_PF, c.plus, '-'}, Probe{mpyPF_PF, c.times, '*'}}) {
      std::string where = std::string(c.what) + " " + p.op;
      if (p.want == NO) {
        expectUndefined([&] { p.f(a, b, nullptr); }, std::string(1, p.op), where);
        continue;
      }
      Value* res = p.f(a, b, nullptr);
      EXPECT_EQ(res->l2type, p.want) << where;
      // The reference is first computed over plain reals and then reduced to what the result kind
      // can hold.
      std::vector<double> want = p.op == '*' ? refProduct(a, b) : refElementwise(a, b, p.op);
      for (double& x : want) {
        // Binary arithmetic is modulo 2, and the absolute value is needed because fmod keeps the
        // sign: 0 - 1 = -1 becomes 1.
        if (p.want == L2_BINARY_MATRIX) x = std::fabs(std::fmod(x, 2.0));
        // Bytes count modulo 256. The second fmod follows an added 256 so that negative values
        // land in 0 to 255: 1 - 5 = -4 becomes 252, while 6 stays 6.
        if (p.want == L2_BYTE_MATRIX) x = std::fmod(std::fmod(x, 256.0) + 256.0, 256.0);
      }
      expectValues(res, want, where);
    }
  }
}
