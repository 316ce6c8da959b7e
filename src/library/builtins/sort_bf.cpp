// The sorting builtins: sort with its order, compare and wise options, rowsort and
// columnsort, and the index sorts that give the permutations instead of the values.
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include "library/support/bfargs.h"
#include "library/builtins/collection_bf.h"
#include "core/exits.h"
#include "kernels/sorting/kept_order.h"
#include "kernels/sorting/sort_buffer.h"
#include "kernels/sorting/sort_kernels.h"
#include "kernels/sorting/value_order.h"
#include "runtime/calls/list_sorts.h"
#include "runtime/frames/builtin_runtime.h"
#include "core/symbols.h"
#include "frontend/funccode.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/payload.h"
#include "values/pools.h"

namespace {

// Attribute slots of the sort record: the three parameters, then the codes made from them.
enum : uint32_t { A_ORDER, A_COMPARE, A_WISE, A_ORDER_OPT, A_COMPARE_OPT, A_WISE_OPT, N_SORT_ATTRS };
// The order and wise codes are character codes, which leaves 0 free. For the order 0 means
// refused, but for wise it is a valid answer, the whole value, so the two need different tests for
// failure.
constexpr int ORDER_UP = '<', ORDER_DOWN = '>';
constexpr int WISE_ALL = 0, WISE_ROW = 'r', WISE_COLUMN = 'c';
// These are all negative because a compare code of 0 or more is the index of the field to sort by;
// listCase tells the two apart by the sign.
constexpr int CMP_UF = -1, CMP_UF_KEY = -2, CMP_BF = -3, CMP_BF_KEY = -4, CMP_NONE = -5;

Value* attr(Vector* v, uint32_t k) { return static_cast<Value*>(elementAt(v, k)); }
// Fits the slots from A_ORDER_OPT on, which hold integer scalars; the first three hold the option
// values as they were given.
int attrInt(Vector* v, uint32_t k) { return intData(attr(v, k))[0]; }
// What counts as a number inside a list. A byte value of one element does too, so such items may
// stand among integers and reals. listCase and indexsort_bf share this test and so accept the same
// lists of numbers.
bool isNumberItem(const Value* m) {
  return m->l2type == L2_INT_SCALAR || m->l2type == L2_REAL_SCALAR || (isByteKind(m) && m->len == 1);
}

// ---- the codes of the options ----

// 60 or 62 for "<" and ">", else 0.
int orderCode(const Value* v) {
  // The length test refuses the empty text and longer ones such as "<=", whose first character
  // alone would pass.
  if (v->l2type != L2_STRING || v->len != 1) return 0;
  char c = strData(const_cast<Value*>(v))[0];
  return c == ORDER_UP || c == ORDER_DOWN ? c : 0;
}

// 0, 114 or 99 for "", "row" and "column", else -1.
int wiseCode(Value* v) {
  if (v->l2type != L2_STRING) return -1;
  const char* s = strData(v);
  // The empty text is a valid choice with code 0, so a refusal has to be negative, and callers
  // test for a code below 0.
  if (!*s) return WISE_ALL;
  if (!strcmp(s, "row")) return WISE_ROW;
  if (!strcmp(s, "column")) return WISE_COLUMN;
  return -1;
}

// The compare code of a value, or 1 << 30 when it cannot serve.
constexpr int CMP_INVALID = 1 << 30;
// Turns the compare option into one integer: the index of a field for a non-empty string, or a
// negative CMP_ code that tells a user function from a builtin and a comparison from a key. Both
// spawnSort and setSortOption store the result, so a sort does not work it out again.
int compareCode(Value* v) {
  switch (v->l2type) {
    case L2_STRING: {
      if (!*strData(v)) return CMP_NONE;
      int field = rtFindFieldIndexByStr(strData(v));
      return field == NO_INDEX || field < 0 ? CMP_INVALID : field;
    }
    case L2_UFUNC: {
      FuncCode* c = static_cast<FuncRec*>(v->xdata)->code;
      // A function serves only with exactly one output. Its inputs then choose its role: two make
      // it a comparison of two items, one makes it a key worked out from a single item.
      if (outputCount(c) != 1) return CMP_INVALID;
      return c->nin == 2 ? CMP_UF : c->nin == 1 ? CMP_UF_KEY : CMP_INVALID;
    }
    case L2_BFUNC: {
      // For a builtin the count of inputs alone decides.
      uint32_t n = bfOf(v)->ninputs;
      return n == 2 ? CMP_BF : n == 1 ? CMP_BF_KEY : CMP_INVALID;
    }
    default:
      return CMP_INVALID;
  }
}

// ---- the sort cases ----

enum SortCase : int8_t {
  SC_NONE = 0,
  // The numbers are computed with: within three kinds by three shapes, rows lie 3 and columns 6
  // above the whole-value case, and decreasing adds 9. matrixCase does this sum and runCase has
  // the results as plain labels, so renumbering here means changing both.
  SC_RM = 1, SC_IM = 2, SC_BM = 3, SC_RM_ROWS = 4, SC_IM_ROWS = 5, SC_BM_ROWS = 6,
  SC_RM_COLS = 7, SC_IM_COLS = 8, SC_BM_COLS = 9,
  SC_ML_UF = 19, SC_ML_STR = 21, SC_ML_NUM = 24, SC_RANGE = 26,
  SC_ML_UF_KEY = 30, SC_ML_BF = 31, SC_ML_BF_KEY = 32, SC_ML_FIELD = 33,
  // The decreasing cases of the matrices lie 9 above; those of the lists and ranges:
  SC_ML_STR_DEC = 23, SC_ML_NUM_DEC = 25, SC_RANGE_DEC = 27, SC_ML_UF_DEC = 35,
  SC_ML_UF_KEY_DEC = 36, SC_ML_BF_DEC = 37, SC_ML_BF_KEY_DEC = 38, SC_ML_FIELD_DEC = 39,
};

// The whole-value, row and column cases of a matrix kind; base is its whole-value case.
int8_t matrixCase(const Value* x, int wise, int8_t base, bool up) {
  int8_t c;
  // A single row sorted by row, or a single column sorted by column, is the whole value, so the
  // plain case serves and no transposed copy is made. A single row sorted by column has one
  // element in each column and nothing to move, hence SC_NONE below.
  if (wise == WISE_ALL || (wise == WISE_ROW && x->nrows == 1) || (wise != WISE_ROW && x->ncols == 1)) c = base;
  else if (x->nrows == 1 || x->ncols == 1) return SC_NONE;
  else c = static_cast<int8_t>(base + (wise == WISE_ROW ? 3 : 6));
  // A 3 by 4 byte matrix sorted by row, decreasing, gives 3 + 3 + 9 = 15, the label in runCase
  // that sorts byte rows downwards.
  return up ? c : static_cast<int8_t>(c + 9);
}

// A given comparison, key or field decides the case without a look at the items. With CMP_NONE the
// items must be all strings or all numbers, and a mixed list gives SC_NONE, which leaves it as it
// is.
int8_t listCase(Value* x, int compare, bool up) {
  // Must come first: the kind of the list is read from items[0] below.
  if (x->len == 0) return SC_NONE;
  switch (compare) {
    case CMP_UF: return up ? SC_ML_UF : SC_ML_UF_DEC;
    case CMP_UF_KEY: return up ? SC_ML_UF_KEY : SC_ML_UF_KEY_DEC;
    case CMP_BF: return up ? SC_ML_BF : SC_ML_BF_DEC;
    case CMP_BF_KEY: return up ? SC_ML_BF_KEY : SC_ML_BF_KEY_DEC;
    default: break;
  }
  if (compare >= 0) return up ? SC_ML_FIELD : SC_ML_FIELD_DEC;
  Value** items = listData(x);
  bool strings = items[0]->l2type == L2_STRING;
  if (!strings && !isNumberItem(items[0])) return SC_NONE;
  for (uint32_t k = 1; k < x->len; ++k)
    if (strings ? items[k]->l2type != L2_STRING : !isNumberItem(items[k])) return SC_NONE;
  if (strings) return up ? SC_ML_STR : SC_ML_STR_DEC;
  return up ? SC_ML_NUM : SC_ML_NUM_DEC;
}

// Chooses the case without touching the value, so sort_bf can ask before it makes a copy. The
// compare option reaches lists only, and the wise option matrices and ranges only; SC_NONE means
// the argument is handed back unsorted.
int8_t decide_arg_type(Value* x, int order, int compare, int wise) {
  const bool up = order == ORDER_UP;
  switch (x->l2type) {
    case L2_REAL_MATRIX: case L2_PROCESSED: return matrixCase(x, wise, SC_RM, up);
    case L2_INT_MATRIX: return matrixCase(x, wise, SC_IM, up);
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: return x->len == 1 ? static_cast<int8_t>(SC_NONE) : matrixCase(x, wise, SC_BM, up);
    case L2_RANGE: {
      // A range can only be turned round as a whole, so an option that would sort across its
      // single row or column gives SC_NONE.
      bool whole = wise == WISE_ALL || (wise == WISE_ROW && x->nrows == 1) || (wise == WISE_COLUMN && x->ncols == 1);
      if (!whole) return SC_NONE;
      return up ? SC_RANGE : SC_RANGE_DEC;
    }
    case L2_LIST:
    case L2_VLIST: return listCase(x, compare, up);
    default: return SC_NONE;
  }
}

// ---- the actions ----

template <class T>
using RowSort = void (*)(T*, int64_t, int64_t);

template <class T>
T* elementsOf(Value* x) {
  // Reals are reached through rdata, the other kinds through xdata. T must match the kind of the
  // value, as nothing here checks it.
  if constexpr (std::is_same_v<T, double>) return x->rdata;
  else return static_cast<T*>(x->xdata);
}

// The kernels take inclusive bounds. The width is widened before 1 is taken off, so a row of no
// elements gives -1 and not a huge unsigned number. The poll between rows may end the sort with
// only some rows done.
template <class T>
void sortRows(Value* x, RowSort<T> kernel) {
  T* a = elementsOf<T>(x);
  for (uint32_t r = 0; r < x->nrows; ++r, pollEvery(r)) kernel(a + static_cast<uint64_t>(r) * x->ncols, 0, static_cast<int64_t>(x->ncols) - 1);
}

// Each column through a transposed copy, written back in place.
template <class T>
void sortColumns(Value* x, RowSort<T> kernel) {
  const uint32_t r = x->nrows, c = x->ncols;
  T* a = elementsOf<T>(x);
  // The kernels need elements that lie side by side, which those of a column do not. For the rows
  // 3 1 2 and 0 5 1 the copy holds 3 0, 1 5, 2 1; sorted, it holds 0 3, 1 5, 1 2, and goes back as
  // the rows 0 1 1 and 3 5 2.
  SortBuffer<T> held(x->len);
  T* t = held.data();
  for (uint32_t i = 0; i < r; ++i)
    for (uint32_t j = 0; j < c; ++j) t[static_cast<uint64_t>(j) * r + i] = a[static_cast<uint64_t>(i) * c + j];
  // The poll comes while only the copy has changed; the matrix itself is written after the last
  // column is sorted.
  for (uint32_t j = 0; j < c; ++j, pollEvery(j)) kernel(t + static_cast<uint64_t>(j) * r, 0, static_cast<int64_t>(r) - 1);
  for (uint32_t i = 0; i < r; ++i)
    for (uint32_t j = 0; j < c; ++j) a[static_cast<uint64_t>(i) * c + j] = t[static_cast<uint64_t>(j) * r + i];
}

template <class T>
void sortAll(Value* x, RowSort<T> kernel) {
  // The elements are taken as one run, row after row: the rows 3 1 and 2 0 become 0 1 and 2 3.
  kernel(elementsOf<T>(x), 0, static_cast<int64_t>(x->len) - 1);
}

// A range runs the requested way already, or is turned round.
void sortRange(Value* x, bool up) {
  // A range is held as its first value and its step, in rdata[0] and rdata[1], so sorting it moves
  // no elements.
  double step = x->rdata[1];
  if (up ? step >= 0 : step <= 0) return;
  // The last value becomes the first, and this must be worked out before the step changes sign.
  // Four values from 1 by step 2 (1, 3, 5, 7) become start 1 + 3 * 2 = 7 and step -2.
  x->rdata[0] = x->rdata[0] + (x->len - 1.0) * step;
  x->rdata[1] = -step;
}

// `own`: the list is the sort's own, which nothing else sees while the sort runs.
void runCase(int8_t c, Value* x, Value* compare, int compareOption, PcNode* node, bool own) {
  // Only the list cases use items, and decide_arg_type gives those to lists alone, so null is
  // never followed for a matrix or range.
  Value** items = isList(x) ? listData(x) : nullptr;
  const int64_t hi = static_cast<int64_t>(x->len) - 1;
  switch (c) {
    // The plain labels 1 to 18 are the matrix cases as matrixCase computes them, each increasing
    // one followed by its decreasing partner 9 above.
    case 1: return sortAll<double>(x, quick_i_sort_d);
    case 10: return sortAll<double>(x, quick_d_sort_d);
    case 2: return sortAll<int32_t>(x, quick_i_sort_i);
    case 11: return sortAll<int32_t>(x, quick_d_sort_i);
    case 3: return sortAll<uint8_t>(x, quick_i_sort_b);
    case 12: return sortAll<uint8_t>(x, quick_d_sort_b);
    case 4: return sortRows<double>(x, quick_i_sort_d);
    case 13: return sortRows<double>(x, quick_d_sort_d);
    case 5: return sortRows<int32_t>(x, quick_i_sort_i);
    case 14: return sortRows<int32_t>(x, quick_d_sort_i);
    case 6: return sortRows<uint8_t>(x, quick_i_sort_b);
    case 15: return sortRows<uint8_t>(x, quick_d_sort_b);
    case 7: return sortColumns<double>(x, quick_i_sort_d);
    case 16: return sortColumns<double>(x, quick_d_sort_d);
    case 8: return sortColumns<int32_t>(x, quick_i_sort_i);
    case 17: return sortColumns<int32_t>(x, quick_d_sort_i);
    case 9: return sortColumns<uint8_t>(x, quick_i_sort_b);
    case 18: return sortColumns<uint8_t>(x, quick_d_sort_b);
    // Only the sorts by a user's comparison are told whether the list is the sort's own; the key,
    // builtin and field sorts do not take the flag.
    case SC_ML_UF: return quick_sort_ml(items, 0, hi, static_cast<FuncRec*>(compare->xdata), node, own);
    case SC_ML_UF_DEC: return quick_sort_ml_dec(items, 0, hi, static_cast<FuncRec*>(compare->xdata), node, own);
    case SC_ML_UF_KEY: return quick_sort_ml_keyuf(items, 0, hi, static_cast<FuncRec*>(compare->xdata), node);
    case SC_ML_UF_KEY_DEC: return quick_sort_ml_keyuf_dec(items, 0, hi, static_cast<FuncRec*>(compare->xdata), node);
    case SC_ML_BF: return quick_sort_ml_cmpbf(items, 0, hi, bfOf(compare), node);
    case SC_ML_BF_DEC: return quick_sort_ml_cmpbf_dec(items, 0, hi, bfOf(compare), node);
    case SC_ML_BF_KEY: return quick_sort_ml_keybf(items, 0, hi, bfOf(compare), node);
    case SC_ML_BF_KEY_DEC: return quick_sort_ml_keybf_dec(items, 0, hi, bfOf(compare), node);
    // Here the compare code itself is the argument, since it is the index of the field.
    case SC_ML_FIELD: return quick_sort_ml_keyfield(items, 0, hi, compareOption, node);
    case SC_ML_FIELD_DEC: return quick_sort_ml_keyfield_dec(items, 0, hi, compareOption, node);
    case SC_ML_STR: return stable_sort_items(items, x->len, mat_str_compare);
    case SC_ML_STR_DEC: return stable_sort_items(items, x->len, mat_str_compare_reverse);
    case SC_ML_NUM: return stable_sort_items(items, x->len, mat_num_compare);
    case SC_ML_NUM_DEC: return stable_sort_items(items, x->len, mat_num_compare_reverse);
    case SC_RANGE: return sortRange(x, true);
    case SC_RANGE_DEC: return sortRange(x, false);
    default: return;
  }
}

// The live target of a local-variable address, or null.
Variable* addressVariable(Value* addr) {
  LocalAddr* a = static_cast<LocalAddr*>(addr->xdata);
  // An address without a frame status counts as live; one with a status needs its lowest bit set.
  // On null sort_bf returns the address unchanged.
  if (!a || !a->var || (a->frameStatus && !(*a->frameStatus & 1))) return nullptr;
  return a->var;
}

// ---- spawning and setting the options ----

Bfunc* buildSort(const BfListing& line) {
  Bfunc* f = buildListedBf(line);
  f->nparams = 3;
  // The names must be added in the order of the slot enumeration, as must the values below,
  // because setSortOption finds a value by the position of its name.
  f->attrNames = newVector(N_SORT_ATTRS);
  for (const char* n : {"order", "compare", "wise", "order_option", "compare_option", "wise_option"})
    addIndexVectorElement(f->attrNames, findFieldIndexByStr(n));
  appendMatVecEntry(f->attrValues, newStrMatCopy("<"));
  appendMatVecEntry(f->attrValues, newStrMatCopy(""));
  appendMatVecEntry(f->attrValues, newStrMatCopy(""));
  appendMatVecEntry(f->attrValues, newIntScalarMat(ORDER_UP));
  appendMatVecEntry(f->attrValues, newIntScalarMat(CMP_NONE));
  appendMatVecEntry(f->attrValues, newIntScalarMat(WISE_ALL));
  return f;
}

// Checks all three parameters before it makes or changes anything, so a refusal leaves parmvec
// with its three entries. Otherwise that vector itself becomes the attribute values of the new
// record and grows to six: ">", "" and "row" are followed by 62, -5 and 114.
Bfunc* spawnSort(Bfunc* bf, Vector* parmvec) {
  if (!parmvec || parmvec->count != 3) return nullptr;
  int order = orderCode(attr(parmvec, 0));
  int compare = compareCode(attr(parmvec, 1));
  int wise = wiseCode(attr(parmvec, 2));
  if (!order || compare == CMP_INVALID || wise < 0) return nullptr;
  Bfunc* f = newBfuncRecord();
  COPY_BF_COMMON(f, bf);
  f->attrValues = parmvec;
  appendMatVecEntry(parmvec, newIntScalarMat(order));
  appendMatVecEntry(parmvec, newIntScalarMat(compare));
  appendMatVecEntry(parmvec, newIntScalarMat(wise));
  return f;
}

// Sets one option by its field. The loop covers the three parameters only, so the codes made from
// them cannot be set by their own names.
Bfunc* setSortOption(Bfunc* bf, Value* value, index_t field) {
  if (!value || !bf->attrNames || bf->attrValues->count < N_SORT_ATTRS) return nullptr;
  for (uint32_t k = A_ORDER; k <= A_WISE; ++k) {
    if (indexAt(bf->attrNames, k) != field) continue;
    int code = k == A_ORDER ? orderCode(value) : k == A_COMPARE ? compareCode(value) : wiseCode(value);
    bool ok = k == A_ORDER ? code != 0 : k == A_COMPARE ? code != CMP_INVALID : code >= 0;
    if (!ok) return nullptr;
    // The parameter and its code, three slots on, change together and only after the value has
    // passed. The sort reads the codes but takes the function to call from the parameter, so the
    // two must agree.
    updateMatVecEntry(bf->attrValues, k, value);
    updateMatVecEntry(bf->attrValues, k + 3, newIntScalarMat(code));
    return bf;
  }
  return nullptr;
}

// ---- the fixed sorts ----

// A matrix of the kinds the fixed sorts take, else null.
bool sortableMatrix(const Value* x) {
  return x->l2type == L2_REAL_MATRIX || x->l2type == L2_PROCESSED || x->l2type == L2_INT_MATRIX || isByteKind(x);
}

// A matrix holding its factors sorts as the real matrix it is; once its elements move the
// factors are stale, so the value sorted in place drops them.
Value* dropFactors(Value* x) {
  if (x->l2type == L2_PROCESSED) makePlainReal(x);
  return x;
}

// A sort of a variable's own value in place: stopped half-way, it puts the elements it moved
// back in their first order.
void runCaseInPlace(int8_t c, Value* x, Value* compare, int compareOption, PcNode* node) {
  // Comes before the kind is looked at, since it may change the kind and the elements to be kept
  // are those of the plain matrix.
  x = dropFactors(x);
  size_t bytes;
  void* data;
  if (isList(x)) {
    data = listData(x);
    bytes = size_t(x->len) * sizeof(Value*);
  } else if (x->l2type == L2_INT_MATRIX) {
    data = x->xdata;
    bytes = size_t(x->len) * sizeof(int32_t);
  } else if (isByteKind(x)) {
    data = x->xdata;
    bytes = x->len;
  } else {
    data = x->rdata;
    // A range has only its first value and step to put back, however many elements it stands for.
    bytes = x->l2type == L2_RANGE ? 2 * sizeof(double) : size_t(x->len) * sizeof(double);
  }
  // Made before the first element moves. For a list it covers the item pointers, not the items
  // they point to.
  KeptOrder keep(data, bytes);
  runCase(c, x, compare, compareOption, node, false);
}

// A range sorts as the real row or column it stands for.
Value* sortOperand(Value* x) { return x->l2type == L2_RANGE ? convToDb(x) : x; }

// A copy to sort when the argument is held elsewhere, else the argument itself.
Value* ownCopy(Value* x) {
  // A temporary is sorted where it lies, without a copy; its factors go first, since sortEachRowUp
  // and sortEachColumnUp test for the plain real kind.
  if (x->status == MAT_TEMP) return dropFactors(x);
  return x->l2type == L2_REAL_MATRIX || x->l2type == L2_PROCESSED ? cloneRM(x) : cloneMatrix(x);
}

// Expects a value from ownCopy: whatever is neither a plain real nor an integer matrix is sorted
// as bytes.
void sortEachRowUp(Value* x) {
  if (x->l2type == L2_REAL_MATRIX) sortRows<double>(x, quick_i_sort_d);
  else if (x->l2type == L2_INT_MATRIX) sortRows<int32_t>(x, quick_i_sort_i);
  else sortRows<uint8_t>(x, quick_i_sort_b);
}

void sortEachColumnUp(Value* x) {
  if (x->l2type == L2_REAL_MATRIX) sortColumns<double>(x, quick_i_sort_d);
  else if (x->l2type == L2_INT_MATRIX) sortColumns<int32_t>(x, quick_i_sort_i);
  else sortColumns<uint8_t>(x, quick_i_sort_b);
}

// Index sorts: positions 0 .. n-1 of the elements at stride `stride` from `first`, ordered
// by them, into out (1-based).
void indexSortSlice(Value* x, uint64_t first, uint32_t n, int32_t* out) {
  // The kernels index the whole element array, so the positions start at first and are made
  // relative to the slice at the end. For the second row of a 2 by 3 matrix first is 3: out begins
  // as 3 4 5, may be sorted to 5 3 4, and ends as 3 1 2.
  for (uint32_t k = 0; k < n; ++k) out[k] = static_cast<int32_t>(first + k);
  const int64_t hi = static_cast<int64_t>(n) - 1;
  switch (x->l2type) {
    case L2_REAL_MATRIX: case L2_PROCESSED: quick_d_indexsort(x->rdata, out, 0, hi); break;
    case L2_INT_MATRIX: quick_i_indexsort(intData(x), out, 0, hi); break;
    default: quick_b_indexsort(byteData(x), out, 0, hi); break;
  }
  for (uint32_t k = 0; k < n; ++k) out[k] = static_cast<int32_t>(out[k] - first + 1);
}

// A new integer column of n positions, an integer scalar for one.
Value* newPositions(uint32_t n) { return n == 1 ? newIntScalarMat(0) : newIntMat(n, 1); }

// Sorts each row on its own, so the positions count from 1 within every row. The matrix x is only
// read.
Value* rowIndexSort(Value* x) {
  Value* r = x->len == 1 ? newIntScalarMat(0) : newIntMat(x->nrows, x->ncols);
  for (uint32_t i = 0; i < x->nrows; ++i)
    indexSortSlice(x, static_cast<uint64_t>(i) * x->ncols, x->ncols, intData(r) + static_cast<uint64_t>(i) * x->ncols);
  return r;
}

// The transpose of a matrix of the fixed sorts' kinds, as a new value of its kind.
Value* transposed(Value* x) {
  Value* t;
  size_t width;
  if (x->l2type == L2_REAL_MATRIX) {
    t = allocRealMat(x->len, x->ncols, x->nrows);
    width = sizeof(double);
  } else if (x->l2type == L2_INT_MATRIX) {
    t = newIntMat(x->ncols, x->nrows);
    width = sizeof(int32_t);
  } else {
    t = x->l2type == L2_BYTE_MATRIX ? newByteMat(x->ncols, x->nrows) : newBinaryMat(x->ncols, x->nrows);
    width = 1;
  }
  const char* src = x->l2type == L2_REAL_MATRIX ? reinterpret_cast<const char*>(x->rdata) : static_cast<const char*>(x->xdata);
  char* dst = x->l2type == L2_REAL_MATRIX ? reinterpret_cast<char*>(t->rdata) : static_cast<char*>(t->xdata);
  for (uint32_t i = 0; i < x->nrows; ++i)
    for (uint32_t j = 0; j < x->ncols; ++j)
      memcpy(dst + (static_cast<uint64_t>(j) * x->nrows + i) * width, src + (static_cast<uint64_t>(i) * x->ncols + j) * width, width);
  return t;
}

// Narrower than isNumberItem: byte values are missing because the index sorts have already taken
// them as matrices.
bool isNumberScalar(const Value* x) { return x->l2type == L2_INT_SCALAR || x->l2type == L2_REAL_SCALAR; }

}  // namespace

