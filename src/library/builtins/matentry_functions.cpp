// Matrix entries as functions: the records over a stored matrix and the bodies that read its
// elements, rows or columns at checked indices, one template per element kind.
#include <vector>
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/matentry_functions.h"
#include "runtime/eval/index_eval.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/builtin_runtime.h"
#include "core/symbols.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/memory.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// Turns a matrix into a callable builtin value that returns its elements, rows or columns at the
// indices it is given. A constructor finds the element kind, picks the body instantiated for it
// and stores the matrix as the record's single attribute. At call time the body fetches that
// matrix, turns the indices into checked 0-based positions and copies element by element into a
// new result. Storage is row by row, so columns are served as rows of a transpose made once at
// construction. The stored form and the chosen body must agree.
enum class EK { Real, Int, Byte, Binary, Complex, Range };

// The element kind of a matrix whose entries can be read, or false.
bool elementKind(const Value* m, EK* k) {
  // On false, *k is left unwritten, so a caller must test the answer or set a default first.
  switch (m->l2type) {
    case L2_REAL_MATRIX: case L2_REAL_SCALAR: *k = EK::Real; return true;
    case L2_INT_MATRIX: case L2_INT_SCALAR: *k = EK::Int; return true;
    case L2_BYTE_MATRIX: *k = EK::Byte; return true;
    case L2_BINARY_MATRIX: *k = EK::Binary; return true;
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: *k = EK::Complex; return true;
    case L2_RANGE: *k = EK::Range; return true;
    default: return false;
  }
}

// A new result of the element kind, rows x cols; one element gives the kind's scalar.
template <EK K>
Value* newResult(uint32_t rows, uint32_t cols) {
  // The product is formed in 64 bits because it may not fit in 32: 70000 x 70000 is 4900000000,
  // above UINT32_MAX, and is reported as a failed allocation.
  const uint64_t total = static_cast<uint64_t>(rows) * cols;
  if (total > UINT32_MAX) allocFailed(m_size_mul(total, sizeof(double)));
  const uint32_t n = static_cast<uint32_t>(total);
  switch (K) {
    // Elements picked from a range need not be evenly spaced, so they go into a real matrix.
    case EK::Real: case EK::Range: return n == 1 ? newRealScalarMat(0.0) : allocRealMat(n, rows, cols);
    case EK::Int: return newIntMat(rows, cols);
    case EK::Byte: return n == 1 ? newByteScalarMat(0) : newByteMat(rows, cols);
    case EK::Binary: return n == 1 ? newBinaryScalarMat(0) : newBinaryMat(rows, cols);
    case EK::Complex: return allocCompMat(n, rows, cols);
  }
  return nullptr;
}

// Element k of the result takes element p of the source.
template <EK K>
void put(Value* r, uint64_t k, Value* src, uint64_t p) {
  switch (K) {
    case EK::Real: r->rdata[k] = src->rdata[p]; break;
    // A range holds its start in rdata[0] and its step in rdata[1]; start 2 and step 0.5 give 3.5
    // at p = 3.
    case EK::Range: r->rdata[k] = src->rdata[0] + src->rdata[1] * static_cast<double>(p); break;
    case EK::Int: intData(r)[k] = intData(src)[p]; break;
    case EK::Byte: case EK::Binary: byteData(r)[k] = byteData(src)[p]; break;
    case EK::Complex:
      compParts(r)->re->rdata[k] = compParts(src)->re->rdata[p];
      compParts(r)->im->rdata[k] = compParts(src)->im->rdata[p];
      break;
  }
}

// The 0-based positions of an index checked against 1..bound, with the index's shape.
struct Positions {
  std::vector<uint32_t> at;
  uint32_t rows = 1, cols = 1;
};

Positions checkedPositions(Value* arg, uint32_t bound, PcNode* node) {
  int max;
  Value* index = chkIndxMat(arg, bound, &max, node);
  Positions p;
  forEachPosition(index, [&p](uint32_t, uint32_t pos) { p.at.push_back(pos); });
  // Other index kinds keep the 1 x 1 default.
  if (index->l2type == L2_INT_MATRIX || index->l2type == L2_RANGE) {
    p.rows = index->nrows;
    p.cols = index->ncols;
  }
  // The check may return arg itself, which is not ours to release. A separate index is released
  // only after its shape has been read.
  if (index != arg) releaseMat(index);
  return p;
}

// Returns the matrix without adding a link; the builtin value's attribute vector keeps it.
Value* stored(Vector* attrs) { return static_cast<Value*>(elementAt(attrs, 0)); }

