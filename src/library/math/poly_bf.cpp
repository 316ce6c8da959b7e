// The poly builtin: a polynomial whose ascending coefficients are its parameter "coeff".
#include <cstdint>
#include "core/symbols.h"
#include "runtime/frames/errors.h"
#include "library/math/elementary_bf.h"
#include "values/construct.h"
#include "values/payload.h"
#include "values/convert.h"
#include "values/pools.h"
#include "kernels/elements/vecelem.h"
#include "values/vector.h"

namespace {

// Evaluates a polynomial element by element, with one body for real coefficients and another for
// complex ones. The coefficients sit in attribute 0, and the function record's body pointer must
// match their kind, because each body reads them in its own layout without checking. Spawning and
// setting therefore choose the body together with the coefficients. Both bodies work on a copy of
// the argument, which the kernels overwrite with the results.
Value* coeffOf(Vector* attrs) { return static_cast<Value*>(elementAt(attrs, 0)); }

bool isComplex(const Value* m) {
  return m->l2type == L2_COMPLEX_SCALAR || m->l2type == L2_COMPLEX_MATRIX;
}

// The kinds that read as real numbers through a copy.
bool convertsToReal(uint8_t k) {
  return k == L2_INT_MATRIX || k == L2_RANGE || k == L2_INT_SCALAR || k == L2_BYTE_MATRIX ||
         k == L2_BINARY_MATRIX;
}

// A complex copy of a complex value, or of a real one with zero imaginary parts; null for
// other kinds.
Value* complexCopy(Value* x) {
  if (isComplex(x)) {
    Value* out = allocCompMat(x->len, x->nrows, x->ncols);
    const double* xr = compParts(x)->re->rdata;
    const double* xi = compParts(x)->im->rdata;
    for (uint32_t k = 0, n = x->len; k < n; ++k) {
      compParts(out)->re->rdata[k] = xr[k];
      compParts(out)->im->rdata[k] = xi[k];
    }
    return out;
  }
  Value* r = nullptr;
  // r borrows x when it is already real and otherwise names a temporary copy; the release below
  // depends on telling the two apart.
  if (x->l2type == L2_REAL_SCALAR || x->l2type == L2_REAL_MATRIX) r = x;
  else if (convertsToReal(x->l2type)) r = convToDb(x);
  else return nullptr;
  Value* out = allocCompMat(r->len, r->nrows, r->ncols);
  for (uint32_t k = 0, n = r->len; k < n; ++k) {
    compParts(out)->re->rdata[k] = r->rdata[k];
    compParts(out)->im->rdata[k] = 0;
  }
  if (r != x) releaseMat(r);
  return out;
}

}  // namespace

Value* rePoly_bf(Value* x, Vector* attrs, PcNode* node) {
  Value* c = coeffOf(attrs);
  if (ISEMPTY(x)) error_bf_arg_domain(node, "poly");
  if (isComplex(x)) {
    // The kernel takes the point and leaves the value in the same two doubles, so it runs on a
    // copy and x keeps its elements.
    Value* out = complexCopy(x);
    double* re = compParts(out)->re->rdata;
    double* im = compParts(out)->im->rdata;
    for (uint32_t k = 0, n = out->len; k < n; ++k) rePolyValIm(c->len, c->rdata, &re[k], &im[k]);
    return out;
  }
  Value* out = nullptr;
  if (x->l2type == L2_REAL_SCALAR || x->l2type == L2_REAL_MATRIX) out = cloneRM(x);
  else if (convertsToReal(x->l2type)) out = convToDb(x);
  else error_bf_arg_domain(node, "poly");
  // With coefficients 1, 2, 3 an element 2 becomes 1 + 2*2 + 3*4 = 17.
  for (uint32_t k = 0, n = out->len; k < n; ++k) rePolyValRe(c->len, c->rdata, &out->rdata[k]);
  return out;
}

static Value* imPoly_bf(Value* x, Vector* attrs, PcNode* node) {
  Value* c = coeffOf(attrs);
  if (ISEMPTY(x)) error_bf_arg_domain(node, "poly");
  // Real arguments are widened too, since complex coefficients can give a complex value at a real
  // point; a null copy means a kind that cannot be read as numbers.
  Value* out = complexCopy(x);
  if (!out) error_bf_arg_domain(node, "poly");
  const double* cr = compParts(c)->re->rdata;
  const double* ci = compParts(c)->im->rdata;
  double* re = compParts(out)->re->rdata;
  double* im = compParts(out)->im->rdata;
  for (uint32_t k = 0, n = out->len; k < n; ++k) imPolyValIm(c->len, cr, ci, &re[k], &im[k]);
  return out;
}

namespace {
Bfunc* buildPoly(const BfListing& line) {
  Bfunc* f = buildListedBf(line);
  f->nparams = 1;
  f->attrNames = newVector(1);
  addIndexVectorElement(f->attrNames, findFieldIndexByStr("coeff"));
  appendMatVecEntry(f->attrValues, theTrueMat());
  return f;
}

Bfunc* spawnPoly(Bfunc* bf, Vector* parmvec) {
  if (!parmvec || parmvec->count != 1) return nullptr;
  BfBody body = imPoly_bf;
  // Complex coefficients skip adjustParmvec and keep the complex body; others must come out of it
  // as a real scalar or matrix.
  if (!isComplex(static_cast<Value*>(elementAt(parmvec, 0)))) {
    if (!adjustParmvec(parmvec, 1)) return nullptr;
    // Read from the vector again, so that the test sees the entry as adjustParmvec left it.
    uint8_t k = static_cast<Value*>(elementAt(parmvec, 0))->l2type;
    if (k != L2_REAL_SCALAR && k != L2_REAL_MATRIX) return nullptr;
    body = rePoly_bf;
  }
  Bfunc* f = newBfuncRecord();
  COPY_BF_COMMON(f, bf);
  // Set after the common fields are copied, so that the copy cannot replace the chosen body.
  f->body = body;
  f->attrValues = parmvec;
  return f;
}

Bfunc* setPoly(Bfunc* bf, Value* value, index_t fieldindex) {
  if (!value || !bf->attrNames || fieldindex != indexAt(bf->attrNames, 0)) return nullptr;
  if (isComplex(value)) {
    updateMatVecEntry(bf->attrValues, 0, value);
    // Changed along with the coefficients: the real body would read a complex value through rdata
    // instead of its two parts.
    bf->body = imPoly_bf;
    return bf;
  }
  Value* v = value;
  // Integer, range and byte kinds are stored as doubles, the form in which rePoly_bf reads its
  // coefficients.
  if (convertsToReal(value->l2type)) v = convToDb(value);
  else if (value->l2type != L2_REAL_SCALAR && value->l2type != L2_REAL_MATRIX) return nullptr;
  updateMatVecEntry(bf->attrValues, 0, v);
  bf->body = rePoly_bf;
  return bf;
}
}  // namespace

const BfMaintainerSteps poly_bf_maintainer = {buildPoly, spawnPoly, setPoly};
