// Which operator pairs go to the multiprecision and big-integer kernels, the conversions they
// take on the way, and the powers of one-element and square multiprecision values.
#include <iterator>
#include "runtime/arith/class_tables.h"
#include "runtime/arith/mp_elements.h"
#include "kernels/elements/mp_kernels.h"
#include "values/kinds.h"
#include "values/clone.h"
#include "values/convert.h"
#include "values/extract.h"
#include "kernels/mp/mpffunc.h"

using namespace arith;

namespace {

struct MpCells {
  OprFunc mpf;     // a multiprecision side and a number
  OprFunc bigint;  // big integers with big integers or integer kinds; null: read as reals
};

// By MpOp. Powers are chosen apart (mpPower); \ of big integers is solved in reals.
constexpr MpCells kMpCells[] = {
    {sumMPF_MPF, sumBIGINT_BIGINT}, {subMPF_MPF, subBIGINT_BIGINT}, {mpyMPF_MPF, mpyBIGINT_BIGINT},
    {dvdMPF_MPF, dvdBIGINT_BIGINT}, {bslMPF_MPF, nullptr},          {modMPF_MPF, modBIGINT_BIGINT},
    {dmuMPF_MPF, dmuBIGINT_BIGINT}, {ddvMPF_MPF, ddvBIGINT_BIGINT}, {nullptr, nullptr},
    {dpwMPF_MPF, nullptr},
};
static_assert(std::size(kMpCells) == size_t(MpOp::Dpw) + 1);

// The kinds convToMpf reads as numbers (strings are not numbers here).
bool toMpfKind(const Value* m) { return readsAsMpf(m->l2type); }

// Integer kinds that join big integers exactly.
bool toBigIntKind(const Value* m) { return joinsBigIntegers(m->l2type); }

// A side in the kernels' kind: the value itself, or a copy released at the end.
class As : public ConvertedValue {
 public:
  As(Value* m, L2Type kind) : ConvertedValue(m, m->l2type == kind, kind == L2_MPF ? convToMpf : convToBigInt) {}
};

// A side made multiprecision with all its bits, for the kernels that truncate their exact result
// once: + and -, the products and quotients element by element, and powers of one number.
class AsWhole : public ConvertedValue {
 public:
  explicit AsWhole(Value* m) : ConvertedValue(m, m->l2type == L2_MPF, convToMpfWhole) {}
};

bool elementByElement(MpOp op, const Value* a, const Value* b) {
  if (op == MpOp::Sum || op == MpOp::Sub || op == MpOp::Dmu || op == MpOp::Ddv) return true;
  return (op == MpOp::Mpy || op == MpOp::Dvd) && (a->len == 1 || b->len == 1);
}

Value* onMpf(MpOp op, Value* a, Value* b, PcNode* node) {
  OprFunc kernel = kMpCells[size_t(op)].mpf;
  if (elementByElement(op, a, b)) {
    AsWhole x(a), y(b);
    return kernel(x.get(), y.get(), node);
  }
  As x(a, L2_MPF), y(b, L2_MPF);
  return kernel(x.get(), y.get(), node);
}

// x^k of a square multiprecision matrix by squaring; k < 0 powers the inverse.
Value* mpfMatrixPower(Value* x, int k, PcNode* node) {
  const uint32_t n = x->nrows;
  Value* base;
  if (k < 0) {
    Value* id = allocMpfMat(n, n);
    for (uint32_t i = 0; i < n; ++i) int_to_mpf(1, mpElems<Mpf>(id)[size_t(i) * n + i]);
    base = bslMPF_MPF(id, x, node);
    releaseMat(id);
  } else {
    base = cloneMpfMat(x);
  }
  Value* r = allocMpfMat(n, n);
  for (uint32_t i = 0; i < n; ++i) int_to_mpf(1, mpElems<Mpf>(r)[size_t(i) * n + i]);
  for (uint64_t e = k < 0 ? 0 - uint64_t(int64_t(k)) : uint64_t(k); e; e >>= 1) {
    if (e & 1) {
      Value* t = mpyMPF_MPF(r, base, node);
      releaseMat(r);
      r = t;
    }
    if (e > 1) {
      Value* t = mpyMPF_MPF(base, base, node);
      releaseMat(base);
      base = t;
    }
  }
  releaseMat(base);
  return r;
}

// x ^ e with a multiprecision or big-integer side. A one-element big integer to a whole
// power of at least 0 stays exact; other one-element pairs are multiprecision powers (a
// whole exponent by squaring, so a negative base has its power); a square multiprecision
// matrix takes whole powers. Null leaves the pair to the cell.
Value* mpPower(Value* x, Value* e, PcNode* node) {
  int k;
  if (x->len == 1 && e->len == 1) {
    if (x->l2type == L2_BIGINT && e->l2type != L2_MPF && extract_integer(e, &k) && k >= 0) {
      Value* r = allocBigIntMat(1, 1);
      mp_int_pow(mpElems<BigInt>(x)[0], mpElems<BigInt>(r)[0], k);
      return r;
    }
    AsWhole bx(x), be(e);
    Mpf* p = mpf_pow(mpElems<Mpf>(bx.get())[0], mpElems<Mpf>(be.get())[0]);
    if (interruptDue()) {  // its series were cut short
      freeMpf(p);
      takeInterrupt();
    }
    Value* r = allocEmptyMpfMat(1, 1);
    mpElems<Mpf>(r)[0] = p;
    return r;
  }
  // A square big-integer matrix takes its whole powers as the multiprecision matrix it reads as.
  if ((x->l2type == L2_MPF || x->l2type == L2_BIGINT) && x->nrows == x->ncols && e->len == 1 &&
      extract_integer(e, &k)) {
    As bx(x, L2_MPF);
    return mpfMatrixPower(bx.get(), k, node);
  }
  return nullptr;
}

}  // namespace