// Rows k of m, one result row per position.
template <EK K>
Value* rowsOf(Value* m, Value* k, PcNode* node) {
  Positions rows = checkedPositions(k, m->nrows, node);
  if (rows.at.empty()) return theEmptyMat();
  const uint32_t n = m->ncols;
  Value* r = newResult<K>(static_cast<uint32_t>(rows.at.size()), n);
  // Element (row, c) sits at row * n + c, so with 3 columns, row 2 and column 1 is element 7. The
  // 64-bit counters keep the products from wrapping.
  for (uint64_t a = 0; a < rows.at.size(); ++a)
    for (uint32_t c = 0; c < n; ++c) put<K>(r, a * n + c, m, static_cast<uint64_t>(rows.at[a]) * n + c);
  return r;
}

template <EK K>
Value* transposeOf(Value* m) {
  Value* r = newResult<K>(m->ncols, m->nrows);
  // In a 2 x 3 matrix, element (1, 0) moves from index 3 to index 0 * 2 + 1 = 1.
  for (uint64_t i = 0; i < m->nrows; ++i)
    for (uint64_t j = 0; j < m->ncols; ++j) put<K>(r, j * m->nrows + i, m, i * m->ncols + j);
  return r;
}

// ---- bodies ----

template <EK K>
Value* entry1_bf(Value* k, Vector* attrs, PcNode* node) {
  Value* m = stored(attrs);
  Positions p = checkedPositions(k, m->len, node);
  if (p.at.empty()) return theEmptyMat();
  // A lone position gives a 1 x 1 result whatever shape the index had.
  if (p.at.size() == 1) p.rows = p.cols = 1;
  // rows * cols must cover every position, since the loop below writes one element for each.
  Value* r = newResult<K>(p.rows, p.cols);
  for (uint64_t i = 0; i < p.at.size(); ++i) put<K>(r, i, m, p.at[i]);
  return r;
}

template <EK K>
const char* entry2Name() {
  switch (K) {
    case EK::Int: return "im_entry2";
    case EK::Byte: case EK::Binary: return "bym_entry2";
    case EK::Complex: return "cm_entry2";
    default: return "rm_entry2";
  }
}

template <EK K>
Value* entry2_bf(Value* args, Vector* attrs, PcNode* node) {
  const bool list = args->l2type == L2_LIST || args->l2type == L2_VLIST;
  // For the error message, a value that is not a list counts as one argument, or as none if it is
  // empty.
  if (!list || args->len != 2)
    error_bf_nargs(node, entry2Name<K>(), list ? static_cast<int>(args->len) : ISEMPTY(args) ? 0 : 1, 2);
  Value* m = stored(attrs);
  // Each index is checked against its own dimension, so a column number that is too large cannot
  // run on into the next row.
  Positions rows = checkedPositions(listData(args)[0], m->nrows, node);
  Positions cols = checkedPositions(listData(args)[1], m->ncols, node);
  if (rows.at.empty() || cols.at.empty()) return theEmptyMat();
  const uint64_t nc = cols.at.size();
  Value* r = newResult<K>(static_cast<uint32_t>(rows.at.size()), static_cast<uint32_t>(nc));
  for (uint64_t a = 0; a < rows.at.size(); ++a)
    for (uint64_t b = 0; b < nc; ++b)
      put<K>(r, a * nc + b, m, static_cast<uint64_t>(rows.at[a]) * m->ncols + cols.at[b]);
  return r;
}

template <EK K>
Value* entry_rows_bf(Value* k, Vector* attrs, PcNode* node) {
  return rowsOf<K>(stored(attrs), k, node);
}

// Columns k of B are the rows k of its stored transpose, turned back.
template <EK K>
Value* columnsOf(Value* t, Value* k, PcNode* node) {
  // For a 4 x 5 matrix B the stored transpose is 5 x 4; asking for one column reads one row as 1 x
  // 4, which is then turned into 4 x 1.
  Value* rows = rowsOf<K>(t, k, node);
  // An empty selection has nothing to turn and is handed back as it is.
  if (ISEMPTY(rows)) return rows;
  Value* r = transposeOf<K>(rows);
  releaseMat(rows);
  return r;
}

