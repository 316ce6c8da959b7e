// Operators on strings: concatenation, character-code arithmetic, repetition and search.
#include <algorithm>
#include <cstring>
#include "core/polled_copy.h"
#include "runtime/arith/elementwise.h"
#include "runtime/arith/kind_grid_kernels.h"
#include "values/extract.h"

using namespace arith;

namespace {

// The character codes of s read as unsigned bytes.
uint8_t codeAt(Value* s, uint32_t i) { return static_cast<uint8_t>(strData(s)[i]); }

// A new string of n characters, character i of code(i) modulo 256. Every code is checked
// before the string is made, so a zero refuses the whole result.
template <class F>
Value* codesToString(uint32_t n, F code, PcNode* node) {
  for (uint32_t i = 0; i < n; ++i)
    if (static_cast<uint8_t>(code(i)) == 0) error_zero_string_character(node);
  Value* r = newStrMat(n + 1);
  if (n == 0) return r;
  for (uint32_t i = 0; i < n; ++i) strData(r)[i] = static_cast<char>(static_cast<uint8_t>(code(i)));
  return r;
}

// A real count truncated toward zero; NaN and values past int32 give a count below 1.
int32_t truncatedCount(Value* s) { return dbl_to_int32(s->rdata[0]); }

// An integer copy of a number, released with the helper.
struct IntCopy {
  Value* m;
  explicit IntCopy(Value* v) : m(convToIntMat(v)) {}
  ~IntCopy() { releaseMat(m); }
  IntCopy(const IntCopy&) = delete;
  IntCopy& operator=(const IntCopy&) = delete;
};

}  // namespace

// Joining texts of a gigabyte takes seconds of fresh pages: the copies poll (the new record is
// a temporary, which the sweep after a stopped command frees).
Value* sumTX_TX(Value* s, Value* t, PcNode*) {
  const size_t ls = s->len ? strlen(strData(s)) : 0, lt = t->len ? strlen(strData(t)) : 0;
  if (ls + lt > size_t(INT32_MAX)) allocFailed(uint64_t(ls) + lt + 1);
  Value* r = newStrMat(static_cast<uint32_t>(ls + lt + 1));
  if (ls + lt == 0) return r;
  copyPolled(strData(r), strData(s), ls);
  copyPolled(strData(r) + ls, strData(t), lt);
  return r;
}

// A one-character side pairs with every character of the other.
Value* subTX_TX(Value* s, Value* t, PcNode* node) {
  uint32_t n;
  if (t->len == 1) n = s->len;
  else if (s->len == 1) n = t->len;
  else if (s->len == t->len) n = s->len;
  else error_size_nomatch(node, s, t, OPR_SUB);
  Value* r = newIntMat(n ? 1 : 0, n);
  for (uint32_t i = 0; i < n; ++i)
    intData(r)[i] = int32_t(codeAt(s, s->len == 1 ? 0 : i)) - int32_t(codeAt(t, t->len == 1 ? 0 : i));
  return r;
}

namespace {

Value* sumIS_TX(int32_t n, Value* s, PcNode* node) {
  return codesToString(s->len, [&](uint32_t i) { return wrapAdd(codeAt(s, i), n); }, node);
}

Value* sumIM_TX(Value* m, Value* s, PcNode* node) {
  if (m->len != s->len) error_size_nomatch(node, m, s, OPR_SUM);
  return codesToString(s->len, [&](uint32_t i) { return wrapAdd(codeAt(s, i), intData(m)[i]); }, node);
}

Value* subIS_TX(int32_t n, Value* s, PcNode* node) {
  return codesToString(s->len, [&](uint32_t i) { return wrapSub(n, codeAt(s, i)); }, node);
}

}  // namespace

Value* subIM_TX(Value* m, Value* s, PcNode* node) {
  if (m->len == s->len)
    return codesToString(s->len, [&](uint32_t i) { return wrapSub(intData(m)[i], codeAt(s, i)); }, node);
  if (s->len == 1)
    return codesToString(m->len, [&](uint32_t i) { return wrapSub(intData(m)[i], codeAt(s, 0)); }, node);
  error_undef_opr2(node, m, s, OPR_SUB);
}

