// Operators on band and sparse matrices: the kernels and the table that picks them by kinds.
#include "kernels/linalg/compact_ops.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "core/errors.h"
#include "core/exits.h"
#include "core/opcodes.h"
#include "kernels/linalg/band.h"
#include "kernels/linalg/sparse_factor.h"
#include "kernels/linalg/sparse_products.h"
#include "kernels/linalg/sparse_store.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/structured_copies.h"

namespace {

// Takes the length in 64 bits because r * c can wrap in 32: 65536 x 65536 is 2^32, one past
// UINT32_MAX. The elements start at zero, which the kernels that add into their result depend on.
Value* newDense(uint32_t r, uint32_t c) {
  uint64_t len = uint64_t(r) * c;
  if (len > UINT32_MAX) allocFailed(len * sizeof(double));
  return allocRealMat_ini(uint32_t(len), r, c);
}

// For the element-by-element operators, which need both dimensions equal; code is the operator the
// size error is reported for.
void sameShape(Value* a, Value* b, int code, PcNode* node) {
  if (a->nrows != b->nrows || a->ncols != b->ncols) error_size_nomatch(node, a, b, code);
}

// Band and sparse operands read in place, and their dense partners.
double denseAt(const Value* d, uint32_t i, uint32_t j) { return d->rdata[size_t(i) * d->ncols + j]; }

// Calls f(i, j) for the elements inside the band, row by row with ascending columns. The corner
// slots of the band array are never visited, so f may pass its indices straight to
// set_band_entry2.
template <class F>
void forBand(const Value* b, F f) {
  for (uint32_t i = 0; i < b->nrows; ++i)
    for (uint32_t j = bandRowFirst(b, i), last = bandRowLast(b, i); j <= last; ++j) f(i, j);
}

// Line and index of element (i, j) in a sparse matrix's own orientation.
void sparseAdd(Value* s, uint32_t i, uint32_t j, double v) {
  if (spByCols(s)) addto_sparse_matrix_entry(s, j, i, v);
  else addto_sparse_matrix_entry(s, i, j, v);
}

// Declared ahead because dmuBAND_SPARSE uses it before the definition beside the operator table.
double sparseAt(Value* s, uint32_t i, uint32_t j);

}  // namespace

// ---- with a scalar ----

static Value* mpyRS_BAND(double s, Value* b) { return copyBandMat(b, s); }

namespace {

// As with copyBandMat, a zero scalar gives a dense zero matrix, so the kind of the result depends
// on the value of s and not just on the operand's kind.
Value* mpyRS_SPARSE(double s, Value* sp) {
  if (s == 0.0) return newZerosMat(sp->nrows, sp->ncols);
  return copySparseMat(sp, s);
}

void add_rs_to_rm(Value* m, double s) {
  for (uint32_t k = 0; k < m->len; ++k) m->rdata[k] += s;
}

}  // namespace

// s - B stays a band only for s = 0. Otherwise the zeros outside the band become s, so the result
// is dense: with s = 5 a band element 2 gives -2 + 5 = 3 and an element outside gives 5.
static Value* subRS_BAND(double s, Value* b) {
  if (s == 0.0) return copyBandMat(b, -1.0);
  Value* d = band_to_rm(b, 1.0);
  for (uint32_t k = 0; k < d->len; ++k) d->rdata[k] = -d->rdata[k];
  add_rs_to_rm(d, s);
  return d;
}