// Sorts through a pointer or a local-variable address in place, and any other argument as a value.
// An argument with nothing to sort comes back as it was; after a sort through a pointer or address
// the result is the sorted value, not the pointer or address.
Value* sort_bf(Value* x, Vector* attrs, PcNode* node) {
  Value* compare = attr(attrs, A_COMPARE);
  const int order = attrInt(attrs, A_ORDER_OPT);
  const int cmp = attrInt(attrs, A_COMPARE_OPT);
  const int wise = attrInt(attrs, A_WISE_OPT);
  Value* target;
  Value* result;
  if (x->l2type == L2_POINTER) {
    target = static_cast<Value*>(x->xdata);
    int8_t c = decide_arg_type(target, order, cmp, wise);
    if (c == SC_NONE) return x;
    if (target->status > 3) {
      // The pointer takes a copy of its own; the other holders keep the unsorted value.
      Value* copy = linkMat(cloneMatrix(target));
      // The copy is linked and stored before the old value is released, so the pointer never holds
      // a value it has given up.
      x->xdata = copy;
      ucReleaseMat(target);
      target = copy;
    }
    runCaseInPlace(c, target, compare, cmp, node);
    return target;
  }
  if (x->l2type == L2_LOCAL_ADDR) {
    Variable* v = addressVariable(x);
    if (!v) return x;
    target = v->value;
    int8_t c = decide_arg_type(target, order, cmp, wise);
    if (c == SC_NONE) return x;
    // A value with other holders is replaced in the variable by a clone, and the sort goes on with
    // what updateVariable returns, so those holders do not see their elements move.
    if (target->status > 3) target = updateVariable(v, cloneMatrix(target));
    runCaseInPlace(c, target, compare, cmp, node);
    return target;
  }
  int8_t c = decide_arg_type(x, order, cmp, wise);
  if (c == SC_NONE) return x;
  // A temporary is reused; anything else is cloned, so the caller's value keeps its order.
  result = x->status == MAT_TEMP ? x : cloneMatrix(x);
  // The result is not yet visible to a comparison function, so own is true and no first order is
  // kept, unlike in the two branches above.
  runCase(c, dropFactors(result), compare, cmp, node, true);
  return result;
}

