// Payload records of sparse, band, cached and multidimensional values; multiprecision pools.
#include <gtest/gtest.h>
#include <algorithm>
#include <initializer_list>
#include <vector>
#include "support/values_builders.h"
#include "support/velmo_env.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

// Builds values whose data hangs off xdata and checks how each payload is laid out and who frees
// it. The tests read the payload through a cast, change it or link other values into it, then let
// it go and compare statuses or allocated bytes. Status 3 is the temporary mark plus one link, so
// a cache member that was released shows MAT_FREE and a skipped one stays at 3. The last two tests
// check that the multiprecision pools hand out the latest freed record first and lose none.
class PayloadTest : public vt::ValuesTest {};

// The bare vector has to be taken over by whoever receives it; newRMDM_Mat does so, keeping this
// very pointer as its payload.
Vector* stridesOf(std::initializer_list<index_t> entries) {
  Vector* v = newVector(static_cast<uint32_t>(entries.size()));
  for (index_t e : entries) addIndexVectorElement(v, e);
  return v;
}

}  // namespace

TEST_F(PayloadTest, SparseLinesRunAlongTheShorterSide) {
  struct Case { uint32_t nrows, ncols, nlines, linelen; };
  // Lines number the smaller dimension and are as long as the larger: 3x5 and 5x3 both give 3
  // lines of 5.
  const Case cases[] = {{3, 5, 3, 5}, {5, 3, 3, 5}, {4, 4, 4, 4}, {1, 100000, 1, 100000}};
  for (const Case& c : cases) {
    Value* m = newSparseMat(c.nrows, c.ncols, 1);
    EXPECT_EQ(m->l2type, L2_SPARSE);
    EXPECT_EQ(m->len, c.nrows * c.ncols);
    SparseMatrix* sp = static_cast<SparseMatrix*>(m->xdata);
    EXPECT_EQ(sp->nlines, c.nlines) << c.nrows << "x" << c.ncols;
    EXPECT_EQ(sp->linelen, c.linelen) << c.nrows << "x" << c.ncols;
    EXPECT_EQ(sp->symmetric, 1u);
    EXPECT_EQ(sp->factor, nullptr);
    for (uint32_t i = 0; i < sp->nlines; ++i) {
      // The per-line arrays exist from the start, but a new line has no block of its own.
      ASSERT_EQ(sp->counts[i], 0u);
      ASSERT_EQ(sp->indices[i], nullptr);
      ASSERT_EQ(sp->values[i], nullptr);
    }
  }
}

TEST_F(PayloadTest, BandStorageHoldsEveryDiagonalZeroed) {
  int64_t before = get_total_mem_allocated();
  Value* b = newBandMat(4, 1, 2);
  EXPECT_EQ(b->nrows, 4u);
  EXPECT_EQ(b->ncols, 4u);
  EXPECT_EQ(b->len, 16u);
  BandDescriptor* d = static_cast<BandDescriptor*>(b->xdata);
  // The lower side is stored as a negative offset, so the band has 2 - (-1) + 1 = 4 rows, and 4
  // columns make 16 doubles.
  EXPECT_EQ(d->lower, -1);
  EXPECT_EQ(d->upper, 2);
  EXPECT_EQ(d->factored, 0u);
  EXPECT_EQ(d->symmetry, 0u);
  EXPECT_EQ(std::vector<double>(b->rdata, b->rdata + 16), std::vector<double>(16, 0.0));

  // A held factor follows the band array (LAPACK's 2kl + ku + 1 = 5 rows after the 4 of the
  // band) and the pivots follow the descriptor; the release gives back both at their sizes.
  d = static_cast<BandDescriptor*>(m_realloc(d, sizeof(BandDescriptor), sizeof(BandDescriptor) + 4 * sizeof(int32_t)));
  // Goes with the larger blocks: the release must now count back 36 doubles, not 16, or the byte
  // total at the end would differ.
  d->factored = 1;
  // m_realloc may move a block, so the value must point at the new address before it is released.
  b->xdata = d;
  b->rdata = static_cast<double*>(m_realloc(b->rdata, 16 * sizeof(double), (4 + 5) * 4 * sizeof(double)));
  releaseMat(b);
  EXPECT_EQ(get_total_mem_allocated(), before);
}

