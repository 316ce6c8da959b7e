// Operand-reusing kernels, and the contract every kernel keeps with its operands' links and
// the value pools.
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/class_tables.h"
#include "core/exits.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/pools.h"

namespace {

// Runs the reusing kernels beside the plain ones and checks three things: the value, which record
// carries it, and that operands not chosen for the result stay byte for byte the same. An operand
// counts as temporary until it is linked, so the tests steer reuse by linking or not linking it
// before the call. Snapshots are taken after linking, because a link changes the record. The last
// tests drive the class tables with every pair of sample kinds and compare pool counters before
// and after many evaluations.
class ArithReuseTest : public vt::ValuesTest {};

using vt::byteMat;
using vt::doubles;
using vt::intMat;
using vt::ints;
using vt::realMat;

Value* held(Value* m) { return linkMat(m); }

// Everything a kernel could disturb in an operand: its record and its element bytes.
struct Snapshot {
  // A copy of the whole record, so a changed status, kind, shape or data pointer shows up as well
  // as changed elements.
  Value rec;
  std::vector<unsigned char> elems;
  explicit Snapshot(Value* m) : rec(*m) {
    const unsigned char* p = nullptr;
    size_t n = 0;
    switch (m->l2type) {
      // The byte count follows the element kind: 4 for an integer, 1 for a byte or binary element,
      // 8 for a real. A range has just its start and step, 16 bytes, whatever its length. A 2 by 2
      // integer matrix thus gives 16 bytes.
      case L2_INT_SCALAR: case L2_INT_MATRIX: p = static_cast<unsigned char*>(m->xdata); n = m->len * 4u; break;
      case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: p = static_cast<unsigned char*>(m->xdata); n = m->len; break;
      case L2_RANGE: p = reinterpret_cast<unsigned char*>(m->rdata); n = 16; break;
      default: p = reinterpret_cast<unsigned char*>(m->rdata); n = m->len * 8u; break;
    }
    elems.assign(p, p + n);
  }
  bool same(Value* m) const {
    // Reads the operand again through its present kind and length, so it must not have been handed
    // back to its pool.
    Snapshot now(m);
    return memcmp(&rec, &now.rec, sizeof(Value)) == 0 && elems == now.elems;
  }
};

// One numeric value of each kind the kernels meet, built fresh.
std::vector<std::function<Value*()>> operandMakers() {
  // Returns makers rather than values, so that a test can consume or link an operand without
  // affecting the next one. The matrices are all 2 by 2, so they conform with one another.
  return {
      [] { return realMat(1, 1, {2.5}); },
      [] { return realMat(2, 2, {1, -2, 3, 4}); },
      [] { return newIntScalarMat(3); },
      [] { return intMat(2, 2, {5, 6, -7, 8}); },
      [] { return newRngMat(2, 2, 1, 0.5); },
      [] { return byteMat(2, 2, {1, 2, 250, 4}); },
      [] { return byteMat(2, 2, {1, 0, 1, 1}, true); },
      [] {
        // Relabels an ordinary real matrix. The elements 1, 2, 2, 5 really are symmetric, as the
        // kind claims.
        Value* m = realMat(2, 2, {1, 2, 2, 5});
        m->l1type = L1_PF;
        m->l2type = L2_SYMM;
        return m;
      },
      [] { return newIntScalarMat(1); },
  };
}

// Flattens the counters of all pools into one vector in a fixed order, so two moments can be
// compared with a single equality.
struct PoolCounts {
  std::vector<uint32_t> v;
  PoolCounts() {
    for (int b = 0; b < REAL_BUCKETS; ++b) v.push_back(realPoolStat(b).onStack), v.push_back(realPoolStat(b).total);
    for (int b = 0; b < GMAT_BUCKETS; ++b) v.push_back(gmatPoolStat(b).onStack), v.push_back(gmatPoolStat(b).total);
    v.push_back(barePoolStat().onStack);
    v.push_back(barePoolStat().total);
  }
};

}  // namespace