// Takes neither options nor lists: each row is sorted upwards, and an argument that is no matrix
// or range gives the empty value.
Value* rowsort_bf(Value* x, Vector*, PcNode*) {
  x = sortOperand(x);
  if (!sortableMatrix(x)) return theEmptyMat();
  Value* r = ownCopy(x);
  sortEachRowUp(r);
  return r;
}

Value* columnsort_bf(Value* x, Vector*, PcNode*) {
  x = sortOperand(x);
  if (!sortableMatrix(x)) return theEmptyMat();
  Value* r = ownCopy(x);
  sortEachColumnUp(r);
  return r;
}

// Gives the 1-based positions that would put the elements in increasing order, in one column even
// for a matrix, whose elements count row after row. For 30 10 20 the answer is 2 3 1.
Value* indexsort_bf(Value* x, Vector*, PcNode*) {
  x = sortOperand(x);
  if (sortableMatrix(x)) {
    Value* r = newPositions(x->len);
    indexSortSlice(x, 0, x->len, intData(r));
    return r;
  }
  if (isNumberScalar(x)) return theTrueMat();
  // The test for length 0 must stand before items[0] is read.
  if (!isList(x) || x->len == 0) return theEmptyMat();
  Value** items = listData(x);
  bool strings = items[0]->l2type == L2_STRING;
  // As in listCase, the first item sets the kind and all others must match; here a mixed list
  // gives the empty value, not the argument back.
  for (uint32_t k = 0; k < x->len; ++k)
    if (strings ? items[k]->l2type != L2_STRING : !isNumberItem(items[k])) return theEmptyMat();
  Value* r = newPositions(x->len);
  int32_t* idx = intData(r);
  // The kernels move only these positions, counted from 0, and leave the items where they are; the
  // last loop makes them count from 1.
  for (uint32_t k = 0; k < x->len; ++k) idx[k] = static_cast<int32_t>(k);
  if (strings) quick_ms_indexsort(items, idx, 0, static_cast<int64_t>(x->len) - 1);
  else quick_mn_indexsort(items, idx, 0, static_cast<int64_t>(x->len) - 1);
  for (uint32_t k = 0; k < x->len; ++k) ++idx[k];
  return r;
}

