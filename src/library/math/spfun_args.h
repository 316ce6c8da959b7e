// Argument schemes of the special-function builtins: real operands, element by element.
#pragma once
#include <cstdint>
#include "core/exits.h"
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/frames/errors.h"
#include "values/matrix.h"
#include "values/pools.h"
#include "values/vector.h"

struct PcNode;

// The real form of an argument: real scalars and matrices as they are; integer, byte, binary
// and range values as a real copy, released with the operand; null for every other kind.
class RealOperand {
 public:
  explicit RealOperand(Value* x);
  ~RealOperand();
  RealOperand(const RealOperand&) = delete;
  RealOperand& operator=(const RealOperand&) = delete;
  Value* value() const { return value_; }

 private:
  Value* value_ = nullptr;
  Value* copy_ = nullptr;
};

// f of each element of a real operand: a real scalar, or a real matrix of its shape.
template <class F>
Value* mapReal(Value* r, F f) {
  if (r->l2type == L2_REAL_SCALAR) return newRealScalarMat(f(r->rdata[0]));
  Value* out = allocRealMat(r->len, r->nrows, r->ncols);
  const double* in = r->rdata;
  double* o = out->rdata;
  for (uint32_t i = 0, n = r->len; i < n; ++i) {
    pollInterrupt();  // one element may take thousands of steps
    o[i] = f(in[i]);
  }
  return out;
}

// map(in, out, count) over a real operand's elements a block at a time, for the fast forms that
// take whole arrays: an element they leave may take thousands of steps, so the interrupt is
// polled between blocks.
template <class Map>
Value* mapRealBlocks(Value* r, Map map) {
  if (r->l2type == L2_REAL_SCALAR) {
    double v;
    map(r->rdata, &v, 1);
    return newRealScalarMat(v);
  }
  Value* out = allocRealMat(r->len, r->nrows, r->ncols);
  constexpr uint32_t kBlock = 4096;
  for (uint32_t k = 0, n = r->len; k < n; k += kBlock) {
    pollInterrupt();
    map(r->rdata + k, out->rdata + k, n - k < kBlock ? n - k : kBlock);
  }
  return out;
}

// Two results from one call per element, f(x, &first, &second), as a value list of two
// values of the operand's shape.
template <class F>
Value* mapRealPair(Value* r, F f) {
  Value* a = allocRealMat(r->len, r->nrows, r->ncols);
  Value* b = allocRealMat(r->len, r->nrows, r->ncols);
  for (uint32_t i = 0, n = r->len; i < n; ++i) {
    pollInterrupt();
    f(r->rdata[i], &a->rdata[i], &b->rdata[i]);
  }
  return makeBiMatVec(a, b);
}

// Block schemes, for routines that map whole arrays (fast forms): map(x, out, n) of each block of a
// real operand, a scalar as an array of one; the elements such a routine leaves to an accurate one
// may take thousands of steps each, so the interrupt is polled between blocks. The pair form,
// map(x, first, second, n), gives a value list of two values of the operand's shape.
template <class Map>
Value* blockMapScheme(Value* x, PcNode* node, const char* name, Map map) {
  RealOperand r(x);
  if (!r.value()) error_bf_arg_domain(node, name);
  return mapRealBlocks(r.value(), map);
}

template <class Map>
Value* blockPairScheme(Value* x, PcNode* node, const char* name, Map map) {
  RealOperand r(x);
  Value* in = r.value();
  if (!in) error_bf_arg_domain(node, name);
  Value* a = allocRealMat(in->len, in->nrows, in->ncols);
  Value* b = allocRealMat(in->len, in->nrows, in->ncols);
  constexpr uint32_t kBlock = 4096;
  for (uint32_t k = 0, n = in->len; k < n; k += kBlock) {
    pollInterrupt();
    map(in->rdata + k, a->rdata + k, b->rdata + k, n - k < kBlock ? n - k : kBlock);
  }
  return makeBiMatVec(a, b);
}

// How the leading numbers of a parameter list are read: any single number, or a whole one
// (extract_integer's rule, or a real equal to its 32-bit truncation).
enum class LeadRule : uint8_t { Real, Integer, WholeReal };

// One-argument scheme: f of each element of x; other kinds raise the domain error.
template <class F>
Value* unaryScheme(Value* x, PcNode* node, const char* name, F f) {
  RealOperand r(x);
  if (!r.value()) error_bf_arg_domain(node, name);
  return mapReal(r.value(), f);
}

// Pair scheme: two results per element, as a value list.
template <class F>
Value* pairScheme(Value* x, PcNode* node, const char* name, F f) {
  RealOperand r(x);
  if (!r.value()) error_bf_arg_domain(node, name);
  return mapRealPair(r.value(), f);
}

// The list (lead_0, ..., lead_(n-2), x) of a parameter-list builtin: checks the count and
// reads the leading numbers into lead; returns the last item. Raises the builtin's count and
// argument errors.
Value* paramListItems(Value* args, PcNode* node, const char* name, int n, LeadRule rule, double* lead);

// Parameter-list scheme: f(lead, x_k) for each element of the last item.
template <class F>
Value* paramListScheme(Value* args, PcNode* node, const char* name, int n, LeadRule rule, F f) {
  double lead[3] = {0, 0, 0};
  RealOperand x(paramListItems(args, node, name, n, rule, lead));
  if (!x.value()) error_bf_argk_domain(node, name, n - 1);
  return mapReal(x.value(), [&](double v) { return f(lead, v); });
}

// Parameter-list scheme through a routine of whole arrays: map(lead, x, out, n) of each block of the
// last item.
template <class Map>
Value* paramListBlockScheme(Value* args, PcNode* node, const char* name, int n, LeadRule rule, Map map) {
  double lead[3] = {0, 0, 0};
  RealOperand x(paramListItems(args, node, name, n, rule, lead));
  if (!x.value()) error_bf_argk_domain(node, name, n - 1);
  return blockMapScheme(x.value(), node, name, [&](const double* in, double* out, size_t k) { map(lead, in, out, k); });
}
