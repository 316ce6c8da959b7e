// The record of an initial-value solver's interpolant, a polynomial per step, and its value.
#include <cstring>
#include <initializer_list>
#include "kernels/numeric/ode.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {
constexpr int kMetaWidth = 5;  // center, scale, degree, offset, unused

Value* realColumn(uint64_t len, uint32_t cols) {
  if (len > UINT32_MAX) allocFailed(m_size_mul(len, sizeof(double)));
  return allocRealMat(static_cast<uint32_t>(len), static_cast<uint32_t>(len / cols), cols);
}

// Room for at least `need` elements, doubled so that m pieces cost O(m) copies.
void reserve(WorkBuf<double>& b, uint64_t need) {
  if (need <= b.capacity()) return;
  uint64_t room = b.capacity() ? b.capacity() : 64;
  while (room < need) room *= 2;
  b.resize(room);
}
}  // namespace

double* OdeDense::addPiece(double t, double center, double scale, int degree) {
  uint64_t width = uint64_t(degree + 1) * n_;
  reserve(knots_, pieces_ + 2);
  knots_[0] = t0_;
  reserve(meta_, (pieces_ + 1) * kMetaWidth);
  reserve(coeff_, used_ + width);
  knots_[pieces_ + 1] = t;
  double* m = meta_.data() + pieces_ * kMetaWidth;
  m[0] = center;
  m[1] = scale;
  m[2] = degree;
  m[3] = static_cast<double>(used_);
  m[4] = 0;
  ++pieces_;
  double* out = coeff_.data() + used_;
  used_ += width;
  return out;
}

Value* OdeDense::toValue(bool early, double tStop, double t1) const {
  if (pieces_ == 0) return nullptr;
  // A backward span is laid out from its end, so that the knots rise.
  bool backward = knots_[pieces_] < knots_[0];
  Value* knots = linkMat(realColumn(pieces_ + 1, 1));
  Value* coeff = nullptr;
  Value* layout = nullptr;
  try {
    coeff = linkMat(realColumn(used_ ? used_ : 1, 1));
    layout = linkMat(realColumn((pieces_ + 1) * kMetaWidth, kMetaWidth));
  } catch (...) {
    for (Value* v : {knots, coeff})
      if (v) ucReleaseMat(v);
    throw;
  }
  for (uint64_t i = 0; i <= pieces_; ++i) knots->rdata[i] = knots_[backward ? pieces_ - i : i];
  if (used_) std::memcpy(coeff->rdata, coeff_.data(), used_ * sizeof(double));
  double* row = layout->rdata;
  row[0] = backward ? -1 : 1;
  row[1] = early ? 1 : 0;
  row[2] = tStop;
  row[3] = t1;
  row[4] = n_;
  for (uint64_t i = 0; i < pieces_; ++i)
    std::memcpy(row + (i + 1) * kMetaWidth, meta_.data() + (backward ? pieces_ - 1 - i : i) * kMetaWidth,
                kMetaWidth * sizeof(double));
  Value* list = newListMat(3);
  Value** items = listData(list);
  items[0] = knots;
  items[1] = coeff;
  items[2] = layout;
  list->len = 3;
  return list;
}
