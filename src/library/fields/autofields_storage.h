// Readers of band and sparse storage for the automatic fields: a dense copy released with its
// holder, and tallies of the stored elements of a sparse value, whole or per line.
#pragma once
#include <cstdint>
#include <vector>
#include "values/matrix.h"
#include "values/payload.h"
#include "values/pools.h"

// A dense temporary released when its holder goes, also by an error.
class DenseCopy {
 public:
  explicit DenseCopy(Value* m) : m_(m) {}
  ~DenseCopy() { releaseMat(m_); }
  DenseCopy(const DenseCopy&) = delete;
  DenseCopy& operator=(const DenseCopy&) = delete;
  Value* operator->() const { return m_; }
  Value* get() const { return m_; }

 private:
  Value* m_;
};

inline SparseMatrix* sparseOf(Value* m) { return static_cast<SparseMatrix*>(m->xdata); }

// Calls visit(row, column, value) for every stored element; a symmetric store gives each
// element off the diagonal at both of its places.
template <class Visit>
void eachStored(Value* x, Visit visit) {
  SparseMatrix* sp = sparseOf(x);
  if (!sp) return;
  bool rowLines = x->nrows <= x->ncols;
  for (uint32_t line = 0; line < sp->nlines; ++line)
    for (uint32_t e = 0; e < sp->counts[line]; ++e) {
      uint32_t idx = static_cast<uint32_t>(sp->indices[line][e]);
      double v = sp->values[line][e];
      uint32_t r = rowLines ? line : idx, c = rowLines ? idx : line;
      visit(r, c, v);
      if (sp->symmetric && idx != line) visit(c, r, v);
    }
}

// Stored elements of a whole value or a line: their count, sum, sum of squared deviations
// from a given centre, and their largest (or smallest) value, a NaN winning.
struct SparseTally {
  uint64_t count = 0;
  double sum = 0;
  double ext = 0;
  double dev = 0;
  void add(double v, bool max) {
    if (count == 0) ext = v;
    else if (ext == ext && (v != v || (max ? v > ext : v < ext))) ext = v;
    ++count;
    sum += v;
  }
};

inline SparseTally tallySparse(Value* x, bool max) {
  SparseTally t;
  eachStored(x, [&](uint32_t, uint32_t, double v) { t.add(v, max); });
  return t;
}

template <bool Rows>
std::vector<SparseTally> tallySparseLines(Value* x, bool max) {
  std::vector<SparseTally> t(Rows ? x->nrows : x->ncols);
  eachStored(x, [&](uint32_t r, uint32_t c, double v) { t[Rows ? r : c].add(v, max); });
  return t;
}

// Sample variance of n elements of which the tally's are stored and the rest zero.
inline double sparseVariance(double n, const SparseTally& t, double devSum) {
  double c = t.sum / n;
  double s = c * c * (n - static_cast<double>(t.count)) + devSum;
  return s / (n - 1);
}
