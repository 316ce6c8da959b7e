// Band and sparse kernels against the same computation on dense copies: storage rules,
// products and sums, held factors, solves and the factors handed out.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "core/exits.h"
#include "kernels/linalg/band.h"
#include "library/builtins/compact_builtins.h"
#include "kernels/linalg/compact_ops.h"
#include "kernels/linalg/gauss.h"
#include "kernels/linalg/lapack.h"
#include "kernels/linalg/sparse_factor.h"
#include "kernels/linalg/sparse_products.h"
#include "kernels/linalg/sparse_store.h"
#include "support/interrupt_polls.h"
#include "support/recent_lines.h"
#include "support/values_builders.h"
#include "values/construct.h"
#include "values/element.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/structured_copies.h"

namespace {

class SparseBandTest : public vt::ValuesTest {};

using Dense = std::vector<std::vector<double>>;

Dense zerosD(uint32_t r, uint32_t c) { return Dense(r, std::vector<double>(c, 0.0)); }

// Every element of a value through its kind's element reader.
Dense denseOf(Value* m) {
  Dense d = zerosD(m->nrows, m->ncols);
  for (uint32_t i = 0; i < m->nrows; ++i)
    for (uint32_t j = 0; j < m->ncols; ++j) d[i][j] = mat_entry2_fun[m->l2type](m, i, j);
  return d;
}

Value* realOf(const Dense& d) {
  uint32_t r = uint32_t(d.size()), c = uint32_t(d[0].size());
  Value* m = allocRealMat(r * c, r, c);
  for (uint32_t i = 0; i < r; ++i)
    for (uint32_t j = 0; j < c; ++j) m->rdata[size_t(i) * c + j] = d[i][j];
  return m;
}

// A sparse value of the dense pattern; symmetric storage keeps the upper triangle.
Value* sparseOf(const Dense& d, bool symmetric = false) {
  uint32_t r = uint32_t(d.size()), c = uint32_t(d[0].size());
  Value* s = newSparseMat(r, c, symmetric);
  for (uint32_t i = 0; i < r; ++i)
    for (uint32_t j = symmetric ? i : 0; j < c; ++j) setSparseElem(s, i, j, d[i][j]);
  return s;
}

Value* bandOf(const Dense& d, uint32_t kl, uint32_t ku) {
  uint32_t n = uint32_t(d.size());
  Value* b = newBandMat(n, kl, ku);
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = bandRowFirst(b, i); j <= bandRowLast(b, i); ++j) set_band_entry2(b, i, j, d[i][j]);
  return b;
}

uint32_t seed = 12345;
double nextValue() {
  seed = seed * 1103515245u + 12345u;
  return double(int((seed >> 8) % 19) - 9);
}

// About a third of the positions filled; symmetric when asked.
Dense randomPattern(uint32_t r, uint32_t c, bool symmetric = false) {
  Dense d = zerosD(r, c);
  for (uint32_t i = 0; i < r; ++i)
    for (uint32_t j = symmetric ? i : 0; j < c; ++j) {
      double v = nextValue();
      if (std::fabs(v) < 4) continue;
      d[i][j] = v;
      if (symmetric) d[j][i] = v;
    }
  return d;
}

Dense randomBand(uint32_t n, uint32_t kl, uint32_t ku, double diag) {
  Dense d = zerosD(n, n);
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < n; ++j)
      if (int64_t(j) - i <= int64_t(ku) && int64_t(i) - j <= int64_t(kl)) d[i][j] = i == j ? diag + nextValue() : nextValue();
  return d;
}

Dense mul(const Dense& a, const Dense& b) {
  Dense r = zerosD(uint32_t(a.size()), uint32_t(b[0].size()));
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b[0].size(); ++j)
      for (size_t k = 0; k < b.size(); ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}

Dense trans(const Dense& a) {
  Dense r = zerosD(uint32_t(a[0].size()), uint32_t(a.size()));
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < a[0].size(); ++j) r[j][i] = a[i][j];
  return r;
}

Dense elementwise(const Dense& a, const Dense& b, const std::function<double(double, double)>& f) {
  Dense r = a;
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < a[0].size(); ++j) r[i][j] = f(a[i][j], b[i][j]);
  return r;
}

