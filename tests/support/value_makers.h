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
inline Matrix* realRow(std::initializer_list<double> xs) {
  Matrix* m = allocRealMat(static_cast<uint32_t>(xs.size()), 1, static_cast<uint32_t>(xs.size()));
  uint32_t k = 0;
  for (double x : xs) m->rdata[k++] = x;
  return m;
}

inline Matrix* intRow(std::initializer_list<int32_t> xs) {
  Matrix* m = newIntMat(1, static_cast<uint32_t>(xs.size()));
  uint32_t k = 0;
  for (int32_t x : xs) intData(m)[k++] = x;
  return m;
}

inline Matrix* byteRow(std::initializer_list<uint8_t> xs) {
  Matrix* m = newByteMat(1, static_cast<uint32_t>(xs.size()));
  uint32_t k = 0;
  for (uint8_t x : xs) byteData(m)[k++] = x;
  return m;
}

inline Matrix* str(const char* s) { return newStrMatCopy(s); }

// The list and integer readers are the value-layer tests' own (namespace vt): one entity under
// both names, so a test file that uses that namespace can be compiled together with these.
namespace vt {

// A list holding the items, each linked.
inline Matrix* listOf(std::initializer_list<Matrix*> items) {
  Matrix* l = newListMat(static_cast<uint32_t>(items.size()));
  for (Matrix* it : items) listData(l)[l->len++] = linkMat(it);
  return l;
}

inline std::vector<int32_t> ints(Matrix* m) { return {intData(m), intData(m) + m->len}; }

}  // namespace vt

using vt::ints;
using vt::listOf;

// A value list (as the arguments of a call) holding the items, each linked.
inline Matrix* vlist(std::initializer_list<Matrix*> items) {
  Matrix* l = newVListMat(static_cast<uint32_t>(items.size()));
  for (Matrix* it : items) listData(l)[l->len++] = linkMat(it);
  return l;
}

inline std::vector<double> reals(const Matrix* m) { return {m->rdata, m->rdata + m->len}; }
inline std::string text(Matrix* m) { return strData(m); }
