// Sparse entries, lines and conversions between sparse, band and dense storage.
#include "kernels/linalg/sparse_store.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "core/exits.h"
#include "kernels/elements/vector_math.h"
#include "kernels/linalg/band.h"
#include "kernels/linalg/sparse_factor.h"
#include "kernels/linalg/scratch.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/structured_copies.h"

namespace {

// A line's arrays moved from the room of one count to that of another; only a change of room
// moves them. A count of zero frees them. A line carved from the slab moves to a block of its
// own, its part of the slab left unused until the matrix goes.
template <class T>
T* resizeLine(SparseMatrix* sp, T* a, uint32_t from, uint32_t to) {
  size_t had = spLineRoom(from), want = spLineRoom(to);
  if (had == want) return a;
  sp->linesInPlace = 0;
  if (a && spCarved(sp, a)) {
    if (want == 0) return nullptr;
    T* moved = static_cast<T*>(m_malloc(want * sizeof(T)));
    memcpy(moved, a, std::min(had, want) * sizeof(T));
    return moved;
  }
  if (want == 0) {
    m_free(a, had * sizeof(T));
    return nullptr;
  }
  return static_cast<T*>(a ? m_realloc(a, had * sizeof(T), want * sizeof(T)) : m_malloc(want * sizeof(T)));
}

// First slot whose index is not below the sought one.
uint32_t findSlot(const SparseMatrix* sp, uint32_t line, uint32_t index) {
  const int32_t* idx = sp->indices[line];
  uint32_t n = sp->counts[line];
  if (n == 0 || uint32_t(idx[n - 1]) < index) return n;  // the common store past the end
  return uint32_t(std::lower_bound(idx, idx + n, index,
                                   [](int32_t a, uint32_t v) { return uint32_t(a) < v; }) - idx);
}

void insertAt(SparseMatrix* sp, uint32_t line, uint32_t p, uint32_t index, double v) {
  uint32_t n = sp->counts[line];
  int32_t* idx = resizeLine(sp, sp->indices[line], n, n + 1);
  sp->indices[line] = idx;
  double* val = resizeLine(sp, sp->values[line], n, n + 1);
  sp->values[line] = val;
  memmove(idx + p + 1, idx + p, size_t(n - p) * sizeof(int32_t));
  memmove(val + p + 1, val + p, size_t(n - p) * sizeof(double));
  idx[p] = int32_t(index);
  val[p] = v;
  sp->counts[line] = n + 1;
}

void removeAt(SparseMatrix* sp, uint32_t line, uint32_t p) {
  uint32_t n = sp->counts[line];
  int32_t* idx = sp->indices[line];
  double* val = sp->values[line];
  memmove(idx + p, idx + p + 1, size_t(n - p - 1) * sizeof(int32_t));
  memmove(val + p, val + p + 1, size_t(n - p - 1) * sizeof(double));
  sp->indices[line] = resizeLine(sp, idx, n, n - 1);
  sp->values[line] = resizeLine(sp, val, n, n - 1);
  sp->counts[line] = n - 1;
}

template <class F>
void forEachEntry(const Value* s, F f) {
  const SparseMatrix* sp = spRec(s);
  bool cols = spByCols(s);
  for (uint32_t line = 0; line < sp->nlines; ++line) {
    pollInterrupt();
    for (uint32_t p = 0; p < sp->counts[line]; ++p) {
      uint32_t k = uint32_t(sp->indices[line][p]);
      f(cols ? k : line, cols ? line : k, sp->values[line][p]);
    }
  }
}

// The elements of the dense kinds mat_to_sparse takes; the kind is looked at once, outside
// the loops over the elements.
template <class T>
struct DenseReader {
  const T* p;
  T operator()(size_t k) const { return p[k]; }
};

template <class F>
auto withDenseReader(Value* m, F f) {
  switch (m->l2type) {
    case L2_INT_MATRIX: return f(DenseReader<int32_t>{intData(m)});
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: return f(DenseReader<uint8_t>{byteData(m)});
    default: return f(DenseReader<double>{m->rdata});
  }
}

bool denseConvertible(uint8_t kind) {
  switch (kind) {
    case L2_INT_MATRIX: case L2_REAL_MATRIX: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
    case L2_UPPER: case L2_LOWER: case L2_SYMM:
      return true;
    default:
      return false;
  }
}

}  // namespace

