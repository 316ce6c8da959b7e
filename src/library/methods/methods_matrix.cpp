// Row and column operations (swap, scale, add a multiple), reshape and substitute of real and
// complex matrices, in the place that holds them.
#include <utility>
#include "core/errors.h"
#include "runtime/eval/index_eval.h"
#include "library/methods/methods.h"
#include "frontend/tree.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/payload.h"
#include "values/pools.h"
#include "values/setmember.h"

namespace {

// The real parts a row operation changes: the value itself, or both parts of a complex value.
template <class Fn>
void eachPart(Value* v, Fn fn) {
  if (v->l2type == L2_COMPLEX_SCALAR || v->l2type == L2_COMPLEX_MATRIX) {
    fn(compParts(v)->re);
    fn(compParts(v)->im);
  } else {
    fn(v);
  }
}

// The selected positions along a line of n elements (all of them without a selection).
template <class Visit>
void eachSelected(Value* sel, uint32_t n, Visit visit) {
  if (!sel) {
    for (uint32_t k = 0; k < n; ++k) visit(k);
    return;
  }
  forEachPosition(sel, [&](uint32_t, uint32_t pos) {
    if (pos < n) visit(pos);
  });
}

enum class LineOp { Swap, Scale, Add };

struct LineArgs {
  uint32_t i = 0, j = 0;  // 0-based lines
  double s = 0;
  Value* sel = nullptr;
};

// Evaluates and checks the leading arguments in order, then the selection (when given).
// Rows: lines are rows (bound nrows), the selection runs along the columns.
template <LineOp Op>
LineArgs lineArgs(MethodCall& c, const char* name, uint32_t bound, uint32_t across) {
  uint32_t lead = Op == LineOp::Add ? 3 : 2;
  Value* v[3] = {};
  for (uint32_t k = 0; k < lead; ++k) v[k] = c.arg(k);
  LineArgs a;
  int i = 0, j = 0;
  bool ok = extract_integer(v[0], &i) == 1 && i >= 1 && static_cast<uint32_t>(i) <= bound;
  int bad = ok ? 0 : 1;
  if (!bad && Op != LineOp::Scale) {
    ok = extract_integer(v[1], &j) == 1 && j >= 1 && static_cast<uint32_t>(j) <= bound;
    if (!ok) bad = 2;
  }
  uint32_t sk = Op == LineOp::Scale ? 1 : Op == LineOp::Add ? 2 : 0;
  if (!bad && Op != LineOp::Swap && extract_RS(v[sk], &a.s) != 1) bad = static_cast<int>(sk) + 1;
  for (uint32_t k = 0; k < lead; ++k) releaseMat(v[k]);
  if (bad) error_bf_argk_domain(c.recvNode, name, bad);
  a.i = static_cast<uint32_t>(i - 1);
  a.j = Op == LineOp::Scale ? a.i : static_cast<uint32_t>(j - 1);
  if (c.nargs() > lead) {
    int max = 0;
    a.sel = chkEvalIndxMat(c.argNode(lead), across, &max);
  }
  return a;
}

bool unchanged(LineOp op, const LineArgs& a) {
  switch (op) {
    case LineOp::Swap: return a.i == a.j;
    case LineOp::Scale: return a.s == 1;
    case LineOp::Add: return a.s == 0;
  }
  return false;
}

// Element (line, k) of row-major storage: rows are lines for row operations.
template <bool Rows>
double& at(Value* m, uint32_t line, uint32_t k) {
  return Rows ? m->rdata[size_t(line) * m->ncols + k] : m->rdata[size_t(k) * m->ncols + line];
}

template <LineOp Op, bool Rows>
Value* lineMethod(MethodCall& c, const char* name) {
  uint32_t bound = Rows ? c.recv->nrows : c.recv->ncols;
  uint32_t across = Rows ? c.recv->ncols : c.recv->nrows;
  LineArgs a = lineArgs<Op>(c, name, bound, across);
  if (unchanged(Op, a)) {
    releaseMat(a.sel);
    return c.recv;
  }
  Value* r;
  try {
    InPlace p(c);
    Value* v = p.value();
    uint32_t lines = Rows ? v->nrows : v->ncols, n = Rows ? v->ncols : v->nrows;
    // An argument may have reshaped the receiver: lines past its end are left alone.
    if (a.i < lines && a.j < lines) {
      eachPart(v, [&](Value* part) {
        eachSelected(a.sel, n, [&](uint32_t k) {
          double& x = at<Rows>(part, a.i, k);
          switch (Op) {
            case LineOp::Swap: std::swap(x, at<Rows>(part, a.j, k)); break;
            case LineOp::Scale: x *= a.s; break;
            case LineOp::Add: x += a.s * at<Rows>(part, a.j, k); break;
          }
        });
      });
    }
    r = p.commit();
  } catch (...) {
    releaseMat(a.sel);
    throw;
  }
  releaseMat(a.sel);
  return r;
}

// A whole number from an evaluated argument, else argument k's domain error.
int intArg(MethodCall& c, Value* v, int k) {
  int n;
  if (extract_integer(v, &n) != 1) {
    releaseMat(v);
    error_bf_argk_domain(c.recvNode, "reshape", k);
  }
  releaseMat(v);
  return n;
}

void setShape(Value* v, uint32_t rows, uint32_t cols) {
  eachPart(v, [&](Value* part) {
    part->nrows = rows;
    part->ncols = cols;
  });
  v->nrows = rows;
  v->ncols = cols;
}

// The new shape m x n of the receiver, checked; false when nothing is to change.
void reshapeArgs(MethodCall& c, bool two, uint32_t* rows, uint32_t* cols) {
  Value* a = c.arg(0);
  Value* b = two ? c.arg(1) : nullptr;
  int m = intArg(c, a, 1);
  if (!two) {
    if (m < 0 || static_cast<uint32_t>(m) != c.recv->len) error_bf_argk_domain(c.recvNode, "reshape", 1);
    *rows = c.recv->len;
    *cols = 1;
    return;
  }
  int n = intArg(c, b, 2);
  // Negative sizes whose product matches would pass the length check; they are no shape.
  if (m < 0) error_bf_argk_domain(c.recvNode, "reshape", 1);
  if (n < 0) error_bf_argk_domain(c.recvNode, "reshape", 2);
  int64_t product = int64_t(m) * n;
  if (product != c.recv->len)
    error_bf_args_len_nomatch(c.recvNode, "reshape", static_cast<int>(product > INT32_MAX ? INT32_MAX : product),
                              static_cast<int>(c.recv->len));
  *rows = static_cast<uint32_t>(m);
  *cols = static_cast<uint32_t>(n);
}

template <bool Two>
Value* reshapeDense(MethodCall& c) {
  uint32_t rows, cols;
  reshapeArgs(c, Two, &rows, &cols);
  // The empty value is shared by everything: it keeps its shape.
  if (c.recv->len == 0 || (c.recv->nrows == rows && c.recv->ncols == cols)) return c.recv;
  InPlace p(c);
  Value* v = p.value();
  if (v->len == static_cast<uint64_t>(rows) * cols) setShape(v, rows, cols);
  return p.commit();
}

template <bool Two>
Value* reshapeRange(MethodCall& c) {
  uint32_t rows, cols;
  reshapeArgs(c, Two, &rows, &cols);
  if (c.recv->nrows == rows) return c.recv;
  InPlace p(c);
  Value* v = p.value();
  if (v->len != static_cast<uint64_t>(rows) * cols) return p.commit();
  if (rows == 1 || cols == 1) {
    setShape(v, rows, cols);
  } else {
    Value* d = convToDb(v);
    setShape(d, rows, cols);
    p.put(d);
  }
  return p.commit();
}

}  // namespace

