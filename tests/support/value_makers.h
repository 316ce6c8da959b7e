// Small makers of values for tests: rows of reals, integers and bytes, strings and lists.
#pragma once
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>
#include "values/construct.h"
#include "values/matrix.h"
#include "values/pools.h"

// A 1 by n real row (a real scalar for one element).
inline Value* realRow(std::initializer_list<double> xs) {
  Value* m = allocRealMat(static_cast<uint32_t>(xs.size()), 1, static_cast<uint32_t>(xs.size()));
  uint32_t k = 0;
  for (double x : xs) m->rdata[k++] = x;
  return m;
}

inline Value* intRow(std::initializer_list<int32_t> xs) {
  Value* m = newIntMat(1, static_cast<uint32_t>(xs.size()));
  uint32_t k = 0;
  for (int32_t x : xs) intData(m)[k++] = x;
  return m;
}

inline Value* byteRow(std::initializer_list<uint8_t> xs) {
  Value* m = newByteMat(1, static_cast<uint32_t>(xs.size()));
  uint32_t k = 0;
  for (uint8_t x : xs) byteData(m)[k++] = x;
  return m;
}

inline Value* str(const char* s) { return newStrMatCopy(s); }

// The list and integer readers are the value-layer tests' own (namespace vt): one entity under
// both names, so a test file that uses that namespace can be compiled together with these.
namespace vt {

// A list holding the items, each linked.
inline Value* listOf(std::initializer_list<Value*> items) {
  Value* l = newListMat(static_cast<uint32_t>(items.size()));
  for (Value* it : items) listData(l)[l->len++] = linkMat(it);
  return l;
}

inline std::vector<int32_t> ints(Value* m) { return {intData(m), intData(m) + m->len}; }

}  // namespace vt

using vt::ints;
using vt::listOf;

// A value list (as the arguments of a call) holding the items, each linked.
inline Value* vlist(std::initializer_list<Value*> items) {
  Value* l = newVListMat(static_cast<uint32_t>(items.size()));
  for (Value* it : items) listData(l)[l->len++] = linkMat(it);
  return l;
}

inline std::vector<double> reals(const Value* m) { return {m->rdata, m->rdata + m->len}; }
inline std::string text(Value* m) { return strData(m); }