void spDropFactor(Value* m) {
  SparseMatrix* sp = spRec(m);
  if (!sp->factor) return;
  free_cs_fact(sp->factor);
  sp->factor = nullptr;
}

void set_sparse_matrix_entry(Value* m, uint32_t line, uint32_t index, double v) {
  SparseMatrix* sp = spRec(m);
  if (sp->symmetric && index < line) std::swap(line, index);
  uint32_t p = findSlot(sp, line, index);
  bool found = p < sp->counts[line] && uint32_t(sp->indices[line][p]) == index;
  if (found) {
    if (v == 0.0) removeAt(sp, line, p);
    else sp->values[line][p] = v;
  } else {
    if (v == 0.0) return;
    insertAt(sp, line, p, index, v);
  }
  spDropFactor(m);
}

void addto_sparse_matrix_entry(Value* m, uint32_t line, uint32_t index, double v) {
  if (v == 0.0) return;
  SparseMatrix* sp = spRec(m);
  if (sp->symmetric && index < line) std::swap(line, index);
  uint32_t p = findSlot(sp, line, index);
  if (p < sp->counts[line] && uint32_t(sp->indices[line][p]) == index) sp->values[line][p] += v;
  else insertAt(sp, line, p, index, v);
  spDropFactor(m);
}

void setSparseElem(Value* m, uint32_t i, uint32_t j, double v) {
  if (spByCols(m)) set_sparse_matrix_entry(m, j, i, v);
  else set_sparse_matrix_entry(m, i, j, v);
}

namespace {
// Room for n entries of a line, both arrays or neither.
void allocLine(SparseMatrix* sp, uint32_t line, uint32_t n) {
  size_t room = spLineRoom(n);
  int32_t* idx = static_cast<int32_t*>(m_malloc(room * sizeof(int32_t)));
  double* val;
  try {
    val = static_cast<double*>(m_malloc(room * sizeof(double)));
  } catch (...) {
    m_free(idx, room * sizeof(int32_t));
    throw;
  }
  sp->indices[line] = idx;
  sp->values[line] = val;
  sp->counts[line] = n;
  sp->linesInPlace = 0;
}

// Gives an empty line the elements get(k), first <= k < last, that are not zero. They are
// counted first, so the line is allocated once at its size and no scratch as wide as the
// matrix (which may be far wider than memory allows) is needed.
template <class Get>
void fillLine(Value* s, uint32_t line, uint32_t first, uint32_t last, Get get) {
  uint32_t n = 0;
  for (uint32_t k = first; k < last; ++k) n += get(k) != 0;
  if (!n) return;
  SparseMatrix* sp = spRec(s);
  allocLine(sp, line, n);
  int32_t* idx = sp->indices[line];
  double* val = sp->values[line];
  for (uint32_t k = first, p = 0; p < n; ++k) {
    auto x = get(k);
    if (x == 0) continue;
    idx[p] = int32_t(k);
    val[p++] = double(x);
  }
}
}  // namespace

SpLineBuilder::SpLineBuilder(Value* m) : m_(m), counts_(workCount<uint32_t>(spRec(m)->nlines), 0) {}

void SpLineBuilder::reserve(uint64_t entries) {
  idx_.reserve(workCount<int32_t>(entries));
  val_.reserve(workCount<double>(entries));
}

void SpLineBuilder::add(uint32_t line, uint32_t n, const int32_t* idx, const double* val) {
  counts_[line] = n;
  idx_.insert(idx_.end(), idx, idx + n);
  val_.insert(val_.end(), val, val + n);
}

Value* SpLineBuilder::finish() {
  SparseMatrix* sp = spRec(m_);
  spCarveLines(sp, counts_.data());
  size_t at = 0;
  for (uint32_t line = 0; line < sp->nlines; ++line) {
    uint32_t n = counts_[line];
    if (!n) continue;
    memcpy(sp->indices[line], idx_.data() + at, size_t(n) * sizeof(int32_t));
    memcpy(sp->values[line], val_.data() + at, size_t(n) * sizeof(double));
    at += n;
  }
  return m_;
}

