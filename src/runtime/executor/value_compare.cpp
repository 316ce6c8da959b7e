// Orderings of values: the general order of two values, the qsort comparators over arrays
// of value pointers, and the callbacks that compare two items through a user function, a
// builtin or a field.
#include "runtime/executor/value_compare.h"
#include <cctype>
#include <cstring>
#include "runtime/executor/bfcall.h"
#include "runtime/eval/field_lookup.h"
#include "runtime/executor/calls.h"
#include "runtime/executor/errors.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/pools.h"

namespace {
// Where a value stands in the general order: numbers, NaN, strings, then other kinds.
enum : int { RANK_NUMBER = 0, RANK_NAN = 1, RANK_STRING = 2, RANK_OTHER = 3 };

int rankOf(Matrix* v, double* x) {
  if (v->l2type == L2_STRING) return RANK_STRING;
  if (extract_RS(v, x)) return *x == *x ? RANK_NUMBER : RANK_NAN;
  return RANK_OTHER + v->l2type;
}

int sign(int x) { return (x > 0) - (x < 0); }

int numOrder(double x, double y) {
  bool nx = x != x, ny = y != y;
  if (nx || ny) return nx - ny;
  return (x > y) - (x < y);
}

Matrix* item(const void* p) { return *static_cast<Matrix* const*>(p); }

double numberOf(Matrix* v) {
  double d = 0;
  extract_RS(v, &d);
  return d;
}

// A comparison function's answer as an int, as the user comparators convert theirs.
int orderOf(Matrix* r, PcNode* node) {
  switch (r->l2type) {
    case L2_REAL_SCALAR: return dbl_to_int32(r->rdata[0]);
    case L2_INT_SCALAR: return intData(r)[0];
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      if (r->len == 1) return byteData(r)[0];
      break;
    default:
      break;
  }
  error_domain_check(node, r, 0);
}

// Both keys are made before either is compared, and both go when the comparison is done.
template <class Key>
int compareKeys(Key key, Matrix* a, Matrix* b) {
  Matrix* ka = key(a);
  Matrix* kb = key(b);
  int r = mat_compare(ka, kb);
  releaseMat(ka);
  releaseMat(kb);
  return r;
}
}  // namespace

int mat_compare(Matrix* a, Matrix* b) {
  double x = 0, y = 0;
  int ra = rankOf(a, &x), rb = rankOf(b, &y);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == RANK_NUMBER) return numOrder(x, y);
  if (ra == RANK_STRING) return sign(strcmp(strData(a), strData(b)));
  return 0;
}

int mat_compare_str_num(const void* a, const void* b) { return mat_compare(item(a), item(b)); }

int mat_num_compare(const void* a, const void* b) { return numOrder(numberOf(item(a)), numberOf(item(b))); }
int mat_num_compare_reverse(const void* a, const void* b) { return -mat_num_compare(a, b); }

int mat_str_compare(const void* a, const void* b) { return strcmp(strData(item(a)), strData(item(b))); }
int mat_str_compare_reverse(const void* a, const void* b) { return -mat_str_compare(a, b); }

int str_compare_ic(const char* a, const char* b) {
  auto up = [](char c) { return static_cast<signed char>(toupper(static_cast<unsigned char>(c))); };
  for (; *a && *b; ++a, ++b)
    if (up(*a) != up(*b)) return up(*a) - up(*b);
  return up(*a) - up(*b);
}

int mat_str_compare_ic(const void* a, const void* b) { return str_compare_ic(strData(item(a)), strData(item(b))); }
int mat_str_compare_ic_reverse(const void* a, const void* b) { return -mat_str_compare_ic(a, b); }

int compare_mats_by_uf_val(FuncRec* f, Matrix* a, Matrix* b, PcNode* node) {
  return compareKeys([&](Matrix* v) { return callUfByMat(f, v, node); }, a, b);
}

int compare_mats_by_bf(Bfunc* g, Matrix* a, Matrix* b, PcNode* node) {
  Matrix* pair = newListMat(2);
  listData(pair)[0] = linkMat(a);
  listData(pair)[1] = linkMat(b);
  pair->len = 2;
  Matrix* r = callBf(g, pair, node);
  // The answer may be one of the pair; it is read before the pair lets go.
  int order = orderOf(r, node);
  if (r != a && r != b) releaseMat(r);
  releaseMat(pair);
  return order;
}

int compare_mats_by_bf_val(Bfunc* g, Matrix* a, Matrix* b, PcNode* node) {
  return compareKeys([&](Matrix* v) { return callBf(g, v, node); }, a, b);
}

int compare_mats_by_keyfield(int field, Matrix* a, Matrix* b, PcNode* node) {
  return compareKeys([&](Matrix* v) { return getMatField(v, field, node); }, a, b);
}