Value* mat_entry_cols_bf(Value* k, Vector* attrs, PcNode* node) {
  Value* t = stored(attrs);
  EK kind = EK::Real;
  // The kind is read from the transpose, not the original matrix. A range never shows up here,
  // because transposing one writes real elements.
  elementKind(t, &kind);
  switch (kind) {
    case EK::Int: return columnsOf<EK::Int>(t, k, node);
    case EK::Byte: return columnsOf<EK::Byte>(t, k, node);
    case EK::Binary: return columnsOf<EK::Binary>(t, k, node);
    case EK::Complex: return columnsOf<EK::Complex>(t, k, node);
    default: return columnsOf<EK::Real>(t, k, node);
  }
}

// ---- records ----

Vector* opName() {
  // Built on first use and then shared by every entry value, so no record may change or free it.
  static Vector* names = nullptr;
  if (!names) {
    names = newVector(1);
    addIndexVectorElement(names, findFieldIndexByStr("op"));
  }
  return names;
}

Value* newEntryMat(const char* name, BfBody body, bool twoInputs, Value* m) {
  Bfunc* f = newBfuncRecord();
  f->name = findSymbolIndex(name);
  f->is_volatile = 0;
  f->body = body;
  f->ownsInputs = 1;
  f->inputs = newVar(findSymbolIndex("k"), theEmptyMat());
  // The second input exists only for the row-and-column form, and ninputs must match the length of
  // this chain.
  if (twoInputs) f->inputs->next = newVar(findSymbolIndex("j"), theEmptyMat());
  f->ninputs = twoInputs ? 2 : 1;
  f->maintainer = nullptr;
  f->nparams = 0;
  f->attrNames = opName();
  f->attrValues = newVector(1);
  // This becomes element 0 of the attributes, which is where stored() looks.
  appendMatVecEntry(f->attrValues, m);
  return newBfMat(f);
}

template <template <EK> class Pick>
BfBody bodyFor(EK k) {
  // The kind is known only at run time, so this switch is where it selects a compiled instance.
  switch (k) {
    case EK::Int: return Pick<EK::Int>::body;
    case EK::Byte: return Pick<EK::Byte>::body;
    case EK::Binary: return Pick<EK::Binary>::body;
    case EK::Complex: return Pick<EK::Complex>::body;
    case EK::Range: return Pick<EK::Range>::body;
    default: return Pick<EK::Real>::body;
  }
}
template <EK K> struct Entry1 { static constexpr BfBody body = entry1_bf<K>; };
// Ranges are read as real matrices by the two-index and row forms.
template <EK K> struct Entry2 { static constexpr BfBody body = entry2_bf<K == EK::Range ? EK::Real : K>; };
template <EK K> struct EntryRows { static constexpr BfBody body = entry_rows_bf<K == EK::Range ? EK::Real : K>; };

// The matrix as the two-index and row forms store it: a range as a real matrix.
Value* storedForm(Value* m, EK k) { return k == EK::Range ? convToDb(m) : m; }

}  // namespace

Value* newMatEntry1BfMat(Value* m, PcNode*) {
  EK k;
  if (!elementKind(m, &k)) return nullptr;
  // The matrix is stored unconverted here, ranges included, because the one-index body computes
  // range elements by formula.
  return newEntryMat("mat_entry1", bodyFor<Entry1>(k), false, m);
}

Value* newMatEntry2BfMat(Value* m, PcNode*) {
  EK k;
  if (!elementKind(m, &k)) return nullptr;
  // Body and storage are chosen from the same k. For a range the body reads plain real elements,
  // so without the conversion it would take the start and step for matrix entries.
  return newEntryMat("mat_entry2", bodyFor<Entry2>(k), true, storedForm(m, k));
}

Value* newMatEntryRowsBfMat(Value* b, PcNode*) {
  EK k;
  if (!elementKind(b, &k)) return nullptr;
  return newEntryMat("mat_entry_rows", bodyFor<EntryRows>(k), false, storedForm(b, k));
}

Value* newMatEntryColsBfMat(Value* b, PcNode*) {
  EK k;
  if (!elementKind(b, &k)) return nullptr;
  Value* t;
  // Transposing now costs one full pass, but later calls then read only the rows they need.
  switch (k) {
    case EK::Int: t = transposeOf<EK::Int>(b); break;
    case EK::Byte: t = transposeOf<EK::Byte>(b); break;
    case EK::Binary: t = transposeOf<EK::Binary>(b); break;
    case EK::Complex: t = transposeOf<EK::Complex>(b); break;
    case EK::Range: t = transposeOf<EK::Range>(b); break;
    default: t = transposeOf<EK::Real>(b); break;
  }
  // One body serves all kinds here, since it works out the element kind from t on each call.
  return newEntryMat("mat_entry_cols", mat_entry_cols_bf, false, t);
}
