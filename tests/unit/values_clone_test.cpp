// Deep copies by kind, triangle copies, truth of values and in-place negation.
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "runtime/frames/builtin_descriptors.h"
#include "core/exits.h"
#include "runtime/frames/funcrec.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/clone.h"
#include "values/hash.h"
#include "values/memory.h"
#include "values/mpfconv.h"
#include "values/objects.h"
#include "values/pools.h"
#include "values/stackqueue.h"
#include "values/vector.h"

using namespace vt;

namespace {

// The tests check which parts of a value `cloneMatrix` duplicates and which it shares, then cover
// triangle copies, truth values and negation. Numeric data must land in new storage, while list
// items, function code and some whole kinds stay shared. Sharing shows in two ways: equal
// pointers, and the `status` field, which starts at `MAT_TEMP` and grows by `MAT_LINK` for each
// holder. Values without a holder are temporaries that `cleanTempMats` sweeps away together with
// the records they own, so a record placed in such a value must come from the pool, not from the
// test's stack.
class CloneTest : public vt::ValuesTest {};

}  // namespace

TEST_F(CloneTest, NumericCopiesAreDeepAndKeepShape) {
  Value* i = intMat(2, 3, {1, 2, 3, 4, 5, 6});
  Value* ic = cloneMatrix(i);
  EXPECT_NE(ic, i);
  EXPECT_NE(ic->xdata, i->xdata);
  EXPECT_EQ(ic->l2type, L2_INT_MATRIX);
  EXPECT_EQ(ic->nrows, 2u);
  EXPECT_EQ(ints(ic), ints(i));
  // The copy starts as a plain temporary without links, whatever holds the source.
  EXPECT_EQ(ic->status, MAT_TEMP);

  // A range stores two numbers, not its elements: start 2 and step -0.5 stand for 2, 1.5, 1. The
  // copy must stay a range and not be expanded.
  Value* r = cloneMatrix(newRngMat(3, 1, 2, -0.5));
  EXPECT_EQ(r->l2type, L2_RANGE);
  EXPECT_EQ(r->nrows, 3u);
  EXPECT_EQ(r->len, 3u);
  EXPECT_EQ(r->rdata[0], 2);
  EXPECT_EQ(r->rdata[1], -0.5);

  Value* b = cloneMatrix(byteMat(1, 2, {1, 0}, true));
  EXPECT_EQ(b->l2type, L2_BINARY_MATRIX);
  EXPECT_EQ(bytes(b), (std::vector<int>{1, 0}));

  Value* big = bigIntsOf(1, 2, {"123456789012345678901234567890", "-5"});
  Value* bc = cloneMatrix(big);
  // Each element is a big integer of its own, so the elements themselves must differ in address,
  // not just the array around them.
  EXPECT_NE(static_cast<void*>(bigIntAt(bc, 0)), static_cast<void*>(bigIntAt(big, 0)));
  EXPECT_EQ(bigIntText(bc, 0), "123456789012345678901234567890");
  EXPECT_EQ(bigIntText(bc, 1), "-5");

  Value* mpf = allocMpfMat(1, 1);
  // The arguments are a mantissa and a power of two: -3 * 2^-2 = -0.75, which a double holds
  // exactly.
  setMpf(mpfAt(mpf, 0), -3, -2);
  Value* mc = cloneMatrix(mpf);
  EXPECT_NE(mpfAt(mc, 0), mpfAt(mpf, 0));
  EXPECT_EQ(mpf_to_double(mpfAt(mc, 0)), -0.75);

  Value* c = newCompMat(realMat(1, 2, {1, 2}), realMat(1, 2, {3, 4}));
  Value* cc = cloneMatrix(c);
  EXPECT_EQ(cc->l2type, L2_COMPLEX_MATRIX);
  EXPECT_NE(compParts(cc)->re, compParts(c)->re);
  EXPECT_EQ(reParts(cc), (std::vector<double>{1, 2}));
  EXPECT_EQ(imParts(cc), (std::vector<double>{3, 4}));
}