void spSetLine(Value* m, uint32_t line, uint32_t n, const int32_t* idx, const double* val) {
  if (!n) return;
  SparseMatrix* sp = spRec(m);
  allocLine(sp, line, n);
  memcpy(sp->indices[line], idx, size_t(n) * sizeof(int32_t));
  memcpy(sp->values[line], val, size_t(n) * sizeof(double));
}

uint64_t spStoredCount(const Value* s) {
  const SparseMatrix* sp = spRec(s);
  uint64_t c = 0;
  for (uint32_t i = 0; i < sp->nlines; ++i) c += sp->counts[i];
  return c;
}

// ---- conversions ----

namespace {

Value* mat_to_sparse_columns(Value* m) {
  uint32_t r = m->nrows, c = m->ncols;
  Value* s = newSparseMat(r, c, 0);
  withDenseReader(m, [&](auto at) {
    for (uint32_t j = 0; j < c; ++j) {
      pollInterrupt();
      fillLine(s, j, 0, r, [&](uint32_t k) { return at(size_t(k) * c + j); });
    }
    return 0;
  });
  return s;
}

}  // namespace

Value* mat_to_sparse(Value* m) {
  if (m->len <= 15) return m;
  uint64_t count = 0;
  if (m->l2type == L2_BAND) {
    uint64_t n = m->nrows, kl = bandKl(m), ku = bandKu(m);
    count = n * (kl + ku + 1) - ku * (ku + 1) / 2 - kl * (kl + 1) / 2;
  } else if (denseConvertible(m->l2type)) {
    count = withDenseReader(m, [&](auto at) {
      uint64_t n = 0;
      for (size_t k = 0; k < m->len; ++k) n += at(k) != 0;
      return n;
    });
  } else {
    return m;
  }
  if (static_cast<long double>(count) / m->len > 0.5L) return m;
  if (m->nrows > m->ncols && m->l2type != L2_BAND) return mat_to_sparse_columns(m);
  uint32_t r = m->nrows, c = m->ncols;
  if (m->l2type == L2_BAND) {
    Value* s = newSparseMat(r, c, 0);
    uint32_t kl = uint32_t(bandKl(m)), ku = uint32_t(bandKu(m));
    for (uint32_t i = 0; i < r; ++i) {
      pollInterrupt();
      uint32_t first = i > kl ? i - kl : 0, last = uint32_t(std::min<uint64_t>(uint64_t(i) + ku, r - 1));
      fillLine(s, i, first, last + 1, [&](uint32_t j) { return bandAt(m, i, j); });
    }
    return s;
  }
  bool symm = m->l2type == L2_SYMM;
  Value* s = newSparseMat(r, c, symm ? 1 : 0);
  withDenseReader(m, [&](auto at) {
    for (uint32_t i = 0; i < r; ++i) {
      pollInterrupt();
      fillLine(s, i, symm ? i : 0, c, [&](uint32_t j) { return at(size_t(i) * c + j); });
    }
    return 0;
  });
  return s;
}

Value* symmsparse_to_sparse(Value* s, double scale) {
  uint32_t n = s->nrows;
  // Count first so that each line is allocated once.
  std::vector<uint32_t> cnt(workCount<uint32_t>(n), 0);
  forEachEntry(s, [&](uint32_t i, uint32_t j, double v) {
    if (v * scale == 0.0) return;
    ++cnt[i];
    if (i != j) ++cnt[j];
  });
  Value* g = newSparseMat(n, n, 0);
  SparseMatrix* gp = spRec(g);
  spCarveLines(gp, cnt.data());
  // The counts are filled again as the entries arrive.
  std::fill(gp->counts, gp->counts + n, 0u);
  // Rows of the lower part (j < i, read from line j) come first in ascending j, then line i.
  forEachEntry(s, [&](uint32_t i, uint32_t j, double v) {
    double x = v * scale;
    if (x == 0.0 || i == j) return;
    uint32_t p = gp->counts[j]++;
    gp->indices[j][p] = int32_t(i);
    gp->values[j][p] = x;
  });
  forEachEntry(s, [&](uint32_t i, uint32_t j, double v) {
    double x = v * scale;
    if (x == 0.0) return;
    uint32_t p = gp->counts[i]++;
    gp->indices[i][p] = int32_t(j);
    gp->values[i][p] = x;
  });
  return g;
}

