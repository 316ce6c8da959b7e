// Sparse products and sums: with dense matrices and with each other, and the merges under them.
#pragma once
#include <cstdint>
#include <vector>
#include "kernels/linalg/sparse_store.h"

struct PcNode;

Value* spm_dm_mul(Value* a, Value* b, PcNode* node);
Value* dm_spm_mul(Value* a, Value* b, PcNode* node);
Value* spm_spm_mul(Value* a, Value* b, PcNode* node);
Value* spm_dense_add(Value* s, Value* d, uint8_t mode, PcNode* node);
Value* spm_spm_add(Value* a, Value* b, uint8_t mode, PcNode* node);
Value* spm_spm_dmu(Value* a, Value* b, PcNode* node);

// Every row of a sparse matrix as a sorted vector, gathered once: row lines are used in
// place, column lines and symmetric storage are expanded into owned arrays. Work and memory
// follow the stored entries, not the number of rows, which may be billions.
class SpRows {
 public:
  explicit SpRows(Value* s);
  SpVec row(uint32_t i) const;
  // The first row from i on that holds entries; the row count when none does. Rows before it
  // are empty, so products skip them.
  uint32_t nextRow(uint32_t i) const;

 private:
  Value* s_;
  bool direct_;
  std::vector<uint32_t> rows_;  // the rows holding entries, ascending
  std::vector<size_t> start_;   // their first entries, and one past the last
  std::vector<int32_t> idx_;
  std::vector<double> val_;
};

// Accumulates one sparse row, remembering the touched positions: in a dense work array when
// the row is narrow enough for one, else as a list of contributions summed per position in
// the order they came, which gives the same sums.
class SpAccumulator {
 public:
  explicit SpAccumulator(uint32_t width);
  void add(uint32_t j, double v) {
    if (!dense_) {
      pairs_.push_back({j, v});
      return;
    }
    if (!mark_[j]) {
      mark_[j] = 1;
      w_[j] = v;
      touched_.push_back(int32_t(j));
    } else {
      w_[j] += v;
    }
  }
  // Sorted nonzero entries; the work array is cleared for the next row.
  void take(std::vector<int32_t>& idx, std::vector<double>& val);

 private:
  struct Contribution {
    uint32_t j;
    double v;
  };
  bool dense_;
  std::vector<double> w_;
  std::vector<uint8_t> mark_;
  std::vector<int32_t> touched_;
  std::vector<Contribution> pairs_;
};

// Builds a general sparse result row by row, in ascending order, whatever its orientation.
class SpRowBuilder {
 public:
  // entries: room for this many in all, when a bound is known (see SpLineBuilder::reserve).
  SpRowBuilder(uint32_t nrows, uint32_t ncols, uint64_t entries = 0);
  void setRow(uint32_t i, const std::vector<int32_t>& idx, const std::vector<double>& val);
  Value* finish();

 private:
  Value* m_;
  bool cols_;
  SpLineBuilder rows_;
  std::vector<std::vector<int32_t>> ci_;
  std::vector<std::vector<double>> cv_;
};
