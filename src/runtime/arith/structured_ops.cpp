// Operator kernels of the upper, lower and symmetric kinds.
#include "runtime/arith/structured_ops.h"
#include <cmath>
#include "runtime/arith/numeric_kernels.h"
#include "core/errors.h"
#include "core/opcodes.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/pools.h"

namespace {

using Kernel = Value* (*)(Value*, Value*, PcNode*);

// A new real result recast as a structured kind over the same full storage, without a cache.
Value* marked(Value* m, L2Type kind) {
  m->l1type = L1_PF;
  m->l2type = kind;
  m->xdata = nullptr;
  return m;
}

// Whether (i, j) lies in the triangle that may hold non-zeros.
template <L2Type Kind>
constexpr bool inTriangle(uint32_t i, uint32_t j) {
  return Kind == L2_UPPER ? j >= i : j <= i;
}

struct Plus {
  double operator()(double x, double y) const { return x + y; }
};
struct Minus {
  double operator()(double x, double y) const { return x - y; }
};
struct Times {
  double operator()(double x, double y) const { return x * y; }
};
struct Divide {
  double operator()(double x, double y) const { return x / y; }
};

// Two values of one structured kind element by element; their orders must agree.
template <class Op, int Code>
Value* sameKindElements(Value* a, Value* b, PcNode* node) {
  if (a->nrows != b->nrows || a->ncols != b->ncols) error_size_nomatch(node, a, b, Code);
  Value* r = allocRealMat(a->len, a->nrows, a->ncols);
  Op op;
  for (uint32_t k = 0; k < a->len; ++k) r->rdata[k] = op(a->rdata[k], b->rdata[k]);
  return marked(r, static_cast<L2Type>(a->l2type));
}

// Product of two triangles of one side: C(i, k) += A(i, j) B(j, k) over the triangle only.
template <L2Type Kind>
Value* triangleProduct(Value* a, Value* b, PcNode* node) {
  if (a->ncols != b->nrows) error_size_nomatch(node, a, b, OPR_MPY);
  const uint32_t n = a->nrows;
  Value* c = Kind == L2_UPPER ? newUpperMat(n) : newLowerMat(n);
  for (uint32_t i = 0; i < n; ++i) {
    double* ci = c->rdata + size_t(i) * n;
    const uint32_t jlo = Kind == L2_UPPER ? i : 0, jhi = Kind == L2_UPPER ? n : i + 1;
    for (uint32_t j = jlo; j < jhi; ++j) {
      const double f = a->rdata[size_t(i) * n + j];
      const double* bj = b->rdata + size_t(j) * n;
      const uint32_t klo = Kind == L2_UPPER ? j : 0, khi = Kind == L2_UPPER ? n : j + 1;
      for (uint32_t k = klo; k < khi; ++k) ci[k] += f * bj[k];
    }
  }
  return c;
}

// D T for D m x n: row i of the result is the sum over j of D(i, j) times row j of T, the
// row restricted to the triangle.
template <L2Type Kind>
Value* denseTimesTriangle(Value* d, Value* t, PcNode* node) {
  const uint32_t n = t->nrows, m = d->nrows;
  if (d->ncols != n) error_size_nomatch(node, d, t, OPR_MPY);
  Value* c = allocRealMat_ini(d->len, m, n);
  for (uint32_t i = 0; i < m; ++i) {
    double* ci = c->rdata + size_t(i) * n;
    const double* di = d->rdata + size_t(i) * n;
    for (uint32_t j = 0; j < n; ++j) {
      const double f = di[j];
      const double* tj = t->rdata + size_t(j) * n;
      const uint32_t klo = Kind == L2_UPPER ? j : 0, khi = Kind == L2_UPPER ? n : j + 1;
      for (uint32_t k = klo; k < khi; ++k) ci[k] += f * tj[k];
    }
  }
  return c;
}

// T D for D n x p: row i of the result is the sum over the triangle's j of T(i, j) times row j
// of D; one column is a dot product per row.
template <L2Type Kind>
Value* triangleTimesDenseK(Value* t, Value* d, PcNode* node) {
  const uint32_t n = t->nrows, p = d->ncols;
  if (d->nrows != n) error_size_nomatch(node, t, d, OPR_MPY);
  Value* c = allocRealMat_ini(d->len, n, p);
  for (uint32_t i = 0; i < n; ++i) {
    const double* ti = t->rdata + size_t(i) * n;
    const uint32_t jlo = Kind == L2_UPPER ? i : 0, jhi = Kind == L2_UPPER ? n : i + 1;
    if (p == 1) {
      double s = 0.0;
      for (uint32_t j = jlo; j < jhi; ++j) s += ti[j] * d->rdata[j];
      c->rdata[i] = s;
      continue;
    }
    double* ci = c->rdata + size_t(i) * p;
    for (uint32_t j = jlo; j < jhi; ++j) {
      const double f = ti[j];
      const double* dj = d->rdata + size_t(j) * p;
      for (uint32_t k = 0; k < p; ++k) ci[k] += f * dj[k];
    }
  }
  return c;
}

// s T: s times the triangle's elements, zeros outside it (an infinite s must not turn them
// into NaN).
template <L2Type Kind>
Value* scaledTriangle(Value* t, double s) {
  const uint32_t n = t->nrows;
  Value* r = allocRealMat(t->len, n, n);
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < n; ++j) {
      const size_t k = size_t(i) * n + j;
      r->rdata[k] = inTriangle<Kind>(i, j) ? s * t->rdata[k] : 0.0;
    }
  return marked(r, Kind);
}