TEST_F(ArithReuseTest, ScalarVariantsWriteIntoTheTemporaryOperandLeftFirst) {
  // into says which record must come back: 'a' or 'b' for that operand, 'n' for a new one. aTemp
  // and bTemp say which operands stay unlinked.
  struct Case { OprFunc q; std::function<Value*()> a, b; bool aTemp, bTemp; char into; double want; };
  auto rs = [](double x) { return [x] { return realMat(1, 1, {x}); }; };
  auto is = [](int32_t x) { return [x] { return newIntScalarMat(x); }; };
  // With both operands temporary the left one is used. 5 - 2 = 3 goes into b when only b is
  // temporary, so the order of subtraction must survive. INT_MAX + 1 wraps to INT_MIN. A real sum
  // is not put into a temporary integer: 0.5 + 2 with the real held needs a new record.
  const Case cases[] = {
      {qsumRS_RS, rs(5), rs(2), true, true, 'a', 7},     {qsubRS_RS, rs(5), rs(2), false, true, 'b', 3},
      {qmpyRS_RS, rs(5), rs(2), false, false, 'n', 10},  {qsumIS_IS, is(INT_MAX), is(1), true, false, 'a', INT_MIN},
      {qsubIS_IS, is(5), is(2), false, true, 'b', 3},    {qmpyIS_IS, is(5), is(-2), false, false, 'n', -10},
      {qsumRS_IS, rs(0.5), is(2), true, true, 'a', 2.5}, {qsumRS_IS, rs(0.5), is(2), false, true, 'n', 2.5},
  };
  for (const Case& c : cases) {
    Value* a = c.a();
    Value* b = c.b();
    if (!c.aTemp) held(a);
    if (!c.bTemp) held(b);
    Value* r = c.q(a, b, nullptr);
    if (c.into == 'a') { EXPECT_EQ(r, a); }
    if (c.into == 'b') { EXPECT_EQ(r, b); }
    if (c.into == 'n') { EXPECT_TRUE(r != a && r != b); }
    // Integers live in intData and reals in rdata. A 32-bit integer converts to double exactly, so
    // the comparison below can be strict.
    double got = r->l2type == L2_INT_SCALAR ? intData(r)[0] : r->rdata[0];
    EXPECT_EQ(got, c.want);
  }
}