Value* mpOperator(MpOp op, Value* a, Value* b, PcNode* node) {
  // A one-element side makes \ and ./ quotients and .* a product, as for the other kinds.
  if (a->len == 1 || b->len == 1) {
    if (op == MpOp::Bsl || op == MpOp::Ddv) op = MpOp::Dvd;
    else if (op == MpOp::Dmu) op = MpOp::Mpy;
  }
  const bool mpfA = a->l2type == L2_MPF, mpfB = b->l2type == L2_MPF;
  if (mpfA || mpfB) {
    if (!toMpfKind(a) || !toMpfKind(b)) return nullptr;
    if (op == MpOp::Pow) return mpPower(a, b, node);
    // A real or integer matrix over a multiprecision divisor that cannot solve it: as for a
    // processed divisor, the operation is undefined rather than a size mismatch.
    if (op == MpOp::Dvd && mpfB && (a->l1type == L1_RM || a->l1type == L1_IM) && b->len != 1 &&
        (b->nrows != b->ncols || a->ncols != b->nrows))
      error_undef_opr2(node, a, b, OPR_DVD);
    return onMpf(op, a, b, node);
  }
  if (a->l2type != L2_BIGINT && b->l2type != L2_BIGINT) return nullptr;
  // One-element pairs of .^ are those of ^.
  if (op == MpOp::Pow || (op == MpOp::Dpw && a->len == 1 && b->len == 1)) {
    if (!toMpfKind(a) || !toMpfKind(b)) return nullptr;
    return mpPower(a, b, node);
  }
  const OprFunc kernel = kMpCells[size_t(op)].bigint;
  if (!kernel || !toBigIntKind(a) || !toBigIntKind(b)) return nullptr;
  As x(a, L2_BIGINT), y(b, L2_BIGINT);
  Value* r = kernel(x.get(), y.get(), node);
  // A remainder by one machine integer fits one, and is one.
  if (op == MpOp::Mod && a->l2type == L2_BIGINT && b->l1type == L1_IS) {
    Value* i = convToIntMat(r);
    releaseMat(r);
    return i;
  }
  return r;
}
