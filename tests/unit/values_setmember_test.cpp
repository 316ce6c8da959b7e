// Membership in domains, substitution by key or domain, and the merge of interval pieces.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/frames/variables.h"
#include "frontend/globals.h"
#include "core/symbols.h"
#include "support/value_makers.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/construct.h"
#include "values/hash.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/objects.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/setmember.h"

namespace {

class SetMemberTest : public vt::ValuesTest {};

// Pieces are stored in the order given, neither sorted nor merged. The fields read lower bound,
// upper bound, lower end closed, upper end closed, so {3, 4, 1, 0} is [3, 4): it holds 3 but not
// 4.
Value* itv(std::initializer_list<IntervalPiece> pieces) {
  Value* m = allocItvMat(static_cast<uint32_t>(pieces.size()));
  uint32_t k = 0;
  for (const IntervalPiece& p : pieces) intervalPieces(m)[k++] = p;
  return m;
}

// Fills in the header by hand for kinds whose payload is a single pointer. The payload goes into
// xdata as it is and gains no link here, so a caller passing a value links it first. For a pointer
// set, len tells whether null is a member: 1 leaves it out, 2 lets it in.
Value* bare(L2Type kind, void* payload, uint32_t len = 0) {
  Value* m = newPfMat();
  m->l2type = kind;
  m->nrows = 0;
  m->ncols = 1;
  m->len = len;
  m->rdata = nullptr;
  m->xdata = payload;
  return m;
}

// Element k is re[k] + im[k]i, so both lists are given with the same length.
Value* complexRow(std::initializer_list<double> re, std::initializer_list<double> im) {
  return newCompMat(realRow(re), realRow(im));
}

// A complex value keeps its two parts as separate real values, so each part is compared on its
// own.
std::vector<double> realParts(Value* c) { return reals(compParts(c)->re); }
std::vector<double> imagParts(Value* c) { return reals(compParts(c)->im); }

// A builtin predicate "x > 2" that keeps a link to every argument it is given, as a predicate
// that stores its argument somewhere would.
std::vector<Value*> kept;
Value* greaterThanTwo(Value* x, Vector*, PcNode*) {
  kept.push_back(linkMat(x));
  // An integer scalar keeps its number in the integer data and other numbers are read from rdata,
  // so the argument has to be a numeric scalar.
  double v = x->l2type == L2_INT_SCALAR ? intData(x)[0] : x->rdata[0];
  return v > 2 ? theTrueMat() : theFalseMat();
}

// The descriptor is static because the value is built on its address and must not outlive it. The
// value is made once, and its extra link keeps it from being released as a temporary between
// tests.
Value* predicateValue() {
  static Bfunc bf{};
  bf.body = greaterThanTwo;
  bf.ninputs = 1;
  static Value* value = linkMat(newBfMat(&bf));  // lives for the process
  return value;
}

// Gives back the links greaterThanTwo took. A test that runs the predicate calls this before it
// ends; otherwise the next one would find old entries in front of its own and its count and
// indexes would be off.
void dropKept() {
  for (Value* m : kept) ucReleaseMat(m);
  kept.clear();
}

}  // namespace

