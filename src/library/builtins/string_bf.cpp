// The string builtins trim, ltrim, rtrim, split and strcmp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include "library/support/bfargs.h"
#include "library/builtins/text_bf.h"
#include "core/symbols.h"
#include "kernels/sorting/value_order.h"
#include "values/construct.h"
#include "values/pools.h"
#include "values/regex.h"

namespace {
// White space of the C locale; bytes 128 to 255 never are.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The trims skip their blanks a block at a time: a test of every byte of a block with no branch
// is a loop the compiler makes vector instructions of, where a byte at a time took as long as
// copying the text that is kept.
constexpr uint32_t kBlankBlock = 32;
bool allBlank(const char* p) {
  // In bytes, so that the lanes stay bytes.
  uint8_t other = 0;
  for (uint32_t k = 0; k < kBlankBlock; ++k) {
    const auto c = static_cast<uint8_t>(p[k]);
    other |= static_cast<uint8_t>((c != ' ') & (static_cast<uint8_t>(c - '\t') > '\r' - '\t'));
  }
  return other == 0;
}

// The first position from 0 whose byte is not blank (n: none is).
uint32_t blanksBefore(const char* t, uint32_t n) {
  uint32_t i = 0;
  while (n - i >= kBlankBlock && allBlank(t + i)) i += kBlankBlock;
  while (i < n && isBlank(t[i])) ++i;
  return i;
}

// The length of t[0 .. n-1] with its trailing blanks dropped.
uint32_t lengthBeforeBlanks(const char* t, uint32_t n) {
  while (n >= kBlankBlock && allBlank(t + n - kBlankBlock)) n -= kBlankBlock;
  while (n > 0 && isBlank(t[n - 1])) --n;
  return n;
}

Value* piece(const char* text, uint32_t from, uint32_t count) {
  Value* s = newStrMat(count + 1);
  memcpy(strData(s), text + from, count);
  strData(s)[count] = '\0';
  return s;
}

const char* stringOr(Value* x, PcNode* node, const char* name) {
  if (x->l2type != L2_STRING) error_bf_arg_domain(node, name);
  return strData(x);
}

// The difference of the first bytes that differ, as unsigned bytes: the C library's strcmp
// gives only its sign for certain, and its size changes with the build. The texts end at their
// first zero byte, at the latest at their lengths na and nb (where each has its terminator).
// The first unequal byte is found a block at a time by the C library's memcmp, and a zero
// byte before it then sought by its memchr: two passes of its widest loops, where strlen,
// strlen and a comparison made three of plainer ones.
int byteDifference(const char* a, size_t na, const char* b, size_t nb) {
  const size_t m = std::min(na, nb);
  constexpr size_t kBlock = 4096;
  size_t d = 0;
  while (d + kBlock <= m && std::memcmp(a + d, b + d, kBlock) == 0) d += kBlock;
  if (std::memcmp(a + d, b + d, m - d) == 0) d = m;
  while (d < m && a[d] == b[d]) ++d;
  // Equal up to a zero byte: equal texts.
  if (std::memchr(a, 0, d)) return 0;
  return int{static_cast<unsigned char>(a[d])} - int{static_cast<unsigned char>(b[d])};
}

// A regexp builtin used as a separator: its third attribute value is the compiled pattern.
RxPattern* separatorPattern(Value* sep) {
  if (sep->l2type != L2_BFUNC) return nullptr;
  Vector* attrs = bfOf(sep)->attrValues;
  if (!attrs || attrs->count < 3) return nullptr;
  Value* re = static_cast<Value*>(elementAt(attrs, 2));
  return re->l2type == L2_REGEXP ? regexpOf(re) : nullptr;
}

// The ignorecase parameter counts when it is at least 1 in size (NaN counts too).
bool ignoresCase(Vector* attrs) {
  Value* p = attrs && attrs->count ? static_cast<Value*>(elementAt(attrs, 0)) : nullptr;
  return p && p->l2type == L2_REAL_SCALAR && !(std::fabs(p->rdata[0]) < 1.0);
}
}  // namespace

Value* trim_bf(Value* x, Vector*, PcNode* node) {
  const char* t = stringOr(x, node, "trim");
  const uint32_t n = x->len;
  const uint32_t i = blanksBefore(t, n);
  if (i == n) return n == 0 ? x : piece(t, 0, 0);
  const uint32_t end = lengthBeforeBlanks(t, n);
  return i == 0 && end == n ? x : piece(t, i, end - i);
}

Value* ltrim_bf(Value* x, Vector*, PcNode* node) {
  const char* t = stringOr(x, node, "ltrim");
  const uint32_t i = blanksBefore(t, x->len);
  return i == 0 ? x : piece(t, i, x->len - i);
}

Value* rtrim_bf(Value* x, Vector*, PcNode* node) {
  const char* t = stringOr(x, node, "rtrim");
  const uint32_t n = lengthBeforeBlanks(t, x->len);
  return n == x->len ? x : piece(t, 0, n);
}

Value* split_bf(Value* x, Vector*, PcNode* node) {
  if (x->l2type == L2_STRING) return splitXstringByStr(x, " ");
  if (!bfArgIsList(x) || x->len != 2) error_bf_arg_domain(node, "split");
  Value* text = listData(x)[0];
  Value* sep = listData(x)[1];
  if (text->l2type != L2_STRING) error_bf_argk_domain(node, "split", 0);
  // An empty separator occurs nowhere, so the text comes back whole.
  if (sep->l2type == L2_STRING) return splitXstringByStr(text, strData(sep));
  RxPattern* re = separatorPattern(sep);
  if (!re) error_bf_arg_domain(node, "split");
  return splitXstringByRegexp(text, re);
}

Value* strcmp_bf(Value* x, Vector* attrs, PcNode* node) {
  if (!bfArgIsList(x) || x->len != 2) error_bf_nargs(node, "strcmp", static_cast<int>(bfArgCount(x)), 2);
  for (uint32_t k = 0; k < 2; ++k)
    if (listData(x)[k]->l2type != L2_STRING) error_bf_argk_domain(node, "strcmp", static_cast<int>(k));
  Value* a = listData(x)[0];
  Value* b = listData(x)[1];
  return newIntScalarMat(ignoresCase(attrs) ? str_compare_ic(strData(a), strData(b))
                                            : byteDifference(strData(a), a->len, strData(b), b->len));
}

namespace {
Bfunc* buildStrcmp(const BfListing& line) {
  Bfunc* f = buildListedBf(line);
  f->nparams = 1;
  f->attrNames = newVector(1);
  addIndexVectorElement(f->attrNames, findFieldIndexByStr("ignorecase"));
  appendMatVecEntry(f->attrValues, theFalseMat());
  return f;
}

Bfunc* spawnStrcmp(Bfunc* bf, Vector* parmvec) {
  if (!parmvec || parmvec->count != 1 ||
      static_cast<Value*>(elementAt(parmvec, 0))->l2type != L2_REAL_SCALAR)
    return nullptr;
  return spawnBfWith(bf, parmvec);
}

Bfunc* setStrcmp(Bfunc* bf, Value* value, index_t field) {
  if (!value || field != findFieldIndexByStr("ignorecase") || value->l2type != L2_REAL_SCALAR) return nullptr;
  updateMatVecEntry(bf->attrValues, 0, value);
  return bf;
}
}  // namespace

const BfMaintainerSteps strcmp_bf_maintainer = {buildStrcmp, spawnStrcmp, setStrcmp};