// Each variant gives the plain kernel's value; only the record that carries it differs.
TEST_F(ArithReuseTest, MatrixVariantsGiveThePlainValueInTheOperandOfTheResultsShape) {
  struct Case { const char* what; OprFunc q, plain; std::function<Value*()> a, b; bool aTemp, bTemp; char into; };
  // Fills a matrix with consecutive numbers from first: rm(2, 3, 10) holds 10 to 15. Distinct
  // elements make a misplaced one visible.
  auto rm = [](uint32_t r, uint32_t c, double first) {
    return [=] {
      Value* m = allocRealMat(r * c, r, c);
      for (uint32_t k = 0; k < r * c; ++k) m->rdata[k] = first + k;
      return m;
    };
  };
  auto im = [](uint32_t r, uint32_t c, int32_t first) {
    return [=] {
      Value* m = newIntMat(r, c);
      for (uint32_t k = 0; k < r * c; ++k) intData(m)[k] = first + static_cast<int32_t>(k);
      return m;
    };
  };
  auto rs = [](double x) { return [x] { return realMat(1, 1, {x}); }; };
  auto is = [](int32_t x) { return [x] { return newIntScalarMat(x); }; };
  // The result needs a temporary of its own shape: 3 by 1 minus 3 by 4 cannot go into the column,
  // and a column plus a row makes a 3 by 3 that fits neither. Real pairs reuse the larger operand
  // even when the other is a row or column. With an integer matrix on the right the expectation is
  // stricter: 2 by 3 plus a 2 by 1 column gives a new record although the left operand has the
  // right shape.
  const Case cases[] = {
      {"s+m", qsumRS_RM, sumRS_RM, rs(2), rm(2, 2, 1), true, true, 'b'},
      {"s-m", qsubRS_RM, subRS_RM, rs(2), rm(2, 2, 1), true, true, 'b'},
      {"s*m", qmpyRS_RM, mpyRS_RM, rs(2), rm(2, 2, 1), true, true, 'b'},
      {"m*s", qmpyRM_RS, mpyRM_RS, rm(2, 2, 1), rs(2), true, true, 'a'},
      {"m+s", qsumRM_RS, sumRM_RS, rm(2, 2, 1), rs(2), true, true, 'a'},
      {"m-s", qsubRM_RS, subRM_RS, rm(2, 2, 1), rs(2), true, true, 'a'},
      {"m-s held", qsubRM_RS, subRM_RS, rm(2, 2, 1), rs(2), false, true, 'n'},
      {"m+n", qsumRM_IS, sumRM_IS, rm(2, 2, 1), is(3), true, true, 'a'},
      {"m+k", qsumRM_IM, sumRM_IM, rm(2, 2, 1), im(2, 2, 5), true, true, 'a'},
      {"m+k column", qsumRM_IM, sumRM_IM, rm(2, 3, 1), im(2, 1, 5), true, true, 'n'},
      {"n+k", qsumIS_IM, sumIS_IM, is(3), im(2, 2, 5), true, true, 'b'},
      {"k+n", qsumIM_IS, sumIM_IS, im(2, 2, 5), is(3), true, true, 'a'},
      {"k-n", qsubIM_IS, subIM_IS, im(2, 2, 5), is(3), true, true, 'a'},
      {"k*n", qmpyIM_IS, mpyIM_IS, im(2, 2, 5), is(3), true, true, 'a'},
      {"k+k", qsumIM_IM, sumIM_IM, im(2, 2, 5), im(2, 2, 1), true, true, 'a'},
      {"k-k into b", qsubIM_IM, subIM_IM, im(2, 2, 5), im(2, 2, 1), false, true, 'b'},
      {"k-k held", qsubIM_IM, subIM_IM, im(2, 2, 5), im(2, 2, 1), false, false, 'n'},
      {"k+k row", qsumIM_IM, sumIM_IM, im(2, 2, 5), im(1, 2, 1), true, true, 'n'},
      {"m+m", qsumRM_RM, sumRM_RM, rm(2, 3, 1), rm(2, 3, 10), true, true, 'a'},
      {"m-m into b", qsubRM_RM, subRM_RM, rm(2, 3, 1), rm(2, 3, 10), false, true, 'b'},
      {"temp column - held matrix", qsubRM_RM, subRM_RM, rm(3, 1, 1), rm(3, 4, 10), true, false, 'n'},
      {"held column - temp matrix", qsubRM_RM, subRM_RM, rm(3, 1, 1), rm(3, 4, 10), false, true, 'b'},
      {"matrix - column", qsubRM_RM, subRM_RM, rm(3, 4, 10), rm(3, 1, 1), true, true, 'a'},
      {"matrix - row", qsubRM_RM, subRM_RM, rm(3, 4, 10), rm(1, 4, 1), true, true, 'a'},
      {"row - matrix", qsubRM_RM, subRM_RM, rm(1, 4, 1), rm(3, 4, 10), true, true, 'b'},
      {"column + row", qsumRM_RM, sumRM_RM, rm(3, 1, 1), rm(1, 3, 10), true, true, 'n'},
      {"temp 2x2 * held 2x2", qmpyRM_RM, mpyRM_RM, rm(2, 2, 1), rm(2, 2, 5), true, false, 'a'},
      {"held 2x3 * temp 3x3", qmpyRM_RM, mpyRM_RM, rm(2, 3, 1), rm(3, 3, 5), false, true, 'n'},
      {"held 3x3 * temp 3x2", qmpyRM_RM, mpyRM_RM, rm(3, 3, 1), rm(3, 2, 5), false, true, 'b'},
      {"temp 3x2 * temp 2x2", qmpyRM_RM, mpyRM_RM, rm(3, 2, 1), rm(2, 2, 5), true, true, 'a'},
  };
  for (const Case& c : cases) {
    // The expected value comes from separate, linked copies, because the reusing kernel may
    // destroy the operands it is given.
    Value* pa = held(c.a());
    Value* pb = held(c.b());
    Value* want = c.plain(pa, pb, nullptr);
    Value* a = c.a();
    Value* b = c.b();
    if (!c.aTemp) held(a);
    if (!c.bTemp) held(b);
    // Taken after linking, since linking changes the status that the snapshot records.
    Snapshot sa(a), sb(b);
    Value* r = c.q(a, b, nullptr);
    if (c.into == 'a') { EXPECT_EQ(r, a) << c.what; }
    if (c.into == 'b') { EXPECT_EQ(r, b) << c.what; }
    if (c.into == 'n') { EXPECT_TRUE(r != a && r != b) << c.what; }
    // The operand that came back now holds the result, so only the other one, or both for a new
    // record, must be unchanged.
    if (r != a) { EXPECT_TRUE(sa.same(a)) << c.what << ": left operand changed"; }
    if (r != b) { EXPECT_TRUE(sb.same(b)) << c.what << ": right operand changed"; }
    EXPECT_EQ(r->l2type, want->l2type) << c.what;
    EXPECT_EQ(r->nrows, want->nrows) << c.what;
    EXPECT_EQ(r->ncols, want->ncols) << c.what;
    // The kind decides which accessor can read the elements; the kind itself was compared above.
    if (want->l2type == L2_INT_MATRIX || want->l2type == L2_INT_SCALAR) { EXPECT_EQ(ints(r), ints(want)) << c.what; }
    else { EXPECT_EQ(doubles(r), doubles(want)) << c.what; }
  }
}

