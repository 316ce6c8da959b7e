// gcd and lcm of two whole numbers, as arbitrary-precision integers.
#include <cmath>
#include "library/support/bfargs.h"
#include "library/builtins/collection_bf.h"
#include "core/symbols.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/mpf.h"
#include "values/pools.h"

namespace {

constexpr const char* kOneNumber = "a number";
constexpr const char* kTwoNumbers = "two whole numbers";

using MpOp = mp_result (*)(mp_int, mp_int, mp_int);

BigInt* bigAt(Value* m, uint32_t k) { return static_cast<BigInt**>(m->xdata)[k]; }

// The library's gcd of numbers of a million bits takes most of a second and cannot be
// interrupted; longer numbers are outside the builtins' domain.
constexpr int kLongestOperandBits = 1 << 19;

// A 1x1 big integer of op(a, b); both zero has no divisor or multiple, and gives 0.
Value* combine(MpOp op, BigInt* a, BigInt* b, PcNode* node, const char* name) {
  if (mp_int_count_bits(a) > kLongestOperandBits || mp_int_count_bits(b) > kLongestOperandBits)
    error_bf_arg_domain(node, name);
  Value* r = allocBigIntMat(1, 1);
  if (op(a, b, bigAt(r, 0)) != MP_OK) mp_int_zero(bigAt(r, 0));
  return r;
}

// Whether an element of a value of one or two elements is an infinity, which the conversion
// without loss takes for the big integer 0 (it has no fraction): gcd(inf, 6) would be 6 and
// lcm(inf, 2) 0.
bool gcdOperandIsInfinite(const Value* v) {
  switch (v->l2type) {
    case L2_REAL_SCALAR: case L2_REAL_MATRIX: case L2_PROCESSED:
      for (uint32_t k = 0; k < v->len; ++k)
        if (std::isinf(v->rdata[k])) return true;
      return false;
    case L2_RANGE:
      return std::isinf(v->rdata[0]) || std::isinf(v->rdata[1]);
    case L2_MPF:
      for (uint32_t k = 0; k < v->len; ++k) {
        const MpfKind kind = static_cast<Mpf* const*>(v->xdata)[k]->kind;
        if (kind == MPF_PINF || kind == MPF_NINF) return true;
      }
      return false;
    default:
      return false;
  }
}

// The value as a big integer without loss: itself, a converted copy (to be released), or
// null when it is not whole or not a number (an infinity is neither).
Value* asBigInt(Value* v) {
  if (v->l2type == L2_BIGINT) return v;
  return gcdOperandIsInfinite(v) ? nullptr : convToBigInt_noloss(v);
}

void dropConverted(Value* converted, Value* original) {
  if (converted != original) releaseMat(converted);
}

Value* gcdOrLcm(Value* args, PcNode* node, const char* name, MpOp op) {
  const bool list = bfArgIsList(args);
  const int count = static_cast<int>(args->len);
  // The count of a value that is not a list is its elements': a lone value of another kind
  // is the argument at fault.
  if (count != 2 && !list && !ISEMPTY(args) && args->l2type > L2_COMPLEX_MATRIX)
    error_bf_nargs_range(node, name, count, 1, 2, 1, kTwoNumbers);
  // One value of another length than two is the argument at fault.
  if (count != 2 && !list && !ISEMPTY(args)) error_bf_nargs_range(node, name, count, 1, 2, 1, kTwoNumbers);
  if (count != 2) error_bf_nargs_range(node, name, count, 1, 2);
  if (!list) {
    Value* b = asBigInt(args);
    if (!b) return theEmptyMat();
    Value* r = combine(op, bigAt(b, 0), bigAt(b, 1), node, name);
    dropConverted(b, args);
    return r;
  }
  Value* x = listData(args)[0];
  Value* y = listData(args)[1];
  if (x->len != 1) error_bf_nargs_range(node, name, 2, 1, 2, 1, kOneNumber);
  if (y->len != 1) error_bf_nargs_range(node, name, 2, 1, 2, 2, kOneNumber);
  Value* a = asBigInt(x);
  if (!a) return theEmptyMat();
  Value* b = asBigInt(y);
  if (!b) {
    dropConverted(a, x);
    return theEmptyMat();
  }
  Value* r = combine(op, bigAt(a, 0), bigAt(b, 0), node, name);
  dropConverted(a, x);
  dropConverted(b, y);
  return r;
}

}  // namespace

Value* gcd_bf(Value* args, Vector*, PcNode* node) { return gcdOrLcm(args, node, "gcd", mp_int_gcd); }
Value* lcm_bf(Value* args, Vector*, PcNode* node) { return gcdOrLcm(args, node, "lcm", mp_int_lcm); }
