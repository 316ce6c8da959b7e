// Band matrices: element access, the held LU factor, determinant, Cholesky and solves.
#pragma once
#include <algorithm>
#include <cstdint>
#include "values/matrix.h"
#include "values/payload.h"

struct PcNode;

inline BandDescriptor* bandDesc(const Value* b) { return static_cast<BandDescriptor*>(b->xdata); }
inline int32_t bandKl(const Value* b) { return -bandDesc(b)->lower; }
inline int32_t bandKu(const Value* b) { return bandDesc(b)->upper; }
inline double bandAt(const Value* b, uint32_t i, uint32_t j) {
  int64_t d = int64_t(j) - int64_t(i);
  if (d > bandKu(b) || d < -int64_t(bandKl(b))) return 0.0;
  return b->rdata[size_t(bandKu(b) - d) * b->ncols + j];
}
// (i, j) must lie inside the band.
inline void set_band_entry2(Value* b, uint32_t i, uint32_t j, double x) {
  b->rdata[size_t(int64_t(bandKu(b)) - (int64_t(j) - int64_t(i))) * b->ncols + j] = x;
}
// Columns of row i (rows of column j) that the band covers.
inline uint32_t bandRowFirst(const Value* b, uint32_t i) { return i > uint32_t(bandKl(b)) ? i - bandKl(b) : 0; }
inline uint32_t bandRowLast(const Value* b, uint32_t i) {
  return uint32_t(std::min<uint64_t>(uint64_t(i) + bandKu(b), b->nrows - 1));
}
inline uint32_t bandColFirst(const Value* b, uint32_t j) { return j > uint32_t(bandKu(b)) ? j - bandKu(b) : 0; }
inline uint32_t bandColLast(const Value* b, uint32_t j) {
  return uint32_t(std::min<uint64_t>(uint64_t(j) + bandKl(b), b->nrows - 1));
}

// Applies f to every slot that stands for an element; the corner slots stay as they are.
template <class F>
void bandForEachSlot(Value* b, F f) {
  uint32_t n = b->nrows;
  int32_t kl = bandKl(b), ku = bandKu(b);
  for (int32_t r = 0; r <= kl + ku; ++r) {
    int32_t d = ku - r;  // offset of this array row
    uint32_t from = d > 0 ? uint32_t(d) : 0, to = d < 0 ? n - uint32_t(-d) : n;
    double* row = b->rdata + size_t(r) * n;
    for (uint32_t j = from; j < to; ++j) f(row[j]);
  }
}

// A new band of the same bandwidths with a copy of the band array, no factor.
Value* cloneBandArray(Value* b);
// Every element times s; s = 0 gives a dense zero matrix.
Value* copyBandMat(Value* b, double s);
// Drops a held LU factor, giving back its storage; element assignment calls it.
void bandReleaseFactor(Value* b);

int lu_band(Value* b);
Value* band_det(Value* b);
Value* get_band_chol(Value* b);
Value* get_band_lu(Value* b);

// A X = B and X A = B with A a band, B dense real; new dense results.
Value* bslRM_BAND(Value* rhs, Value* a, PcNode* node);
Value* dvdRM_BAND(Value* rhs, Value* a, PcNode* node);
// The inverse of a band: a diagonal band for a diagonal one, else the dense A \ I.
Value* band_inverse(Value* b, PcNode* node);