TEST_F(ArithReuseTest, VariantsRaiseThePlainKernelsErrorsBeforeWritingAnything) {
  struct Case { OprFunc q; Value* a; Value* b; };
  // The operands are unlinked, so a kernel would be free to write into them. The last pair is a
  // real column with an integer row: it raises the error, whereas a real column plus a real row
  // spreads out to a full matrix.
  const Case cases[] = {
      {qsumRM_RM, realMat(2, 3, {1, 2, 3, 4, 5, 6}), realMat(3, 2, {1, 2, 3, 4, 5, 6})},
      {qsubRM_RM, realMat(2, 3, {1, 2, 3, 4, 5, 6}), realMat(3, 2, {1, 2, 3, 4, 5, 6})},
      {qmpyRM_RM, realMat(2, 3, {1, 2, 3, 4, 5, 6}), realMat(2, 3, {1, 2, 3, 4, 5, 6})},
      {qsumIM_IM, intMat(2, 3, {1, 2, 3, 4, 5, 6}), intMat(3, 2, {1, 2, 3, 4, 5, 6})},
      {qsumRM_IM, realMat(3, 1, {1, 2, 3}), intMat(1, 3, {1, 2, 3})},
  };
  for (const Case& c : cases) {
    // Recorded before the call, so a kernel that started writing and only then found the sizes
    // wrong would be caught.
    Snapshot sa(c.a), sb(c.b);
    EXPECT_THROW(c.q(c.a, c.b, nullptr), CommandLoopJump);
    EXPECT_TRUE(recentLinesContain("Error:  sizes don't match", 2));
    EXPECT_TRUE(sa.same(c.a));
    EXPECT_TRUE(sb.same(c.b));
  }
}

TEST_F(ArithReuseTest, InPlaceProductStartsItsSumsWithTheFirstProduct) {
  Value* a = realMat(1, 2, {-1, 1});
  Value* b = held(realMat(2, 2, {0, 0, -0.0, -0.0}));
  // -1*0 and 1*-0 are both -0. Starting from the first product the sum stays -0, while starting
  // from +0 would turn it into +0.
  Value* r = qmpyRM_RM(a, b, nullptr);
  ASSERT_EQ(r, a);
  EXPECT_TRUE(std::signbit(r->rdata[0]));  // the plain kernel gives +0 here
  EXPECT_FALSE(std::signbit(mpyRM_RM(held(realMat(1, 2, {-1, 1})), b, nullptr)->rdata[0]));
  // A temporary passed as both factors is not overwritten while it is still being read.
  Value* sq = realMat(2, 2, {1, 2, 3, 4});
  // The shape would fit, but storing 1*1 + 2*3 = 7 over the first element would spoil the next
  // sum, 1*2 + 2*4 = 10, which still needs the 1.
  Value* p = qmpyRM_RM(sq, sq, nullptr);
  EXPECT_NE(p, sq);
  EXPECT_EQ(doubles(p), (std::vector<double>{7, 10, 15, 22}));
}

TEST_F(ArithReuseTest, IntegerOneReturnsTheMatrixItselfUnchanged) {
  Value* one = newIntScalarMat(1);
  Value* temp = intMat(1, 2, {3, 4});
  // The plain kernels copy a temporary multiplied by one; this variant hands it straight back,
  // linked or not.
  EXPECT_EQ(qmpyIM_IS(temp, one, nullptr), temp);
  EXPECT_EQ(ints(temp), (std::vector<int32_t>{3, 4}));
  Value* h = held(intMat(1, 2, {3, 4}));
  EXPECT_EQ(qmpyIM_IS(h, one, nullptr), h);
}

