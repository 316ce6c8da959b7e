// The operators on two multiprecision-float values, and their unary minus and transpose.
#include <utility>
#include "runtime/arith/mp_elements.h"
#include "kernels/elements/mp_kernels.h"
#include "values/clone.h"
#include "kernels/mp/mpffunc.h"

using namespace arith;

namespace {

template <Mpf* (*F)(Mpf*, Mpf*, Mpf*)>
struct Into {
  void operator()(Mpf* x, Mpf* y, Mpf* dst) const { F(x, y, dst); }
};

struct PowInto {
  void operator()(Mpf* x, Mpf* y, Mpf* dst) const {
    Mpf* p = mpf_pow(x, y);
    copyMpfTo(p, dst);
    freeMpf(p);
  }
};

// A scratch record for the span of a kernel, returned to the pool however it ends.
struct Scratch {
  Mpf* p = allocMpf();
  ~Scratch() { freeMpf(p); }
  Scratch() = default;
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
};

// Releases a value made inside a kernel, also when an error unwinds past it.
struct Owned {
  Value* m;
  explicit Owned(Value* v) : m(v) {}
  ~Owned() {
    if (m) releaseMat(m);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};

}  // namespace

Value* sumMPF_MPF(Value* a, Value* b, PcNode* node) {
  return mpSpread<Mpf>(a, b, node, OPR_SUM, Into<add_mpf>{});
}

Value* subMPF_MPF(Value* a, Value* b, PcNode* node) {
  return mpSpread<Mpf>(a, b, node, OPR_SUB, Into<sub_mpf>{});
}

Value* modMPF_MPF(Value* a, Value* b, PcNode* node) {
  return mpBroadcast<Mpf>(a, b, node, OPR_MOD, Into<mod_mpf>{});
}

Value* dpwMPF_MPF(Value* a, Value* b, PcNode* node) {
  return mpBroadcast<Mpf>(a, b, node, OPR_DPW, PowInto{});
}

Value* dmuMPF_MPF(Value* a, Value* b, PcNode* node) {
  return mpByPlan<Mpf>(a, b, node, OPR_DMU, Into<mul_mpf>{});
}

Value* ddvMPF_MPF(Value* a, Value* b, PcNode* node) {
  return mpByPlan<Mpf>(a, b, node, OPR_DDV, Into<div_mpf>{});
}

Value* mpyMPF_MPF(Value* a, Value* b, PcNode* node) {
  if (a->len == 1 || b->len == 1) return mpBroadcast<Mpf>(a, b, node, OPR_MPY, Into<mul_mpf>{});
  Scratch t;
  return mpMatProduct<Mpf>(a, b, node, OPR_MPY, t.p, Into<mul_mpf>{}, add_mpf_to);
}

// X = A / B solves X B = A, that is B' X' = A'.
Value* dvdMPF_MPF(Value* a, Value* b, PcNode* node) {
  if (a->len == 1 || b->len == 1) return mpBroadcast<Mpf>(a, b, node, OPR_DVD, Into<div_mpf>{});
  if (b->nrows != b->ncols || a->ncols != b->nrows) error_size_nomatch(node, a, b, OPR_DVD);
  Owned bt{trsMPF(b)}, at{trsMPF(a)};
  Owned y{bslMPF_MPF(at.m, bt.m, node)};
  return trsMPF(y.m);
}

// Gaussian elimination with partial pivoting on copies. A singular A is not refused: its zero
// pivots make infinities and NaN that spread into the solution.
Value* bslMPF_MPF(Value* b, Value* a, PcNode* node) {
  if (a->nrows != a->ncols || b->nrows != a->nrows) error_size_nomatch(node, b, a, OPR_BSL);
  const uint32_t n = a->nrows, m = b->ncols;
  Owned uOwned{cloneMpfMat(a)};
  Value* x = cloneMpfMat(b);
  Owned xOwned{x};
  Mpf** u = mpElems<Mpf>(uOwned.m);
  Mpf** xs = mpElems<Mpf>(x);
  auto U = [&](uint32_t i, uint32_t j) -> Mpf*& { return u[size_t(i) * n + j]; };
  auto X = [&](uint32_t i, uint32_t j) -> Mpf*& { return xs[size_t(i) * m + j]; };
  Scratch f, t;
  for (uint32_t i = 0; i + 1 < n; ++i) {
    uint32_t p = i;
    for (uint32_t j = i + 1; j < n; ++j)
      if (mpf_abs_compare(U(j, i), U(p, i)) > 0) p = j;
    if (p != i) {
      for (uint32_t k = i; k < n; ++k) std::swap(U(i, k), U(p, k));
      for (uint32_t l = 0; l < m; ++l) std::swap(X(i, l), X(p, l));
    }
    for (uint32_t j = i + 1; j < n; ++j) {
      div_mpf(U(j, i), U(i, i), f.p);
      mpf_negate(f.p);
      for (uint32_t k = i + 1; k < n; ++k) add_mpf_to(U(j, k), mul_mpf(f.p, U(i, k), t.p));
      for (uint32_t l = 0; l < m; ++l) add_mpf_to(X(j, l), mul_mpf(f.p, X(i, l), t.p));
    }
  }
  for (uint32_t ii = n; ii-- > 0;) {
    for (uint32_t j = ii + 1; j < n; ++j)
      for (uint32_t l = 0; l < m; ++l) sub_mpf_from(X(ii, l), mul_mpf(X(j, l), U(ii, j), t.p));
    for (uint32_t l = 0; l < m; ++l) div_mpf_by(X(ii, l), U(ii, ii));
  }
  xOwned.m = nullptr;
  return x;
}

Value* negMPF(Value* x, PcNode*) {
  Value* r = cloneMpfMat(x);
  Mpf** e = mpElems<Mpf>(r);
  for (uint32_t k = 0; k < r->len; ++k) mpf_negate(e[k]);
  return r;
}

Value* trsMPF(Value* x) { return mpTranspose<Mpf>(x); }