Value* mat_field_swaprows_rcm(MethodCall& c) { return lineMethod<LineOp::Swap, true>(c, "swaprows"); }
Value* mat_field_swapcolumns_rcm(MethodCall& c) { return lineMethod<LineOp::Swap, false>(c, "swapcolumns"); }
Value* mat_field_scalerows_rcm(MethodCall& c) { return lineMethod<LineOp::Scale, true>(c, "scalerows"); }
Value* mat_field_scalecolumns_rcm(MethodCall& c) { return lineMethod<LineOp::Scale, false>(c, "scalecolumns"); }
Value* mat_field_addrows_rcm(MethodCall& c) { return lineMethod<LineOp::Add, true>(c, "addrows"); }
Value* mat_field_addcolumns_rcm(MethodCall& c) { return lineMethod<LineOp::Add, false>(c, "addcolumns"); }

Value* mat_field_reshape_rm(MethodCall& c) { return reshapeDense<false>(c); }
Value* mat_field_reshape2_rm(MethodCall& c) { return reshapeDense<true>(c); }
Value* mat_field_reshape_rng(MethodCall& c) { return reshapeRange<false>(c); }
Value* mat_field_reshape2_rng(MethodCall& c) { return reshapeRange<true>(c); }

Value* mat_field_substitute_rm(MethodCall& c) {
  Value* pattern = c.arg(0);
  Value* sv = c.arg(1);
  double s;
  bool ok = extract_RS(sv, &s) == 1;
  releaseMat(sv);
  if (!ok) {
    releaseMat(pattern);
    error_bf_argk_domain(c.recvNode, "substitute", 2);
  }
  Value* r;
  try {
    InPlace p(c);
    Value* v = p.value();
    unsigned k = pattern->l2type;
    if (k == L2_REAL_MATRIX) d_subs_rm(v, pattern, s);
    else if (k == L2_REAL_SCALAR) d_subs_rs(v, pattern, s);
    else if (k == L2_INTERVAL) d_subs_itv(v, pattern, s);
    else if (k == L2_FINITE_SET || k > L2_PROCESSED) d_subs_set(v, pattern, s);
    else {
      Value* d = convToDb(pattern);
      d_subs_rm(v, d, s);
      releaseMat(d);
    }
    r = p.commit();
  } catch (...) {
    releaseMat(pattern);
    throw;
  }
  releaseMat(pattern);
  return r;
}