TEST_F(SetMemberTest, CollectionsAnswerThePositionOfTheFirstMatch) {
  struct Case { const char* name; Value* x; Value* domain; int result; };
  // The result is the one-based position of the first equal element, or 0. Some probes would match
  // if they were narrowed before comparing: 4294967299 is 2^32 + 3 and would wrap to 3, while 300
  // and -212 both become 44 in a byte. A range is given by its item count, start and step, so
  // newRngMat(1, 5, 1, 2) is 1, 3, 5, 7, 9 and 7 sits at position 4.
  const Case cases[] = {
      {"real in reals", newRealScalarMat(3), realRow({5, 3, 3}), 2},
      {"integer in reals", newIntScalarMat(3), realRow({5, 3, 3}), 2},
      {"fraction in integers", newRealScalarMat(3.5), intRow({3, 4}), 0},
      {"whole real in integers", newRealScalarMat(4), intRow({3, 4}), 2},
      {"byte in integers", byteRow({4}), intRow({3, 4}), 2},
      {"huge real in integers", newRealScalarMat(4294967299.0), intRow({3, 4}), 0},
      {"NaN in reals", newRealScalarMat(NAN), realRow({1, NAN}), 2},
      {"NaN element never matches a number", newRealScalarMat(1), realRow({NAN, 1}), 2},
      {"NaN in a range", newRealScalarMat(NAN), newRngMat(1, 3, 1, 1), 0},
      {"odd numbers", newRealScalarMat(7), newRngMat(1, 5, 1, 2), 4},
      {"even number among odd", newRealScalarMat(8), newRngMat(1, 5, 1, 2), 0},
      {"falling range", newIntScalarMat(4), newRngMat(1, 6, 10, -2), 4},
      {"past the range", newRealScalarMat(11), newRngMat(1, 5, 1, 2), 0},
      {"huge range", newRealScalarMat(500000000), newRngMat(1, 1000000000, 1, 1), 500000000},
      {"constant range", newRealScalarMat(3), newRngMat(1, 4, 3, 0), 1},
      {"byte domain", newRealScalarMat(44), byteRow({1, 44}), 2},
      {"byte domain refuses 300", newIntScalarMat(300), byteRow({44}), 0},
      {"byte domain refuses -212", newRealScalarMat(-212), byteRow({44}), 0},
      {"byte domain refuses fractions", newRealScalarMat(44.5), byteRow({44}), 0},
      {"complex scalar", newCompScalarMat(1, 2), complexRow({0, 1}, {0, 2}), 2},
      {"real in complex", newRealScalarMat(1), complexRow({0, 1}, {0, 0}), 2},
      {"real part alone is no match", newRealScalarMat(1), complexRow({1, 1}, {2, 0}), 2},
      {"real never matches a complex element", newRealScalarMat(1), complexRow({1}, {2}), 0},
      {"item of a list", str("b"), listOf({str("a"), str("b")}), 2},
      {"number in a list", newIntScalarMat(2), listOf({str("a"), newRealScalarMat(2)}), 2},
      {"string in reals", str("b"), realRow({98, 1}), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(memberOfSet(c.x, c.domain, nullptr), c.result) << c.name;
}

TEST_F(SetMemberTest, IntervalsSetsAndTheUniversalSet) {
  // The pieces are (0, 1) and [2, 3]. Domains in this test answer plain 1 or 0, not a position: 2
  // lies in the second piece and still gives 1.
  Value* twoPieces = itv({{0, 1, 0, 0}, {2, 3, 1, 1}});
  struct Case { const char* name; Value* x; Value* domain; int result; };
  Value* fs = newSetMat(newXSet());
  addSetMember(xsetOf(fs), str("a"));
  addSetMember(xsetOf(fs), newRealScalarMat(5));
  Value* mpf = allocMpfMat(1, 1);
  // The value is mantissa times two to the exponent, here 5 * 2^-1, which falls inside [2, 3].
  mpz_set_si(static_cast<Mpf**>(mpf->xdata)[0]->mantissa, 5);
  static_cast<Mpf**>(mpf->xdata)[0]->exponent = -1;  // 2.5
  const Case cases[] = {
      {"a later piece counts", newRealScalarMat(2), twoPieces, 1},
      {"open end", newRealScalarMat(1), twoPieces, 0},
      {"inside the first", newRealScalarMat(0.5), twoPieces, 1},
      {"closed end", newIntScalarMat(3), twoPieces, 1},
      {"NaN", newRealScalarMat(NAN), twoPieces, 0},
      {"not a number", str("x"), twoPieces, 0},
      {"multiprecision", mpf, twoPieces, 1},
      {"set member", newIntScalarMat(5), fs, 1},
      {"not a set member", str("b"), fs, 0},
      {"anything is in the universal set", listOf({}), theCompleteMat(), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(memberOfSet(c.x, c.domain, nullptr), c.result) << c.name;
}

TEST_F(SetMemberTest, PointerSetsAndGlobals) {
  Value* inner = realRow({1, 2});
  // Both sets share the targets 1 and 2 and differ only in len. A pointer is looked up by the
  // value it points to, so the one to 2 gives position 2, while the bare number 2 gives 0.
  Value* noNull = bare(L2_POINTER_SET, linkMat(inner), 1);
  Value* withNull = bare(L2_POINTER_SET, linkMat(inner), 2);
  Value* toTwo = bare(L2_POINTER, linkMat(newRealScalarMat(2)));
  Value* toNine = bare(L2_POINTER, linkMat(newRealScalarMat(9)));
  EXPECT_EQ(memberOfSet(theNullMat(), noNull, nullptr), 0);
  EXPECT_EQ(memberOfSet(theNullMat(), withNull, nullptr), 1);
  EXPECT_EQ(memberOfSet(toTwo, noNull, nullptr), 2);
  EXPECT_EQ(memberOfSet(toNine, noNull, nullptr), 0);
  EXPECT_EQ(memberOfSet(newRealScalarMat(2), noNull, nullptr), 0);  // not a pointer

  static int frameStatus;  // the frame is alive while bit 0 is set
  frameStatus = 1;         // alive again when the suite repeats
  // The variable and the frame status are static because the address value holds plain pointers to
  // them and is not released inside this body.
  static Variable var{0x7fffffff, nullptr, nullptr, nullptr};
  var.value = newRealScalarMat(1);
  LocalAddr* a = newBlockOf<LocalAddr>();
  a->var = &var;
  a->frameStatus = &frameStatus;
  // The address is counted in steps of two, which leaves bit 0 alone: 1 becomes 3. Clearing bit 0
  // below leaves 2, a frame that has ended but is still referred to.
  frameStatus += 2;
  Value* addr = bare(L2_LOCAL_ADDR, a);
  EXPECT_EQ(memberOfSet(addr, noNull, nullptr), 1);
  frameStatus &= ~1;  // the frame has ended: the address refers to nothing
  EXPECT_EQ(memberOfSet(addr, noNull, nullptr), 0);

  int symbol = findSymbolIndex("set_member_test_domain");
  int gv = findGv(symbol);
  // Globals outlast a test, so a repeated run finds the entry by its symbol instead of adding a
  // second one. Membership then looks through the reference to the value 7, 8.
  if (gv == NO_INDEX) gv = addGv(symbol, intRow({7, 8}));
  Value* ref = newGvMat(static_cast<uint32_t>(gv));
  EXPECT_EQ(memberOfSet(newRealScalarMat(8), ref, nullptr), 2);
}

TEST_F(SetMemberTest, ClassesAndPredicates) {
  // Two unrelated classes without fields or base.
  Value* a = linkMat(bare(L2_CLASS, newXclass(1, 1, 1)));
  Value* b = linkMat(bare(L2_CLASS, newXclass(1, 1, 1)));
  static Xobject* obj = newObjectRecord(0);
  obj->xclass = a;
  Value* object = linkMat(bare(L2_OBJECT, obj));
  // With no base classes, only the object's own class can match, so b refuses it, and a number
  // belongs to no class. A predicate used as a domain also answers 1 or 0, from its truth value.
  EXPECT_EQ(memberOfSet(object, a, nullptr), 1);
  EXPECT_EQ(memberOfSet(object, b, nullptr), 0);
  EXPECT_EQ(memberOfSet(newRealScalarMat(1), a, nullptr), 0);

  EXPECT_EQ(memberOfSet(newRealScalarMat(3), predicateValue(), nullptr), 1);
  EXPECT_EQ(memberOfSet(newRealScalarMat(2), predicateValue(), nullptr), 0);
  dropKept();
}

TEST_F(SetMemberTest, RealSubstitution) {
  // The calls below change m in place, and each one starts from what the previous one left. A NaN
  // key replaces NaN elements, although NaN does not compare equal to itself.
  Value* m = realRow({1, NAN, 2, NAN, 3});
  d_subs_rs(m, newRealScalarMat(NAN), 0);
  EXPECT_EQ(reals(m), (std::vector<double>{1, 0, 2, 0, 3}));
  d_subs_rs(m, newRealScalarMat(2), 9);
  EXPECT_EQ(reals(m), (std::vector<double>{1, 0, 9, 0, 3}));
  // The pieces are (0, 3] and [8, 10]. The zeros stay because the lower end is open, while 1 and 3
  // fall in the first piece and 9 in the second.
  d_subs_itv(m, itv({{0, 3, 0, 1}, {8, 10, 1, 1}}), -1);  // every piece: 9 lies in the second
  EXPECT_EQ(reals(m), (std::vector<double>{-1, 0, -1, 0, -1}));
  d_subs_rm(m, realRow({0, -1}), 5);
  EXPECT_EQ(reals(m), (std::vector<double>{5, 5, 5, 5, 5}));
  m = realRow({-1, 5, 5, 5, -1});
  Value* fs = newSetMat(newXSet());
  // The member is an integer and the elements are reals; they match by numeric value.
  addSetMember(xsetOf(fs), newIntScalarMat(-1));
  d_subs_set(m, fs, 4);
  EXPECT_EQ(reals(m), (std::vector<double>{4, 5, 5, 5, 4}));
}

TEST_F(SetMemberTest, IntegerSubstitution) {
  Value* m = intRow({1, 2, 3, 4, 5});
  i_subs_is(m, newIntScalarMat(2), 0);
  EXPECT_EQ(ints(m), (std::vector<int32_t>{1, 0, 3, 4, 5}));
  i_subs_im(m, intRow({1, 5}), 7);
  EXPECT_EQ(ints(m), (std::vector<int32_t>{7, 0, 3, 4, 7}));
  // The piece is [3, 4), so 3 is replaced and 4 stays for the next call.
  i_subs_itv(m, itv({{3, 4, 1, 0}}), -3);
  EXPECT_EQ(ints(m), (std::vector<int32_t>{7, 0, -3, 4, 7}));
  i_subs_set(m, newRngMat(1, 2, 0, 4), 1);  // members of 0:4:4
  EXPECT_EQ(ints(m), (std::vector<int32_t>{7, 1, -3, 1, 7}));
}

TEST_F(SetMemberTest, ComplexSubstitution) {
  // The elements are 2+0i, 2+1i, 1+0i and 3+0i. A real key matches only where the imaginary part
  // is zero, and a replacement writes both parts.
  Value* c = complexRow({2, 2, 1, 3}, {0, 1, 0, 0});
  c_subs_rm(c, realRow({1, 2}), 9, 9);  // 2+0i and 1+0i, not 2+1i
  EXPECT_EQ(realParts(c), (std::vector<double>{9, 2, 9, 3}));
  EXPECT_EQ(imagParts(c), (std::vector<double>{9, 1, 9, 0}));
  c_subs_cs(c, newCompScalarMat(2, 1), 0, 0);
  EXPECT_EQ(realParts(c), (std::vector<double>{9, 0, 9, 3}));
  c_subs_cm(c, complexRow({9, 7}, {9, 7}), 1, 1);
  EXPECT_EQ(realParts(c), (std::vector<double>{1, 0, 1, 3}));
  // The last element, 3+0i, also stays, because the upper end is open; the next call replaces it
  // through the domain 3, 4.
  c_subs_itv(c, itv({{0, 3, 1, 0}}), 5, 0);  // 0+0i lies in [0, 3), 1+1i has a part
  EXPECT_EQ(realParts(c), (std::vector<double>{1, 5, 1, 3}));
  EXPECT_EQ(imagParts(c), (std::vector<double>{1, 0, 1, 0}));
  c_subs_set(c, complexRow({3, 4}, {0, 0}), 6, 6);
  EXPECT_EQ(realParts(c), (std::vector<double>{1, 5, 1, 6}));
}

// A domain that keeps its argument must keep the value it was given.
TEST_F(SetMemberTest, SubstitutionByDomainNeverOverwritesAKeptProbe) {
  Value* m = realRow({1, 2, 3, 4});
  d_subs_set(m, predicateValue(), 0);
  EXPECT_EQ(reals(m), (std::vector<double>{1, 2, 0, 0}));
  ASSERT_EQ(kept.size(), 4u);
  // Each kept probe must still show its own element, 1 to 4. If one probe were reused and
  // overwritten, all four entries would read 4.
  for (size_t k = 0; k < kept.size(); ++k) EXPECT_EQ(kept[k]->rdata[0], k + 1.0);
  dropKept();
  Value* im = intRow({5, 1});
  i_subs_set(im, predicateValue(), 0);
  EXPECT_EQ(ints(im), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(intData(kept[0])[0], 5);
  dropKept();
}

TEST_F(SetMemberTest, ListSubstitutionByEqualityOrMembership) {
  Value* nv = str("new");
  Value* a = str("a");
  Value* three = newRealScalarMat(3);
  Value* list = listOf({newIntScalarMat(1), a, newRealScalarMat(2), three});
  Value* fs = newSetMat(newXSet());
  addSetMember(xsetOf(fs), newRealScalarMat(1));
  addSetMember(xsetOf(fs), newRealScalarMat(2));
  l_subs(list, fs, nv);  // members of the set
  EXPECT_EQ(listData(list)[0], nv);
  EXPECT_EQ(listData(list)[1], a);
  EXPECT_EQ(listData(list)[2], nv);
  EXPECT_EQ(listData(list)[3], three);
  // A status is 1 plus 2 for each link, so two list slots give 5. The third slot below makes it 7,
  // and the two slots of the list named same make it 11.
  EXPECT_EQ(nv->status, 5u);
  l_subs(list, newIntScalarMat(3), nv);  // items equal to the key
  EXPECT_EQ(listData(list)[3], nv);
  EXPECT_EQ(nv->status, 7u);
  EXPECT_EQ(three->status, MAT_FREE);  // only the list held it
  Value* same = listOf({nv, nv});
  // Every slot swaps a link for another to the same value, so the count must end where it began,
  // at 11.
  l_subs(same, nv, nv);  // replacing items by themselves keeps them
  EXPECT_EQ(nv->status, 11u);
  EXPECT_EQ(listData(same)[1], nv);
}

TEST_F(SetMemberTest, MergingIntervalPieces) {
  using Pieces = std::vector<IntervalPiece>;
  // The first argument is the number of pieces in use, without the spare slot, and the return
  // value is the new number. It can grow by one, stay, or shrink when the added piece joins
  // several.
  auto merge = [](Pieces pieces, IntervalPiece p) {
    pieces.push_back({});  // the room for one more
    uint32_t n = add_interval(static_cast<uint32_t>(pieces.size() - 1), pieces.data(), p);
    pieces.resize(n);
    return pieces;
  };
  auto same = [](const Pieces& a, const Pieces& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].lo != b[i].lo || a[i].hi != b[i].hi || a[i].loClosed != b[i].loClosed ||
          a[i].hiClosed != b[i].hiClosed)
        return false;
    return true;
  };
  struct Case { const char* name; Pieces in; IntervalPiece add; Pieces out; };
  // The input pieces are sorted and do not overlap, and so are the results. Pieces meeting at a
  // bound join if either side contains it: (0, 1) and [1, 2) become (0, 2), but (0, 1) and (1, 2)
  // both lack 1 and stay apart. When (0, 10) is added to [1, 2], [3, 4] and (9, 12), it covers the
  // first two and overlaps the third, leaving (0, 12). At equal bounds the closed end wins.
  const Case cases[] = {
      {"closed start joins an open end", {{0, 1, 0, 0}}, {1, 2, 1, 0}, {{0, 2, 0, 0}}},
      {"two open ends stay apart", {{0, 1, 0, 0}}, {1, 2, 0, 0}, {{0, 1, 0, 0}, {1, 2, 0, 0}}},
      {"one piece swallows all", {{1, 2, 1, 1}, {3, 4, 1, 1}, {9, 12, 0, 0}}, {0, 10, 0, 0}, {{0, 12, 0, 0}}},
      {"into an empty array", {}, {1, 2, 1, 1}, {{1, 2, 1, 1}}},
      {"before the first", {{5, 6, 1, 1}}, {1, 2, 0, 1}, {{1, 2, 0, 1}, {5, 6, 1, 1}}},
      {"between two", {{0, 1, 1, 1}, {5, 6, 1, 1}}, {2, 3, 1, 1}, {{0, 1, 1, 1}, {2, 3, 1, 1}, {5, 6, 1, 1}}},
      {"inside one", {{0, 10, 0, 0}}, {2, 3, 1, 1}, {{0, 10, 0, 0}}},
      {"closes a lower end", {{0, 10, 0, 0}}, {0, 3, 1, 1}, {{0, 10, 1, 0}}},
      {"closes an upper end", {{0, 10, 0, 0}}, {5, 10, 0, 1}, {{0, 10, 0, 1}}},
      {"stops before a later piece", {{0, 2, 1, 1}, {5, 6, 1, 1}}, {1, 3, 1, 0}, {{0, 3, 1, 0}, {5, 6, 1, 1}}},
      {"reaches into a later piece", {{0, 2, 1, 1}, {3, 6, 1, 1}, {8, 9, 0, 0}}, {1, 4, 1, 1},
       {{0, 6, 1, 1}, {8, 9, 0, 0}}},
      {"touches a later closed start", {{0, 1, 1, 1}, {3, 4, 1, 0}}, {0.5, 3, 0, 0}, {{0, 4, 1, 0}}},
  };
  for (const Case& c : cases) EXPECT_TRUE(same(merge(c.in, c.add), c.out)) << c.name;
}
