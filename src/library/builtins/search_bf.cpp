// The searching builtins find, findall and substitute: the kernel is chosen by the kinds of
// the value searched and the value sought.
#include <cmath>
#include "library/support/bfargs.h"
#include "library/builtins/collection_bf.h"
#include "kernels/sorting/search_kernels.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/convert.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/setmember.h"

namespace {

// Answers searches for positions and replaces values, picking a kernel in two steps: first by the
// kind of the value searched, then by the kind of the value sought. Both find and findall unpack
// their pair in search, which asks searchFor for a function and hands it the pair; they differ
// only in the all flag. A find without a pair lists the non-zero elements instead. Substitution
// reads the new value first, then has the replacing done on a copy. The error calls do not return,
// so the paths that end in one need no result.
const double* rePart(Value* m) { return compParts(m)->re->rdata; }
const double* imPart(Value* m) { return compParts(m)->im->rdata; }

// The argument count as the count messages give it: none for no argument.
int givenCount(Value* args) { return ISEMPTY(args) ? 0 : static_cast<int>(bfArgCount(args)); }

// Positions of the non-zero elements.
Value* nonZeros(Value* x, PcNode* node) {
  // An empty value of these kinds gives the empty matrix even if the switch has no case for its
  // kind. L2_NULL is kept out, so it reaches the domain error.
  if (x->len == 0 && x->l2type != L2_NULL && x->l2type <= L2_COMPLEX_MATRIX) return theEmptyMat();
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: return i_seq_search_nz(intData(x), x->len);
    // A range holds only its start and step, so the kernel gets those and the length instead of an
    // element array.
    case L2_RANGE: return r_seq_search_nz(x->rdata[0], x->rdata[1], x->len);
    case L2_REAL_MATRIX: case L2_PROCESSED: case L2_REAL_SCALAR: return d_seq_search_nz(x->rdata, x->len);
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: return b_seq_search_nz(byteData(x), x->len);
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: return c_seq_search_nz(rePart(x), imPart(x), x->len);
    // Lists end here too, so find on a list of one or three items is a domain error.
    default: error_bf_arg_domain(node, "find");
  }
}

// What the sought value is, for the numeric searched kinds.
enum Sought { S_INT, S_REAL, S_BYTE, S_ITV, S_SET, S_OTHER };

// Only scalar integers and reals count as numbers here: an integer or real matrix is S_OTHER and
// goes to the general set search.
Sought soughtKind(const Value* v) {
  switch (v->l2type) {
    case L2_INT_SCALAR: return S_INT;
    case L2_REAL_SCALAR: return S_REAL;
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: return S_BYTE;
    case L2_INTERVAL: return S_ITV;
    case L2_FINITE_SET: return S_SET;
    default: return S_OTHER;
  }
}

// The sought number as a double: an integer, a real, or the first byte.
double soughtDouble(Value* v, Sought s) {
  // Call it only for S_INT, S_REAL or S_BYTE, since whatever is not the first two is read as
  // bytes. Integers and bytes widen to double without loss.
  return s == S_INT ? intData(v)[0] : s == S_REAL ? v->rdata[0] : byteData(v)[0];
}

// A number sought among bytes matches only an element equal to all of it, as in membership:
// 258 is not the byte 2. Whether it is such an element's.
bool wholeWithin(double v, double lo, double hi) { return v >= lo && v <= hi && v == std::trunc(v); }

Value* searchInts(Value* x, Value* v, bool all, PcNode* node) {
  const int32_t* a = intData(x);
  switch (soughtKind(v)) {
    case S_INT: return i_seq_search(a, x->len, intData(v)[0], all);
    case S_REAL: {
      // A real number sought among integers is cut toward zero (2.7 finds 2); one past every
      // integer, or NaN, finds nothing.
      const double t = std::trunc(v->rdata[0]);
      // The bounds are tested after the cut, so 2147483647.9 still seeks 2147483647. The test is
      // written as a negation so that NaN, which fails both comparisons, returns here; casting
      // such a value to int32_t would be undefined.
      if (!(t >= -2147483648.0 && t <= 2147483647.0)) return theEmptyMat();
      return i_seq_search(a, x->len, static_cast<int32_t>(t), all);
    }
    case S_BYTE: return i_seq_search(a, x->len, byteData(v)[0], all);
    case S_ITV: return i_search_itv(a, x->len, v, all);
    case S_SET: return i_search_set(a, x->len, v, all);
    default: return i_search_gset(a, x->len, v, all, node);
  }
}