Value* sparseGeneralCopy(Value* s, double scale) {
  return spRec(s)->symmetric ? symmsparse_to_sparse(s, scale) : copySparseMat(s, scale);
}

// ---- gathers ----

// Entries at index j across all lines, zero values skipped; symmetric storage gives column j.
static uint32_t get_spm_column(Value* s, uint32_t j, int32_t* pos, double* val) {
  const SparseMatrix* sp = spRec(s);
  uint32_t n = 0;
  uint32_t upto = sp->symmetric ? std::min(j, sp->nlines) : sp->nlines;
  for (uint32_t line = 0; line < upto; ++line) {
    const int32_t* idx = sp->indices[line];
    uint32_t c = sp->counts[line];
    // Lines are sorted: a binary search keeps a column gather at O(lines log count).
    uint32_t lo = 0, hi = c;
    while (lo < hi) {
      uint32_t mid = (lo + hi) / 2;
      if (uint32_t(idx[mid]) < j) lo = mid + 1;
      else hi = mid;
    }
    if (lo < c && uint32_t(idx[lo]) == j && sp->values[line][lo] != 0.0) {
      pos[n] = int32_t(line);
      val[n++] = sp->values[line][lo];
    }
  }
  if (sp->symmetric && j < sp->nlines)
    for (uint32_t p = 0; p < sp->counts[j]; ++p)
      if (sp->values[j][p] != 0.0) {
        pos[n] = sp->indices[j][p];
        val[n++] = sp->values[j][p];
      }
  return n;
}

namespace {

// The full row i of a symmetric matrix.
uint32_t get_symmspm_row(Value* s, uint32_t i, int32_t* pos, double* val) {
  const SparseMatrix* sp = spRec(s);
  uint32_t n = 0;
  for (uint32_t k = 0; k < i; ++k) {
    const int32_t* idx = sp->indices[k];
    uint32_t c = sp->counts[k];
    uint32_t lo = 0, hi = c;
    while (lo < hi) {
      uint32_t mid = (lo + hi) / 2;
      if (uint32_t(idx[mid]) < i) lo = mid + 1;
      else hi = mid;
    }
    if (lo < c && uint32_t(idx[lo]) == i && sp->values[k][lo] != 0.0) {
      pos[n] = int32_t(k);
      val[n++] = sp->values[k][lo];
    }
  }
  for (uint32_t p = 0; p < sp->counts[i]; ++p) {
    pos[n] = sp->indices[i][p];
    val[n++] = sp->values[i][p];
  }
  return n;
}

}  // namespace

SpVec spRow(Value* s, uint32_t i, SpScratch& sc) {
  if (sc.idx.size() < s->ncols) sc = SpScratch(s->ncols);
  if (spByCols(s)) return sc.view(get_spm_column(s, i, sc.idx.data(), sc.val.data()));
  if (spRec(s)->symmetric) return sc.view(get_symmspm_row(s, i, sc.idx.data(), sc.val.data()));
  return spLine(s, i);
}

// ---- transposes and powers ----