namespace {

// Follows subRS_BAND: the sparse pattern survives only s = 0, since any other s fills the elements
// that are not stored.
Value* subRS_SPARSE(double s, Value* sp) {
  if (s == 0.0) return copySparseMat(sp, -1.0);
  Value* d = sparse_to_rm(sp, 1.0);
  for (uint32_t k = 0; k < d->len; ++k) d->rdata[k] = s - d->rdata[k];
  // A symmetric sparse matrix gives a symmetric dense copy; s - S stays symmetric anyway,
  // but the plain real kind is what the operator promises.
  d->l1type = d->len == 1 ? L1_RS : L1_RM;
  // A 1 x 1 result has to carry the scalar kind, because roleOf tells scalars from matrices by
  // l2type and not by the length.
  d->l2type = d->len == 1 ? L2_REAL_SCALAR : L2_REAL_MATRIX;
  return d;
}

// ---- band with dense ----

// The band times a column (or a row times the band) runs along the stored diagonals: each
// element of the result is the sum, over the diagonals in a fixed order, of a diagonal's element
// times one of the vector's. Diagonal t adds rdata[aOff + i] * x[xOff + i] to out[i] for i in
// [lo, hi). The order is that of the columns (rows) of the matrix, as in the product element by
// element, so the sums are the same bit for bit.
struct BandDiagonal {
  // aOff and xOff are relative to the result index i and not to the diagonal's first element, so
  // either can be negative; only i in [lo, hi) gives valid slots.
  int64_t aOff, xOff, lo, hi;
};

// Result elements done together: the block's part of the result and of the vector stay in the
// cache while each diagonal is read along it once.
constexpr int64_t kBandBlock = 8192;

// Four diagonals at once for the elements of [from, to) that all four cover, one load and one
// store of the result for four terms; the others one diagonal at a time. Either way each element
// adds its terms in the diagonals' order.
void addDiagonals(const double* band, const double* x, double* out, const BandDiagonal* g, int count,
                  int64_t i0, int64_t i1) {
  // [from, to) becomes the part of the block that all diagonals of the group cover.
  int64_t from = i0, to = i1;
  for (int t = 0; t < count; ++t) from = std::max(from, g[t].lo), to = std::min(to, g[t].hi);
  // A group of fewer than four, or one without a common range, gets the empty range at i0. The
  // first loop below then does nothing and the second runs over the whole of [lo, hi).
  if (count != 4 || from >= to) from = to = i0;
  for (int t = 0; t < count; ++t) {
    int64_t a = g[t].aOff, v = g[t].xOff, lo = std::max(i0, g[t].lo), hi = std::min(i1, g[t].hi);
    // Elements before the common range, then those after it. With a common range [2, 8) and a
    // diagonal covering [0, 9), these two loops do 0, 1 and 8, and the four-way loop does 2 to 7.
    // No element is split between the two ways, which keeps its order of terms.
    for (int64_t i = lo; i < std::min(hi, from); ++i) out[i] += band[a + i] * x[v + i];
    for (int64_t i = std::max(lo, to); i < hi; ++i) out[i] += band[a + i] * x[v + i];
  }
  if (from >= to) return;
  int64_t m = to - from;
  // The pointers are moved to the common range, so that k = 0 stands for result element from.
  const double *a0 = band + g[0].aOff + from, *a1 = band + g[1].aOff + from, *a2 = band + g[2].aOff + from,
               *a3 = band + g[3].aOff + from;
  const double *v0 = x + g[0].xOff + from, *v1 = x + g[1].xOff + from, *v2 = x + g[2].xOff + from,
               *v3 = x + g[3].xOff + from;
  double* o = out + from;
  for (int64_t k = 0; k < m; ++k) {
    // The terms are added one after another to the value already there. Summing the four products
    // first and adding that to o[k] would round differently and break the bit-for-bit match with
    // the element-by-element product.
    double s = o[k];
    s += a0[k] * v0[k];
    s += a1[k] * v1[k];
    s += a2[k] * v2[k];
    s += a3[k] * v3[k];
    o[k] = s;
  }
}

// out (n elements, zero) += the diagonals' terms, in blocks of the result.
void bandTimesVector(const Value* b, const std::vector<BandDiagonal>& diags, const double* x, double* out) {
  int64_t n = b->nrows;
  for (int64_t i0 = 0; i0 < n; i0 += kBandBlock) {
    // One poll per block of 8192 result elements keeps a long product interruptible without a test
    // in the inner loops.
    pollInterrupt();
    int64_t i1 = std::min(i0 + kBandBlock, n);
    // Groups of four in list order; the last may hold one to three. Five diagonals run as 4 + 1,
    // while a tridiagonal band is a single group of three and takes the one-at-a-time loops
    // throughout.
    for (size_t t = 0; t < diags.size(); t += 4)
      addDiagonals(b->rdata, x, out, diags.data() + t, int(std::min<size_t>(4, diags.size() - t)), i0, i1);
  }
}

// The diagonals of B x, from the lowest; those of x B, from the highest.
std::vector<BandDiagonal> bandDiagonals(const Value* b, bool columnRight) {
  int64_t n = b->nrows, kl = bandKl(b), ku = bandKu(b);
  std::vector<BandDiagonal> diags;
  for (int64_t k = 0; k <= kl + ku; ++k) {
    // Going up from -kl visits the columns of a row in ascending order; going down from ku visits
    // the rows of a column in ascending order. Those are the orders in which the
    // element-by-element sums add.
    int64_t off = columnRight ? k - kl : ku - k;  // column minus row
    // The band array keeps the diagonal of offset off in array row ku - off, with each element in
    // the slot of its column.
    int64_t row = (ku - off) * n;
    // For B x, i is the row and the element's column is i + off. With n = 5, kl = ku = 1 and off =
    // -1, row is 10 and the entry is {9, -1, 1, 5}: out[1] gains rdata[10] * x[0], which is
    // element (1, 0). For x B, i is the column itself, so the array needs no shift and the vector
    // index is i - off.
    if (columnRight) diags.push_back({row + off, off, std::max<int64_t>(0, -off), std::min(n, n - off)});
    else diags.push_back({row, -off, std::max<int64_t>(0, off), std::min(n, n + off)});
  }
  return diags;
}

}  // namespace

