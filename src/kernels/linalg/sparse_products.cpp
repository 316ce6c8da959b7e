// Sparse products and sums: with dense matrices and with each other, and the merges under them.
#include "kernels/linalg/sparse_products.h"
#include <algorithm>
#include <cstring>
#include "core/errors.h"
#include "core/exits.h"
#include "core/opcodes.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/structured_copies.h"

namespace {

// A zero dense result, refused when the system could not give it now and cleared in blocks
// that poll the interrupt.
Value* newDense(uint32_t r, uint32_t c) {
  uint64_t len = uint64_t(r) * c;
  if (len > UINT32_MAX) allocFailed(len * sizeof(double));
  refuseBeyondMemory(len * sizeof(double));
  Value* m = allocRealMat(uint32_t(len), r, c);
  char* d = reinterpret_cast<char*>(m->rdata);
  for (size_t left = size_t(len) * sizeof(double); left; pollInterrupt()) {
    size_t n = std::min(left, kPollBytes);
    memset(d, 0, n);
    d += n;
    left -= n;
  }
  return m;
}

// Result rows wider than this keep their sums in a list: a dense work array as wide as a row
// of billions of columns would take longer to clear than the products take to form.
constexpr uint32_t kDenseAccumulatorWidth = uint32_t{1} << 22;

// A line carved for `counted` entries that kept fewer (a sum came to zero) says so; answers
// whether it did.
bool keptFewer(SparseMatrix* sp, uint32_t line, uint32_t kept, uint32_t counted) {
  if (kept == counted) return false;
  sp->counts[line] = kept;
  sp->linesInPlace = 0;
  return true;
}

// A result some of whose lines kept fewer entries than carved is copied at its exact room.
Value* atExactRoom(Value* r, bool fewer) {
  if (!fewer) return r;
  Value* exact = copySparseMat(r, 1.0);
  releaseMat(r);
  return exact;
}

}  // namespace

// ---- helpers ----

SpRows::SpRows(Value* s) : s_(s), direct_(!spByCols(s) && !spRec(s)->symmetric) {
  if (direct_) return;
  const SparseMatrix* sp = spRec(s);
  bool cols = spByCols(s), sym = sp->symmetric != 0;
  auto each = [&](auto f) {
    for (uint32_t line = 0; line < sp->nlines; ++line) {
      pollInterrupt();
      for (uint32_t p = 0; p < sp->counts[line]; ++p) {
        uint32_t k = uint32_t(sp->indices[line][p]);
        double v = sp->values[line][p];
        uint32_t i = cols ? k : line, j = cols ? line : k;
        f(i, j, v);
        if (sym && i != j) f(j, i, v);
      }
    }
  };
  uint64_t total = 0;
  each([&](uint32_t, uint32_t, double) { ++total; });
  struct Entry {
    uint32_t i, j;
    double v;
  };
  std::vector<Entry> e;
  e.reserve(workCount<Entry>(total));
  each([&](uint32_t i, uint32_t j, double v) { e.push_back({i, j, v}); });
  // Positions are unique within a row, so the order by row, then column, is the one order.
  std::sort(e.begin(), e.end(), [](const Entry& x, const Entry& y) { return x.i != y.i ? x.i < y.i : x.j < y.j; });
  pollInterrupt();
  idx_.resize(e.size());
  val_.resize(e.size());
  for (size_t q = 0; q < e.size(); ++q) {
    if (q == 0 || e[q].i != e[q - 1].i) {
      rows_.push_back(e[q].i);
      start_.push_back(q);
    }
    idx_[q] = int32_t(e[q].j);
    val_[q] = e[q].v;
  }
  start_.push_back(e.size());
}

SpVec SpRows::row(uint32_t i) const {
  if (direct_) return spLine(s_, i);
  auto at = std::lower_bound(rows_.begin(), rows_.end(), i);
  if (at == rows_.end() || *at != i) return {};
  size_t r = size_t(at - rows_.begin()), a = start_[r];
  return {uint32_t(start_[r + 1] - a), idx_.data() + a, val_.data() + a};
}

uint32_t SpRows::nextRow(uint32_t i) const {
  if (direct_) return i;
  auto at = std::lower_bound(rows_.begin(), rows_.end(), i);
  return at == rows_.end() ? s_->nrows : *at;
}

SpAccumulator::SpAccumulator(uint32_t width) : dense_(width <= kDenseAccumulatorWidth) {
  if (!dense_) return;
  w_.assign(workCount<double>(width), 0.0);
  mark_.assign(workCount<uint8_t>(width), 0);
}