Value* rowindexsort_bf(Value* x, Vector*, PcNode*) {
  x = sortOperand(x);
  if (sortableMatrix(x)) return rowIndexSort(x);
  return isNumberScalar(x) ? theTrueMat() : theEmptyMat();
}

// Sorts columns as the rows of a transposed copy, then transposes the positions back. For the
// integer rows 3 1 2 and 0 5 1 the copy's rows 3 0, 1 5, 2 1 give 2 1, 1 2, 2 1, and the result
// has the rows 2 1 2 and 1 2 1.
Value* columnindexsort_bf(Value* x, Vector*, PcNode*) {
  x = sortOperand(x);
  if (!sortableMatrix(x)) return isNumberScalar(x) ? theTrueMat() : theEmptyMat();
  Value* t = transposed(x);
  Value* rows = rowIndexSort(t);
  releaseMat(t);
  // For a single element rowIndexSort gives an integer scalar, which is the answer already and is
  // not a kind that transposed takes.
  if (rows->l2type != L2_INT_MATRIX) return rows;
  Value* r = transposed(rows);
  releaseMat(rows);
  return r;
}

// All three steps keep the codes in line with the parameters, and sort_bf relies on that: it reads
// the codes without checking them again.
const BfMaintainerSteps sort_bf_maintainer = {buildSort, spawnSort, setSortOption};