static Value* mpyRM_BAND(Value* d, Value* b, PcNode* node) {
  if (d->ncols != b->nrows) error_size_nomatch(node, d, b, OPR_MPY);
  uint32_t m = d->nrows, n = b->ncols;
  Value* r = newDense(m, n);
  // A single row goes along the diagonals; with more rows each element is summed over the band
  // rows that reach its column.
  if (m == 1) {
    bandTimesVector(b, bandDiagonals(b, false), d->rdata, r->rdata);
    return r;
  }
  for (uint32_t j = 0; j < n; ++j) {
    // Rows outside first..last hold zeros in column j and add nothing. For a tridiagonal band,
    // column 3 needs only rows 2 to 4 of the band.
    uint32_t first = bandColFirst(b, j), last = bandColLast(b, j);
    for (uint32_t i = 0; i < m; ++i) {
      double s = 0.0;
      for (uint32_t k = first; k <= last; ++k) s += bandAt(b, k, j) * denseAt(d, i, k);
      r->rdata[size_t(i) * n + j] = s;
    }
  }
  return r;
}

static Value* mpyBAND_RM(Value* b, Value* d, PcNode* node) {
  if (b->ncols != d->nrows) error_size_nomatch(node, b, d, OPR_MPY);
  uint32_t n = b->nrows, p = d->ncols;
  Value* r = newDense(n, p);
  if (p == 1) {
    bandTimesVector(b, bandDiagonals(b, true), d->rdata, r->rdata);
    return r;
  }
  for (uint32_t i = 0; i < n; ++i) {
    double* ri = r->rdata + size_t(i) * p;
    // Adds whole rows of d, scaled by one band element each, to row i of the result. Both
    // row-major arrays are thus read and written along contiguous memory, and r has to start at
    // zero.
    for (uint32_t c = bandRowFirst(b, i), last = bandRowLast(b, i); c <= last; ++c) {
      double v = bandAt(b, i, c);
      const double* dc = d->rdata + size_t(c) * p;
      for (uint32_t q = 0; q < p; ++q) ri[q] += v * dc[q];
    }
  }
  return r;
}