Value* spm_transpose(Value* s) {
  spPackLines(spRec(s));
  const SparseMatrix* sp = spRec(s);
  if (sp->symmetric) return copySparseMat(s, 1.0);
  if (s->nrows != s->ncols) {
    Value* t = newSparseMatCarved(s->ncols, s->nrows, 0, sp->counts);
    SparseMatrix* tp = spRec(t);
    for (uint32_t i = 0; i < sp->nlines; ++i) {
      pollInterrupt();
      if (!sp->counts[i]) continue;
      memcpy(tp->indices[i], sp->indices[i], size_t(sp->counts[i]) * sizeof(int32_t));
      memcpy(tp->values[i], sp->values[i], size_t(sp->counts[i]) * sizeof(double));
    }
    return t;
  }
  uint32_t n = s->nrows;
  // One counting pass over the lines instead of a column gather per line.
  std::vector<uint32_t> cnt(workCount<uint32_t>(n), 0);
  for (uint32_t i = 0; i < n; ++i) {
    pollInterrupt();
    // Read once: the counts written may alias the line's own.
    const int32_t* from = sp->indices[i];
    const double* vals = sp->values[i];
    for (uint32_t p = 0, c = sp->counts[i]; p < c; ++p)
      if (vals[p] != 0.0) ++cnt[uint32_t(from[p])];
  }
  Value* t = newSparseMatCarved(n, n, 0, cnt.data());
  SparseMatrix* tp = spRec(t);
  if (!tp->slab) return t;
  // Each line's next free slot, counted from the start of the slab's positions, which is also
  // its place among the slab's values: one load an entry instead of a line's two pointers.
  int32_t* idxBase = reinterpret_cast<int32_t*>(tp->slab);
  size_t room = 0;
  double* valBase = spSlabValues(tp, &room);
  std::vector<size_t> next(workCount<size_t>(n));
  for (uint32_t j = 0; j < n; ++j) next[j] = cnt[j] ? size_t(tp->indices[j] - idxBase) : 0;
  for (uint32_t i = 0; i < n; ++i) {
    pollInterrupt();
    const int32_t* from = sp->indices[i];
    const double* vals = sp->values[i];
    for (uint32_t p = 0, c = sp->counts[i]; p < c; ++p) {
      double v = vals[p];
      if (v == 0.0) continue;
      size_t q = next[uint32_t(from[p])]++;
      idxBase[q] = int32_t(i);
      valBase[q] = v;
    }
  }
  return t;
}

Value* band_transpose(Value* b) {
  uint32_t n = b->nrows;
  int32_t kl = bandKl(b), ku = bandKu(b);
  Value* t = newBandMat(n, uint32_t(ku), uint32_t(kl));
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t first = i > uint32_t(kl) ? i - kl : 0, last = std::min<uint64_t>(uint64_t(i) + ku, n - 1);
    for (uint32_t j = first; j <= last; ++j) set_band_entry2(t, j, i, bandAt(b, i, j));
  }
  return t;
}

// Through the dense power's kernel, so that each element is what full(S) .^ p gives there.
// The result's lines are all carved, so its values are powered in one run over the slab: from
// the operand's own slab when its lines lie in theirs, else after a copy.
Value* dpw_spm(Value* s, double p) {
  size_t count = 0;
  const double* from = nullptr;
  double* v = nullptr;
  Value* r = newSparseMatCarvedCopy(s, &v, &from, &count);
  if (!r) {
    r = copySparseMat(s, 1.0);
    v = spSlabValues(spRec(r), &count);
    from = v;
  }
  for (size_t k = 0, block = kPollBytes / sizeof(double); k < count; k += block) {
    pollInterrupt();
    size_t n = std::min(block, count - k);
    // The square as vecPow gives it, in a loop free of the least base it also finds.
    if (p == 2.0)
      for (size_t q = k; q < k + n; ++q) v[q] = from[q] * from[q];
    else
      vecPow(from + k, p, v + k, n);
  }
  return r;
}

Value* dpw_band(Value* b, double p) {
  Value* r = cloneBandArray(b);
  // Slots outside the matrix are no elements and stay 0.
  bandForEachSlot(r, [&](double& x) { x = powElement(x, p); });
  return r;
}

// ---- diagonals ----

namespace {
// Entries from..to of a line copied to a new line from slot `at` on; answers the next slot.
inline uint32_t copyEntries(const int32_t* idx, const double* val, uint32_t from, uint32_t to,
                            int32_t* toIdx, double* toVal, uint32_t at) {
  for (uint32_t p = from; p < to; ++p, ++at) {
    toIdx[at] = idx[p];
    toVal[at] = val[p];
  }
  return at;
}
}  // namespace

