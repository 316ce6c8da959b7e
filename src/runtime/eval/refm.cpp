// Paired-coordinate reference A[r; c]: single elements picked by pairing row and column positions.
#include "runtime/eval/refm.h"
#include "runtime/eval/index_eval.h"
#include "runtime/eval/ref1.h"
#include "runtime/frames/errors.h"
#include "frontend/tree.h"

namespace {

// The 0-based k-th position of a checked index value.
class Positions {
 public:
  // An empty index (the null value) has no reader and is never read.
  explicit Positions(Value* index)
      : m_(index), read_(index->l2type < N_INDEX_FUN ? get_index_fun[index->l2type] : nullptr) {}
  size_t operator[](uint32_t k) const {
    return m_->l2type == L2_INT_MATRIX ? size_t(intData(m_)[k] - 1) : size_t(read_(m_, k));
  }

 private:
  Value* m_;
  IndexFun read_;
};

}  // namespace

Value* getMatRefM(PcNode* node) {
  PcNode* valueNode = node->operands[0];
  PcNode* list = node->operands[1];
  Value* a = valueNode->fn(valueNode);
  // Lists, strings, functions, arrays and the rest hold no rows and columns to pair.
  if (a->l2type > L2_COMPLEX_MATRIX) error_undef_opr(node, a, OP_REFM);
  // The index expressions may replace or release the value where it is held.
  HeldValue held(a);
  int maxRow = 0, maxCol = 0;
  HeldValue rows(chkEvalIndxMat(list->operands[0], a->nrows, &maxRow));
  HeldValue cols(chkEvalIndxMat(list->operands[1], a->ncols, &maxCol));
  Value* R = rows.get();
  Value* C = cols.get();
  uint32_t n = R->len, m = C->len;
  size_t nc = a->ncols;
  Positions rp(R), cp(C);
  Value* r;
  if (n == 0 || m == 0) {
    r = theEmptyMat();
  } else if (n == 1 && m == 1) {
    r = elementValue(a, size_t(maxRow - 1) * nc + size_t(maxCol - 1));
  } else if (n == m) {
    r = gatherElements(a, n, 1, n, [&](auto&& put) {
      for (uint32_t k = 0; k < n; ++k) put(k, rp[k] * nc + cp[k]);
    });
  } else if (n == C->nrows) {
    // Row i of the result pairs row position i with the positions in row i of C.
    uint32_t cc = C->ncols;
    r = gatherElements(a, n, cc, m, [&](auto&& put) {
      for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < cc; ++j) put(i * cc + j, rp[i] * nc + cp[i * cc + j]);
    });
  } else if (R->ncols == m) {
    // Column j of the result pairs column position j with the positions in column j of R.
    uint32_t rr = R->nrows;
    r = gatherElements(a, rr, m, n, [&](auto&& put) {
      for (uint32_t j = 0; j < m; ++j)
        for (uint32_t i = 0; i < rr; ++i) put(i * m + j, rp[i * m + j] * nc + cp[j]);
    });
  } else {
    error_match(node, static_cast<int>(n), static_cast<int>(m), OP_REFM);
  }
  cols.drop();
  rows.drop();
  held.drop();
  return r;
}