namespace {

// The result keeps b's bandwidths, and elements outside them are zero whatever d holds there. The
// table also uses it for a lower triangular d, which denseAt reads as a full array.
Value* dmuBAND_RM(Value* b, Value* d, PcNode* node) {
  sameShape(b, d, OPR_DMU, node);
  Value* r = newBandMat(b->nrows, uint32_t(bandKl(b)), uint32_t(bandKu(b)));
  forBand(b, [&](uint32_t i, uint32_t j) { set_band_entry2(r, i, j, bandAt(b, i, j) * denseAt(d, i, j)); });
  return r;
}

// Everything below the diagonal of u is zero, so the result needs no subdiagonals, whatever kl b
// has.
Value* dmuUPPER_BAND(Value* u, Value* b, PcNode* node) {
  sameShape(u, b, OPR_DMU, node);
  Value* r = newBandMat(b->nrows, 0, uint32_t(bandKu(b)));
  // The walk is over r and not b: b may have subdiagonals that r has no slots for, and
  // set_band_entry2 does not check its indices.
  forBand(r, [&](uint32_t i, uint32_t j) { set_band_entry2(r, i, j, denseAt(u, i, j) * bandAt(b, i, j)); });
  return r;
}

Value* dmuLOWER_BAND(Value* l, Value* b, PcNode* node) {
  sameShape(l, b, OPR_DMU, node);
  Value* r = newBandMat(b->nrows, uint32_t(bandKl(b)), 0);
  // Walks r for the same reason as in dmuUPPER_BAND; here the superdiagonals of b are the ones
  // left out.
  forBand(r, [&](uint32_t i, uint32_t j) { set_band_entry2(r, i, j, denseAt(l, i, j) * bandAt(b, i, j)); });
  return r;
}

// ---- two bands ----

template <char Op>
Value* combineBands(Value* a, Value* b, PcNode* node) {
  // Comparing the row counts is enough, because a band is square.
  if (a->nrows != b->nrows) error_size_nomatch(node, a, b, Op == '+' ? OPR_SUM : OPR_SUB);
  uint32_t n = a->nrows;
  int32_t kla = bandKl(a), kua = bandKu(a), klb = bandKl(b), kub = bandKu(b);
  // The result must hold the wider side of each operand. For a with kl = ku = 1 and b with kl = 0,
  // ku = 2 it gets kl = 1, ku = 2: four array rows, where a's rows start at row 1 and b's at row
  // 0.
  int32_t kl = std::max(kla, klb), ku = std::max(kua, kub);
  Value* r = newBandMat(n, uint32_t(kl), uint32_t(ku));
  size_t rowsA = size_t(kla + kua + 1), rowsB = size_t(klb + kub + 1);
  // Each array row lands on the result row of the same offset; corner slots stay 0.
  memcpy(r->rdata + size_t(ku - kua) * n, a->rdata, rowsA * n * sizeof(double));
  double* dst = r->rdata + size_t(ku - kub) * n;
  // Works on top of a's copied rows; where only b has a diagonal, dst is still 0 and the result is
  // b's element or its negative.
  for (size_t k = 0; k < rowsB * n; ++k) dst[k] = Op == '+' ? dst[k] + b->rdata[k] : dst[k] - b->rdata[k];
  return r;
}

}  // namespace

static Value* sumBAND_BAND(Value* a, Value* b, PcNode* node) { return combineBands<'+'>(a, b, node); }
static Value* subBAND_BAND(Value* a, Value* b, PcNode* node) { return combineBands<'-'>(a, b, node); }

static Value* dmuBAND_BAND(Value* a, Value* b, PcNode* node) {
  sameShape(a, b, OPR_DMU, node);
  uint32_t n = a->nrows;
  // A product can be nonzero only where both bands have the diagonal, so the narrower side wins.
  int32_t kl = std::min(bandKl(a), bandKl(b)), ku = std::min(bandKu(a), bandKu(b));
  Value* r = newBandMat(n, uint32_t(kl), uint32_t(ku));
  // Skips the superdiagonals that only the wider operand has, so that ra and rb start at the same
  // offset. With ku 3 in a and 1 in b, two array rows of a are passed over and none of b.
  const double* ra = a->rdata + size_t(bandKu(a) - ku) * n;
  const double* rb = b->rdata + size_t(bandKu(b) - ku) * n;
  for (size_t k = 0; k < size_t(kl + ku + 1) * n; ++k) r->rdata[k] = ra[k] * rb[k];
  return r;
}

static Value* mpyBAND_BAND(Value* a, Value* b, PcNode* node) {
  if (a->ncols != b->nrows) error_size_nomatch(node, a, b, OPR_MPY);
  uint32_t n = a->nrows;
  // Bandwidths add up in a product: two tridiagonal bands give kl = ku = 2.
  int64_t kl = int64_t(bandKl(a)) + bandKl(b), ku = int64_t(bandKu(a)) + bandKu(b);
  auto dot = [&](uint32_t i, uint32_t j) {
    // Only those k count where row i of a and column j of b both lie inside their bands; when the
    // two ranges do not meet, the sum stays 0.
    uint32_t from = std::max(bandRowFirst(a, i), bandColFirst(b, j));
    uint32_t to = std::min(bandRowLast(a, i), bandColLast(b, j));
    double s = 0.0;
    for (uint32_t k = from; k <= to && from <= to; ++k) s += bandAt(a, i, k) * bandAt(b, k, j);
    return s;
  };
  // Band storage is used only while the product is narrow for its size. Two tridiagonal matrices
  // with n = 10 give kl = 2 < 5 and stay a band; with n = 5, n / 2 is 2 and the result is dense.
  if (kl < int64_t(n / 2) && ku < int64_t(n)) {
    Value* r = newBandMat(n, uint32_t(kl), uint32_t(ku));
    forBand(r, [&](uint32_t i, uint32_t j) { set_band_entry2(r, i, j, dot(i, j)); });
    return r;
  }
  Value* r = newDense(n, n);
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < n; ++j) r->rdata[size_t(i) * n + j] = dot(i, j);
  return r;
}