TEST_F(ArithReuseTest, AccumulatingSumReleasesBothOperandsButKeepsHeldOnes) {
  Value* a = realMat(1, 2, {1, 2});
  Value* b = held(realMat(1, 2, {10, 20}));
  Value* r = addMatTo(a, b, nullptr);
  EXPECT_EQ(doubles(r), (std::vector<double>{11, 22}));
  // The released record must read as free, so the sum has to sit in a different record even though
  // a was a temporary of the right shape.
  EXPECT_EQ(a->status, MAT_FREE);
  EXPECT_EQ(b->status, MAT_TEMP + MAT_LINK);
  EXPECT_EQ(r->status, MAT_TEMP);
}

// No kernel releases, links or changes an operand: every pair of the numeric kinds through
// the plus, minus and product tables (and their reusing twins, with held operands), and the
// unary tables, leaves both operands exactly as they were.
TEST_F(ArithReuseTest, KernelsLeaveHeldOperandsExactlyAsTheyWere) {
  auto makers = operandMakers();
  // The tables share one layout: the left operand's class times 5 plus the right operand's class.
  const OprFunc* tables[] = {sumfun, subfun, mpyfun, qsumfun, qsubfun, qmpyfun, dmufun};
  for (size_t i = 0; i < makers.size(); ++i) {
    for (size_t j = 0; j < makers.size(); ++j) {
      for (const OprFunc* t : tables) {
        Value* a = held(makers[i]());
        Value* b = held(makers[j]());
        Snapshot sa(a), sb(b);
        // Stays null when the kernel throws, which skips the check on the result but not the
        // checks on the operands.
        Value* r = nullptr;
        try {
          r = t[a->l1type * 5 + b->l1type](a, b, nullptr);
        } catch (const CommandLoopJump&) {
          // pairs whose shapes do not fit, or kinds the operator does not take
        }
        EXPECT_TRUE(sa.same(a)) << i << " " << j;
        EXPECT_TRUE(sb.same(b)) << i << " " << j;
        // A kernel may return a held operand itself; any other result must be a fresh temporary
        // without a link.
        if (r && r != a && r != b) { EXPECT_EQ(r->status, MAT_TEMP) << i << " " << j; }
      }
    }
    Value* x = held(makers[i]());
    Snapshot sx(x);
    Value* n = getMatNeg(x, nullptr);
    Value* t = getMatTrs(x, nullptr);
    EXPECT_TRUE(sx.same(x)) << i;
    EXPECT_NE(n, x);
    if (t != x) { EXPECT_EQ(t->status, MAT_TEMP); }
  }
}

// Ten thousand evaluations over held operands, each result released, leave every pool as it
// was: nothing is lost, nothing is freed twice.
TEST_F(ArithReuseTest, RepeatedEvaluationsLeaveThePoolsAsTheyWere) {
  auto makers = operandMakers();
  std::vector<Value*> ops;
  // The links let these operands outlive each cleanTempMats call, and the final check expects
  // exactly one link on each.
  for (auto& make : makers) ops.push_back(held(make()));
  const OprFunc* tables[] = {sumfun, subfun, mpyfun, qsumfun, qsubfun, qmpyfun};
  auto evaluate = [&](int round) {
    // With nine operands and six tables the sequence repeats every 162 rounds. Round 100 takes
    // operand 1, operand 2 and table 4: the real matrix minus the integer 3 through qsubfun.
    Value* a = ops[round % ops.size()];
    Value* b = ops[(round / ops.size()) % ops.size()];
    const OprFunc* t = tables[round % 6];
    Value* r = nullptr;
    try {
      r = t[a->l1type * 5 + b->l1type](a, b, nullptr);
    } catch (const CommandLoopJump&) {
      cleanTempMats();  // what the command loop does after an error
      return;
    }
    Value* n = getMatNeg(r, nullptr);
    Value* tr = getMatTrs(r, nullptr);
    // The transpose may be r itself, and releasing it twice would corrupt the pool. For the same
    // reason r is released last, and only when it is not one of the shared operands.
    if (tr != r) releaseMat(tr);
    releaseMat(n);
    if (r != a && r != b) releaseMat(r);
  };
  // The 200 rounds cover the whole 162-round cycle, so the measured loop meets no new combination.
  // More operands or tables lengthen the cycle, and this count must then grow with it.
  for (int round = 0; round < 200; ++round) evaluate(round);  // let every bucket reach its size
  cleanTempMats();
  PoolCounts before;
  for (int round = 0; round < 10000; ++round) evaluate(round);
  cleanTempMats();
  PoolCounts after;
  EXPECT_EQ(before.v, after.v);
  for (Value* m : ops) EXPECT_EQ(m->status, MAT_TEMP + MAT_LINK);
}
