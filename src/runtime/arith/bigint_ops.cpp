// The operators on two big-integer values, exact; their unary minus and transpose.
#include "runtime/arith/mp_elements.h"
#include "kernels/elements/mp_kernels.h"
#include "values/convert.h"

using namespace arith;

namespace {

struct Add {
  void operator()(BigInt* x, BigInt* y, BigInt* dst) const { mp_int_add(x, y, dst); }
};
struct Sub {
  void operator()(BigInt* x, BigInt* y, BigInt* dst) const { mp_int_sub(x, y, dst); }
};
// The product's size is known before it is formed: past the largest big integer it is refused.
struct Mul {
  void operator()(BigInt* x, BigInt* y, BigInt* dst) const {
    refuseBigIntBits(uint64_t(mp_int_count_bits(x)) + uint64_t(mp_int_count_bits(y)));
    mp_int_mul(x, y, dst);
  }
};
// A zero divisor is refused rather than leaving the pool record's old value as the result.
struct Quotient {
  PcNode* node;
  void operator()(BigInt* x, BigInt* y, BigInt* dst) const {
    if (mp_int_div(x, y, dst, nullptr) != MP_OK) error_divide_by_zero(node);
  }
};
struct Remainder {
  PcNode* node;
  void operator()(BigInt* x, BigInt* y, BigInt* dst) const {
    if (mp_int_div(x, y, nullptr, dst) != MP_OK) error_divide_by_zero(node);
  }
};

struct ScratchInt {
  BigInt* p = allocBigInt();
  ~ScratchInt() { freeBigInt(p); }
  ScratchInt() = default;
  ScratchInt(const ScratchInt&) = delete;
  ScratchInt& operator=(const ScratchInt&) = delete;
};

}  // namespace

Value* sumBIGINT_BIGINT(Value* a, Value* b, PcNode* node) {
  return mpSpread<BigInt>(a, b, node, OPR_SUM, Add{});
}

Value* subBIGINT_BIGINT(Value* a, Value* b, PcNode* node) {
  return mpSpread<BigInt>(a, b, node, OPR_SUB, Sub{});
}

Value* modBIGINT_BIGINT(Value* a, Value* b, PcNode* node) {
  return mpBroadcast<BigInt>(a, b, node, OPR_MOD, Remainder{node});
}

Value* dmuBIGINT_BIGINT(Value* a, Value* b, PcNode* node) {
  return mpByPlan<BigInt>(a, b, node, OPR_DMU, Mul{});
}

Value* ddvBIGINT_BIGINT(Value* a, Value* b, PcNode* node) {
  return mpByPlan<BigInt>(a, b, node, OPR_DDV, Quotient{node});
}

Value* mpyBIGINT_BIGINT(Value* a, Value* b, PcNode* node) {
  if (a->len == 1 || b->len == 1) return mpBroadcast<BigInt>(a, b, node, OPR_MPY, Mul{});
  ScratchInt t;
  return mpMatProduct<BigInt>(a, b, node, OPR_MPY, t.p, Mul{},
                              [](BigInt* dst, BigInt* v) { mp_int_add(dst, v, dst); });
}

// Two matrices: the system X b = a has no integer solution in general, so it is solved in
// multiprecision floats.
Value* dvdBIGINT_BIGINT(Value* a, Value* b, PcNode* node) {
  if (a->len == 1 || b->len == 1) return mpBroadcast<BigInt>(a, b, node, OPR_DVD, Quotient{node});
  if (b->nrows != b->ncols || a->ncols != b->nrows) error_size_nomatch(node, a, b, OPR_DVD);
  Value* fa = convToMpf(a);
  Value* fb = convToMpf(b);
  Value* r = dvdMPF_MPF(fa, fb, node);
  releaseMat(fa);
  releaseMat(fb);
  return r;
}

Value* negBINT(Value* x, PcNode*) {
  Value* r = allocBigIntMat(x->nrows, x->ncols);
  BigInt** in = mpElems<BigInt>(x);
  BigInt** out = mpElems<BigInt>(r);
  for (uint32_t k = 0; k < r->len; ++k) mp_int_neg(in[k], out[k]);
  return r;
}

Value* trsBINT(Value* x) { return mpTranspose<BigInt>(x); }
