// Matrix literals: blocks side by side ([a, b]) and stacked ([a; b]), with the element class
// promoted block by block and the sizes checked.
#include "runtime/eval/matlit.h"
#include "runtime/frames/library_hooks.h"
#include "runtime/eval/opnodes.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/frames/errors.h"
#include "values/concat.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/memory.h"

namespace {

// The class of the result so far; Refused marks a block that cannot join it.
enum class Cls : uint8_t { Int, Real, Byte, Binary, Big, Mpf, Complex, Func, String, Refused };


// The class of the first block.
Cls firstClass(uint8_t k, bool vertical) {
  if (isIntKind(k)) return Cls::Int;
  if (k == L2_BYTE_MATRIX) return Cls::Byte;
  if (k == L2_BINARY_MATRIX) return Cls::Binary;
  if (isMachineNumber(k)) return Cls::Real;
  if (k == L2_BIGINT) return Cls::Big;
  if (k == L2_MPF) return Cls::Mpf;
  if (isComplex(k)) return Cls::Complex;
  if (isFunction(k)) return Cls::Func;
  if (k == L2_STRING && !vertical) return Cls::String;
  return Cls::Refused;
}

// The class after a further block of kind k joins a result of class c.
Cls nextClass(Cls c, uint8_t k, bool vertical) {
  if (c == Cls::Func) return isFunction(k) || k <= L2_COMPLEX_MATRIX || k == L2_STRING ? Cls::Func : Cls::Refused;
  if (isFunction(k)) return Cls::Func;
  if (c == Cls::String) return k == L2_STRING ? Cls::String : Cls::Refused;
  if (k > L2_COMPLEX_MATRIX) return Cls::Refused;
  if (isComplex(k) || c == Cls::Complex) return Cls::Complex;
  switch (c) {
    case Cls::Int:
      return isIntKind(k) || isByteKind(k) ? Cls::Int : Cls::Real;
    case Cls::Byte:
    case Cls::Binary:
      if (isBigKind(k)) return vertical ? Cls::Real : Cls::Refused;
      if (k == L2_BINARY_MATRIX) return c;
      if (k == L2_BYTE_MATRIX) return Cls::Byte;
      return isIntKind(k) ? Cls::Int : Cls::Real;
    case Cls::Big:
      return k == L2_BIGINT ? Cls::Big : Cls::Real;
    case Cls::Mpf:
      return k == L2_MPF ? Cls::Mpf : Cls::Real;
    default:
      return Cls::Real;
  }
}

// A real scalar is one element, whatever shape its record carries.
uint32_t rowsOf(const Value* m) { return m->l2type == L2_REAL_SCALAR ? 1 : m->nrows; }
uint32_t colsOf(const Value* m) { return m->l2type == L2_REAL_SCALAR ? 1 : m->ncols; }

struct Literal {
  PcNode* node;
  bool vertical;
  Value* list;
  Cls cls = Cls::Refused;
  uint32_t fixed = 0;   // columns of a stacked literal, rows of a side-by-side one
  uint32_t summed = 0;  // the other dimension; the text length of a string

  // A total past the 32-bit sizes is a request no value can meet.
  void grow(uint32_t n) {
    if (summed > UINT32_MAX - 1 - n) allocFailed(uint64_t(summed) + n + 1);
    summed += n;
  }

  void keep(Value* v) { listData(list)[list->len++] = linkMat(v); }

  void refuse(Value* v) {
    if (cls == Cls::Refused) error_mat_element_type(node, v);
  }

  void start(Value* v) {
    cls = firstClass(v->l2type, vertical);
    refuse(v);
    if (cls == Cls::String) summed = v->len;
    else if (vertical && v->l2type == L2_COMPLEX_SCALAR) fixed = colsOf(v), summed = 1;
    else fixed = vertical ? colsOf(v) : rowsOf(v), summed = vertical ? rowsOf(v) : colsOf(v);
    keep(v);
  }

  void add(Value* v) {
    cls = nextClass(cls, v->l2type, vertical);
    refuse(v);
    if (cls == Cls::String) {
      grow(v->len);
    } else if (cls != Cls::Func) {
      uint32_t f = vertical ? colsOf(v) : rowsOf(v);
      if (f != fixed) {
        if (vertical) error_mat_building(node, v, static_cast<int>(fixed));
        error_mat_building_row(node, v, static_cast<int>(fixed));
      }
      grow(vertical ? rowsOf(v) : colsOf(v));
    }
    keep(v);
  }

  Value* stacked() {
    switch (cls) {
      case Cls::Int: return vCatIntMats(list, summed, fixed);
      case Cls::Byte: return vCatByteMats(list, summed, fixed);
      case Cls::Binary: return vCatBinaryMats(list, summed, fixed);
      case Cls::Big: return vCatBIntMats(list, summed, fixed);
      case Cls::Mpf: return vCatMpfMats(list, summed, fixed);
      case Cls::Complex: return vCatCompMats(list, summed, fixed);
      default: return vCatRealMats(list, summed, fixed);
    }
  }

  Value* sideBySide() {
    switch (cls) {
      case Cls::Int: return hCatIntMats(list, fixed, summed);
      case Cls::Byte: return hCatByteMats(list, fixed, summed);
      case Cls::Binary: return hCatBinaryMats(list, fixed, summed);
      case Cls::Big: return hCatBIntMats(list, fixed, summed);
      case Cls::Mpf: return hCatMpfMats(list, fixed, summed);
      case Cls::Complex: return fixed == 1 ? hCatCompRows(list, summed) : hCatCompMats(list, fixed, summed);
      case Cls::String: return catstrings(list, summed);
      default: return fixed == 1 ? hCatRealRows(list, summed) : hCatRealMats(list, fixed, summed);
    }
  }
};

bool isNull(const Value* m) { return m->l2type == L2_NULL; }

// A few blocks that are all real numbers read as doubles where they stand give the row or column
// at once, with no record per block and no list of them; the readers run no code, so a literal
// not read whole this way is built the general way. Null if not.
constexpr uint32_t kQuickBlocks = 8;
Value* realsAtOnce(PcNode* node, bool vertical) {
  uint32_t n = node->noperands;
  if (n < 2 || n > kQuickBlocks) return nullptr;
  double x[kQuickBlocks];
  for (uint32_t k = 0; k < n; ++k)
    if (!evalScalarOperand(node->operands[k], &x[k])) return nullptr;
  Value* r = vertical ? allocRealMat(n, n, 1) : allocRealMat(n, 1, n);
  for (uint32_t k = 0; k < n; ++k) r->rdata[k] = x[k];
  return r;
}

Value* buildLiteral(PcNode* node, bool vertical) {
  if (Value* r = realsAtOnce(node, vertical)) return r;
  Literal lit{node, vertical, newListMat(node->noperands)};
  uint32_t k = 0;
  Value* first = evalCub(node, k);
  while (isNull(first) && k + 1 < node->noperands) first = evalCub(node, ++k);
  lit.start(first);
  for (++k; k < node->noperands; ++k) {
    Value* v = evalCub(node, k);
    if (!isNull(v)) lit.add(v);
  }
  // A literal with a function among its blocks is a function of the results at its argument.
  Value* r = lit.cls == Cls::Func ? (vertical ? functionValueHooks.column(lit.list) : functionValueHooks.row(lit.list))
              : vertical          ? lit.stacked()
                                  : lit.sideBySide();
  releaseMat(lit.list);
  return r;
}

}  // namespace

Value* buildMat(PcNode* node) { return buildLiteral(node, true); }
Value* buildMatCol(PcNode* node) { return buildLiteral(node, false); }
