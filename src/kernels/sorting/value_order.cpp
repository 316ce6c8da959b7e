// Orderings of values: the general order of two values and the qsort comparators over
// arrays of value pointers.
#include "kernels/sorting/value_order.h"
#include <cctype>
#include <cstring>
#include "values/extract.h"

namespace {
// Where a value stands in the general order: numbers, NaN, strings, then other kinds.
enum : int { RANK_NUMBER = 0, RANK_NAN = 1, RANK_STRING = 2, RANK_OTHER = 3 };

int rankOf(Value* v, double* x) {
  // Strings are settled before extract_RS is asked, so a string never ranks as a number; *x
  // matters to the caller only for RANK_NUMBER.
  if (v->l2type == L2_STRING) return RANK_STRING;
  if (extract_RS(v, x)) return *x == *x ? RANK_NUMBER : RANK_NAN;
  // Each remaining kind gets a rank of its own: l2type values 5 and 7 give 8 and 10.
  return RANK_OTHER + v->l2type;
}

int sign(int x) { return (x > 0) - (x < 0); }

int numOrder(double x, double y) {
  bool nx = x != x, ny = y != y;
  // A lone NaN gives 1 or -1, two give 0, which keeps the order total for qsort.
  if (nx || ny) return nx - ny;
  // Returning x - y as an int would turn a difference of 0.5 into a tie.
  return (x > y) - (x < y);
}

Value* item(const void* p) { return *static_cast<Value* const*>(p); }

double numberOf(Value* v) {
  double d = 0;
  extract_RS(v, &d);
  return d;
}
}  // namespace

int mat_compare(Value* a, Value* b) {
  double x = 0, y = 0;
  int ra = rankOf(a, &x), rb = rankOf(b, &y);
  if (ra != rb) return ra < rb ? -1 : 1;
  // The ranks are equal from here on, so testing ra covers both values.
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
  // toupper is undefined for negative chars, hence the unsigned cast; the signed result puts byte
  // 0xE9, if left unchanged, at -23, before the letters.
  auto up = [](char c) { return static_cast<signed char>(toupper(static_cast<unsigned char>(c))); };
  for (; *a && *b; ++a, ++b)
    if (up(*a) != up(*b)) return up(*a) - up(*b);
  // "ab" against "abc" ends here as 0 - 67.
  return up(*a) - up(*b);
}