// ---- band with sparse ----

static Value* sumBAND_SPARSE(Value* b, Value* s, PcNode* node) {
  sameShape(b, s, OPR_SUM, node);
  Value* q = sparseGeneralCopy(s, 1.0);
  // The band is added into a copy of s one element at a time, so the result is sparse however wide
  // the band is.
  forBand(b, [&](uint32_t i, uint32_t j) { sparseAdd(q, i, j, bandAt(b, i, j)); });
  return q;
}

namespace {

Value* subBAND_SPARSE(Value* b, Value* s, PcNode* node) {
  sameShape(b, s, OPR_SUB, node);
  // b - s is formed as -s + b, so the band's elements go in with their own sign.
  Value* q = sparseGeneralCopy(s, -1.0);
  forBand(b, [&](uint32_t i, uint32_t j) { sparseAdd(q, i, j, bandAt(b, i, j)); });
  return q;
}

}  // namespace

static Value* subSPARSE_BAND(Value* s, Value* b, PcNode* node) {
  sameShape(s, b, OPR_SUB, node);
  Value* q = sparseGeneralCopy(s, 1.0);
  forBand(b, [&](uint32_t i, uint32_t j) { sparseAdd(q, i, j, -bandAt(b, i, j)); });
  return q;
}

static Value* dmuBAND_SPARSE(Value* b, Value* s, PcNode* node) {
  sameShape(b, s, OPR_DMU, node);
  Value* r = newBandMat(b->nrows, uint32_t(bandKl(b)), uint32_t(bandKu(b)));
  // The result has b's band shape; sparseAt gives 0 for elements s does not store, at the cost of
  // one binary search per band element.
  forBand(b, [&](uint32_t i, uint32_t j) { set_band_entry2(r, i, j, bandAt(b, i, j) * sparseAt(s, i, j)); });
  return r;
}

static Value* mpyBAND_SPARSE(Value* b, Value* s, PcNode* node) {
  if (b->ncols != s->nrows) error_size_nomatch(node, b, s, OPR_MPY);
  SpRows rows(s);
  SpAccumulator acc(s->ncols);
  SpRowBuilder out(b->nrows, s->ncols);
  std::vector<int32_t> idx;
  std::vector<double> val;
  for (uint32_t i = 0; i < b->nrows; ++i) {
    pollInterrupt();
    // Row i of the product is the sum of the rows c of s, each scaled by b(i, c). The accumulator
    // merges terms that fall on the same column.
    for (uint32_t c = bandRowFirst(b, i), last = bandRowLast(b, i); c <= last; ++c) {
      double v = bandAt(b, i, c);
      SpVec rc = rows.row(c);
      for (uint32_t e = 0; e < rc.n; ++e) acc.add(uint32_t(rc.idx[e]), v * rc.val[e]);
    }
    // Hands over the finished row; the next pass relies on the accumulator being empty again. idx
    // and val live outside the loop so that their storage is reused.
    acc.take(idx, val);
    out.setRow(i, idx, val);
  }
  return out.finish();
}

static Value* mpySPARSE_BAND(Value* s, Value* b, PcNode* node) {
  if (s->ncols != b->nrows) error_size_nomatch(node, s, b, OPR_MPY);
  SpRows rows(s);
  SpAccumulator acc(b->ncols);
  SpRowBuilder out(s->nrows, b->ncols);
  std::vector<int32_t> idx;
  std::vector<double> val;
  // Steps only through the rows that nextRow yields; the others are never given to the builder.
  for (uint32_t i = rows.nextRow(0); i < s->nrows; i = rows.nextRow(i + 1)) {
    pollInterrupt();
    SpVec ri = rows.row(i);
    for (uint32_t e = 0; e < ri.n; ++e) {
      uint32_t k = uint32_t(ri.idx[e]);
      for (uint32_t j = bandRowFirst(b, k), last = bandRowLast(b, k); j <= last; ++j)
        acc.add(j, ri.val[e] * bandAt(b, k, j));
    }
    acc.take(idx, val);
    out.setRow(i, idx, val);
  }
  return out.finish();
}