TEST_F(PayloadTest, StripAndResetDropTheCacheButDifferInKind) {
  Value* sym = newSymmMat(3);
  ProcessedMatrix* pm = newProcessedMatrix();
  Value* u = allocRealMat(9, 3, 3);
  Value* s = allocRealMat(3, 3, 1);
  Value* v = allocRealMat(9, 3, 3);
  // The link makes the cache a holder, so dropping the cache can free the member.
  pm->u = linkMat(u);
  pm->s = linkMat(s);
  pm->v = linkMat(v);
  sym->xdata = pm;
  // Drops the cache and keeps the kind, whereas makePlainReal below also turns the value into a
  // real matrix.
  reset_pm(sym);
  EXPECT_EQ(sym->l2type, L2_SYMM);
  EXPECT_EQ(sym->l1type, L1_PF);
  EXPECT_EQ(sym->xdata, nullptr);
  for (Value* m : {u, s, v}) EXPECT_EQ(m->status, MAT_FREE);
  releaseMat(sym);  // finds no cache left to free
  EXPECT_EQ(sym->status, MAT_FREE);

  Value* up = newUpperMat(2);
  up->xdata = newProcessedMatrix();
  makePlainReal(up);
  EXPECT_EQ(up->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(up->l1type, L1_RM);
  EXPECT_EQ(up->xdata, nullptr);
  makePlainReal(up);  // nothing left: harmless
  EXPECT_EQ(up->l2type, L2_REAL_MATRIX);
}

TEST_F(PayloadTest, CacheMembersAreReleasedByGroup) {
  // qr and tau, u s and v are set together; a group whose leader is unset is not touched.
  ProcessedMatrix* pm = newProcessedMatrix();
  Value* lu = allocRealMat(4, 2, 2);
  Value* piv = newIntMat(1, 2);
  Value* stray = allocRealMat(2, 2, 1);
  pm->lu = linkMat(lu);
  pm->pivots = linkMat(piv);
  // Set without qr, the leader of its group, so the release must pass it by.
  pm->tau = linkMat(stray);
  Value* holder = newSymmMat(2);
  holder->xdata = pm;
  reset_pm(holder);
  releaseMat(holder);
  EXPECT_EQ(lu->status, MAT_FREE);
  EXPECT_EQ(piv->status, MAT_FREE);
  EXPECT_EQ(stray->status, 3u);
  // The skipped link is still counted, and the test has to drop it itself.
  ucReleaseMat(stray);
}

TEST_F(PayloadTest, MultidimensionalArraysAdoptOrCopyTheirStrides) {
  // Each length divided by the next stride gives an extent: 24/12, 12/4 and 4/1 make a 2x3x4
  // array, and nrows holds the number of dimensions, 3.
  Vector* dims = stridesOf({12, 4, 1});
  Value* a = newRMDM_Mat(24, dims);
  EXPECT_EQ(a->l2type, L2_RMDM);
  EXPECT_EQ(a->l1type, L1_PF);
  EXPECT_EQ(a->nrows, 3u);
  EXPECT_EQ(a->ncols, 0u);
  EXPECT_EQ(a->len, 24u);
  EXPECT_EQ(a->xdata, dims);
  a->rdata[23] = 1.0;
  EXPECT_EQ(mdBufferBytes(a), 24 * sizeof(double));

  Value* d = dupRMDM(a);
  // The copy needs strides of its own, since each value frees its vector when released.
  EXPECT_NE(d->xdata, a->xdata);
  Vector* dd = static_cast<Vector*>(d->xdata);
  ASSERT_EQ(dd->count, 3u);
  EXPECT_EQ(indexAt(dd, 0), 12);
  EXPECT_EQ(indexAt(dd, 2), 1);
  EXPECT_EQ(d->len, 24u);

  Value* c = newCMDM_Mat(6, stridesOf({3, 1}));
  EXPECT_EQ(mdBufferBytes(c), 6 * 2 * sizeof(double));
  // A complex element takes two doubles, so 6 elements end at index 11.
  c->rdata[11] = 2.0;
  Value* cd = dupCMDM(c);
  EXPECT_EQ(cd->l2type, L2_CMDM);
  EXPECT_EQ(cd->nrows, 2u);
}

TEST_F(PayloadTest, MpfPoolHandsOutFiniteZerosLastInFirstOut) {
  Mpf* x = allocMpf();
  // Dirties each field, so the checks after the next allocation prove a reset.
  x->kind = MPF_NAN;
  mp_int_set_value(x->mantissa, 12345);
  x->exponent = -9;
  freeMpf(x);
  Mpf* y = allocMpf();
  EXPECT_EQ(y, x);
  EXPECT_EQ(y->kind, MPF_FINITE);
  EXPECT_EQ(mpz_sgn(y->mantissa), 0);
  EXPECT_EQ(y->exponent, 0);

  // Running the stack dry refills it; every record handed out is distinct.
  std::vector<Mpf*> taken;
  // Five more than are free forces at least one refill.
  uint32_t n = mpfPoolFreeCount() + 5;
  for (uint32_t i = 0; i < n; ++i) taken.push_back(allocMpf());
  std::sort(taken.begin(), taken.end());
  // Sorting puts equal pointers side by side, so one pass finds a record handed out twice.
  EXPECT_EQ(std::adjacent_find(taken.begin(), taken.end()), taken.end());
  for (Mpf* t : taken) freeMpf(t);
  freeMpf(y);
  EXPECT_GE(mpfPoolFreeCount(), n + 1);
}

TEST_F(PayloadTest, BigIntPoolKeepsEveryIntegerItIsGiven) {
  std::vector<BigInt*> taken;
  uint32_t n = bigIntPoolFreeCount() + 40;
  for (uint32_t i = 0; i < n; ++i) {
    BigInt* z = allocBigInt();
    mp_int_set_value(z, static_cast<mp_small>(i));
    taken.push_back(z);
  }
  // Read after all n were taken, so the frees must raise it by exactly n.
  uint32_t freeBefore = bigIntPoolFreeCount();
  for (BigInt* z : taken) freeBigInt(z);  // the stack doubles as often as it must
  EXPECT_EQ(bigIntPoolFreeCount(), freeBefore + n);
  BigInt* back = allocBigInt();
  EXPECT_EQ(static_cast<void*>(back), static_cast<void*>(taken.back()));
  BigInt* copy = allocBigInt();
  mp_int_copy(back, copy);
  EXPECT_EQ(mpz_cmp(copy, back), 0);
  freeBigInt(copy);
  freeBigInt(back);
}