void SpAccumulator::take(std::vector<int32_t>& idx, std::vector<double>& val) {
  idx.clear();
  val.clear();
  if (!dense_) {
    // Stable: the contributions to one position keep their order, and so their sum.
    std::stable_sort(pairs_.begin(), pairs_.end(), [](const Contribution& x, const Contribution& y) { return x.j < y.j; });
    for (size_t q = 0; q < pairs_.size();) {
      uint32_t j = pairs_[q].j;
      double sum = pairs_[q++].v;
      for (; q < pairs_.size() && pairs_[q].j == j; ++q) sum += pairs_[q].v;
      if (sum != 0.0) {
        idx.push_back(int32_t(j));
        val.push_back(sum);
      }
    }
    pairs_.clear();
    return;
  }
  std::sort(touched_.begin(), touched_.end());
  for (int32_t j : touched_) {
    if (w_[j] != 0.0) {
      idx.push_back(j);
      val.push_back(w_[j]);
    }
    mark_[j] = 0;
    w_[j] = 0.0;
  }
  touched_.clear();
}

SpRowBuilder::SpRowBuilder(uint32_t nrows, uint32_t ncols, uint64_t entries)
    : m_(newSparseMat(nrows, ncols, 0)), cols_(nrows > ncols), rows_(m_) {
  if (!cols_ && entries) rows_.reserve(entries);
  if (cols_) {
    ci_.resize(workCount<std::vector<int32_t>>(ncols));
    cv_.resize(workCount<std::vector<double>>(ncols));
  }
}

void SpRowBuilder::setRow(uint32_t i, const std::vector<int32_t>& idx, const std::vector<double>& val) {
  if (!cols_) {
    rows_.add(i, idx, val);
    return;
  }
  for (size_t q = 0; q < idx.size(); ++q) {
    ci_[idx[q]].push_back(int32_t(i));
    cv_[idx[q]].push_back(val[q]);
  }
}

Value* SpRowBuilder::finish() {
  if (!cols_) return rows_.finish();
  SparseMatrix* sp = spRec(m_);
  std::vector<uint32_t> counts(ci_.size());
  for (size_t j = 0; j < ci_.size(); ++j) counts[j] = uint32_t(ci_[j].size());
  spCarveLines(sp, counts.data());
  for (size_t j = 0; j < ci_.size(); ++j) {
    pollInterrupt();
    if (ci_[j].empty()) continue;
    memcpy(sp->indices[j], ci_[j].data(), ci_[j].size() * sizeof(int32_t));
    memcpy(sp->values[j], cv_[j].data(), cv_[j].size() * sizeof(double));
  }
  return m_;
}

// ---- merges ----

namespace {

// The entries pair(x, y) of two lines of the same positions written at idx and val, those that
// come to zero left out; their count. The pairs are combined in one pass that compares no
// positions, the positions copied whole, and the zeros, rare, taken out after.
template <class Pair>
uint32_t pairLines(SpVec x, SpVec y, int32_t* idx, double* val, Pair pair) {
  bool zero = false;
  for (uint32_t i = 0; i < x.n; ++i) {
    val[i] = pair(x.val[i], y.val[i]);
    zero |= val[i] == 0.0;
  }
  memcpy(idx, x.idx, size_t(x.n) * sizeof(int32_t));
  if (!zero) return x.n;
  uint32_t n = 0;
  for (uint32_t i = 0; i < x.n; ++i) {
    if (val[i] == 0.0) continue;
    idx[n] = idx[i];
    val[n++] = val[i];
  }
  return n;
}

// Whether two lines hold entries at the same positions.
inline bool samePositions(SpVec x, SpVec y) {
  return x.n == y.n && (x.idx == y.idx || memcmp(x.idx, y.idx, size_t(x.n) * sizeof(int32_t)) == 0);
}

// Merged sum (flag 0) or difference (flag 1), and element-wise product: put(position, value)
// receives each entry of the result in ascending order, zeros included, which it leaves out.
template <class Put>
void add_spm_vecs(uint8_t flag, SpVec a, SpVec b, Put put) {
  double s = flag ? -1.0 : 1.0;
  uint32_t p = 0, q = 0;
  while (p < a.n && q < b.n) {
    uint32_t x = uint32_t(a.idx[p]), y = uint32_t(b.idx[q]);
    if (x == y) {
      put(a.idx[p], a.val[p] + s * b.val[q]);
      ++p;
      ++q;
    } else if (x < y) {
      put(a.idx[p], a.val[p]);
      ++p;
    } else {
      put(b.idx[q], s * b.val[q]);
      ++q;
    }
  }
  for (; p < a.n; ++p) put(a.idx[p], a.val[p]);
  for (; q < b.n; ++q) put(b.idx[q], s * b.val[q]);
}

template <class Put>
void dmu_spm_vecs(SpVec a, SpVec b, Put put) {
  uint32_t p = 0, q = 0;
  while (p < a.n && q < b.n) {
    uint32_t x = uint32_t(a.idx[p]), y = uint32_t(b.idx[q]);
    if (x == y) {
      put(int32_t(x), a.val[p++] * b.val[q++]);
    } else if (x < y) {
      ++p;
    } else {
      ++q;
    }
  }
}

}  // namespace