TEST_F(CloneTest, SpecialRealFormsBecomePlainAndLeaveTheirCache) {
  Value* upper = newUpperMat(2);
  // Index 2, row 1 and column 0, lies below the diagonal and is not written here. The copy is a
  // full matrix, so it must show 0 there.
  upper->rdata[0] = 1;
  upper->rdata[1] = 2;
  upper->rdata[3] = 3;
  Value* u = cloneMatrix(upper);
  EXPECT_EQ(u->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(u->l1type, L1_RM);
  EXPECT_EQ(doubles(u), (std::vector<double>{1, 2, 0, 3}));

  Value* cached = realMat(2, 2, {4, 1, 1, 3});
  // The cached form is put together by hand: both type fields and a cache record in `xdata`. The
  // copy must come back as a plain matrix with no cache, while the source keeps its own.
  cached->l1type = L1_PF;
  cached->l2type = L2_PROCESSED;
  cached->xdata = newProcessedMatrix();
  Value* p = cloneMatrix(cached);
  EXPECT_EQ(p->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(p->xdata, nullptr);
  EXPECT_NE(cached->xdata, nullptr);
  EXPECT_EQ(doubles(p), (std::vector<double>{4, 1, 1, 3}));
  // A scalar stays a scalar and does not turn into a 1 x 1 matrix.
  EXPECT_EQ(cloneRM(newRealScalarMat(7))->l2type, L2_REAL_SCALAR);
}

TEST_F(CloneTest, BandSparseAndArrayCopies) {
  // One diagonal on each side of the main one makes three, so order 3 needs 9 stored numbers. The
  // descriptor gives the lower diagonal as offset -1.
  Value* band = newBandMat(3, 1, 1);
  for (int k = 0; k < 9; ++k) band->rdata[k] = k + 1;
  // The mark is set only to show that a copy does not inherit it: its descriptor comes back with
  // symmetry 0.
  static_cast<BandDescriptor*>(band->xdata)->symmetry = 1;
  Value* bc = cloneMatrix(band);
  const BandDescriptor* d = static_cast<const BandDescriptor*>(bc->xdata);
  EXPECT_EQ(bc->l2type, L2_BAND);
  EXPECT_EQ(d->lower, -1);
  EXPECT_EQ(d->upper, 1);
  EXPECT_EQ(d->factored, 0u);
  EXPECT_EQ(d->symmetry, 0u);
  EXPECT_NE(bc->rdata, band->rdata);
  EXPECT_EQ(std::vector<double>(bc->rdata, bc->rdata + 9), std::vector<double>(band->rdata, band->rdata + 9));

  Value* sp = newSparseMat(3, 2, 0);  // lines are columns
  SparseMatrix* s = static_cast<SparseMatrix*>(sp->xdata);
  s->counts[0] = 1;
  s->indices[0] = static_cast<int32_t*>(m_malloc(sizeof(int32_t)));
  s->values[0] = static_cast<double*>(m_malloc(sizeof(double)));
  s->indices[0][0] = 2;
  s->values[0][0] = -4;
  Value* sc = cloneMatrix(sp);
  const SparseMatrix* t = static_cast<const SparseMatrix*>(sc->xdata);
  EXPECT_EQ(sc->l2type, L2_SPARSE);
  EXPECT_EQ(t->counts[0], 1u);
  EXPECT_NE(t->values[0], s->values[0]);
  EXPECT_EQ(t->values[0][0], -4);

  Vector* dims = newVector(2);
  setIndexAt(dims, 0, 3);
  setIndexAt(dims, 1, 1);
  // `setIndexAt` is followed by setting the count by hand, so that the vector is known to hold
  // both indices.
  dims->count = 2;
  Value* md = newRMDM_Mat(6, dims);
  for (int k = 0; k < 6; ++k) md->rdata[k] = k * 1.5;
  Value* mc = cloneMatrix(md);
  EXPECT_EQ(mc->l2type, L2_RMDM);
  EXPECT_NE(mc->xdata, md->xdata);
  EXPECT_EQ(doubles(mc), doubles(md));
}

TEST_F(CloneTest, StringsListsAndContainers) {
  // There is room for 20 characters but only 3 are used. The copy is cut to fit: 3 characters and
  // the terminator give 4 columns.
  Value* s = newStrMat(20);
  strcpy(strData(s), "abc");
  s->len = 3;
  Value* sc = cloneMatrix(s);
  EXPECT_EQ(sc->ncols, 4u);
  EXPECT_EQ(sc->len, 3u);
  EXPECT_STREQ(strData(sc), "abc");

  Value* a = newRealScalarMat(1);
  Value* b = newStrMatCopy("x");
  Value* list = listOf({a, b});
  Value* lc = cloneMatrix(list);
  EXPECT_EQ(lc->l2type, L2_LIST);
  EXPECT_EQ(lc->len, 2u);
  EXPECT_EQ(listData(lc)[0], a);
  EXPECT_EQ(listData(lc)[1], b);
  // One link comes from each of the two lists, as a list copy shares its items. The check has to
  // stand before `makeBiMatVec` puts the same value into another list.
  EXPECT_EQ(a->status, MAT_TEMP + 2 * MAT_LINK);

  Value* vl = makeBiMatVec(a, b);
  Value* vc = cloneMatrix(vl);
  EXPECT_EQ(vc->l2type, L2_VLIST);
  EXPECT_EQ(listData(vc)[1], b);

  Value* emptyList = newListMat(2);  // a list whose items were all removed
  Value* ec = cloneMatrix(emptyList);
  EXPECT_EQ(ec->l2type, L2_LIST);
  EXPECT_EQ(ec->len, 0u);

  Xset* set = newXSet();
  addSetMember(set, newRealScalarMat(3));
  addSetMember(set, newStrMatCopy("m"));
  Value* setv = newSetMat(set);
  Value* setc = cloneMatrix(setv);
  EXPECT_EQ(setc->l2type, L2_FINITE_SET);
  EXPECT_NE(xsetOf(setc), set);
  // A hard assertion, because the members are read by position below.
  ASSERT_EQ(hashEntryCount(xsetOf(setc)), 2u);
  // A number member is kept by its value, each set making its record when asked; others are shared.
  EXPECT_EQ(setMemberAt(xsetOf(setc), 0)->rdata[0], 3.0);
  EXPECT_EQ(setMemberAt(xsetOf(setc), 1), setMemberAt(set, 1));

  Xstack* st = newXstack();
  pushStack(st, newRealScalarMat(1));
  pushStack(st, newRealScalarMat(2));
  Value* stc = cloneMatrix(newStackMat(st));
  EXPECT_EQ(stc->l2type, L2_STACK);
  EXPECT_EQ(stackOf(stc)->count, 2u);
  // The last value pushed is on top, and the copied stack refers to that same value.
  EXPECT_EQ(stackOf(stc)->top->value, st->top->value);
}

TEST_F(CloneTest, KindsThatAreSharedComeBackThemselves) {
  Value* itv = newItvMat(0, 1, 1, 0);
  Value* same[] = {itv, theEmptyMat(), theNullMat(), theCompleteMat(), theDneMat(), theRng0Mat()};
  for (Value* m : same) {
    // The status is compared as well, since the clone adds no link for the caller when it returns
    // the value itself.
    uint32_t status = m->status;
    EXPECT_EQ(cloneMatrix(m), m) << int(m->l2type);
    EXPECT_EQ(m->status, status);
  }
}

// An automaton is shared by every holder, like a file: its copy is itself.
TEST_F(CloneTest, AutomataAreSharedAndUnknownKindsAreErrors) {
  // The kind is only written into the type field; no automaton is made. It is changed again before
  // the release, so that the value is not released as an automaton.
  Value* atm = newPfMat();
  atm->l2type = L2_AUTOMATON;
  EXPECT_EQ(cloneMatrix(atm), atm);
  atm->l2type = L2_GV;
  releaseMat(atm);
  // A kind that cannot be copied leaves through the jump to the command loop, and its message is
  // found among the recent console lines.
  EXPECT_THROW(cloneMatrix(newGvMat(3)), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("error in clonemat"));
}

TEST_F(CloneTest, FunctionCopiesShareCodeAndCopyParameters) {
  FuncCode code{1};
  Value* value = newRealScalarMat(2);
  Value* domain = newStrMatCopy("d");
  // This record lives on the stack and is never wrapped in a value, so the sweep does not reach
  // it. Its parameter vector is therefore freed by hand further down.
  FuncRec f{};
  f.code = &code;
  f.nparams = 1;
  f.flag = 1;
  f.params = newVector(1);
  addElement(f.params, newSfield(11, 2, domain, value));
  Value* c = copyUf(&f);
  FuncRec* g = static_cast<FuncRec*>(c->xdata);
  EXPECT_EQ(c->l2type, L2_UFUNC);
  EXPECT_EQ(g->code, &code);
  // The code record began with one reference and the copy took another. The flag, set to 1 in the
  // source, starts again at 0.
  EXPECT_EQ(code.refs, 2);
  EXPECT_EQ(g->flag, 0);
  EXPECT_EQ(g->nparams, 1u);
  ASSERT_NE(g->params, f.params);
  ASSERT_EQ(g->params->count, 1u);
  Sfield* p = static_cast<Sfield*>(elementAt(g->params, 0));
  EXPECT_NE(p, elementAt(f.params, 0));
  EXPECT_EQ(p->symbol, 11);
  EXPECT_EQ(p->access, 2);
  EXPECT_EQ(p->value, value);
  // The parameter record is new but its value and domain are shared, so each has one link from
  // either record.
  EXPECT_EQ(value->status, MAT_TEMP + 2 * MAT_LINK);
  EXPECT_EQ(domain->status, MAT_TEMP + 2 * MAT_LINK);

  auto dropParam = [](void* p) { freeSfield(static_cast<Sfield*>(p)); };
  freeVector(f.params, dropParam);  // the copy's own go with it in the sweep

  // Values are freed with their records by the sweep, so this one comes from the pool.
  FuncRec* bare = newBlockOf<FuncRec>();
  *bare = FuncRec{&code, nullptr, 0, 0};
  EXPECT_EQ(static_cast<FuncRec*>(cloneMatrix(newUfMat(bare))->xdata)->params, nullptr);
  // Filling `bare` by hand adds no reference, so only its clone raises the count from 2 to 3.
  EXPECT_EQ(code.refs, 3);
  code.refs += 3;  // the code record lives on this stack: the sweep must not be its last holder
  cleanTempMats();
  // The count was raised to 6, and the sweep drops three function values, `c`, the one around
  // `bare` and its clone, which leaves 3.
  EXPECT_EQ(code.refs, 3);
}

TEST_F(CloneTest, BuiltinCopiesLinkAttributeValuesOnceMore) {
  Value* attr = newStrMatCopy("pattern");
  // Both descriptors are freed with their values by the sweep, so they come from the pool.
  Bfunc* bf = newBlockOf<Bfunc>();
  *bf = Bfunc{};
  bf->name = 5;
  bf->is_volatile = 1;
  bf->nparams = 1;
  bf->attrNames = newVector(1);
  bf->attrValues = newVector(1);
  appendMatVecEntry(bf->attrValues, attr);
  Value* c = cloneMatrix(newBfMat(bf));
  const Bfunc* g = static_cast<const Bfunc*>(c->xdata);
  EXPECT_EQ(c->l2type, L2_BFUNC);
  EXPECT_EQ(g->name, 5);
  EXPECT_EQ(g->is_volatile, 1);
  // The vector of names is shared between the copies, while the vector of values is new and links
  // each attribute value again.
  EXPECT_EQ(g->attrNames, bf->attrNames);
  EXPECT_NE(g->attrValues, bf->attrValues);
  EXPECT_EQ(elementAt(g->attrValues, 0), attr);
  EXPECT_EQ(attr->status, MAT_TEMP + 2 * MAT_LINK);
  // The pointer is saved first because the sweep frees `bf`. The names are not freed with either
  // builtin, so the test does it.
  Vector* names = bf->attrNames;
  cleanTempMats();  // both builtins go, and with them both links on the attribute
  freeVector(names, nullptr);
}

TEST_F(CloneTest, Identity) {
  Value* one = theEleMat(1);
  // Order 1 gives the scalar kind rather than a 1 x 1 matrix.
  EXPECT_EQ(one->l2type, L2_REAL_SCALAR);
  EXPECT_EQ(one->rdata[0], 1);
  EXPECT_EQ(doubles(theEleMat(3)), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST_F(CloneTest, TriangleCopies) {
  Value* sq = realMat(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(doubles(copy_rm_lower(sq)), (std::vector<double>{1, 0, 0, 4, 5, 0, 7, 8, 9}));
  // Elements cross the diagonal: the 2 at row 0, column 1 goes to row 1, column 0, and what stood
  // above is cleared.
  EXPECT_EQ(doubles(copy_rm_upper_to_lower(sq)), (std::vector<double>{1, 0, 0, 2, 5, 0, 3, 6, 9}));
  // This one works in place, so it comes last; the two copies before it must have left `sq` as it
  // was for these numbers to hold.
  lower_to_upper(sq);
  EXPECT_EQ(doubles(sq), (std::vector<double>{1, 4, 7, 0, 5, 8, 0, 0, 9}));
}

// The copies go by square tiles, moved four by four or two by two inside a tile: sides below,
// at and past a tile's side (32) and a block's (4, 2), a few tiles wide, each element against
// where it comes from, bit for bit (a NaN with a payload, -0 and an infinity among them).
TEST_F(CloneTest, TriangleCopiesAcrossTiles) {
  const uint64_t nanBits = 0xfff800000000abcdull;
  double payloadNaN;
  std::memcpy(&payloadNaN, &nanBits, sizeof payloadNaN);
  // Bits are compared because `==` would fail for any NaN and would take -0 for 0.
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (uint32_t n : {1u, 2u, 3u, 5u, 6u, 7u, 31u, 32u, 33u, 34u, 35u, 63u, 64u, 66u, 67u, 97u}) {
    std::vector<double> v(size_t(n) * n);
    // The values all differ and none is 0, so a misplaced element cannot pass for the right one or
    // for a cleared one.
    for (size_t k = 0; k < v.size(); ++k) v[k] = double(k) + 0.5;
    // On the diagonal and above it (read by all three), below it (read by lower_to_upper).
    v[v.size() - 1] = -INFINITY;
    // A single element has no neighbours to mark. At n = 2 the indices n and size - 2 are both 2,
    // so the infinity replaces the NaN there; from n = 3 on, both are present.
    if (n > 1) {
      v[1] = -0.0;
      v[n] = payloadNaN;
      v[v.size() - 2] = INFINITY;
    }
    auto at = [&](const std::vector<double>& m, uint32_t i, uint32_t j) { return m[size_t(i) * n + j]; };
    // Each routine gets a fresh square, since two of the three change their argument.
    auto square = [&] {
      Value* m = allocRealMat(n * n, n, n);
      std::memcpy(m->rdata, v.data(), v.size() * sizeof(double));
      return m;
    };
    const std::vector<double> lower = doubles(copy_rm_upper_to_lower(square()));
    Value* mirrored = square();
    // The upper triangle and the diagonal stay, and only the elements below are overwritten.
    mirror_upper_to_lower(mirrored);
    const std::vector<double> both = doubles(mirrored);
    Value* moved = square();
    lower_to_upper(moved);
    const std::vector<double> upper = doubles(moved);
    // Each copy's first wrong element, if any.
    std::string wrong[3];
    for (uint32_t i = 0; i < n; ++i)
      for (uint32_t j = 0; j < n; ++j) {
        const std::string where = std::to_string(i) + ", " + std::to_string(j);
        // Take n = 2. Element (1, 0) of the first two results must be the -0 from (0, 1), and
        // element (0, 1) of the third must be the infinity from (1, 0). The other side is cleared
        // in the first and third results, but kept in the second.
        if (wrong[0].empty() && !same(at(lower, i, j), j <= i ? at(v, j, i) : 0.0)) wrong[0] = where;
        if (wrong[1].empty() && !same(at(both, i, j), j < i ? at(v, j, i) : at(v, i, j))) wrong[1] = where;
        if (wrong[2].empty() && !same(at(upper, i, j), j > i ? at(v, j, i) : j == i ? at(v, i, i) : 0.0))
          wrong[2] = where;
      }
    EXPECT_EQ(wrong[0], "") << "copy_rm_upper_to_lower, n " << n;
    EXPECT_EQ(wrong[1], "") << "mirror_upper_to_lower, n " << n;
    EXPECT_EQ(wrong[2], "") << "lower_to_upper, n " << n;
  }
}

TEST_F(CloneTest, TruthOfValues) {
  Value* mpfZero = allocMpfMat(1, 1);
  Value* emptyList = newListMat(1);
  // Plain numeric matrices are true when some element is not zero, with -0 counted as zero and NaN
  // as true. Strings and lists go by whether they have content, so "0" and a list holding 0 are
  // true. Ranges, intervals, mpf and upper triangular values are true here even when filled with
  // zeros.
  struct Case { const char* name; Value* value; int truth; } cases[] = {
      {"range 0:0", newRngMat(1, 1, 0, 1), 1},
      {"empty", theEmptyMat(), 0},
      {"null", theNullMat(), 0},
      {"list without items", emptyList, 0},
      {"list", listOf({newRealScalarMat(0)}), 1},
      {"empty string", newStrMatCopy(""), 0},
      {"the empty string", theEmptyStrMat(), 0},
      {"string", newStrMatCopy("0"), 1},
      {"NaN", newRealScalarMat(NAN), 1},
      {"zeros", realMat(1, 2, {0, -0.0}), 0},
      {"real", realMat(1, 2, {0, 2}), 1},
      {"int zeros", intMat(1, 2, {0, 0}), 0},
      {"int", intMat(1, 2, {0, -1}), 1},
      {"bytes", byteMat(1, 2, {0, 0}), 0},
      {"binary", byteMat(1, 2, {0, 1}, true), 1},
      {"complex imaginary", newCompScalarMat(0, 1), 1},
      {"complex zero", newCompScalarMat(0, 0), 0},
      {"complex matrix", newCompMat(realMat(1, 2, {0, 0}), realMat(1, 2, {0, 3})), 1},
      {"mpf zero", mpfZero, 1},
      {"upper of zeros", newUpperMat(2), 1},
      {"interval", newItvMat(0, 0, 0, 0), 1},
      {"DNE", theDneMat(), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(getMatLogVal(c.value), c.truth) << c.name;
}

TEST_F(CloneTest, NegationInPlaceOfUnlinkedValues) {
  Value* bin = byteMat(1, 2, {1, 0}, true);
  EXPECT_EQ(negateMat(bin, nullptr), bin);
  // A binary matrix is negated logically, 1 and 0 changing places, unlike the byte matrix below.
  EXPECT_EQ(bytes(bin), (std::vector<int>{0, 1}));
  Value* by = byteMat(1, 3, {1, 0, 255});
  EXPECT_EQ(negateMat(by, nullptr), by);
  // Bytes are negated modulo 256: 1 becomes 255, 255 becomes 1 and 0 stays.
  EXPECT_EQ(bytes(by), (std::vector<int>{255, 0, 1}));
  Value* in = intMat(1, 2, {5, INT32_MIN});
  EXPECT_EQ(negateMat(in, nullptr), in);
  // 32 bits cannot hold the positive counterpart of `INT32_MIN`, so it stays as it is.
  EXPECT_EQ(ints(in), (std::vector<int32_t>{-5, INT32_MIN}));
  Value* rng = newRngMat(1, 3, 1, 2);
  negateMat(rng, nullptr);
  // Negating both start and step negates every element: 1, 3, 5 becomes -1, -3, -5.
  EXPECT_EQ(rng->rdata[0], -1);
  EXPECT_EQ(rng->rdata[1], -2);
  Value* big = bigIntsOf(1, 1, {"99999999999999999999"});
  negateMat(big, nullptr);
  EXPECT_EQ(bigIntText(big, 0), "-99999999999999999999");
  Value* mpf = allocMpfMat(1, 1);
  setMpf(mpfAt(mpf, 0), 3, -1);
  negateMat(mpf, nullptr);
  EXPECT_EQ(mpf_to_double(mpfAt(mpf, 0)), -1.5);
  Value* c = newCompScalarMat(1, -2);
  EXPECT_EQ(negateMat(c, nullptr), c);
  EXPECT_EQ(reParts(c), (std::vector<double>{-1}));
  EXPECT_EQ(imParts(c), (std::vector<double>{2}));

  // A factorization of the old value no longer holds for the negated one.
  Value* upper = newUpperMat(2);
  upper->rdata[0] = 2;
  upper->xdata = newProcessedMatrix();
  EXPECT_EQ(negateMat(upper, nullptr), upper);
  EXPECT_EQ(upper->rdata[0], -2);
  EXPECT_EQ(upper->xdata, nullptr);
}

TEST_F(CloneTest, NegationOfLinkedValueMakesANewOne) {
  // The link stands for another holder, who must not see the value change. Negation then has to
  // build a new record, whereas unlinked values are changed in place.
  Value* held = linkMat(realMat(1, 2, {1, -2}));
  Value* n = negateMat(held, nullptr);
  EXPECT_NE(n, held);
  EXPECT_EQ(doubles(n), (std::vector<double>{-1, 2}));
  EXPECT_EQ(doubles(held), (std::vector<double>{1, -2}));
  ucReleaseMat(held);
  // The true value is a single shared record. Changing it in place would alter truth for everyone
  // who uses it, hence the last check that it is still 1.
  Value* one = negateMat(theTrueMat(), nullptr);
  EXPECT_NE(one, theTrueMat());
  EXPECT_EQ(one->rdata[0], -1);
  EXPECT_EQ(theTrueMat()->rdata[0], 1);
}