// D .* T for D of T's shape, a column (rows scaled) or a row (columns scaled); the triangle's
// kind with zeros outside it.
template <L2Type Kind>
Value* denseDotTriangle(Value* d, Value* t, PcNode* node, bool denseLeft) {
  const uint32_t n = t->nrows;
  enum { Full, Column, Row } shape;
  if (d->nrows == n && d->ncols == n) shape = Full;
  else if (d->nrows == n && d->ncols == 1) shape = Column;
  else if (d->nrows == 1 && d->ncols == n) shape = Row;
  else if (denseLeft) error_size_nomatch(node, d, t, OPR_DMU);
  else error_size_nomatch(node, t, d, OPR_DMU);
  Value* r = allocRealMat(t->len, n, n);
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < n; ++j) {
      const size_t k = size_t(i) * n + j;
      const double f = shape == Full ? d->rdata[k] : shape == Column ? d->rdata[i] : d->rdata[j];
      r->rdata[k] = inTriangle<Kind>(i, j) ? (denseLeft ? f * t->rdata[k] : t->rdata[k] * f) : 0.0;
    }
  return marked(r, Kind);
}

// The named kernels of the kind pairs.
Value* sumUPPER_UPPER(Value* a, Value* b, PcNode* n) { return sameKindElements<Plus, OPR_SUM>(a, b, n); }
Value* subUPPER_UPPER(Value* a, Value* b, PcNode* n) { return sameKindElements<Minus, OPR_SUB>(a, b, n); }
Value* dmuUPPER_UPPER(Value* a, Value* b, PcNode* n) { return sameKindElements<Times, OPR_DMU>(a, b, n); }
Value* mpyUPPER_UPPER(Value* a, Value* b, PcNode* n) { return triangleProduct<L2_UPPER>(a, b, n); }
Value* sumLOWER_LOWER(Value* a, Value* b, PcNode* n) { return sameKindElements<Plus, OPR_SUM>(a, b, n); }
Value* subLOWER_LOWER(Value* a, Value* b, PcNode* n) { return sameKindElements<Minus, OPR_SUB>(a, b, n); }
Value* dmuLOWER_LOWER(Value* a, Value* b, PcNode* n) { return sameKindElements<Times, OPR_DMU>(a, b, n); }
Value* mpyLOWER_LOWER(Value* a, Value* b, PcNode* n) { return triangleProduct<L2_LOWER>(a, b, n); }
Value* sumSYMM_SYMM(Value* a, Value* b, PcNode* n) { return sameKindElements<Plus, OPR_SUM>(a, b, n); }
Value* subSYMM_SYMM(Value* a, Value* b, PcNode* n) { return sameKindElements<Minus, OPR_SUB>(a, b, n); }
Value* dmuSYMM_SYMM(Value* a, Value* b, PcNode* n) { return sameKindElements<Times, OPR_DMU>(a, b, n); }
// Symmetric factors need not commute, so their product is an ordinary matrix.
Value* mpySYMM_SYMM(Value* a, Value* b, PcNode* n) { return mpyRM_RM(a, b, n); }

