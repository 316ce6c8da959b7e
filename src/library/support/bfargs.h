// Argument checkers for builtin bodies: each returns what fitted or raises the builtin's
// argument error, so bodies need not repeat the test-then-raise pattern.
#pragma once
#include <cstdint>
#include "runtime/frames/errors.h"
#include "values/extract.h"
#include "values/kinds.h"
#include "values/matrix.h"

struct PcNode;

// A body gets one argument as itself and several as a list or value list: the count and
// item k (0-based; item 0 of a single argument is the argument).
inline bool bfArgIsList(const Value* args) { return isList(args); }
inline uint32_t bfArgCount(const Value* args) { return bfArgIsList(args) ? args->len : 1; }
// A lone hole, f(~), passes an empty value list: its item 0 is that list itself, so a body
// that does not count its arguments meets a value outside its domain, never a missing item;
// an item past the end of a longer list is the empty value.
inline Value* bfArgItem(Value* args, uint32_t k) {
  if (!bfArgIsList(args)) return args;
  if (k < args->len) return listData(args)[k];
  return k == 0 ? args : theEmptyMat();
}

// The count is low..high, else "calling '%s' with %d arguments, ..." (the exact form when equal).
inline void bfCheckArgCount(Value* args, PcNode* node, const char* name, int low, int high) {
  int n = static_cast<int>(bfArgCount(args));
  if (n >= low && n <= high) return;
  if (low == high) error_bf_nargs(node, name, n, low);
  error_bf_nargs_range(node, name, n, low, high);
}

// A real number (any one-element numeric value that converts); else the domain error.
inline double bfRealArg(Value* v, PcNode* node, const char* name) {
  double d;
  if (!extract_RS(v, &d)) error_bf_arg_domain(node, name, v, "a number");
  return d;
}
// The same for item k of several arguments: the message numbers the argument.
inline double bfRealArgK(Value* args, uint32_t k, PcNode* node, const char* name) {
  double d;
  if (!extract_RS(bfArgItem(args, k), &d)) error_bf_argk_domain(node, name, static_cast<int>(k), "a number");
  return d;
}
// A whole number that fits an int; else the domain error.
inline int bfIntArg(Value* v, PcNode* node, const char* name) {
  int k;
  if (extract_integer(v, &k) != 1) error_bf_arg_domain(node, name, v, "a whole number");
  return k;
}
// A whole number in low..high; else the domain-range error.
inline int bfIntArgIn(Value* v, PcNode* node, const char* name, int low, int high) {
  int k;
  if (extract_integer(v, &k) != 1 || k < low || k > high) error_bf_arg_domain_range(node, name, low, high, v);
  return k;
}
// The text of a string argument; else the domain error.
inline const char* bfStringArg(Value* v, PcNode* node, const char* name) {
  if (v->l2type != L2_STRING) error_bf_arg_domain(node, name, v, "a string");
  return strData(v);
}