static Value* dmuSPARSE_RM(Value* s, Value* d, PcNode* node) {
  sameShape(s, d, OPR_DMU, node);
  const SparseMatrix* sp = spRec(s);
  bool cols = spByCols(s);
  // A symmetric matrix times an unsymmetric one, element by element, is not symmetric. The result
  // therefore needs both triangles, while s stores each pair only once.
  if (sp->symmetric && d->l2type != L2_SYMM) {
    Value* p = symmsparse_to_sparse(s, 1.0);
    for (uint32_t i = 0; i < sp->nlines; ++i)
      for (uint32_t e = 0; e < sp->counts[i]; ++e) {
        uint32_t j = uint32_t(sp->indices[i][e]);
        double v = sp->values[i][e];
        // Each stored element sets (i, j) and its mirror (j, i), each with its own element of d.
        // On the diagonal both calls write the same value. The loops read s and write p, so
        // changing p does not disturb them.
        set_sparse_matrix_entry(p, i, j, denseAt(d, i, j) * v);
        set_sparse_matrix_entry(p, j, i, v * denseAt(d, j, i));
      }
    return p;
  }
  Value* p = newSparseMat(s->nrows, s->ncols, sp->symmetric ? 1 : 0);
  SpLineBuilder out(p);
  // The stored count of s is an upper bound: products can drop out below, but none are added.
  out.reserve(spStoredCount(s));
  std::vector<int32_t> idx;
  std::vector<double> val;
  for (uint32_t line = 0; line < sp->nlines; ++line) {
    pollInterrupt();
    idx.clear();
    val.clear();
    for (uint32_t e = 0; e < sp->counts[line]; ++e) {
      uint32_t k = uint32_t(sp->indices[line][e]);
      // In column orientation the line is the column and k the row, so the indices into d change
      // places.
      double x = sp->values[line][e] * (cols ? denseAt(d, k, line) : denseAt(d, line, k));
      // Products that come out as zero are not stored. A NaN compares unequal to zero and is kept.
      if (x != 0.0) {
        idx.push_back(int32_t(k));
        val.push_back(x);
      }
    }
    out.add(line, idx, val);
  }
  return out.finish();
}

// ---- the operator table ----