Value* mpyRM_UPPER(Value* d, Value* u, PcNode* n) { return denseTimesTriangle<L2_UPPER>(d, u, n); }
Value* mpyRM_LOWER(Value* d, Value* l, PcNode* n) { return denseTimesTriangle<L2_LOWER>(d, l, n); }
Value* mpyUPPER_RM(Value* u, Value* d, PcNode* n) { return triangleTimesDenseK<L2_UPPER>(u, d, n); }
Value* mpyLOWER_RM(Value* l, Value* d, PcNode* n) { return triangleTimesDenseK<L2_LOWER>(l, d, n); }

// The kernels of two values of one structured kind, by kind and operator.
struct SameKindRow {
  L2Type kind;
  Kernel sum, sub, dmu, mpy;
};
const SameKindRow kSameKindKernels[] = {
    {L2_UPPER, sumUPPER_UPPER, subUPPER_UPPER, dmuUPPER_UPPER, mpyUPPER_UPPER},
    {L2_LOWER, sumLOWER_LOWER, subLOWER_LOWER, dmuLOWER_LOWER, mpyLOWER_LOWER},
    {L2_SYMM, sumSYMM_SYMM, subSYMM_SYMM, dmuSYMM_SYMM, mpySYMM_SYMM},
};

bool isDenseRealMatrix(const Value* m) { return m->l2type == L2_REAL_MATRIX || m->l2type == L2_PROCESSED; }
bool isTriangle(const Value* m) { return m->l2type == L2_UPPER || m->l2type == L2_LOWER; }

}  // namespace

Value* ddvSYMM_SYMM(Value* a, Value* b, PcNode* n) { return sameKindElements<Divide, OPR_DDV>(a, b, n); }

Value* structuredSameKind(Value* a, Value* b, PcNode* node, char op) {
  for (const SameKindRow& row : kSameKindKernels) {
    if (row.kind != a->l2type) continue;
    switch (op) {
      case '+': return row.sum(a, b, node);
      case '-': return row.sub(a, b, node);
      case '.': return row.dmu(a, b, node);
      default: return row.mpy(a, b, node);
    }
  }
  return mpyRM_RM(a, b, node);  // not reached: both sides are of one structured kind
}

Value* structuredTimesScalar(Value* x, double s) {
  const uint32_t n = x->nrows;
  if (s == 0.0) return newZerosMat(n, n);
  switch (x->l2type) {
    case L2_UPPER: return scaledTriangle<L2_UPPER>(x, s);
    case L2_LOWER: return scaledTriangle<L2_LOWER>(x, s);
    default: {
      Value* r = allocRealMat(x->len, n, n);
      for (uint32_t k = 0; k < x->len; ++k) r->rdata[k] = s * x->rdata[k];
      return marked(r, static_cast<L2Type>(x->l2type));
    }
  }
}

Value* structuredByScalar(Value* x, double s) {
  const uint32_t n = x->nrows;
  Value* r = allocRealMat(x->len, n, n);
  const bool keepsZeros = s != 0.0 && !std::isnan(s);
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < n; ++j) {
      const size_t k = size_t(i) * n + j;
      const bool outside = (x->l2type == L2_UPPER && j < i) || (x->l2type == L2_LOWER && j > i);
      r->rdata[k] = outside && keepsZeros ? 0.0 : x->rdata[k] / s;
    }
  if (isTriangle(x) && !keepsZeros) return r;
  return marked(r, static_cast<L2Type>(x->l2type));
}

Value* triangleTimesDense(Value* t, Value* d, bool triangleLeft, PcNode* node) {
  if (t->l2type == L2_UPPER) return triangleLeft ? mpyUPPER_RM(t, d, node) : mpyRM_UPPER(d, t, node);
  if (t->l2type == L2_LOWER) return triangleLeft ? mpyLOWER_RM(t, d, node) : mpyRM_LOWER(d, t, node);
  return triangleLeft ? mpyRM_RM(t, d, node) : mpyRM_RM(d, t, node);
}

Value* structuredDmu(Value* a, Value* b, PcNode* node) {
  if (isTriSymm(a) && a->l2type == b->l2type) return structuredSameKind(a, b, node, '.');
  if (isTriangle(b) && isDenseRealMatrix(a))
    return b->l2type == L2_UPPER ? denseDotTriangle<L2_UPPER>(a, b, node, true)
                                 : denseDotTriangle<L2_LOWER>(a, b, node, true);
  if (isTriangle(a) && isDenseRealMatrix(b))
    return a->l2type == L2_UPPER ? denseDotTriangle<L2_UPPER>(b, a, node, false)
                                 : denseDotTriangle<L2_LOWER>(b, a, node, false);
  return nullptr;
}