// Gaussian elimination with partial pivoting: the reference solve.
Dense solve(Dense a, Dense b) {
  size_t n = a.size();
  for (size_t c = 0; c < n; ++c) {
    size_t p = c;
    for (size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    std::swap(a[c], a[p]);
    std::swap(b[c], b[p]);
    for (size_t r = c + 1; r < n; ++r) {
      double f = a[r][c] / a[c][c];
      for (size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      for (size_t k = 0; k < b[0].size(); ++k) b[r][k] -= f * b[c][k];
    }
  }
  for (size_t c = n; c-- > 0;) {
    for (size_t k = 0; k < b[0].size(); ++k) {
      for (size_t m = c + 1; m < n; ++m) b[c][k] -= a[c][m] * b[m][k];
      b[c][k] /= a[c][c];
    }
  }
  return b;
}

void expectNear(const Dense& got, const Dense& want, const std::string& where, double tol = 1e-9) {
  ASSERT_EQ(got.size(), want.size()) << where;
  ASSERT_EQ(got[0].size(), want[0].size()) << where;
  for (size_t i = 0; i < got.size(); ++i)
    for (size_t j = 0; j < got[0].size(); ++j)
      EXPECT_NEAR(got[i][j], want[i][j], tol * (1 + std::fabs(want[i][j]))) << where << " (" << i << ", " << j << ")";
}

// The entries a sparse value stores, zeros it holds included.
uint64_t storedCount(const Value* s) {
  const SparseMatrix* sp = spRec(s);
  uint64_t c = 0;
  for (uint32_t i = 0; i < sp->nlines; ++i) c += sp->counts[i];
  return c;
}

// Lines must stay sorted and hold no position twice.
void expectWellFormed(Value* s, const std::string& where) {
  const SparseMatrix* sp = spRec(s);
  for (uint32_t line = 0; line < sp->nlines; ++line)
    for (uint32_t p = 1; p < sp->counts[line]; ++p)
      EXPECT_LT(sp->indices[line][p - 1], sp->indices[line][p]) << where << " line " << line;
}

struct BandShape {
  const char* name;
  uint32_t r, c;
  bool symmetric;
};
const BandShape kShapes[] = {{"wide", 3, 6, false}, {"square", 5, 5, false}, {"tall", 7, 3, false}, {"symmetric", 5, 5, true}};

}  // namespace

// ---- storage ----

TEST_F(SparseBandTest, EntriesAreInsertedReplacedAndRemoved) {
  Value* s = newSparseMat(4, 4, 0);
  set_sparse_matrix_entry(s, 1, 3, 5.0);
  set_sparse_matrix_entry(s, 1, 0, 2.0);
  set_sparse_matrix_entry(s, 1, 2, 0.0);  // absent and zero: nothing
  EXPECT_EQ(spRec(s)->counts[1], 2u);
  set_sparse_matrix_entry(s, 1, 3, 0.0);  // present and zero: removed
  EXPECT_EQ(spRec(s)->counts[1], 1u);
  set_sparse_matrix_entry(s, 1, 1, NAN);
  EXPECT_TRUE(std::isnan(SPARSE_entry2(s, 1, 1)));
  addto_sparse_matrix_entry(s, 1, 0, -2.0);  // leaves an explicit zero entry
  EXPECT_EQ(spRec(s)->counts[1], 2u);
  EXPECT_EQ(SPARSE_entry2(s, 1, 0), 0.0);
  expectWellFormed(s, "entries");

  Value* sym = newSparseMat(4, 4, 1);
  set_sparse_matrix_entry(sym, 3, 1, 7.0);  // stored at line 1, index 3
  EXPECT_EQ(spRec(sym)->counts[1], 1u);
  EXPECT_EQ(spRec(sym)->indices[1][0], 3);
  EXPECT_EQ(SPARSE_entry2(sym, 3, 1), 7.0);
}

// A line's arrays have room for more entries than it holds: whatever the order of the stores,
// the copies, transposes and frees count the same bytes the growth took.
TEST_F(SparseBandTest, LinesGrownAndShrunkAnEntryAtATimeCountEveryByte) {
  int64_t start = get_total_mem_allocated();
  {
    Value* s = newSparseMat(3, 700, 0);
    std::vector<double> want(700, 0.0);
    auto store = [&](uint32_t j, double v) {
      set_sparse_matrix_entry(s, 1, j, v);
      want[j] = v;
    };
    for (uint32_t j = 0; j < 700; j += 2) store(j, j + 1.0);    // past the end
    for (uint32_t j = 699; j < 700; j -= 6) store(j, -1.0 * j);  // before the start, between
    for (uint32_t j = 0; j < 700; j += 3) store(j, 0.0);         // removals
    for (uint32_t j = 350; j < 420; ++j) store(j, 2.5);          // a run in the middle
    expectWellFormed(s, "grown");
    for (uint32_t j = 0; j < 700; ++j) ASSERT_EQ(SPARSE_entry2(s, 1, j), want[j]) << j;
    Value* t = spm_transpose(s);
    Value* c = copySparseMat(s, 2.0);
    EXPECT_EQ(SPARSE_entry2(t, 400, 1), 2.5);
    EXPECT_EQ(SPARSE_entry2(c, 1, 400), 5.0);
    releaseMat(t);
    releaseMat(c);
    int64_t whole = get_total_mem_allocated();
    Value* u = newSparseMat(3, 700, 0);
    int64_t empty = get_total_mem_allocated();
    for (uint32_t j = 0; j < 700; ++j) set_sparse_matrix_entry(u, 0, 699 - j, 1.0);
    for (uint32_t j = 0; j < 700; ++j) set_sparse_matrix_entry(u, 0, j, 0.0);
    EXPECT_EQ(spRec(u)->counts[0], 0u);
    EXPECT_EQ(get_total_mem_allocated(), empty);
    releaseMat(u);
    EXPECT_EQ(get_total_mem_allocated(), whole);
    releaseMat(s);
  }
  EXPECT_EQ(get_total_mem_allocated(), start);
}

// Copies, transposes, sums and products carve their lines from one block: a store into such a
// line that changes its room moves it to blocks of its own, one that does not writes in place,
// and every value reads back; a whole read packs the lines again; the matrices given back leave
// the byte count where it started.
TEST_F(SparseBandTest, CarvedLinesTakeStoresAndCountEveryByte) {
  int64_t start = get_total_mem_allocated();
  {
    Dense a = randomPattern(9, 40), b = randomPattern(9, 40);
    for (uint32_t j = 0; j < 40; ++j) a[4][j] = j + 1.0;  // a line of 40 entries
    // A line of 17 entries, carved with room for 20, and an empty line, which a copy of carved
    // lines must leave without an array.
    for (uint32_t j = 0; j < 40; ++j) a[2][j] = j < 17 ? 2.0 + j : 0.0;
    for (uint32_t j = 0; j < 40; ++j) a[6][j] = 0.0;
    Value* A = sparseOf(a);
    Value* B = sparseOf(b);
    Value* At = spm_transpose(A);
    Value* Bt = sparseOf(trans(b));
    // A's lines carved, so that its copies and powers copy the slab whole.
    Value* Ac = spm_transpose(At);
    ASSERT_TRUE(spRec(Ac)->linesInPlace);
    struct Made {
      const char* name;
      Value* m;
      Dense want;
    };
    std::vector<Made> made = {{"copy", copySparseMat(A, 2.0), elementwise(a, a, [](double x, double) { return 2 * x; })},
                              {"transpose", spm_transpose(At), a},
                              {"sum", spm_spm_add(A, B, 0, nullptr), elementwise(a, b, [](double x, double y) { return x + y; })},
                              {"product", spm_spm_mul(A, Bt, nullptr), mul(a, trans(b))},
                              {"copy of carved lines", copySparseMat(Ac, -0.5), elementwise(a, a, [](double x, double) { return -0.5 * x; })},
                              {"power of carved lines", dpw_spm(Ac, 2.0), elementwise(a, a, [](double x, double) { return x * x; })}};
    for (Made& m : made) {
      Value* s = m.m;
      ASSERT_NE(spRec(s)->slab, nullptr) << m.name;
      uint32_t r = s->nrows, c = s->ncols;
      // In every line: one entry changed in place, one removed, one added past the end, and
      // (in line 4 when it is long) a run of additions that outgrows the room.
      for (uint32_t i = 0; i < r; ++i) {
        for (uint32_t j = 0; j < c; ++j)
          if (m.want[i][j] != 0) {
            setSparseElem(s, i, j, 7.5);
            m.want[i][j] = 7.5;
            break;
          }
        for (uint32_t j = c; j-- > 0;)
          if (m.want[i][j] != 0) {
            setSparseElem(s, i, j, 0.0);
            m.want[i][j] = 0;
            break;
          }
        setSparseElem(s, i, c - 1, -3.0);
        m.want[i][c - 1] = -3.0;
      }
      for (uint32_t i = 0; i < r && c >= 40; ++i)
        for (uint32_t j = 0; j < c; j += 3) {
          setSparseElem(s, i, j, 1.0 + i + j);
          m.want[i][j] = 1.0 + i + j;
        }
      // Line 0 emptied entirely.
      for (uint32_t j = 0; j < c; ++j) {
        setSparseElem(s, 0, j, 0.0);
        m.want[0][j] = 0;
      }
      EXPECT_EQ(spRec(s)->counts[0], 0u) << m.name;
      expectWellFormed(s, m.name);
      expectNear(denseOf(s), m.want, m.name, 1e-12);
      // The next kernel that reads it whole packs its lines, moved out, emptied or left in the
      // old slab, into one new slab: the same entries, and the blocks they left given back.
      const Dense before = denseOf(s);
      const uint64_t stored = storedCount(s);
      Value* t = spm_transpose(s);
      EXPECT_TRUE(spRec(s)->linesInPlace) << m.name;
      EXPECT_EQ(spRec(s)->indices[0], nullptr) << m.name;
      EXPECT_EQ(storedCount(s), stored) << m.name;
      expectWellFormed(s, m.name);
      expectNear(denseOf(s), before, m.name, 0);
      expectNear(denseOf(t), trans(before), m.name, 0);
      releaseMat(t);
      releaseMat(s);
    }
    // One line moved out of carved lines (17 entries in a room of 20 down to 16 in a room of
    // 16), the others left in their slab: packing moves both.
    Dense want = a;
    setSparseElem(Ac, 2, 5, 0.0);
    want[2][5] = 0;
    EXPECT_FALSE(spRec(Ac)->linesInPlace);
    Value* t = spm_transpose(Ac);
    EXPECT_TRUE(spRec(Ac)->linesInPlace);
    expectNear(denseOf(Ac), want, "one line moved", 0);
    expectNear(denseOf(t), trans(want), "one line moved", 0);
    releaseMat(t);
    for (Value* v : {A, B, At, Bt, Ac}) releaseMat(v);
  }
  EXPECT_EQ(get_total_mem_allocated(), start);
}

// Packing moves the entries before it touches the matrix: an interrupt taken while they move
// leaves the lines where they were, every block counted, and the next whole read packs them.
TEST_F(SparseBandTest, AnInterruptWhilePackingLeavesTheLinesAsTheyWere) {
  Dense a = randomPattern(9, 40);
  Value* s = sparseOf(a);  // every line a block of its own
  ASSERT_FALSE(spRec(s)->linesInPlace);
  const int64_t held = get_total_mem_allocated();
  // One poll a line while the entries move, before the transpose's own.
  for (uint64_t polls = 0; polls < 9; ++polls) {
    bool stopped = false;
    {
      InterruptAtPoll interrupt(polls);
      try {
        releaseMat(spm_transpose(s));
      } catch (const CommandLoopJump&) {
        stopped = true;
      }
    }
    EXPECT_TRUE(stopped) << polls;
    EXPECT_FALSE(spRec(s)->linesInPlace) << polls;
    EXPECT_EQ(get_total_mem_allocated(), held) << polls;
    expectWellFormed(s, "interrupted");
    expectNear(denseOf(s), a, "interrupted", 0);
  }
  Value* t = spm_transpose(s);
  EXPECT_TRUE(spRec(s)->linesInPlace);
  expectNear(denseOf(s), a, "packed", 0);
  expectNear(denseOf(t), trans(a), "packed", 0);
  releaseMat(t);
  releaseMat(s);
}

// Results carved whole write every line, those with no entry included: a result without any
// entry has no slab, each of its lines holds nothing and points nowhere, and a store into one
// works as into a new matrix.
TEST_F(SparseBandTest, CarvedResultsWithoutEntriesHoldEmptyLines) {
  int64_t start = get_total_mem_allocated();
  {
    Dense a = randomPattern(6, 6);
    Value* A = sparseOf(a);
    Value* Z = sparseOf(zerosD(6, 6));
    Value* W = sparseOf(zerosD(3, 8));
    Value* At = spm_transpose(A);
    Value* Ac = spm_transpose(At);
    std::vector<std::pair<const char*, Value*>> made = {{"difference", spm_spm_add(A, A, 1, nullptr)},
                                                        {"difference of carved lines", spm_spm_add(Ac, Ac, 1, nullptr)},
                                                        {"transpose", spm_transpose(Z)},
                                                        {"wide transpose", spm_transpose(W)},
                                                        {"copy", copySparseMat(Z, 3.0)},
                                                        {"power", dpw_spm(W, 2.0)}};
    for (auto& [name, s] : made) {
      const SparseMatrix* sp = spRec(s);
      EXPECT_EQ(sp->slab, nullptr) << name;
      for (uint32_t line = 0; line < sp->nlines; ++line) {
        EXPECT_EQ(sp->counts[line], 0u) << name << " line " << line;
        EXPECT_EQ(sp->indices[line], nullptr) << name << " line " << line;
        EXPECT_EQ(sp->values[line], nullptr) << name << " line " << line;
      }
      setSparseElem(s, 1, 2, 4.5);
      EXPECT_EQ(SPARSE_entry2(s, 1, 2), 4.5) << name;
      EXPECT_EQ(storedCount(s), 1u) << name;
      releaseMat(s);
    }
    for (Value* v : {A, Z, W, At, Ac}) releaseMat(v);
  }
  EXPECT_EQ(get_total_mem_allocated(), start);
}

TEST_F(SparseBandTest, ConversionToSparsePaysOnlyAtHalfOrLess) {
  struct Case { uint32_t r, c, nonzero; bool converts; };
  const Case cases[] = {{4, 4, 1, true}, {3, 5, 1, false}, {4, 4, 9, false}, {8, 8, 32, true}, {6, 3, 9, true}};
  for (const Case& k : cases) {
    Dense d = zerosD(k.r, k.c);
    for (uint32_t q = 0; q < k.nonzero; ++q) d[q / k.c][q % k.c] = q + 1.0;
    Value* m = realOf(d);
    Value* s = mat_to_sparse(m);
    std::string where = std::to_string(k.r) + "x" + std::to_string(k.c) + " with " + std::to_string(k.nonzero);
    EXPECT_EQ(s != m, k.converts) << where;
    if (s == m) continue;
    EXPECT_EQ(spByCols(s), k.r > k.c) << where;
    expectNear(denseOf(s), d, where);
  }
  // A symmetric matrix keeps its upper triangle and converts back to the symmetric kind.
  Dense d = zerosD(4, 4);
  d[0][0] = 1, d[0][3] = d[3][0] = 2, d[2][2] = 3;
  Value* sym = realOf(d);
  sym->l1type = L1_PF;
  sym->l2type = L2_SYMM;
  Value* s = mat_to_sparse(sym);
  ASSERT_NE(s, sym);
  EXPECT_EQ(spRec(s)->symmetric, 1u);
  EXPECT_EQ(storedCount(s), 3u);
  Value* back = sparse_to_rm(s, 1.0);
  EXPECT_EQ(back->l2type, L2_SYMM);
  expectNear(denseOf(back), d, "symmetric round trip");
  // A 5 x 5 band with kl = 1, ku = 2 has 16 positions: more than half.
  Value* b = newBandMat(5, 1, 2);
  EXPECT_EQ(mat_to_sparse(b), b);
}

TEST_F(SparseBandTest, ShapesPastFourBillionElementsStaySparse) {
  Value* s = newSparseMat(90000, 90000, 0);
  spm_diag_assign_s(s, 4.0, 0);
  EXPECT_EQ(storedCount(s), 90000u);
  EXPECT_DOUBLE_EQ(compactElementSum(s, 0), 360000.0);
  EXPECT_THROW(sparse_to_rm(s, 1.0), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("Attempt to allocate", 2));
}

// ---- sparse products and sums over every shape ----

TEST_F(SparseBandTest, SparseKernelsMatchTheDenseComputationOnEveryShape) {
  for (const BandShape& sh : kShapes) {
    Dense a = randomPattern(sh.r, sh.c, sh.symmetric), b = randomPattern(sh.r, sh.c, sh.symmetric);
    Dense right = randomPattern(sh.c, 4), left = randomPattern(2, sh.r);
    Value* A = sparseOf(a, sh.symmetric);
    Value* B = sparseOf(b, sh.symmetric);
    std::string w = sh.name;
    expectNear(denseOf(spm_dm_mul(A, realOf(right), nullptr)), mul(a, right), w + " S*D");
    expectNear(denseOf(dm_spm_mul(realOf(left), A, nullptr)), mul(left, a), w + " D*S");
    Value* ss = spm_spm_mul(A, sparseOf(right), nullptr);
    expectWellFormed(ss, w + " S*S");
    expectNear(denseOf(ss), mul(a, right), w + " S*S");
    auto plus = [](double x, double y) { return x + y; };
    auto minus = [](double x, double y) { return x - y; };
    auto times = [](double x, double y) { return x * y; };
    expectNear(denseOf(spm_dense_add(A, realOf(b), 0, nullptr)), elementwise(a, b, plus), w + " S+D");
    expectNear(denseOf(spm_spm_add(A, B, 0, nullptr)), elementwise(a, b, plus), w + " S+S");
    expectNear(denseOf(spm_spm_add(A, B, 1, nullptr)), elementwise(a, b, minus), w + " S-S");
    expectNear(denseOf(spm_spm_dmu(A, B, nullptr)), elementwise(a, b, times), w + " S.*S");
    expectNear(denseOf(compactDmu(A, realOf(b), nullptr)), elementwise(a, b, times), w + " S.*D");
    expectNear(denseOf(spm_transpose(A)), trans(a), w + " S'");
    // Mixed storage: one symmetric, one general.
    if (sh.symmetric) {
      Value* G = sparseOf(b);
      expectNear(denseOf(spm_spm_add(A, G, 0, nullptr)), elementwise(a, b, plus), w + " sym+general");
      expectNear(denseOf(spm_spm_dmu(G, A, nullptr)), elementwise(b, a, times), w + " general.*sym");
    }
    EXPECT_EQ(storedCount(spm_spm_add(A, A, 1, nullptr)), 0u) << w;
  }
  EXPECT_THROW(spm_dm_mul(sparseOf(randomPattern(3, 4)), realOf(zerosD(3, 1)), nullptr), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("sizes don't match", 2));
}

// Lines of the same positions on both sides (a matrix with itself, two of one pattern) are
// combined entry by entry, not merged: the entries and the zeros left out must be the merge's.
// The second matrix takes the first's pattern with other values, the negated value at a third
// of the positions (sums that cancel), and one position more in the first row.
TEST_F(SparseBandTest, LinesOfOnePatternCombineToTheMergedEntries) {
  auto plus = [](double x, double y) { return x + y; };
  auto minus = [](double x, double y) { return x - y; };
  auto times = [](double x, double y) { return x * y; };
  // A symmetric matrix stores one triangle.
  auto nonzeros = [](const Dense& d, bool symmetric) {
    uint64_t n = 0;
    for (size_t i = 0; i < d.size(); ++i)
      for (size_t j = symmetric ? i : 0; j < d[i].size(); ++j) n += d[i][j] != 0.0;
    return n;
  };
  for (const BandShape& sh : kShapes) {
    Dense a = randomPattern(sh.r, sh.c, sh.symmetric);
    Dense b = zerosD(sh.r, sh.c);
    for (uint32_t i = 0; i < sh.r; ++i)
      for (uint32_t j = 0; j < sh.c; ++j)
        if (a[i][j] != 0) b[i][j] = (i + j) % 3 == 0 ? -a[i][j] : 0.5 * a[i][j] + 1;
    Dense wider = b;
    wider[0][sh.c - 1] = a[0][sh.c - 1] != 0 ? 7 : 3;
    if (sh.symmetric) wider[sh.c - 1][0] = wider[0][sh.c - 1];
    Value* A = sparseOf(a, sh.symmetric);
    for (const Dense* other : {&a, &b, &wider}) {
      Value* B = other == &a ? A : sparseOf(*other, sh.symmetric);
      std::string w = std::string(sh.name) + (other == &a ? " itself" : other == &b ? " one pattern" : " a position more");
      struct Case {
        const char* op;
        Value* got;
        Dense want;
      };
      Case cases[] = {{"+", spm_spm_add(A, B, 0, nullptr), elementwise(a, *other, plus)},
                      {"-", spm_spm_add(A, B, 1, nullptr), elementwise(a, *other, minus)},
                      {".*", spm_spm_dmu(A, B, nullptr), elementwise(a, *other, times)}};
      for (Case& c : cases) {
        expectWellFormed(c.got, w + c.op);
        EXPECT_EQ(denseOf(c.got), c.want) << w << c.op;
        EXPECT_EQ(storedCount(c.got), nonzeros(c.want, sh.symmetric)) << w << c.op;
      }
    }
  }
}

// Rows of a product that touch a hundred positions are put in order by counting digits; the
// digits share the bits a position takes (9, 13 and 17 here, none a whole number of bytes), and
// every row must come out sorted with each sum that of the products at its position.
TEST_F(SparseBandTest, ProductRowsOfManyPositionsComeOutSorted) {
  for (uint32_t n : {300u, 5000u, 70000u}) {
    const uint32_t m = 30, inner = 200;
    std::vector<std::map<uint32_t, double>> brows(inner);
    Value* B = newSparseMat(inner, n, 0);
    for (uint32_t k = 0; k < inner; ++k)
      for (int e = 0; e < 10; ++e) {
        uint32_t j = (seed = seed * 1103515245u + 12345u) % n;
        double v = nextValue();
        if (v == 0) continue;
        brows[k][j] = v;
        setSparseElem(B, k, j, v);
      }
    Dense a = zerosD(m, inner);
    for (uint32_t i = 0; i < m; ++i)
      for (int e = 0; e < 12; ++e) a[i][(seed = seed * 1103515245u + 12345u) % inner] = 1 + e % 5;
    Value* A = sparseOf(a);
    Value* P = spm_spm_mul(A, B, nullptr);
    const std::string w = "width " + std::to_string(n);
    expectWellFormed(P, w);
    size_t longest = 0;
    for (uint32_t i = 0; i < m; ++i) {
      std::map<uint32_t, double> want;
      for (uint32_t k = 0; k < inner; ++k)
        if (a[i][k] != 0)
          for (const auto& [j, v] : brows[k]) want[j] += a[i][k] * v;
      std::vector<std::pair<uint32_t, double>> kept;
      for (const auto& [j, v] : want)
        if (v != 0) kept.push_back({j, v});
      longest = std::max(longest, want.size());
      SpVec row = spLine(P, i);
      ASSERT_EQ(row.n, kept.size()) << w << " row " << i;
      for (uint32_t q = 0; q < row.n; ++q) {
        EXPECT_EQ(uint32_t(row.idx[q]), kept[q].first) << w << " row " << i;
        EXPECT_EQ(row.val[q], kept[q].second) << w << " row " << i;
      }
    }
    EXPECT_GE(longest, 64u) << w;  // the rows reach the counting sort
    for (Value* v : {A, B, P}) releaseMat(v);
  }
}

// ---- band kernels ----

TEST_F(SparseBandTest, BandKernelsMatchTheDenseComputation) {
  struct Widths { uint32_t kl, ku; };
  const Widths widths[] = {{0, 0}, {1, 0}, {0, 2}, {1, 1}, {2, 1}, {1, 3}};
  const uint32_t n = 7;
  for (const Widths& x : widths)
    for (const Widths& y : widths) {
      Dense a = randomBand(n, x.kl, x.ku, 0), b = randomBand(n, y.kl, y.ku, 0);
      Value* A = bandOf(a, x.kl, x.ku);
      Value* B = bandOf(b, y.kl, y.ku);
      std::string w = std::to_string(x.kl) + "," + std::to_string(x.ku) + " with " + std::to_string(y.kl) + "," +
                      std::to_string(y.ku);
      expectNear(denseOf(compactSum(A, B, nullptr)), elementwise(a, b, [](double p, double q) { return p + q; }), w + " +");
      expectNear(denseOf(compactSub(A, B, nullptr)), elementwise(a, b, [](double p, double q) { return p - q; }), w + " -");
      Value* dm = compactDmu(A, B, nullptr);
      EXPECT_EQ(bandKl(dm), int32_t(std::min(x.kl, y.kl))) << w;
      expectNear(denseOf(dm), elementwise(a, b, [](double p, double q) { return p * q; }), w + " .*");
      Value* pr = compactMpy(A, B, nullptr);
      EXPECT_EQ(pr->l2type, x.kl + y.kl < n / 2 ? L2_BAND : L2_REAL_MATRIX) << w;
      expectNear(denseOf(pr), mul(a, b), w + " *");
      Value* S = sparseOf(b);
      expectNear(denseOf(compactSum(A, S, nullptr)), elementwise(a, b, [](double p, double q) { return p + q; }), w + " B+S");
      expectNear(denseOf(compactSub(S, A, nullptr)), elementwise(b, a, [](double p, double q) { return p - q; }), w + " S-B");
      expectNear(denseOf(compactMpy(A, S, nullptr)), mul(a, b), w + " B*S");
      expectNear(denseOf(compactMpy(S, A, nullptr)), mul(b, a), w + " S*B");
      expectNear(denseOf(compactDmu(A, S, nullptr)), elementwise(a, b, [](double p, double q) { return p * q; }), w + " B.*S");
    }
  Dense a = randomBand(n, 2, 1, 0), d = randomPattern(n, 3), e = randomPattern(4, n);
  Value* A = bandOf(a, 2, 1);
  expectNear(denseOf(compactMpy(A, realOf(d), nullptr)), mul(a, d), "B*D");
  expectNear(denseOf(compactMpy(realOf(e), A, nullptr)), mul(e, a), "D*B");
  Value* t = band_transpose(A);
  EXPECT_EQ(bandKl(t), 1);
  EXPECT_EQ(bandKu(t), 2);
  expectNear(denseOf(t), trans(a), "B'");
}

TEST_F(SparseBandTest, ScalarsAndPowersLeaveSlotsOutsideTheMatrixAlone) {
  Value* b = bandOf(randomBand(5, 1, 2, 10), 1, 2);
  Value* zero = compactMpy(newRealScalarMat(0.0), b, nullptr);
  EXPECT_EQ(zero->l2type, L2_REAL_MATRIX);
  Value* neg = compactSub(newRealScalarMat(0.0), b, nullptr);
  EXPECT_EQ(neg->l2type, L2_BAND);
  Value* one = compactSub(newRealScalarMat(1.0), b, nullptr);
  EXPECT_EQ(one->l2type, L2_REAL_MATRIX);
  EXPECT_EQ(one->rdata[4], 1.0);  // (0, 4) lies outside the band
  Value* inf = compactMpy(newRealScalarMat(INFINITY), b, nullptr);
  Value* pw = dpw_band(b, 0.0);
  for (Value* m : {inf, pw}) {
    EXPECT_EQ(m->rdata[0], 0.0);                          // first slot of the top superdiagonal
    EXPECT_EQ(m->rdata[size_t(3) * 5 + 4], 0.0);          // last slot of the subdiagonal
  }
  EXPECT_DOUBLE_EQ(compactElementSum(pw, 0), 5 + 4 + 4 + 3.0);  // sum(B .^ 0) counts elements
  Value* s = sparseOf(randomPattern(4, 4));
  Value* p0 = dpw_spm(s, 0.0);
  EXPECT_EQ(storedCount(p0), storedCount(s));
  EXPECT_DOUBLE_EQ(compactElementSum(p0, 0), double(storedCount(s)));
}

// ---- band factor, solves, determinant and factors ----

TEST_F(SparseBandTest, BandSolvesMatchTheDenseSolveAndKeepTheirFactor) {
  struct Widths { uint32_t kl, ku; };
  const Widths widths[] = {{0, 0}, {0, 2}, {2, 0}, {1, 1}, {2, 1}, {1, 3}};
  const uint32_t n = 8;
  for (const Widths& x : widths) {
    Dense a = randomBand(n, x.kl, x.ku, 20);
    Value* A = linkMat(bandOf(a, x.kl, x.ku));
    std::vector<double> array(A->rdata, A->rdata + size_t(x.kl + x.ku + 1) * n);
    std::string w = std::to_string(x.kl) + "," + std::to_string(x.ku);
    for (uint32_t p : {1u, 3u}) {
      Dense b = randomPattern(n, p);
      b[0][0] = 1;
      expectNear(denseOf(bslRM_BAND(realOf(b), A, nullptr)), solve(a, b), w + " A\\B");
      Dense bt = trans(b);
      expectNear(denseOf(dvdRM_BAND(realOf(bt), A, nullptr)), trans(solve(trans(a), b)), w + " B/A");
    }
    bool general = x.kl > 0 && x.ku > 0;
    EXPECT_EQ(bandDesc(A)->factored, general ? 1u : 0u) << w;
    EXPECT_EQ(std::vector<double>(A->rdata, A->rdata + array.size()), array) << w;
    // The determinant reuses the factor; Gaussian elimination on a copy is the reference.
    Value* det = band_det(A);
    double want = findDet(realOf(a));
    EXPECT_NEAR(det->rdata[0], want, 1e-9 * std::fabs(want)) << w;
    // Element assignment drops the factor and gives its storage back.
    int64_t before = get_total_mem_allocated();
    bandReleaseFactor(A);
    EXPECT_EQ(bandDesc(A)->factored, 0u);
    if (general) {
      EXPECT_LT(get_total_mem_allocated(), before) << w;
    }
    set_band_entry2(A, 0, 0, a[0][0] + 1);
    a[0][0] += 1;
    Dense b = randomPattern(n, 1);
    b[1][0] = 2;
    expectNear(denseOf(bslRM_BAND(realOf(b), A, nullptr)), solve(a, b), w + " after a change");
    unlinkAsResult(A);
  }
  Value* A = bandOf(randomBand(4, 1, 1, 5), 1, 1);
  EXPECT_THROW(bslRM_BAND(realOf(zerosD(5, 1)), A, nullptr), CommandLoopJump);
}

// Bits of a double, every NaN alike (the library's NaN may carry another sign or payload).
uint64_t bitsOf(double x) {
  uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return std::isnan(x) ? 0x7ff8000000000000u : u;
}

std::vector<uint64_t> bitsOf(const double* x, size_t n) {
  std::vector<uint64_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = bitsOf(x[i]);
  return out;
}

// A tridiagonal band's first solve factors and substitutes forward in one pass of its own; the
// solution and the factor it keeps are LAPACK's dgttrf and dgttrs to the bit, with row
// exchanges, a zero pivot (infinities and NaN in the solution) and the smallest orders.
TEST_F(SparseBandTest, TridiagonalFirstSolveIsLapacksToTheBit) {
  struct Case {
    const char* what;
    std::vector<double> sub, diag, super;  // sub and super one shorter than diag
  };
  std::vector<Case> cases = {
      {"order 1", {}, {4}, {}},
      {"order 2 exchanged", {3}, {1}, {2}},
      {"dominant", {-1, -1, -1, -1}, {4, 4, 4, 4, 4}, {-1, -1, -1, -1}},
      {"every row exchanged", {5, 6, 7, 8}, {1, 2, 3, 4, 5}, {2, -3, 4, -5}},
      {"zero pivot", {0, 1, 2}, {0, 1, 2, 3}, {1, 1, 1}},
      {"singular at the end", {1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1}},
  };
  Case wide{"300 rows of mixed sizes", {}, {}, {}};
  for (uint32_t i = 0; i < 300; ++i) {
    wide.diag.push_back(std::sin(i * 3.7) * (i % 7 == 0 ? 1e-3 : 1));
    if (i + 1 < 300) {
      wide.sub.push_back(std::sin(i * 1.3 + 1));
      wide.super.push_back(std::ldexp(std::sin(i * 2.9 + 2), int(i % 11) - 5));
    }
  }
  cases.push_back(wide);
  for (const Case& c : cases) {
    uint32_t n = uint32_t(c.diag.size());
    Dense a = zerosD(n, n), b = zerosD(n, 1);
    for (uint32_t i = 0; i < n; ++i) {
      a[i][i] = c.diag[i];
      if (i + 1 < n) a[i + 1][i] = c.sub[i], a[i][i + 1] = c.super[i];
      b[i][0] = std::cos(i * 0.7) + 0.5;
    }
    Value* A = linkMat(bandOf(a, 1, 1));
    Value* first = bslRM_BAND(realOf(b), A, nullptr);
    std::vector<double> dl = c.sub, d = c.diag, du = c.super, du2(n + 1), x(n);
    dl.resize(n), du.resize(n);
    std::vector<lapack_int> ipiv(n);
    for (uint32_t i = 0; i < n; ++i) x[i] = b[i][0];
    lapack_int N = lapack_int(n), one = 1, info = 0;
    dgttrf_(&N, dl.data(), d.data(), du.data(), du2.data(), ipiv.data(), &info);
    dgttrs_("N", &N, &one, dl.data(), d.data(), du.data(), du2.data(), ipiv.data(), x.data(), &N, &info, 1);
    EXPECT_EQ(bitsOf(first->rdata, n), bitsOf(x.data(), n)) << c.what;
    const double* f = bandFactor(bandDesc(A), n);
    EXPECT_EQ(bitsOf(f, n - 1), bitsOf(dl.data(), n - 1)) << c.what << ": multipliers";
    EXPECT_EQ(bitsOf(f + n, n), bitsOf(d.data(), n)) << c.what << ": diagonal";
    EXPECT_EQ(bitsOf(f + 2 * size_t(n), n - 1), bitsOf(du.data(), n - 1)) << c.what << ": superdiagonal";
    EXPECT_EQ(bitsOf(f + 3 * size_t(n), n < 2 ? 0 : n - 2), bitsOf(du2.data(), n < 2 ? 0 : n - 2)) << c.what;
    EXPECT_EQ(std::vector<int32_t>(bandPivots(bandDesc(A)), bandPivots(bandDesc(A)) + n),
              std::vector<int32_t>(ipiv.begin(), ipiv.end()))
        << c.what;
    // The held factor's later solve gives the same bits.
    Value* again = bslRM_BAND(realOf(b), A, nullptr);
    EXPECT_EQ(bitsOf(again->rdata, n), bitsOf(x.data(), n)) << c.what << ": held";
    unlinkAsResult(A);
  }
}

TEST_F(SparseBandTest, TridiagonalExamplesOfTheConsole) {
  Dense t = zerosD(4, 4);
  for (uint32_t i = 0; i < 4; ++i) {
    t[i][i] = 2;
    if (i + 1 < 4) t[i][i + 1] = t[i + 1][i] = -1;
  }
  Value* T = linkMat(bandOf(t, 1, 1));
  Dense x = denseOf(bslRM_BAND(realOf({{1}, {0}, {0}, {1}}), T, nullptr));
  expectNear(x, {{1}, {1}, {1}, {1}}, "tridiagonal solve", 1e-14);
  EXPECT_EQ(bandDesc(T)->factored, 1u);
  EXPECT_DOUBLE_EQ(band_det(T)->rdata[0], 5.0);
  // An upper bidiagonal band with unit diagonal and -1 above.
  Dense u = zerosD(4, 4);
  for (uint32_t i = 0; i < 4; ++i) {
    u[i][i] = 1;
    if (i + 1 < 4) u[i][i + 1] = -1;
  }
  expectNear(denseOf(bslRM_BAND(realOf({{1}, {1}, {1}, {1}}), bandOf(u, 0, 1), nullptr)), {{4}, {3}, {2}, {1}}, "bidiagonal");
  unlinkAsResult(T);
}

TEST_F(SparseBandTest, BandCholeskyAndLuFactorsRebuildTheMatrix) {
  for (uint32_t ku : {1u, 2u}) {
    Dense a = zerosD(6, 6);
    for (uint32_t i = 0; i < 6; ++i)
      for (uint32_t j = i; j < 6 && j <= i + ku; ++j) a[i][j] = a[j][i] = i == j ? 4 : 1;
    Value* A = linkMat(bandOf(a, ku, ku));
    bslRM_BAND(realOf(zerosD(6, 1)), A, nullptr);  // an LU is held from now on
    Value* R = get_band_chol(A);
    ASSERT_EQ(R->l2type, L2_BAND) << ku;
    EXPECT_EQ(bandKl(R), 0);
    EXPECT_DOUBLE_EQ(bandAt(R, 0, 0), 2.0);
    Dense r = denseOf(R);
    expectNear(mul(trans(r), r), a, "R'R " + std::to_string(ku));
    unlinkAsResult(A);
  }
  Dense neg = zerosD(3, 3);
  for (uint32_t i = 0; i < 3; ++i) neg[i][i] = -1;
  EXPECT_TRUE(ISEMPTY(get_band_chol(bandOf(neg, 1, 1))));

  struct Widths { uint32_t kl, ku; };
  for (Widths x : {Widths{0, 2}, Widths{2, 0}, Widths{1, 1}, Widths{2, 1}, Widths{1, 2}}) {
    Dense a = randomBand(7, x.kl, x.ku, 0);
    Value* A = linkMat(bandOf(a, x.kl, x.ku));
    Value* lu = get_band_lu(A);
    ASSERT_EQ(lu->len, 3u);
    Dense L = denseOf(listData(lu)[0]), U = denseOf(listData(lu)[1]);
    Value* P = listData(lu)[2];
    Dense pa = a;
    for (uint32_t i = 0; i < 7; ++i) pa[i] = a[size_t(intData(P)[i] - 1)];
    expectNear(mul(L, U), pa, "P A = L U " + std::to_string(x.kl) + "," + std::to_string(x.ku));
    unlinkAsResult(A);
  }
}

// ---- sparse factors and solves ----

TEST_F(SparseBandTest, SparseSolvesMatchTheDenseSolveOnEveryShape) {
  for (const BandShape& sh : kShapes) {
    Dense a = randomPattern(sh.r, sh.c, sh.symmetric);
    for (uint32_t i = 0; i < std::min(sh.r, sh.c); ++i) a[i][i] = sh.symmetric ? 40 : 20 + i;
    Value* A = linkMat(sparseOf(a, sh.symmetric));
    Dense b = randomPattern(sh.r, 2);
    b[0][0] = 3;
    Dense x = denseOf(sp_solve(realOf(b), A, nullptr));
    Dense want;
    if (sh.r == sh.c) want = solve(a, b);
    else if (sh.r > sh.c) want = solve(mul(trans(a), a), mul(trans(a), b));  // least squares
    else want = mul(trans(a), solve(mul(a, trans(a)), b));                  // minimum norm
    expectNear(x, want, std::string(sh.name) + " solve", 1e-8);
    ASSERT_NE(spRec(A)->factor, nullptr);
    if (sh.symmetric) {
      EXPECT_EQ(spRec(A)->factor->kind, SPF_SUPERNODAL);
    }
    // A change of an entry releases the factor; the next solve sees the new matrix.
    setSparseElem(A, 0, 0, a[0][0] + 5);
    a[0][0] += 5;
    EXPECT_EQ(spRec(A)->factor, nullptr);
    if (sh.r == sh.c) expectNear(denseOf(sp_solve(realOf(b), A, nullptr)), solve(a, b), std::string(sh.name) + " after a change");
    unlinkAsResult(A);
  }
}

TEST_F(SparseBandTest, SparseConsoleExamplesAndFailures) {
  Value* S = linkMat(sparseOf({{4, 1}, {1, 3}}, true));
  expectNear(denseOf(sp_solve(realOf({{1}, {2}}), S, nullptr)), {{1.0 / 11}, {7.0 / 11}}, "2x2 Cholesky", 1e-15);
  SparseFactor* f = spRec(S)->factor;
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->kind, SPF_SUPERNODAL);
  sp_solve(realOf({{0}, {1}}), S, nullptr);
  EXPECT_EQ(spRec(S)->factor, f);  // not factored again
  unlinkAsResult(S);

  Value* indefinite = linkMat(sparseOf({{1, 2}, {2, 1}}, true));
  expectNear(denseOf(sp_solve(realOf({{3}, {3}}), indefinite, nullptr)), {{1}, {1}}, "LU fallback");
  EXPECT_EQ(spRec(indefinite)->factor->kind, SPF_UMFPACK);
  unlinkAsResult(indefinite);

  Value* singular = sparseOf({{1, 1, 0}, {1, 1, 0}, {0, 0, 0}});
  EXPECT_THROW(sp_solve(realOf({{1}, {1}, {1}}), singular, nullptr), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("sparse matrix is singular", 2));
  EXPECT_THROW(sp_solve(realOf({{1}, {1}}), sparseOf({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), nullptr), CommandLoopJump);
  EXPECT_TRUE(recentLinesContain("sizes don't match", 2));

  Dense a = randomPattern(5, 5);
  for (uint32_t i = 0; i < 5; ++i) a[i][i] = 9;
  Dense b = {{1, 2, 0, 4, 5}};
  expectNear(denseOf(dvdRM_SPARSE(realOf(b), sparseOf(a), nullptr)), trans(solve(trans(a), trans(b))), "b / S");
}

TEST_F(SparseBandTest, SparseFactorsHandedOutRebuildTheMatrix) {
  Dense a = randomPattern(6, 6);
  for (uint32_t i = 0; i < 6; ++i) a[i][i] = 10 + i;
  for (int order : {0, 1}) {
    Value* A = linkMat(sparseOf(a));
    sp_solve(realOf(zerosD(6, 1)), A, nullptr);  // the solve's own factor is not handed out
    Value* lu = get_sparse_lu(A, order, 1.0);
    ASSERT_EQ(lu->len, order ? 4u : 3u);
    Dense L = denseOf(listData(lu)[0]), U = denseOf(listData(lu)[1]);
    Value* P = listData(lu)[2];
    // Row i of A is row pinv[i] of L U (columns in the order of Q).
    Dense lu_ = mul(L, U);
    for (uint32_t i = 0; i < 6; ++i)
      for (uint32_t k = 0; k < 6; ++k) {
        uint32_t col = order ? uint32_t(intData(listData(lu)[3])[k] - 1) : k;
        EXPECT_NEAR(lu_[size_t(intData(P)[i] - 1)][k], a[i][col], 1e-9) << order;
      }
    unlinkAsResult(A);
  }
  // The LU lu holds serves solves and the determinant; the factors handed out after it are made
  // in the ordering and with the tolerance lu was given, whatever LU itself is given.
  for (int order : {0, 1}) {
    Value* A = linkMat(sparseOf(a));
    ASSERT_EQ(lu_sparse(A, order, 0.5), 1);
    Dense b = randomPattern(6, 2);
    expectNear(denseOf(sp_solve(realOf(b), A, nullptr)), solve(a, b), "held LU solve " + std::to_string(order));
    // The determinant by elimination with partial pivoting.
    Dense e = a;
    double det = 1;
    for (size_t c = 0; c < 6; ++c) {
      size_t p = c;
      for (size_t r = c + 1; r < 6; ++r)
        if (std::fabs(e[r][c]) > std::fabs(e[p][c])) p = r;
      if (p != c) det = -det;
      std::swap(e[c], e[p]);
      det *= e[c][c];
      for (size_t r = c + 1; r < 6; ++r)
        for (size_t k = 6; k-- > c;) e[r][k] -= e[r][c] / e[c][c] * e[c][k];
    }
    EXPECT_NEAR(sp_det(A), det, 1e-9 * std::fabs(det)) << order;
    Value* lu = get_sparse_lu(A, 1 - order, 1.0);
    ASSERT_EQ(lu->len, order ? 4u : 3u) << "the ordering lu was given";
    Dense lu_ = mul(denseOf(listData(lu)[0]), denseOf(listData(lu)[1]));
    for (uint32_t i = 0; i < 6; ++i)
      for (uint32_t k = 0; k < 6; ++k) {
        uint32_t col = order ? uint32_t(intData(listData(lu)[3])[k] - 1) : k;
        EXPECT_NEAR(lu_[size_t(intData(listData(lu)[2])[i] - 1)][k], a[i][col], 1e-9) << order;
      }
    unlinkAsResult(A);
  }
  Value* singular = linkMat(sparseOf({{1, 2, 0}, {2, 4, 0}, {0, 0, 3}}));
  EXPECT_EQ(lu_sparse(singular, 1, 0.0), 0);
  EXPECT_EQ(sp_det(singular), 0.0);
  unlinkAsResult(singular);
  Dense spd = {{4, 2, 0, 0}, {2, 3, 0, 0}, {0, 0, 5, 1}, {0, 0, 1, 6}};
  for (bool symmetric : {true, false}) {
    Value* R = get_sparse_chol(sparseOf(spd, symmetric), 0);
    ASSERT_EQ(R->l2type, L2_SPARSE);
    Dense r = denseOf(R);
    EXPECT_DOUBLE_EQ(r[0][0], 2.0);
    EXPECT_EQ(r[1][0], 0.0);  // upper
    expectNear(mul(trans(r), r), spd, "R'R");
  }
  EXPECT_TRUE(ISEMPTY(get_sparse_chol(sparseOf({{1, 2}, {2, 1}}, true), 0)));
  Value* qr = get_sparse_qr(sparseOf({{1, 0, 2, 0}, {0, 3, 0, 4}}), 0);
  ASSERT_EQ(qr->len, 4u);
  EXPECT_EQ(listData(qr)[1]->nrows, 2u);  // beta: one per column of the transpose
  EXPECT_EQ(listData(qr)[2]->nrows, 4u);  // p: one per row of the transpose
}

TEST_F(SparseBandTest, BuiltinPathsOfBandAndSparseValues) {
  Value* s = newSparseMat(10, 10, 0);
  for (uint32_t k = 0; k < 5; ++k) setSparseElem(s, k, 2 * k, 1.0 + k);
  Value* r = compactReshape(bandOf(randomBand(4, 1, 1, 5), 1, 1), 2, 8);
  EXPECT_EQ(r->l2type, L2_SPARSE);
  EXPECT_EQ(r->nrows, 2u);
  Value* nanBand = bandOf(randomBand(4, 1, 1, 5), 1, 1);
  set_band_entry2(nanBand, 2, 3, NAN);
  EXPECT_TRUE(compactHasNan(nanBand));
  Value* mask = compactMask(nanBand, [](double v) { return v != v; });
  EXPECT_DOUBLE_EQ(compactElementSum(mask, 0), 1.0);
  Value* finite = compactMask(s, [](double v) { return std::isfinite(v); });
  EXPECT_EQ(storedCount(finite), 100u);
  Value* sym = sparseOf({{1, 2, 0, 0}, {2, 0, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 0}}, true);
  EXPECT_DOUBLE_EQ(compactElementSum(sym, 0), 8.0);  // the off-diagonal pair counts twice
}

// A grid Laplacian has supernodes of many widths with updates from several descendants each;
// shifted down by more than its smallest eigenvalue it is indefinite and falls back to LU.
// The Cholesky factors handed out on grids wide enough for blocks of many columns, in the
// natural order and the fill-reducing one, symmetric storage and general: upper triangular,
// R'R = A (permuted as P says), a positive diagonal (the one such factor), and the matrix
// made indefinite has none.
TEST_F(SparseBandTest, GridCholeskyFactorsRebuildTheMatrix) {
  const uint32_t side = 13, n = side * side;
  Dense a = zerosD(n, n);
  for (uint32_t r = 0; r < n; ++r) {
    a[r][r] = 4.5 + 0.01 * r;
    if ((r + 1) % side) a[r][r + 1] = a[r + 1][r] = -1;
    if (r + side < n) a[r][r + side] = a[r + side][r] = -1 - 0.001 * r;
    if (r + 2 * side + 1 < n) a[r][r + 2 * side + 1] = a[r + 2 * side + 1][r] = 0.25;
  }
  auto checkUpper = [&](const Dense& r, const Dense& want, const std::string& where) {
    for (uint32_t i = 0; i < n; ++i) {
      EXPECT_GT(r[i][i], 0.0) << where << " " << i;
      for (uint32_t j = 0; j < i; ++j) ASSERT_EQ(r[i][j], 0.0) << where << " " << i << "," << j;
    }
    expectNear(mul(trans(r), r), want, where, 1e-11);
  };
  for (bool symmetric : {true, false}) {
    std::string w = symmetric ? "symmetric" : "general";
    Value* R = get_sparse_chol(sparseOf(a, symmetric), 0);
    ASSERT_EQ(R->l2type, L2_SPARSE) << w;
    expectWellFormed(R, w);
    checkUpper(denseOf(R), a, w + " natural");
  }
  for (int order : {0, 1}) {
    Value* A = linkMat(sparseOf(a, true));
    Value* lu = get_sparse_lu(A, order, 1.0);
    ASSERT_EQ(lu->len, 3u);
    ASSERT_EQ(spRec(A)->factor->kind, SPF_CHOL);
    Dense L = denseOf(listData(lu)[0]), U = denseOf(listData(lu)[1]);
    Value* P = listData(lu)[2];
    // Element (i, k) of A is element (P[i], P[k]) of L U.
    Dense permuted = zerosD(n, n);
    for (uint32_t i = 0; i < n; ++i)
      for (uint32_t k = 0; k < n; ++k) permuted[size_t(intData(P)[i] - 1)][size_t(intData(P)[k] - 1)] = a[i][k];
    checkUpper(U, permuted, "order " + std::to_string(order));
    expectNear(L, trans(U), "L = U'");
    // The held factor's determinant and solve.
    Dense b = randomPattern(n, 1);
    expectNear(denseOf(sp_solve(realOf(b), A, nullptr)), solve(a, b), "held solve", 1e-9);
    unlinkAsResult(A);
  }
  a[n / 2][n / 2] = -1;
  EXPECT_TRUE(ISEMPTY(get_sparse_chol(sparseOf(a, false), 0)));
  EXPECT_TRUE(ISEMPTY(get_sparse_chol(sparseOf(a, true), 0)));
}

TEST_F(SparseBandTest, GridSolvesAgreeWithTheDenseSolve) {
  const uint32_t side = 12, n = side * side;
  for (double shift : {0.0, 1.0}) {
    Dense a = zerosD(n, n);
    for (uint32_t r = 0; r < n; ++r) {
      a[r][r] = 4 - shift;
      if ((r + 1) % side) a[r][r + 1] = a[r + 1][r] = -1;
      if (r + side < n) a[r][r + side] = a[r + side][r] = -1;
    }
    Value* A = linkMat(sparseOf(a, shift == 0.0));
    Dense b = randomPattern(n, 2);
    b[5][1] = 1;
    expectNear(denseOf(sp_solve(realOf(b), A, nullptr)), solve(a, b), "grid " + std::to_string(shift), 1e-8);
    EXPECT_EQ(spRec(A)->factor->kind, shift == 0.0 ? SPF_SUPERNODAL : SPF_UMFPACK);
    unlinkAsResult(A);
  }
}