// ---- products ----

Value* spm_dm_mul(Value* a, Value* b, PcNode* node) {
  if (a->ncols != b->nrows) error_size_nomatch(node, a, b, OPR_MPY);
  spPackLines(spRec(a));
  uint32_t m = a->nrows, p = b->ncols;
  const SparseMatrix* sp = spRec(a);
  if (p == 1 && !spByCols(a) && !sp->symmetric) {
    // A column: each row's sum kept in a register from zero, its terms added in the same order,
    // and stored once; every row is a line, so the result needs no clearing first.
    refuseBeyondMemory(uint64_t(m) * sizeof(double));
    Value* r = allocRealMat(m, m, 1);
    const double* x = b->rdata;
    for (uint32_t i = 0; i < sp->nlines; ++i) {
      pollInterrupt();
      const int32_t* idx = sp->indices[i];
      const double* val = sp->values[i];
      double s = 0.0;
      for (uint32_t e = 0, n = sp->counts[i]; e < n; ++e) s += val[e] * x[idx[e]];
      r->rdata[i] = s;
    }
    return r;
  }
  Value* r = newDense(m, p);
  auto addRow = [&](uint32_t i, double v, uint32_t c) {
    double* ri = r->rdata + size_t(i) * p;
    const double* bc = b->rdata + size_t(c) * p;
    for (uint32_t q = 0; q < p; ++q) ri[q] += v * bc[q];
  };
  if (spByCols(a)) {
    // Each column line scatters into the rows it touches; per row the columns still come
    // in ascending order, as a gathered row would give them.
    for (uint32_t c = 0; c < sp->nlines; ++c) {
      pollInterrupt();
      for (uint32_t e = 0; e < sp->counts[c]; ++e)
        if (sp->values[c][e] != 0.0) addRow(uint32_t(sp->indices[c][e]), sp->values[c][e], c);
    }
    return r;
  }
  for (uint32_t i = 0; i < sp->nlines; ++i) {
    pollInterrupt();
    for (uint32_t e = 0; e < sp->counts[i]; ++e) {
      uint32_t c = uint32_t(sp->indices[i][e]);
      double v = sp->values[i][e];
      addRow(i, v, c);
      if (sp->symmetric && c > i) addRow(c, v, i);
    }
  }
  return r;
}

Value* dm_spm_mul(Value* a, Value* b, PcNode* node) {
  if (a->ncols != b->nrows) error_size_nomatch(node, a, b, OPR_MPY);
  spPackLines(spRec(b));
  uint32_t m = a->nrows, k = a->ncols, p = b->ncols;
  Value* r = newDense(m, p);
  if (spByCols(b)) {
    // Columns are lines: each element is a row of A against a line.
    for (uint32_t j = 0; j < p; ++j) {
      pollInterrupt();
      SpVec col = spLine(b, j);
      for (uint32_t i = 0; i < m; ++i) {
        const double* ai = a->rdata + size_t(i) * k;
        double s = 0.0;
        for (uint32_t e = 0; e < col.n; ++e) s += ai[col.idx[e]] * col.val[e];
        r->rdata[size_t(i) * p + j] = s;
      }
    }
    return r;
  }
  // Rows of B in their storage's order: each row of the result takes a(i, k) times row k for
  // ascending k, so every element adds its terms in the order a gathered column gives them,
  // stored zeros skipped as the gather skips them.
  SpRows br(b);
  for (uint32_t i = 0; i < m; ++i) {
    pollInterrupt();
    const double* ai = a->rdata + size_t(i) * k;
    double* ri = r->rdata + size_t(i) * p;
    for (uint32_t q = br.nextRow(0); q < k; q = br.nextRow(q + 1)) {
      SpVec row = br.row(q);
      double x = ai[q];
      for (uint32_t e = 0; e < row.n; ++e)
        if (row.val[e] != 0.0) ri[row.idx[e]] += x * row.val[e];
    }
  }
  return r;
}