namespace {

double sparseAt(Value* s, uint32_t i, uint32_t j) {
  const SparseMatrix* sp = spRec(s);
  uint32_t line = i, k = j;
  if (spByCols(s) || (sp->symmetric && j < i)) std::swap(line, k);
  SpVec v = spLine(s, line);
  // The binary search needs the indices of a line in ascending order.
  const int32_t* at = std::lower_bound(v.idx, v.idx + v.n, int32_t(k));
  return at != v.idx + v.n && *at == int32_t(k) ? v.val[at - v.idx] : 0.0;
}

// Groups the storage kinds by how the kernels read them. No cell names Other, so an operand of
// that role never finds a kernel.
enum class Role : uint8_t { Other, Scalar, Dense, Band, Sparse, Upper, Lower };

Role roleOf(const Value* m) {
  switch (m->l2type) {
    case L2_REAL_SCALAR: case L2_INT_SCALAR: return Role::Scalar;
    case L2_REAL_MATRIX: case L2_PROCESSED: return Role::Dense;
    case L2_BAND: return Role::Band;
    case L2_SPARSE: return Role::Sparse;
    case L2_UPPER: return Role::Upper;
    case L2_LOWER: return Role::Lower;
    default: return Role::Other;
  }
}

// An integer scalar keeps its value in the integer array, not in rdata. roleOf must have given
// Scalar first.
double scalarOf(const Value* m) { return m->l2type == L2_INT_SCALAR ? intData(const_cast<Value*>(m))[0] : m->rdata[0]; }

using Kernel = Value* (*)(Value*, Value*, PcNode*);
// The roles are matched in operand order, so a pair that works both ways round needs two cells.
struct Cell {
  Role left, right;
  Kernel kernel;
};

// Kernels taking the pair in another order or with a scalar operand.
Value* kMpySB(Value* s, Value* b, PcNode*) { return mpyRS_BAND(scalarOf(s), b); }
Value* kMpyBS(Value* b, Value* s, PcNode*) { return mpyRS_BAND(scalarOf(s), b); }
Value* kMpySP(Value* s, Value* p, PcNode*) { return mpyRS_SPARSE(scalarOf(s), p); }
Value* kMpyPS(Value* p, Value* s, PcNode*) { return mpyRS_SPARSE(scalarOf(s), p); }
Value* kSubSB(Value* s, Value* b, PcNode*) { return subRS_BAND(scalarOf(s), b); }
Value* kSubSP(Value* s, Value* p, PcNode*) { return subRS_SPARSE(scalarOf(s), p); }
// The sparse operand goes first in both orders, as addition does not depend on the order; kSumPB
// relies on the same.
Value* kSumPD(Value* p, Value* d, PcNode* n) { return spm_dense_add(p, d, 0, n); }
Value* kSumDP(Value* d, Value* p, PcNode* n) { return spm_dense_add(p, d, 0, n); }
Value* kSumPP(Value* a, Value* b, PcNode* n) { return spm_spm_add(a, b, 0, n); }
// The third argument chooses the operation: 1 subtracts b, 0 adds it.
Value* kSubPP(Value* a, Value* b, PcNode* n) { return spm_spm_add(a, b, 1, n); }
Value* kSumPB(Value* p, Value* b, PcNode* n) { return sumBAND_SPARSE(b, p, n); }
Value* kDmuDB(Value* d, Value* b, PcNode* n) { return dmuBAND_RM(b, d, n); }
Value* kDmuPB(Value* p, Value* b, PcNode* n) { return dmuBAND_SPARSE(b, p, n); }
Value* kDmuDP(Value* d, Value* p, PcNode* n) { return dmuSPARSE_RM(p, d, n); }

constexpr Cell kSumCells[] = {
    {Role::Sparse, Role::Dense, kSumPD},     {Role::Dense, Role::Sparse, kSumDP},
    {Role::Sparse, Role::Sparse, kSumPP},    {Role::Band, Role::Band, sumBAND_BAND},
    {Role::Band, Role::Sparse, sumBAND_SPARSE}, {Role::Sparse, Role::Band, kSumPB},
};
constexpr Cell kSubCells[] = {
    {Role::Scalar, Role::Band, kSubSB},      {Role::Scalar, Role::Sparse, kSubSP},
    {Role::Band, Role::Band, subBAND_BAND},  {Role::Sparse, Role::Sparse, kSubPP},
    {Role::Band, Role::Sparse, subBAND_SPARSE}, {Role::Sparse, Role::Band, subSPARSE_BAND},
};
constexpr Cell kMpyCells[] = {
    {Role::Scalar, Role::Band, kMpySB},        {Role::Band, Role::Scalar, kMpyBS},
    {Role::Scalar, Role::Sparse, kMpySP},      {Role::Sparse, Role::Scalar, kMpyPS},
    {Role::Dense, Role::Band, mpyRM_BAND},     {Role::Band, Role::Dense, mpyBAND_RM},
    {Role::Sparse, Role::Dense, spm_dm_mul},   {Role::Dense, Role::Sparse, dm_spm_mul},
    {Role::Band, Role::Band, mpyBAND_BAND},    {Role::Sparse, Role::Sparse, spm_spm_mul},
    {Role::Band, Role::Sparse, mpyBAND_SPARSE}, {Role::Sparse, Role::Band, mpySPARSE_BAND},
};
// Band times lower keeps both bandwidths through dmuBAND_RM, while lower times band keeps only the
// subdiagonals and the diagonal.
constexpr Cell kDmuCells[] = {
    {Role::Band, Role::Band, dmuBAND_BAND},    {Role::Band, Role::Dense, dmuBAND_RM},
    {Role::Dense, Role::Band, kDmuDB},         {Role::Band, Role::Lower, dmuBAND_RM},
    {Role::Upper, Role::Band, dmuUPPER_BAND},  {Role::Lower, Role::Band, dmuLOWER_BAND},
    {Role::Band, Role::Sparse, dmuBAND_SPARSE}, {Role::Sparse, Role::Band, kDmuPB},
    {Role::Sparse, Role::Dense, dmuSPARSE_RM}, {Role::Dense, Role::Sparse, kDmuDP},
    {Role::Sparse, Role::Sparse, spm_spm_dmu},
};

template <size_t N>
Value* dispatch(const Cell (&cells)[N], Value* a, Value* b, PcNode* node) {
  Role l = roleOf(a), r = roleOf(b);
  // Leaves early when neither operand is a band or sparse, which spares ordinary operands the
  // search. Null means that no kernel here takes the pair, not that an operation failed.
  if (l != Role::Band && l != Role::Sparse && r != Role::Band && r != Role::Sparse) return nullptr;
  for (const Cell& c : cells)
    if (c.left == l && c.right == r) return c.kernel(a, b, node);
  return nullptr;
}

// The right-hand side of a solve as a dense real matrix; null when it is not numeric.
Value* denseRhs(Value* b, bool* converted) {
  *converted = false;
  switch (b->l2type) {
    // These kinds are handed on as they are; the matrix still belongs to the caller and must not
    // be released here.
    case L2_REAL_MATRIX: case L2_PROCESSED: case L2_UPPER: case L2_LOWER: case L2_SYMM:
      return b;
    case L2_INT_MATRIX: case L2_RANGE: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: case L2_BAND:
    case L2_SPARSE:
      *converted = true;
      // A new matrix, which converted tells solveWith to release.
      return convToDb(b);
    default:
      return nullptr;
  }
}

template <Value* (*BandK)(Value*, Value*, PcNode*), Value* (*SparseK)(Value*, Value*, PcNode*)>
Value* solveWith(Value* b, Value* a, PcNode* node) {
  // b is the right-hand side and a the matrix solved with, for both divisions; null leaves the
  // pair to the caller.
  if (a->l2type != L2_BAND && a->l2type != L2_SPARSE) return nullptr;
  if (b->len == 1) return nullptr;  // a scalar divides element by element
  bool converted;
  Value* d = denseRhs(b, &converted);
  if (!d) return nullptr;
  Value* x = a->l2type == L2_BAND ? BandK(d, a, node) : SparseK(d, a, node);
  // Only the converted copy is released, and not when the kernel has returned that same matrix as
  // its result.
  if (converted && x != d) releaseMat(d);
  return x;
}

}  // namespace