void spSetDiagonal(Value* s, uint32_t r0, uint32_t c0, const double* values, uint32_t len) {
  SparseMatrix* sp = spRec(s);
  // A short diagonal, or symmetric storage (whose stores may land in the other triangle):
  // entry by entry.
  if (sp->symmetric || uint64_t(len) * 4 < sp->nlines) {
    for (uint32_t i = 0; i < len; ++i) setSparseElem(s, r0 + i, c0 + i, values[i]);
    return;
  }
  // One element a line, the lines ascending. First each element's slot and what it does to
  // its line: a value over a stored entry, a new entry, a zero removing one, or nothing.
  const bool cols = spByCols(s);
  const uint32_t l0 = cols ? c0 : r0, x0 = cols ? r0 : c0;
  std::vector<uint32_t> slot(workCount<uint32_t>(len));
  std::vector<uint8_t> found(workCount<uint8_t>(len));
  bool changed = false, reshaped = false;
  for (uint32_t i = 0; i < len; ++i) {
    if ((i & 0xffff) == 0) pollInterrupt();
    uint32_t line = l0 + i, index = x0 + i;
    uint32_t p = findSlot(sp, line, index);
    bool at = p < sp->counts[line] && uint32_t(sp->indices[line][p]) == index;
    slot[i] = p;
    found[i] = at;
    changed |= at || values[i] != 0.0;
    reshaped |= at != (values[i] != 0.0);
  }
  if (!changed) return;
  spDropFactor(s);
  if (!reshaped) {
    for (uint32_t i = 0; i < len; ++i)
      if (found[i]) sp->values[l0 + i][slot[i]] = values[i];
    return;
  }
  // Entries gained or lost: the lines are built anew in one slab, which the matrix then holds,
  // rather than each changed line moved to blocks of its own.
  std::vector<uint32_t> counts(sp->counts, sp->counts + sp->nlines);
  for (uint32_t i = 0; i < len; ++i) {
    if (found[i] && values[i] == 0.0) --counts[l0 + i];
    else if (!found[i] && values[i] != 0.0) ++counts[l0 + i];
  }
  Value* t = newSparseMatCarved(s->nrows, s->ncols, 0, counts.data());
  SparseMatrix* tp = spRec(t);
  tp->linelen = sp->linelen;
  for (uint32_t line = 0; line < sp->nlines; ++line) {
    pollInterrupt();
    if (!counts[line]) continue;
    const int32_t* idx = sp->indices[line];
    const double* val = sp->values[line];
    uint32_t n = sp->counts[line];
    int32_t* toIdx = tp->indices[line];
    double* toVal = tp->values[line];
    if (line < l0 || line - l0 >= len) {
      copyEntries(idx, val, 0, n, toIdx, toVal, 0);
      continue;
    }
    uint32_t i = line - l0, p = slot[i];
    uint32_t at = copyEntries(idx, val, 0, p, toIdx, toVal, 0);
    if (values[i] != 0.0) {
      toIdx[at] = int32_t(x0 + i);
      toVal[at++] = values[i];
    }
    copyEntries(idx, val, p + found[i], n, toIdx, toVal, at);
  }
  // The matrix takes the new lines; the record made for them takes the old ones away.
  std::swap(s->xdata, t->xdata);
  releaseMat(t);
}

template <class V>
uint32_t diagAssign(Value* s, int32_t k, V value) {
  uint32_t n = s->nrows;
  uint32_t len = n - uint32_t(k < 0 ? -int64_t(k) : k);
  std::vector<double> values(workCount<double>(len));
  for (uint32_t i = 0; i < len; ++i) values[i] = value(i);
  spSetDiagonal(s, k >= 0 ? 0 : uint32_t(-int64_t(k)), k >= 0 ? uint32_t(k) : 0, values.data(), len);
  return len;
}

uint32_t spm_diag_assign_s(Value* s, double v, int32_t k) {
  return diagAssign(s, k, [v](uint32_t) { return v; });
}

uint32_t spm_diag_assign_m(Value* s, const double* values, int32_t k) {
  return diagAssign(s, k, [values](uint32_t i) { return values[i]; });
}