namespace {

// Positions below 2^bits in ascending order: by digits from the lowest, counting, which costs no
// mispredicted comparisons, for the hundreds a row of a product may touch; a few by comparing.
// The bits are shared evenly among as few passes as digits of 8 bits would take, so that a
// row of a hundred positions clears and sums no more counters than it needs: 17 bits are three
// digits of 6 (64 counters each), not two of 8 and one of 1 (256 each).
void sortPositions(std::vector<int32_t>& v, std::vector<int32_t>& spare, uint32_t bits) {
  const size_t len = v.size();
  if (len < 64) {
    std::sort(v.begin(), v.end());
    return;
  }
  spare.resize(len);
  int32_t* from = v.data();
  int32_t* to = spare.data();
  const uint32_t passes = (bits + 7) / 8;
  const uint32_t width = passes ? (bits + passes - 1) / passes : 0, buckets = 1u << width, mask = buckets - 1;
  for (uint32_t shift = 0; shift < bits; shift += width) {
    uint32_t count[257];
    std::fill(count, count + buckets + 1, 0u);
    for (size_t q = 0; q < len; ++q) ++count[((uint32_t(from[q]) >> shift) & mask) + 1];
    for (uint32_t d = 0; d < buckets; ++d) count[d + 1] += count[d];
    for (size_t q = 0; q < len; ++q) to[count[(uint32_t(from[q]) >> shift) & mask]++] = from[q];
    std::swap(from, to);
  }
  if (from != v.data()) v.swap(spare);
}

// A product whose result is stored by rows and narrow enough for a work row, in two passes
// over the products: the first counts each row's distinct positions, so that the result's
// lines are carved once and the second pass writes its sums there, with no buffer of the whole
// result to copy from. A position whose sum cancels to zero is left out, and a result that
// lost one is copied at its exact room. Each sum is formed in the order of the general route.
Value* productByRows(const SpRows& ar, const SpRows& brows, uint32_t inner, uint32_t m, uint32_t n) {
  // B's rows packed end to end: each is read at random, wherever a product needs it, and three
  // arrays cost fewer misses of the cache than a line's count, its two pointers and its blocks.
  std::vector<size_t> start(workCount<size_t>(uint64_t(inner) + 1), 0);
  for (uint32_t q = brows.nextRow(0); q < inner; q = brows.nextRow(q + 1)) start[q + 1] = brows.row(q).n;
  for (uint32_t q = 0; q < inner; ++q) start[q + 1] += start[q];
  std::vector<int32_t> bidx(workCount<int32_t>(start[inner]));
  std::vector<double> bval(workCount<double>(start[inner]));
  for (uint32_t q = brows.nextRow(0); q < inner; q = brows.nextRow(q + 1)) {
    pollInterrupt();
    SpVec r = brows.row(q);
    std::copy(r.idx, r.idx + r.n, bidx.data() + start[q]);
    std::copy(r.val, r.val + r.n, bval.data() + start[q]);
  }
  struct Packed {
    const std::vector<size_t>& start;
    const int32_t* idx;
    const double* val;
    SpVec row(uint32_t q) const { return {uint32_t(start[q + 1] - start[q]), idx + start[q], val + start[q]}; }
  } br{start, bidx.data(), bval.data()};
  // B's rows are asked for at random: the rows a row of A will need are fetched ahead, their
  // starts two rows of A ahead and their entries one row ahead, so that the cache misses overlap.
  auto fetchAhead = [&](uint32_t i, bool values) {
    uint32_t i1 = i + 1 < m ? ar.nextRow(i + 1) : m;
    if (i1 < m) {
      SpVec a = ar.row(i1);
      for (uint32_t e = 0; e < a.n; ++e) {
        size_t at = start[uint32_t(a.idx[e])];
        __builtin_prefetch(bidx.data() + at);
        if (values) __builtin_prefetch(bval.data() + at);
      }
      uint32_t i2 = i1 + 1 < m ? ar.nextRow(i1 + 1) : m;
      if (i2 < m) {
        SpVec a2 = ar.row(i2);
        for (uint32_t e = 0; e < a2.n; ++e) __builtin_prefetch(start.data() + uint32_t(a2.idx[e]));
      }
    }
  };
  // The row that last touched each position, plus one: no clearing between rows.
  std::vector<uint32_t> seen(workCount<uint32_t>(n), 0);
  std::vector<uint32_t> counts(workCount<uint32_t>(m), 0);
  for (uint32_t i = ar.nextRow(0); i < m; i = ar.nextRow(i + 1)) {
    pollInterrupt();
    fetchAhead(i, false);
    SpVec ai = ar.row(i);
    uint32_t c = 0;
    for (uint32_t e = 0; e < ai.n; ++e) {
      SpVec bk = br.row(uint32_t(ai.idx[e]));
      for (uint32_t f = 0; f < bk.n; ++f) {
        uint32_t j = uint32_t(bk.idx[f]);
        if (seen[j] != i + 1) {
          seen[j] = i + 1;
          ++c;
        }
      }
    }
    counts[i] = c;
  }
  Value* r = newSparseMatCarved(m, n, 0, counts.data());
  SparseMatrix* sp = spRec(r);
  std::fill(seen.begin(), seen.end(), 0u);
  std::vector<double> w(workCount<double>(n));
  std::vector<int32_t> touched, spare;
  uint32_t bits = 0;
  while (bits < 32 && (uint64_t{1} << bits) < n) ++bits;
  bool cancelled = false;
  for (uint32_t i = ar.nextRow(0); i < m; i = ar.nextRow(i + 1)) {
    pollInterrupt();
    fetchAhead(i, true);
    if (!counts[i]) continue;
    SpVec ai = ar.row(i);
    touched.clear();
    for (uint32_t e = 0; e < ai.n; ++e) {
      SpVec bk = br.row(uint32_t(ai.idx[e]));
      double v = ai.val[e];
      for (uint32_t f = 0; f < bk.n; ++f) {
        uint32_t j = uint32_t(bk.idx[f]);
        double x = v * bk.val[f];
        if (seen[j] != i + 1) {
          seen[j] = i + 1;
          w[j] = x;
          touched.push_back(int32_t(j));
        } else {
          w[j] += x;
        }
      }
    }
    sortPositions(touched, spare, bits);
    int32_t* idx = sp->indices[i];
    double* val = sp->values[i];
    uint32_t k = 0;
    for (int32_t j : touched)
      if (w[j] != 0.0) {
        idx[k] = j;
        val[k++] = w[j];
      }
    cancelled |= keptFewer(sp, i, k, counts[i]);
  }
  return atExactRoom(r, cancelled);
}

}  // namespace