Value* compactSum(Value* a, Value* b, PcNode* node) { return dispatch(kSumCells, a, b, node); }
Value* compactSub(Value* a, Value* b, PcNode* node) { return dispatch(kSubCells, a, b, node); }
Value* compactMpy(Value* a, Value* b, PcNode* node) { return dispatch(kMpyCells, a, b, node); }
Value* compactDmu(Value* a, Value* b, PcNode* node) { return dispatch(kDmuCells, a, b, node); }

// The stored pattern stays only where 0^e is 0 (e above 0); any other exponent changes the
// zeros outside it too (0^0 is 1), and the dense route gives every element.
Value* compactDpw(Value* x, Value* e, PcNode*) {
  // Written as !(e > 0) so that a NaN exponent is turned away too, along with zero and negative
  // ones.
  if (roleOf(e) != Role::Scalar || !(scalarOf(e) > 0)) return nullptr;
  if (x->l2type == L2_BAND) return dpw_band(x, scalarOf(e));
  if (x->l2type == L2_SPARSE) return dpw_spm(x, scalarOf(e));
  return nullptr;
}

Value* compactNeg(Value* x, PcNode*) {
  if (x->l2type == L2_BAND) return copyBandMat(x, -1.0);
  if (x->l2type == L2_SPARSE) return copySparseMat(x, -1.0);
  return nullptr;
}

Value* compactTrs(Value* x, PcNode*) {
  if (x->l2type == L2_BAND) return band_transpose(x);
  if (x->l2type == L2_SPARSE) return spm_transpose(x);
  return nullptr;
}

// The template arguments are the band kernel and the sparse kernel of the same division: A X = B
// here, X A = B in compactDvd.
Value* compactBsl(Value* b, Value* a, PcNode* node) { return solveWith<bslRM_BAND, sp_solve>(b, a, node); }
Value* compactDvd(Value* b, Value* a, PcNode* node) { return solveWith<dvdRM_BAND, dvdRM_SPARSE>(b, a, node); }
