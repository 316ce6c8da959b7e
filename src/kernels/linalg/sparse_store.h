// Sparse entries, lines and conversions between sparse, band and dense storage.
#pragma once
#include <cstdint>
#include <vector>
#include "kernels/linalg/scratch.h"
#include "values/matrix.h"
#include "values/payload.h"

inline SparseMatrix* spRec(Value* m) { return static_cast<SparseMatrix*>(m->xdata); }
inline const SparseMatrix* spRec(const Value* m) { return static_cast<const SparseMatrix*>(m->xdata); }
// Lines are columns only when the matrix has more rows than columns.
inline bool spByCols(const Value* m) { return m->nrows > m->ncols; }

// A sorted sparse vector: a line, or a row or column gathered across lines.
struct SpVec {
  uint32_t n = 0;
  const int32_t* idx = nullptr;
  const double* val = nullptr;
};
inline SpVec spLine(const Value* m, uint32_t line) {
  const SparseMatrix* sp = spRec(m);
  return {sp->counts[line], sp->indices[line], sp->values[line]};
}

// Scratch for gathers: room for the longest row or column a matrix can yield.
struct SpScratch {
  std::vector<int32_t> idx;
  std::vector<double> val;
  explicit SpScratch(size_t n = 0) : idx(workCount<int32_t>(n)), val(workCount<double>(n)) {}
  SpVec view(uint32_t n) const { return {n, idx.data(), val.data()}; }
};

// Builds the lines of a new matrix (every line empty) in ascending order, each given whole,
// and carves them from one slab when done: one allocation for the matrix instead of two a line.
class SpLineBuilder {
 public:
  explicit SpLineBuilder(Value* m);
  // Room for this many entries in all, when a bound is known: the entries then gather without
  // being moved as they grow.
  void reserve(uint64_t entries);
  // Line `line` gets these n entries; lines skipped stay empty.
  void add(uint32_t line, uint32_t n, const int32_t* idx, const double* val);
  void add(uint32_t line, const std::vector<int32_t>& idx, const std::vector<double>& val) {
    add(line, uint32_t(idx.size()), idx.data(), val.data());
  }
  // The matrix holding the lines given.
  Value* finish();

 private:
  Value* m_;
  std::vector<uint32_t> counts_;
  std::vector<int32_t> idx_;
  std::vector<double> val_;
};

// Entries in place: a change of the entries releases a held factorization.
void set_sparse_matrix_entry(Value* m, uint32_t line, uint32_t index, double v);
void addto_sparse_matrix_entry(Value* m, uint32_t line, uint32_t index, double v);
// Sets element (i, j) whatever the orientation.
void setSparseElem(Value* m, uint32_t i, uint32_t j, double v);
// Gives a line exactly these entries (the line must be empty).
void spSetLine(Value* m, uint32_t line, uint32_t n, const int32_t* idx, const double* val);
// Frees the held factorization, if any.
void spDropFactor(Value* m);

Value* mat_to_sparse(Value* m);
Value* symmsparse_to_sparse(Value* s, double scale);
// A general-storage copy: the symmetric expansion, or a plain copy.
Value* sparseGeneralCopy(Value* s, double scale);

// Row i of any sparse matrix as a sorted vector (a line itself when it is one).
SpVec spRow(Value* s, uint32_t i, SpScratch& scratch);

Value* spm_transpose(Value* s);
Value* band_transpose(Value* b);
Value* dpw_spm(Value* s, double p);
Value* dpw_band(Value* b, double p);

// Sets element (r0 + i, c0 + i) to values[i] for i < len, a zero removing the stored entry and
// the held factorization going where anything changes.
void spSetDiagonal(Value* s, uint32_t r0, uint32_t c0, const double* values, uint32_t len);
uint32_t spm_diag_assign_s(Value* s, double v, int32_t k);
uint32_t spm_diag_assign_m(Value* s, const double* values, int32_t k);
// Stored entries over all lines.
uint64_t spStoredCount(const Value* s);