Value* spm_spm_mul(Value* a, Value* b, PcNode* node) {
  if (a->ncols != b->nrows) error_size_nomatch(node, a, b, OPR_MPY);
  spPackLines(spRec(a));
  spPackLines(spRec(b));
  SpRows ar(a), br(b);
  // The result holds at most one entry per product formed: sized so before it is built, a
  // result past the memory the system could give now is refused at once.
  uint64_t formed = 0;
  for (uint32_t i = ar.nextRow(0); i < a->nrows; i = ar.nextRow(i + 1)) {
    pollInterrupt();
    SpVec ai = ar.row(i);
    for (uint32_t e = 0; e < ai.n; ++e) formed += br.row(uint32_t(ai.idx[e])).n;
  }
  refuseBeyondMemory(std::min(formed, uint64_t(a->nrows) * b->ncols) * (sizeof(int32_t) + sizeof(double)));
  if (a->nrows <= b->ncols && b->ncols <= kDenseAccumulatorWidth)
    return productByRows(ar, br, b->nrows, a->nrows, b->ncols);
  SpAccumulator acc(b->ncols);
  SpRowBuilder out(a->nrows, b->ncols, std::min(formed, uint64_t(a->nrows) * b->ncols));
  std::vector<int32_t> idx;
  std::vector<double> val;
  // Row by row: each sum runs over the shared positions in ascending order, as a merge of
  // row i of A with column j of B would. Empty rows of A give empty rows.
  for (uint32_t i = ar.nextRow(0); i < a->nrows; i = ar.nextRow(i + 1)) {
    pollInterrupt();
    SpVec ai = ar.row(i);
    for (uint32_t e = 0; e < ai.n; ++e) {
      SpVec bk = br.row(uint32_t(ai.idx[e]));
      double v = ai.val[e];
      for (uint32_t f = 0; f < bk.n; ++f) acc.add(uint32_t(bk.idx[f]), v * bk.val[f]);
    }
    acc.take(idx, val);
    out.setRow(i, idx, val);
  }
  return out.finish();
}