// Unlike searchInts, this does not cut a real number sought: 2.7 reaches the kernel as 2.7.
Value* searchRange(Value* x, Value* v, bool all, PcNode* node) {
  const double start = x->rdata[0], step = x->rdata[1];
  switch (Sought s = soughtKind(v)) {
    case S_INT: case S_REAL: case S_BYTE: return r_seq_search(start, step, x->len, soughtDouble(v, s), all);
    case S_ITV: return r_search_itv(start, step, x->len, v, all);
    case S_SET: return r_search_set(start, step, x->len, v, all);
    default: return r_search_gset(start, step, x->len, v, all, node);
  }
}

Value* searchReals(Value* x, Value* v, bool all, PcNode* node) {
  switch (Sought s = soughtKind(v)) {
    case S_INT: case S_REAL: case S_BYTE: return d_seq_search(x->rdata, x->len, soughtDouble(v, s), all);
    case S_ITV: return d_search_itv(x->rdata, x->len, v, all);
    case S_SET: return d_search_set(x->rdata, x->len, v, all);
    default: return d_search_gset(x->rdata, x->len, v, all, node);
  }
}

Value* searchBytes(Value* x, Value* v, bool all, PcNode* node) {
  const uint8_t* a = byteData(x);
  switch (soughtKind(v)) {
    case S_INT: case S_REAL: {
      double d = soughtDouble(v, soughtKind(v));
      // This must come before the cast, which is undefined for a double outside the byte range.
      // 2.7 finds nothing here, though among integers it would find 2.
      if (!wholeWithin(d, 0.0, 255.0)) return theEmptyMat();
      return b_seq_search(a, x->len, static_cast<uint8_t>(d), all);
    }
    case S_BYTE: return b_seq_search(a, x->len, byteData(v)[0], all);
    case S_ITV: return b_search_itv(a, x->len, v, all);
    case S_SET: return b_search_set(a, x->len, v, all);
    default: return b_search_gset(a, x->len, v, all, node);
  }
}

// A real number sought is the complex number with no imaginary part.
Value* searchComplex(Value* x, Value* v, bool all, PcNode* node) {
  // Tested first because soughtKind has no complex kind: the scalar would count as S_OTHER and go
  // to the general set search.
  if (v->l2type == L2_COMPLEX_SCALAR)
    return c_seq_search(rePart(x), imPart(x), x->len, rePart(v)[0], imPart(v)[0], all);
  switch (Sought s = soughtKind(v)) {
    case S_INT: case S_REAL: case S_BYTE: return c_seq_search(rePart(x), imPart(x), x->len, soughtDouble(v, s), 0.0, all);
    default: break;
  }
  if (v->l2type == L2_FINITE_SET) return c_search_set(rePart(x), imPart(x), x->len, v, all);
  // Intervals also end here, as the complex kinds have no interval search of their own.
  return c_search_gset(rePart(x), imPart(x), x->len, v, all, node);
}

Value* searchList(Value* x, Value* v, bool all, PcNode* node) {
  switch (v->l2type) {
    // These kinds go to the set search rather than being compared as items, so a set that is
    // itself an item of the list is not sought as one.
    case L2_FINITE_SET: case L2_INTERVAL: case L2_UFUNC: case L2_BFUNC:
      return m_search_gset(listData(x), x->len, v, all, node);
    default:
      return m_seq_search(listData(x), x->len, v, all);
  }
}

using SearchFn = Value* (*)(Value* x, Value* v, bool all, PcNode* node);

// The search of each searched kind; null where there is none.
SearchFn searchFor(const Value* x) {
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: return searchInts;
    case L2_RANGE: return searchRange;
    case L2_REAL_MATRIX: case L2_PROCESSED: case L2_REAL_SCALAR: return searchReals;
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: return searchBytes;
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: return searchComplex;
    case L2_LIST: case L2_VLIST: return searchList;
    default: return nullptr;
  }
}

Value* search(Value* args, bool all, PcNode* node, const char* name) {
  Value* x = listData(args)[0];
  Value* v = listData(args)[1];
  SearchFn fn = searchFor(x);
  // The kind is checked before the length, so an empty value of a kind with no search is still an
  // error. Past both checks, the search functions can count on at least one element.
  if (!fn) error_bf_arg_domain(node, name);
  if (x->len == 0) return theEmptyMat();
  return fn(x, v, all, node);
}

