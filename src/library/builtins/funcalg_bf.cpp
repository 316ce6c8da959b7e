// Function algebra values: their records and the bodies that evaluate the operands at the
// argument and combine the results with the ordinary operators.
#include "library/builtins/funcalg.h"
#include <initializer_list>
#include "runtime/arith/operator_entries.h"
#include "runtime/frames/bfcall.h"
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/frames/calls.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/builtin_runtime.h"
#include "core/symbols.h"
#include "values/concat.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/pools.h"
#include "values/setmember.h"

namespace {

// The attribute names are shared by every value of a family, made once.
Vector* namesOf(std::initializer_list<const char*> names, Vector** cache) {
  // The caller's static pointer is the cache: the first call fills it and later calls ignore
  // names. Since each value of the family points to this one vector, it must not be changed or
  // freed through any of them.
  if (!*cache) {
    *cache = newVector(static_cast<uint32_t>(names.size()));
    for (const char* n : names) addIndexVectorElement(*cache, findFieldIndexByStr(n));
  }
  return *cache;
}
Vector* pairNames() {
  static Vector* names = nullptr;
  return namesOf({"op1", "op2"}, &names);
}
Vector* oneName() {
  static Vector* names = nullptr;
  return namesOf({"op1"}, &names);
}
Vector* listName() {
  static Vector* names = nullptr;
  return namesOf({"op"}, &names);
}

// Builds the record shared by all the operators: one input x, the body to run, and the operands as
// attribute values. Their order must match both the names and the indices the body passes to
// operand().
Value* newAlgebraMat(const char* name, BfBody body, Vector* names, std::initializer_list<Value*> operands) {
  Bfunc* f = newBfuncRecord();
  f->name = findSymbolIndex(name);
  f->is_volatile = 0;
  f->body = body;
  f->ninputs = 1;
  f->ownsInputs = 1;
  f->inputs = newVar(findSymbolIndex("x"), theEmptyMat());
  f->maintainer = nullptr;
  f->nparams = 0;
  f->attrNames = names;
  f->attrValues = newVector(static_cast<uint32_t>(operands.size()));
  for (Value* op : operands) appendMatVecEntry(f->attrValues, op);
  return newBfMat(f);
}

Value* operand(Vector* attrs, uint32_t k) { return static_cast<Value*>(elementAt(attrs, k)); }

// A temporary link on the argument while the operands run, so that an operand returning the
// argument itself never frees it when its result is released; it goes also when an error
// unwinds.
struct Shield {
  Value* m;
  // The link is added by hand and taken back by dropHold, which lowers the count without freeing;
  // x stays its caller's to release.
  explicit Shield(Value* v) : m(v) { m->status += MAT_LINK; }
  ~Shield() { dropHold(m); }
  // A copy would drop in its destructor a link it never took.
  Shield(const Shield&) = delete;
  Shield& operator=(const Shield&) = delete;
};

// Releases the partial results, keeping the combined result alive when it is one of them.
Value* done(Value* r, Value* u, Value* v) {
  // The operator may hand back u or v as its result, so r is linked before they are released and
  // unlinked afterwards. When both operands returned x itself, the Shield in the calling body
  // keeps these releases from freeing it.
  r->status += MAT_LINK;
  releaseMat(u);
  if (v) releaseMat(v);
  dropHold(r);
  return r;
}

using Combine = Value* (*)(Value*, Value*, PcNode*);

// Evaluates op1, then op2, at the same x and combines the results with C. For a sum of the plain
// values 3 and 4 at x = 2 the operands give 6 and 8, and C gives 14.
template <Combine C>
Value* pairBody(Value* x, Vector* attrs, PcNode* node) {
  Shield hold(x);
  Value* u = applyOperandTo(operand(attrs, 0), x, node);
  // The link keeps u alive while the second operand runs, which may execute arbitrary user code.
  u->status += MAT_LINK;
  Value* v;
  try {
    v = applyOperandTo(operand(attrs, 1), x, node);
  } catch (...) {
    // The extra link goes first, as otherwise releaseMat would only take that link off and leave u
    // behind.
    dropHold(u);
    releaseMat(u);
    throw;
  }
  // From here u carries just the links it came with, so C and done treat it like v.
  dropHold(u);
  Value* r;
  try {
    r = C(u, v, node);
  } catch (...) {
    releaseMat(u);
    releaseMat(v);
    throw;
  }
  return done(r, u, v);
}

Value* fplus_bf(Value* x, Vector* attrs, PcNode* node) { return pairBody<getMatSum>(x, attrs, node); }
Value* fminus_bf(Value* x, Vector* attrs, PcNode* node) { return pairBody<getMatSub>(x, attrs, node); }
Value* famu_bf(Value* x, Vector* attrs, PcNode* node) { return pairBody<getMatProduct>(x, attrs, node); }
Value* fadv_bf(Value* x, Vector* attrs, PcNode* node) { return pairBody<getMatSlash>(x, attrs, node); }

Value* fneg_bf(Value* x, Vector* attrs, PcNode* node) {
  Shield hold(x);
  Value* u = applyOperandTo(operand(attrs, 0), x, node);
  Value* r;
  try {
    r = getMatNeg(u, node);
  } catch (...) {
    releaseMat(u);
    throw;
  }
  return done(r, u, nullptr);
}

Value* fcomp_bf(Value* x, Vector* attrs, PcNode* node) {
  Shield hold(x);
  // The inner operand, op2, runs first and its result is the argument of op1: with the plain
  // values 3 and 4 at x = 2, v is 8 and the result 24. If op1 returns v itself, done keeps it
  // alive.
  Value* v = applyOperandTo(operand(attrs, 1), x, node);
  Value* r;
  try {
    r = applyOperandTo(operand(attrs, 0), v, node);
  } catch (...) {
    releaseMat(v);
    throw;
  }
  return done(r, v, nullptr);
}

Value* fintersect_bf(Value* x, Vector* attrs, PcNode* node) {
  // The second set is asked only when x is in the first, so an error its test might raise does not
  // occur for an x already ruled out.
  bool in = memberOfSet(x, operand(attrs, 0), node) && memberOfSet(x, operand(attrs, 1), node);
  return in ? theTrueMat() : theFalseMat();
}

Value* funion_bf(Value* x, Vector* attrs, PcNode* node) {
  // Here the second set is asked only when x is not in the first.
  bool in = memberOfSet(x, operand(attrs, 0), node) || memberOfSet(x, operand(attrs, 1), node);
  return in ? theTrueMat() : theFalseMat();
}

// ---- rows and columns of functions ----

enum class Mode { Real, Complex, String };

// The kinds that join a real result: integer matrices, ranges, reals, bytes and binaries.
bool isRealBlock(const Value* m) {
  switch (m->l2type) {
    case L2_INT_MATRIX: case L2_RANGE: case L2_REAL_MATRIX: case L2_REAL_SCALAR:
    case L2_BYTE_MATRIX: case L2_BINARY_MATRIX:
      return true;
    default:
      return false;
  }
}
// A real scalar is one element, whatever shape its record carries.
uint32_t rowsOf(const Value* m) { return m->l2type == L2_REAL_SCALAR ? 1 : m->nrows; }
uint32_t colsOf(const Value* m) {
  if (m->l2type == L2_REAL_SCALAR) return 1;
  // A string counts its characters as columns, so joined strings add up their lengths.
  return m->l2type == L2_STRING ? m->len : m->ncols;
}

// The results of every element of the literal's list at x, each linked into a new list.
struct Results {
  Value* list;
  explicit Results(uint32_t n) : list(newListMat(n ? n : 1)) {}
  ~Results() { releaseMat(list); }
  Results(const Results&) = delete;
  Results& operator=(const Results&) = delete;
  Value* add(Value* r) {
    // The link keeps each result alive until the list is released, also when a later operand
    // throws. There is no check of room, so add may run only once per element.
    listData(list)[list->len++] = linkMat(r);
    return r;
  }
};

// Evaluates the elements in order, checks each against the shape so far, and joins them at the
// end. The first result sets the mode and the starting shape; Vertical decides which dimension
// grows.
template <bool Vertical>
Value* functionLiteralBody(Value* x, Vector* attrs, PcNode* node) {
  Value* elements = operand(attrs, 0);
  const uint32_t n = elements->len;
  Shield hold(x);
  // Declared after hold and so destroyed before it: links the list has on x are gone before the
  // Shield lets x go.
  Results results(n);
  Value* r0 = results.add(applyOperandTo(listData(elements)[0], x, node));
  Mode mode;
  uint32_t rows, cols;
  if (isRealBlock(r0)) {
    mode = Mode::Real;
    rows = rowsOf(r0);
    cols = colsOf(r0);
  } else if (isComplex(r0)) {
    mode = Mode::Complex;
    rows = r0->l2type == L2_COMPLEX_SCALAR ? 1 : r0->nrows;
    cols = r0->ncols;
  } else if (r0->l2type == L2_STRING && !Vertical) {
    // Strings join side by side only; as the first result of a column they fall through to the
    // type error.
    mode = Mode::String;
    rows = 1;
    cols = r0->len;
  } else {
    error_mat_element_type(node, r0);
  }
  for (uint32_t i = 1; i < n; ++i) {
    Value* ri = results.add(applyOperandTo(listData(elements)[i], x, node));
    bool fits;
    if (mode == Mode::String) fits = ri->l2type == L2_STRING;
    else if (mode == Mode::Complex) fits = ri->l2type <= L2_COMPLEX_MATRIX;
    else fits = isRealBlock(ri) || isComplex(ri);
    // The dimension across the join must agree. Results of 2 x 3 and 2 x 1 fit in a row, giving 2
    // x 4, but not in a column, where 3 and 1 columns differ.
    const uint32_t fixedNow = Vertical ? cols : rows;
    const uint32_t fixedRi = Vertical ? colsOf(ri) : rowsOf(ri);
    if (mode != Mode::String && fits) fits = fixedRi == fixedNow;
    if (!fits) error_mat_building(node, ri, static_cast<int>(cols));
    // One complex result makes the whole literal complex for good; real results collected earlier
    // stay real in the list, so the complex joins receive a mixed list.
    if (mode == Mode::Real && isComplex(ri)) mode = Mode::Complex;
    if (Vertical) rows += rowsOf(ri);
    else cols += colsOf(ri);
  }
  // String mode cannot get here with Vertical set, so two cases are enough.
  if (Vertical) return mode == Mode::Complex ? vCatCompMats(results.list, rows, cols) : vCatRealMats(results.list, rows, cols);
  switch (mode) {
    case Mode::String: return catstrings(results.list, cols);
    case Mode::Complex: return rows == 1 ? hCatCompRows(results.list, cols) : hCatCompMats(results.list, rows, cols);
    default: return rows == 1 ? hCatRealRows(results.list, cols) : hCatRealMats(results.list, rows, cols);
  }
}

Value* funcvec_bf(Value* x, Vector* attrs, PcNode* node) { return functionLiteralBody<false>(x, attrs, node); }
Value* funcmat_bf(Value* x, Vector* attrs, PcNode* node) { return functionLiteralBody<true>(x, attrs, node); }

// These kinds answer membership in applyOperandTo; a set kind left out would be multiplied by x
// instead.
bool isSetKind(const Value* m) {
  switch (m->l2type) {
    case L2_FINITE_SET: case L2_SET: case L2_INTERVAL: case L2_CLASS: case L2_COND_CLASS:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The kind of op decides, and the product is the fallback for whatever is neither function nor
// set. op is the left factor there, which matters for matrices.
Value* applyOperandTo(Value* op, Value* x, PcNode* node) {
  if (op->l2type == L2_BFUNC) return callBf(bfOf(op), x, node);
  if (op->l2type == L2_UFUNC) return callUfValue(op, x, node);
  if (isSetKind(op)) return memberOfSet(x, op, node) ? theTrueMat() : theFalseMat();
  return getMatProduct(op, x, node);
}

// In each of these the first argument becomes op1 and the second op2; for the difference, quotient
// and composition, swapping them changes the result.
Value* newFPlusBfMat(Value* a, Value* b) { return newAlgebraMat("funcsum", fplus_bf, pairNames(), {a, b}); }
Value* newFMinusBfMat(Value* a, Value* b) { return newAlgebraMat("funcsub", fminus_bf, pairNames(), {a, b}); }
Value* newFNegBfMat(Value* a) { return newAlgebraMat("funcneg", fneg_bf, oneName(), {a}); }
Value* newFCompBfMat(Value* a, Value* b) { return newAlgebraMat("funccomp", fcomp_bf, pairNames(), {a, b}); }
Value* newFAmuBfMat(Value* a, Value* b) { return newAlgebraMat("funcamu", famu_bf, pairNames(), {a, b}); }
Value* newFAdvBfMat(Value* a, Value* b) { return newAlgebraMat("funcadv", fadv_bf, pairNames(), {a, b}); }
Value* newFIntersectBfMat(Value* a, Value* b) {
  return newAlgebraMat("intersect", fintersect_bf, pairNames(), {a, b});
}
Value* newFUnionBfMat(Value* a, Value* b) { return newAlgebraMat("union", funion_bf, pairNames(), {a, b}); }
// The whole list is a single operand, so the number of elements is read from the list and not from
// the attributes.
Value* newFVecBfMat(Value* list) { return newAlgebraMat("funcvec", funcvec_bf, listName(), {list}); }
Value* newFMatBfMat(Value* list) { return newAlgebraMat("funcmat", funcmat_bf, listName(), {list}); }