Value* spm_dense_add(Value* s, Value* d, uint8_t, PcNode* node) {
  if (s->nrows != d->nrows || s->ncols != d->ncols) error_size_nomatch(node, s, d, OPR_SUM);
  uint32_t c = s->ncols;
  Value* r = allocRealMat(d->len, d->nrows, d->ncols);
  for (size_t k = 0, n = d->len, block = kPollBytes / sizeof(double); k < n; k += block) {
    pollInterrupt();
    memcpy(r->rdata + k, d->rdata + k, std::min(block, n - k) * sizeof(double));
  }
  const SparseMatrix* sp = spRec(s);
  bool cols = spByCols(s);
  for (uint32_t line = 0; line < sp->nlines; ++line) {
    pollInterrupt();
    for (uint32_t e = 0; e < sp->counts[line]; ++e) {
      uint32_t k = uint32_t(sp->indices[line][e]);
      uint32_t i = cols ? k : line, j = cols ? line : k;
      double v = sp->values[line][e];
      r->rdata[size_t(i) * c + j] += v;
      if (sp->symmetric && i < j) r->rdata[size_t(j) * c + i] += v;
    }
  }
  return r;
}

namespace {

// Line-by-line combination of two sparse matrices of one shape; a single symmetric operand
// takes part through its full rows, two of them combine their stored triangles. Each line is
// merged twice, once to count its positions and once to write its entries where the result's
// lines are carved, which costs less than gathering them anywhere else first. A result that
// lost an entry whose value came to zero is copied at its exact room. Two lines of the same
// positions (a matrix with itself, or two of one pattern) pair their entries in order: pair(x, y)
// is what the merge would give at a position both hold, so they are counted at once and
// combined without the merge's comparisons, to the same entries.
template <class Merge, class Pair>
Value* combineLines(Value* a, Value* b, int code, PcNode* node, Merge merge, Pair pair) {
  if (a->nrows != b->nrows || a->ncols != b->ncols) error_size_nomatch(node, a, b, code);
  spPackLines(spRec(a));
  spPackLines(spRec(b));
  bool sa = spRec(a)->symmetric, sb = spRec(b)->symmetric;
  bool both = sa && sb;
  SpScratch sca, scb;
  auto operands = [&](uint32_t line) {
    return std::pair<SpVec, SpVec>(sa && !both ? spRow(a, line, sca) : spLine(a, line),
                                   sb && !both ? spRow(b, line, scb) : spLine(b, line));
  };
  const uint32_t nlines = spByCols(a) ? a->ncols : a->nrows;
  std::vector<uint32_t> counts(workCount<uint32_t>(nlines), 0);
  for (uint32_t line = 0; line < nlines; ++line) {
    pollInterrupt();
    auto [x, y] = operands(line);
    uint32_t n = 0;
    if (samePositions(x, y))
      n = x.n;
    else
      merge(x, y, [&n](int32_t, double) { ++n; });
    counts[line] = n;
  }
  Value* r = newSparseMatCarved(a->nrows, a->ncols, both ? 1 : 0, counts.data());
  SparseMatrix* sp = spRec(r);
  bool cancelled = false;
  for (uint32_t line = 0; line < sp->nlines; ++line) {
    pollInterrupt();
    if (!counts[line]) continue;
    auto [x, y] = operands(line);
    int32_t* idx = sp->indices[line];
    double* val = sp->values[line];
    uint32_t n = 0;
    auto put = [&](int32_t k, double v) {
      if (v == 0.0) return;
      idx[n] = k;
      val[n++] = v;
    };
    if (samePositions(x, y))
      n = pairLines(x, y, idx, val, pair);
    else
      merge(x, y, put);
    cancelled |= keptFewer(sp, line, n, counts[line]);
  }
  return atExactRoom(r, cancelled);
}

}  // namespace

Value* spm_spm_add(Value* a, Value* b, uint8_t mode, PcNode* node) {
  double s = mode ? -1.0 : 1.0;
  return combineLines(
      a, b, mode ? OPR_SUB : OPR_SUM, node, [mode](SpVec x, SpVec y, auto put) { add_spm_vecs(mode, x, y, put); },
      [s](double x, double y) { return x + s * y; });
}

Value* spm_spm_dmu(Value* a, Value* b, PcNode* node) {
  return combineLines(
      a, b, OPR_DMU, node, [](SpVec x, SpVec y, auto put) { dmu_spm_vecs(x, y, put); },
      [](double x, double y) { return x * y; });
}