// ---- substitution ----

Value* substituteInts(Value* x, Value* key, Value* nv, PcNode* node) {
  int n;
  // The new value is read before the clone is made, so a refused one leaves no copy behind. The 2
  // is its index in the arguments, counted from 0.
  if (extract_integer(nv, &n) != 1) error_bf_argk_domain(node, "substitute", 2);
  Value* c = cloneMatrix(x);
  switch (key->l2type) {
    case L2_INT_SCALAR: return i_subs_is(c, key, n);
    case L2_INTERVAL: return i_subs_itv(c, key, n);
    case L2_INT_MATRIX: return i_subs_im(c, key, n);
    // Keys are not converted here, so a real scalar key goes to the set kernel too.
    default: return i_subs_set(c, key, n);
  }
}

Value* substituteReals(Value* x, Value* key, Value* nv, PcNode* node) {
  double d;
  if (!extract_RS(nv, &d)) error_bf_argk_domain(node, "substitute", 2);
  // This kernel gets x itself, so the clone is made only for the other keys.
  if (key->l2type == L2_REAL_SCALAR) return d_subs_rs_copy(x, key, d);
  Value* c = cloneRM(x);
  switch (key->l2type) {
    case L2_INTERVAL: return d_subs_itv(c, key, d);
    case L2_REAL_MATRIX: return d_subs_rm(c, key, d);
    default: break;
  }
  // This relies on the order of the kind numbers: those past L2_PROCESSED are treated as sets, and
  // the rest, such as an integer scalar, are converted to doubles below.
  if (key->l2type > L2_PROCESSED) return d_subs_set(c, key, d);
  Value* keys = convToDb(key);
  // The kernel changes c in place, so its result is not needed; the converted keys are temporary
  // and are released once it is done.
  d_subs_rm(c, keys, d);
  releaseMat(keys);
  return c;
}

Value* substituteComplex(Value* x, Value* key, Value* nv, PcNode* node) {
  double re, im;
  if (!extract_CS(nv, &re, &im)) error_bf_argk_domain(node, "substitute", 2);
  Value* c = cloneMatrix(x);
  switch (key->l2type) {
    case L2_REAL_SCALAR: case L2_REAL_MATRIX: return c_subs_rm(c, key, re, im);
    case L2_COMPLEX_SCALAR: return c_subs_cs(c, key, re, im);
    case L2_COMPLEX_MATRIX: return c_subs_cm(c, key, re, im);
    case L2_INTERVAL: return c_subs_itv(c, key, re, im);
    default: break;
  }
  // Complex and interval keys have already returned, so the order of the kind numbers decides only
  // for what is left.
  if (key->l2type > L2_PROCESSED) return c_subs_set(c, key, re, im);
  Value* keys = convToCM(key);
  c_subs_cm(c, keys, re, im);
  releaseMat(keys);
  return c;
}

}  // namespace

Value* find_bf(Value* args, Vector*, PcNode* node) {
  // A two-item list is always read as a value and what to seek in it, never as a list to scan for
  // non-zeros.
  if (isList(args) && args->len == 2) return search(args, false, node, "find");
  return nonZeros(args, node);
}

Value* findall_bf(Value* args, Vector*, PcNode* node) {
  if (!isList(args) || args->len != 2) error_bf_nargs(node, "findall", givenCount(args), 2);
  return search(args, true, node, "findall");
}

Value* subs_bf(Value* args, Vector*, PcNode* node) {
  if (!isList(args) || args->len != 3) error_bf_nargs(node, "substitute", givenCount(args), 3);
  Value* x = listData(args)[0];
  Value* key = listData(args)[1];
  Value* nv = listData(args)[2];
  // Complex values are taken out first, so the switch needs no case for them.
  if (isComplex(x)) return substituteComplex(x, key, nv, node);
  switch (x->l2type) {
    case L2_INT_MATRIX: case L2_INT_SCALAR: return substituteInts(x, key, nv, node);
    case L2_REAL_MATRIX: case L2_PROCESSED: case L2_REAL_SCALAR: return substituteReals(x, key, nv, node);
    // The new value is passed on unchecked, as it need not be a number here.
    case L2_LIST: case L2_VLIST: return l_subs(cloneMatrix(x), key, nv);
    default: error_bf_arg_domain(node, "substitute");
  }
}