// The size is reckoned in 64 bits: a result past the longest string (its positions are
// 32-bit signed numbers) is refused as an allocation failure rather than wrapped into a
// short buffer.
static Value* mpyInteger_TX(int32_t n, Value* s, PcNode*) {
  if (n <= 0) return theEmptyMat();
  const uint64_t len = s->len, total = uint64_t(n) * len;
  if (total > uint64_t(INT32_MAX)) allocFailed(total + 1);
  Value* r = newStrMat(static_cast<uint32_t>(total + 1));
  if (total == 0) return r;
  // The first copy, then the filled part doubled: a few large copies instead of n small ones,
  // each polling.
  char* out = strData(r);
  memcpy(out, strData(s), len);
  for (uint64_t done = len; done < total; done *= 2)
    copyPolled(out + done, out, std::min(done, total - done));
  return r;
}

Value* mpyTX_TX(Value* a, Value* b, PcNode*) {
  const char* text = b->len ? strData(b) : "";
  const char* found = strstr(text, a->len ? strData(a) : "");
  if (!found) return theFalseMat();
  return newIntScalarMat(static_cast<int32_t>(found - text) + 1);
}

namespace arith {

Value* sumTX_RS(Value* x, Value* s, PcNode* node) { return sumIS_TX(truncatedCount(s), x, node); }
Value* sumTX_IS(Value* x, Value* n, PcNode* node) { return sumIS_TX(intData(n)[0], x, node); }
Value* sumTX_IM(Value* x, Value* m, PcNode* node) { return sumIM_TX(m, x, node); }
Value* sumTX_RM(Value* x, Value* m, PcNode* node) {
  if (m->len != x->len) error_size_nomatch(node, x, m, OPR_SUM);
  IntCopy k(m);
  return sumIM_TX(k.m, x, node);
}

Value* subRS_TX(Value* s, Value* x, PcNode* node) { return subIS_TX(truncatedCount(s), x, node); }
Value* subIScell_TX(Value* n, Value* x, PcNode* node) { return subIS_TX(intData(n)[0], x, node); }
Value* subRM_TX(Value* m, Value* x, PcNode* node) {
  IntCopy k(m);
  return subIM_TX(k.m, x, node);
}
Value* subTX_RS(Value* x, Value* s, PcNode* node) { return sumIS_TX(wrapNeg(truncatedCount(s)), x, node); }
Value* subTX_IS(Value* x, Value* n, PcNode* node) { return sumIS_TX(wrapNeg(intData(n)[0]), x, node); }

Value* mpyTX_RS(Value* x, Value* s, PcNode* node) { return mpyInteger_TX(truncatedCount(s), x, node); }
Value* mpyTX_IS(Value* x, Value* n, PcNode* node) { return mpyInteger_TX(intData(n)[0], x, node); }

// A number of the last class (range, byte, binary, big integer, multiprecision) with a string:
// one element acts as an integer scalar, several pair with the characters.
Value* sumNUM_TX(Value* a, Value* b, PcNode* node) {
  IntCopy k(a);
  if (k.m->len == 1) return sumIS_TX(intData(k.m)[0], b, node);
  return sumIM_TX(k.m, b, node);
}
Value* sumTX_NUM(Value* a, Value* b, PcNode* node) { return sumNUM_TX(b, a, node); }

Value* subNUM_TX(Value* a, Value* b, PcNode* node) {
  IntCopy k(a);
  if (k.m->len == 1) return subIS_TX(intData(k.m)[0], b, node);
  return subIM_TX(k.m, b, node);
}

// Every code minus the number; several numbers pair as the integer-matrix difference does.
Value* subTX_NUM(Value* a, Value* b, PcNode* node) {
  IntCopy k(b);
  const int32_t* v = intData(k.m);
  if (k.m->len == 1) return sumIS_TX(wrapNeg(v[0]), a, node);
  if (k.m->len == a->len)
    return codesToString(a->len, [&](uint32_t i) { return wrapSub(codeAt(a, i), v[i]); }, node);
  if (a->len == 1)
    return codesToString(k.m->len, [&](uint32_t i) { return wrapSub(codeAt(a, 0), v[i]); }, node);
  error_undef_opr2(node, a, b, OPR_SUB);
}

// A count given by a number of the last class must be one positive integer.
Value* mpyNUM_TX(Value* a, Value* b, PcNode* node) {
  int n = 0;
  if (a->l2type == L2_RANGE || !extract_integer(a, &n) || n <= 0) error_undef_opr2(node, a, b, OPR_MPY);
  return mpyInteger_TX(n, b, node);
}
Value* mpyTX_NUM(Value* a, Value* b, PcNode* node) {
  int n = 0;
  if (b->l2type == L2_RANGE || !extract_integer(b, &n) || n <= 0) error_undef_opr2(node, a, b, OPR_MPY);
  return mpyInteger_TX(n, a, node);
}

}  // namespace arith
