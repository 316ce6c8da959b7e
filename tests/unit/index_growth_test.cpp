// Growth of values: fill values, in place or a new record in the slot, shared values kept.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "runtime/assign/growth.h"
#include "core/exits.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "values/construct.h"
#include "values/mpfconv.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

using vt::bytes;
using vt::doubles;
using vt::ints;

// A slot holding its value with one link, as a variable does; a second holder can be added.
class GrowthSlot {
 public:
  explicit GrowthSlot(Value* m) : value(linkMat(m)) {}
  ~GrowthSlot() { ucReleaseMat(value); }
  GrowthSlot(const GrowthSlot&) = delete;
  GrowthSlot& operator=(const GrowthSlot&) = delete;
  Value* value;
};

class GrowthTest : public vt::ValuesTest {};

TEST_F(GrowthTest, RealRowsColumnsAndBoth) {
  GrowthSlot a(vt::realMat(1, 3, {1, 2, 3}));
  rhvecGetNewCol(&a.value, a.value, 5);
  EXPECT_EQ(doubles(a.value), (std::vector<double>{1, 2, 3, 0, 0}));
  EXPECT_EQ(a.value->ncols, 5u);

  GrowthSlot s(newRealScalarMat(7));
  Value* old = s.value;
  Value* grown = rhvecGetNewCol(&s.value, s.value, 3);
  EXPECT_NE(grown, old);
  EXPECT_EQ(s.value, grown);
  EXPECT_EQ(grown->status, 3u);  // the slot's link only
  EXPECT_EQ(grown->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(doubles(grown), (std::vector<double>{7, 0, 0}));

  struct Case {
    Value* (*grow)(Value**, Value*, uint32_t, uint32_t);
    uint32_t rows, cols;
    std::vector<double> expected;
  } cases[] = {
      {[](Value** sl, Value* m, uint32_t r, uint32_t) { return rvGetNewRow(sl, m, r); }, 3, 2,
       {1, 2, 3, 4, 0, 0}},
      {[](Value** sl, Value* m, uint32_t, uint32_t c) { return rvGetNewCol(sl, m, c); }, 2, 3,
       {1, 2, 0, 3, 4, 0}},
      {rvGetNewRC, 3, 3, {1, 2, 0, 3, 4, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    GrowthSlot m(vt::realMat(2, 2, {1, 2, 3, 4}));
    Value* r = c.grow(&m.value, m.value, c.rows, c.cols);
    EXPECT_EQ(r, m.value);
    EXPECT_EQ(r->nrows, c.rows);
    EXPECT_EQ(r->ncols, c.cols);
    EXPECT_EQ(doubles(r), c.expected);
  }
}

TEST_F(GrowthTest, InPlaceWhenUnsharedWithRoomElseANewRecordLeavesOtherHoldersAlone) {
  Value* m = allocRealMat(6, 2, 3);  // a 16-double record holding a 2 x 2 matrix
  m->len = 4;
  m->ncols = 2;
  for (int k = 0; k < 6; ++k) m->rdata[k] = k < 4 ? k + 1 : 99;  // 99: what it held before
  GrowthSlot a(m);
  EXPECT_EQ(rvGetNewRow(&a.value, m, 3), m);
  EXPECT_EQ(a.value, m);
  EXPECT_EQ(doubles(m), (std::vector<double>{1, 2, 3, 4, 0, 0}));

  GrowthSlot b(vt::realMat(1, 2, {5, 6}));
  Value* shared = linkMat(b.value);  // a second holder
  Value* grown = rhvecGetNewCol(&b.value, b.value, 3);
  EXPECT_NE(grown, shared);
  EXPECT_EQ(doubles(shared), (std::vector<double>{5, 6}));
  EXPECT_EQ(shared->status, 3u);  // only the second holder's link is left
  EXPECT_EQ(doubles(grown), (std::vector<double>{5, 6, 0}));
  ucReleaseMat(shared);
}

TEST_F(GrowthTest, ValuesPastTheFixedBucketsKeepRoomForLaterAppends) {
  GrowthSlot a(vt::realMat(1, 2, {1, 2}));
  Value* big = rhvecGetNewCol(&a.value, a.value, 300000);
  EXPECT_GT(big->cap, 300000u);
  EXPECT_EQ(big->len, 300000u);
  EXPECT_EQ(big->ncols, 300000u);
  EXPECT_EQ(big->rdata[0], 1);
  EXPECT_EQ(big->rdata[299999], 0);
  EXPECT_EQ(rhvecGetNewCol(&a.value, big, 300001), big);  // appended where it lies
  GrowthSlot b(vt::intMat(2, 1, {1, 2}));
  Value* ints = imGetNewRow(&b.value, b.value, 5000);
  EXPECT_EQ(imGetNewRow(&b.value, ints, 5001), ints);
  EXPECT_EQ(ints->nrows, 5001u);
  EXPECT_EQ(intData(ints)[5000], 0);
}

// What a growth table row reads of a value: its element k as a number, and where its elements
// lie (both parts of a complex value), whose change is a move to a new buffer.
double grownElementAt(Value* m, uint32_t k) {
  switch (m->l2type) {
    case L2_REAL_SCALAR: case L2_REAL_MATRIX: return m->rdata[k];
    case L2_INT_SCALAR: case L2_INT_MATRIX: return intData(m)[k];
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: return byteData(m)[k];
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX:
      return compParts(m)->re->rdata[k] + 10 * compParts(m)->im->rdata[k];
    case L2_MPF: return mpf_to_double(vt::mpfAt(m, k));
    case L2_BIGINT: return std::stod(vt::bigIntText(m, k));
    case L2_VLIST: return listData(m)[k]->len ? listData(m)[k]->rdata[0] : 0;
    default: ADD_FAILURE() << "kind " << m->l2type; return -1;
  }
}
std::pair<const void*, const void*> grownBuffers(Value* m) {
  if (m->l2type == L2_COMPLEX_MATRIX || m->l2type == L2_COMPLEX_SCALAR)
    return {compParts(m)->re->rdata, compParts(m)->im->rdata};
  if (m->l2type == L2_REAL_SCALAR || m->l2type == L2_REAL_MATRIX) return {m->rdata, nullptr};
  return {m->xdata, nullptr};
}

// A value grown by one element at a time past the sizes the pools' fixed buckets hold, by each
// route that a store past its end takes (one index, columns of a row, rows of a column), moves
// to a new buffer only now and then: each new buffer keeps room for the appends after it. A
// second holder of the value (or of a complex value's part), taken on the way, keeps what it
// held, and the value goes on growing with room.
TEST_F(GrowthTest, AppendsPastTheFixedBucketsMoveTheValueOnlyNowAndThen) {
  using Grow = Value* (*)(Value**, Value*, uint32_t);
  enum Holder { kWhole, kImaginaryPart };
  struct Case {
    const char* what;
    Value* (*make)();  // one element, 5 (5 + 10i for complex)
    Grow grow;         // to n elements (columns of a row, rows of a column)
    uint32_t from;     // a size past the fixed buckets of the kind's records
    L2Type kind;       // what the grown value is
    Holder holder = kWhole;
  };
  auto real = [] { return newRealScalarMat(5); };
  auto integer = [] { return vt::intMat(1, 1, {5}); };
  auto complex = [] { return newCompMat(vt::realMat(1, 1, {5}), vt::realMat(1, 1, {1})); };
  auto bytes = [] { return vt::byteMat(1, 1, {5}); };
  auto binary = [] { return vt::byteMat(1, 1, {1}, true); };
  auto mpf = [] {
    Value* m = allocMpfMat(1, 1);
    vt::setMpf(vt::mpfAt(m, 0), 5, 0);
    return m;
  };
  auto bigint = [] { return vt::bigIntsOf(1, 1, {"5"}); };
  auto list = [] {
    Value* l = newVListMat(1);
    listData(l)[l->len++] = linkMat(newRealScalarMat(5));
    return l;
  };
  const Case cases[] = {
      {"real, one index", real, rhvecGetNewCol, 262145, L2_REAL_MATRIX},
      {"real, columns of a row", real, rvGetNewCol, 262145, L2_REAL_MATRIX},
      {"real, rows of a column", real, rvGetNewRow, 262145, L2_REAL_MATRIX},
      {"integer, one index", integer, ihvecGetNewCol, 4000, L2_INT_MATRIX},
      {"integer, columns of a row", integer, imGetNewCol, 4000, L2_INT_MATRIX},
      {"integer, rows of a column", integer, imGetNewRow, 4000, L2_INT_MATRIX},
      {"complex, one index", complex, chvecGetNewCol, 262145, L2_COMPLEX_MATRIX},
      {"complex, columns of a row", complex, cvGetNewCol, 262145, L2_COMPLEX_MATRIX},
      {"complex, rows of a column", complex, cvGetNewRow, 262145, L2_COMPLEX_MATRIX},
      {"complex, its imaginary part held", complex, chvecGetNewCol, 262145, L2_COMPLEX_MATRIX, kImaginaryPart},
      {"bytes, one index", bytes, bhvecGetNewCol, 10000, L2_BYTE_MATRIX},
      {"bytes, columns of a row", bytes, bymGetNewCol, 10000, L2_BYTE_MATRIX},
      {"bytes, rows of a column", bytes, bymGetNewRow, 10000, L2_BYTE_MATRIX},
      {"binary, columns of a row", binary, bymGetNewCol, 10000, L2_BYTE_MATRIX},
      {"binary, rows of a column", binary, bitmGetNewRow, 10000, L2_BINARY_MATRIX},
      {"multiprecision, columns of a row", mpf, mpfmGetNewCol, 2000, L2_MPF},
      {"multiprecision, rows of a column", mpf, mpfmGetNewRow, 2000, L2_MPF},
      {"big integers, columns of a row", bigint, bintmGetNewCol, 2000, L2_BIGINT},
      {"big integers, rows of a column", bigint, bintmGetNewRow, 2000, L2_BIGINT},
      {"value list", list, vlGetNewLen, 2000, L2_VLIST},
  };
  // Half as much again as room: one move past the first size, one for the second holder's
  // copy; a value without room moves at every step (counting stops past the bound).
  constexpr uint32_t kMovesAllowed = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GrowthSlot s(c.make());
    const double first = grownElementAt(s.value, 0);
    c.grow(&s.value, s.value, c.from);
    auto where = grownBuffers(s.value);
    uint32_t moves = 0;
    const uint32_t shareAt = c.from + 1, to = 2 * c.from;
    Value* held = nullptr;
    uint32_t heldLen = 0;
    for (uint32_t n = c.from + 1; n <= to && moves <= kMovesAllowed; ++n) {
      if (n == shareAt) {
        held = linkMat(c.holder == kWhole ? s.value : compParts(s.value)->im);
        heldLen = held->len;
      }
      c.grow(&s.value, s.value, n);
      if (grownBuffers(s.value) != where) ++moves;
      where = grownBuffers(s.value);
    }
    EXPECT_LE(moves, kMovesAllowed);
    EXPECT_EQ(held->len, heldLen);
    EXPECT_EQ(c.holder == kWhole ? grownElementAt(held, 0) : held->rdata[0], c.holder == kWhole ? first : 1);
    ucReleaseMat(held);
    if (moves > kMovesAllowed) continue;
    EXPECT_EQ(s.value->l2type, c.kind);
    EXPECT_EQ(s.value->len, to);
    EXPECT_EQ(grownElementAt(s.value, 0), first);
    EXPECT_EQ(grownElementAt(s.value, to - 1), 0);
  }
}

TEST_F(GrowthTest, IntegerScalarBecomesAnIntegerMatrixOnBothPaths) {
  GrowthSlot s(newIntScalarMat(5));
  Value* before = s.value;
  Value* r = ihvecGetNewCol(&s.value, s.value, 3);  // 16 bytes hold 4 integers
  EXPECT_EQ(r, before);
  EXPECT_EQ(r->l1type, L1_IM);
  EXPECT_EQ(r->l2type, L2_INT_MATRIX);
  EXPECT_EQ(ints(r), (std::vector<int32_t>{5, 0, 0}));
  GrowthSlot t(newIntScalarMat(5));
  r = ihvecGetNewCol(&t.value, t.value, 9);
  EXPECT_EQ(r->l2type, L2_INT_MATRIX);
  EXPECT_EQ(ints(r), (std::vector<int32_t>{5, 0, 0, 0, 0, 0, 0, 0, 0}));

  Value* im = newIntMat(2, 3);  // 32 bytes holding a 2 x 2 matrix
  im->len = 4;
  im->ncols = 2;
  for (int k = 0; k < 6; ++k) intData(im)[k] = k < 4 ? k + 1 : -1;
  GrowthSlot u(im);
  EXPECT_EQ(imGetNewRow(&u.value, im, 3), im);
  EXPECT_EQ(ints(im), (std::vector<int32_t>{1, 2, 3, 4, 0, 0}));
  GrowthSlot w(vt::intMat(2, 2, {1, 2, 3, 4}));
  EXPECT_EQ(ints(imGetNewRC(&w.value, w.value, 3, 3)), (std::vector<int32_t>{1, 2, 0, 3, 4, 0, 0, 0, 0}));
}

TEST_F(GrowthTest, BinaryStaysBinaryInPlaceAndComesBackAsBytesInANewRecord) {
  GrowthSlot a(vt::byteMat(1, 2, {1, 0}, true));
  Value* r = bhvecGetNewCol(&a.value, a.value, 4);
  EXPECT_EQ(r->l2type, L2_BINARY_MATRIX);
  EXPECT_EQ(bytes(r), (std::vector<int>{1, 0, 0, 0}));
  GrowthSlot b(vt::byteMat(1, 2, {1, 0}, true));
  r = bhvecGetNewCol(&b.value, b.value, 40);
  EXPECT_EQ(r->l2type, L2_BYTE_MATRIX);
  EXPECT_EQ(bytes(r)[0], 1);
  EXPECT_EQ(r->len, 40u);
  GrowthSlot c(vt::byteMat(2, 1, {1, 1}, true));
  r = bitmGetNewRow(&c.value, c.value, 40);
  EXPECT_EQ(r->l2type, L2_BINARY_MATRIX);
  r = bymGetNewCol(&c.value, c.value, 2);
  EXPECT_EQ(r->l2type, L2_BYTE_MATRIX);
  EXPECT_EQ(r->len, 80u);
  EXPECT_EQ(bytes(r)[0], 1);
  EXPECT_EQ(bytes(r)[1], 0);
  EXPECT_EQ(bytes(r)[2], 1);
}

TEST_F(GrowthTest, ComplexRowGrowsBothPartsAndReplacesASharedPart) {
  Value* z = newCompMat(vt::realMat(1, 2, {1, 3}), vt::realMat(1, 2, {2, 0}));
  GrowthSlot s(z);
  Value* im = linkMat(compParts(z)->im);  // the imaginary part held elsewhere too
  Value* r = chvecGetNewCol(&s.value, z, 4);
  EXPECT_EQ(r, z);
  EXPECT_EQ(vt::reParts(r), (std::vector<double>{1, 3, 0, 0}));
  EXPECT_EQ(vt::imParts(r), (std::vector<double>{2, 0, 0, 0}));
  EXPECT_NE(compParts(r)->im, im);
  EXPECT_EQ(doubles(im), (std::vector<double>{2, 0}));
  ucReleaseMat(im);

  // An imaginary part with less room than the real part: a new record serves.
  Value* re = allocRealMat(5, 1, 5);  // a 16-double record holding two
  re->len = re->ncols = 2;
  re->rdata[0] = 1;
  re->rdata[1] = 2;
  Value* w = newCompMat(re, vt::realMat(1, 2, {3, 4}));  // room for 4
  GrowthSlot t(w);
  r = chvecGetNewCol(&t.value, w, 5);
  EXPECT_NE(r, w);
  EXPECT_EQ(vt::reParts(r), (std::vector<double>{1, 2, 0, 0, 0}));
  EXPECT_EQ(vt::imParts(r), (std::vector<double>{3, 4, 0, 0, 0}));
}

TEST_F(GrowthTest, RealMadeComplex) {
  GrowthSlot a(vt::realMat(2, 2, {1, 2, 3, 4}));
  Value* r = toCompWithNewCol(&a.value, a.value, 3);
  EXPECT_EQ(r->l2type, L2_COMPLEX_MATRIX);
  EXPECT_EQ(vt::reParts(r), (std::vector<double>{1, 2, 0, 3, 4, 0}));
  EXPECT_EQ(vt::imParts(r), std::vector<double>(6, 0));
  GrowthSlot b(vt::realMat(2, 2, {1, 2, 3, 4}));
  r = toCompWithNewRC(&b.value, b.value, 3, 3);
  EXPECT_EQ(r->len, 9u);
  EXPECT_EQ(compParts(r)->im->len, 9u);
  GrowthSlot c(newRealScalarMat(5));
  r = toCompVar(&c.value, c.value);
  EXPECT_EQ(r->l2type, L2_COMPLEX_SCALAR);
  EXPECT_EQ(vt::reParts(r), (std::vector<double>{5}));
}

TEST_F(GrowthTest, StringsAndValueLists) {
  GrowthSlot s(newStrMatCopy("ab"));
  Value* r = txmAddLen(&s.value, s.value, 5);
  EXPECT_EQ(r->len, 5u);
  EXPECT_EQ(std::string(strData(r)), "ab   ");
  Value* roomy = newStrMat(64);
  strcpy(strData(roomy), "xy");
  roomy->len = 2;
  EXPECT_EQ(strmat_extend_cap(roomy, 10), roomy);
  Value* moved = strmat_extend_cap(roomy, 100);
  EXPECT_STREQ(strData(moved), "xy");
  EXPECT_EQ(moved->len, 2u);
  EXPECT_GE(moved->cap, 101u);

  Value* vl = newVListMat(2);
  listData(vl)[vl->len++] = linkMat(newRealScalarMat(1));
  listData(vl)[vl->len++] = linkMat(newRealScalarMat(2));
  GrowthSlot v(vl);
  Value* other = linkMat(vl);
  r = vlGetNewLen(&v.value, vl, 5);
  EXPECT_NE(r, vl);
  EXPECT_EQ(r->len, 5u);
  EXPECT_NE(listData(r)[0], listData(vl)[0]);  // deep copies
  EXPECT_EQ(listData(r)[0]->rdata[0], 1);
  EXPECT_EQ(listData(r)[4], theEmptyMat());
  EXPECT_EQ(vl->len, 2u);
  ucReleaseMat(other);
  Value* first = listData(r)[0];
  Value* again = vlGetNewLen(&v.value, r, 40);  // unshared, past its room: entries move
  EXPECT_EQ(listData(again)[0], first);
  EXPECT_EQ(first->status, 3u);
  EXPECT_EQ(again->len, 40u);
}

TEST_F(GrowthTest, MultiprecisionAndBigIntegerNumbersMoveOrAreCopied) {
  Value* m = allocMpfMat(2, 1);
  Mpf* a = static_cast<Mpf**>(m->xdata)[0];
  vt::setMpf(a, 3, 0);
  GrowthSlot s(m);
  Value* r = mpfmGetNewRow(&s.value, m, 4);  // room for 2 pointers only: a new record
  EXPECT_EQ(static_cast<Mpf**>(r->xdata)[0], a);
  EXPECT_EQ(r->len, 4u);
  EXPECT_EQ(mpf_to_double(static_cast<Mpf**>(r->xdata)[3]), 0);

  GrowthSlot b(vt::bigIntsOf(1, 2, {"7", "8"}));
  Value* other = linkMat(b.value);
  r = bintmGetNewCol(&b.value, b.value, 3);
  EXPECT_EQ(vt::bigIntText(r, 0), "7");
  EXPECT_EQ(vt::bigIntText(r, 2), "0");
  EXPECT_TRUE(vt::bigIntAt(r, 0) != vt::bigIntAt(other, 0));
  EXPECT_EQ(vt::bigIntText(other, 1), "8");
  ucReleaseMat(other);
}

TEST_F(GrowthTest, SizesPastARecordAreTheAllocationError) {
  GrowthSlot a(vt::intMat(1, 2, {1, 2}));
  Value* before = a.value;
  EXPECT_THROW(ihvecGetNewCol(&a.value, a.value, 1073741825u), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("Attempt to allocate"));
  EXPECT_EQ(a.value, before);
  EXPECT_EQ(ints(before), (std::vector<int32_t>{1, 2}));
  GrowthSlot b(vt::realMat(2, 2, {1, 2, 3, 4}));
  EXPECT_THROW(rvGetNewRC(&b.value, b.value, 70000, 70000), CommandLoopJump);
  EXPECT_EQ(b.value->len, 4u);
}

}  // namespace
