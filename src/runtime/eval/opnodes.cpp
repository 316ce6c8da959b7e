// Routines of the operator nodes: operands evaluated left first, one table dispatch, the
// temporaries released after the kernel has run.
#include "runtime/eval/opnodes.h"
#include <cstdint>
#include "runtime/arith/class_tables.h"
#include "kernels/elements/complex_fn.h"
#include "kernels/elements/product_plus.h"
#include "runtime/frames/library_hooks.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/variables.h"
#include "runtime/frames/library_hooks.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/payload.h"

namespace {

template <const OprFunc (&Table)[25]>
Value* binaryNode(PcNode* node) {
  Value* a = evalCub(node, 0);
  Value* b = evalRightOperand(node, a);
  return releaseOperands(Table[oprCell(a, b)](a, b, node), a, b);
}

// The operator's kernel when the hinted shortcut does not apply: the exponent is evaluated
// only now, after the base.
Value* generalPower(PcNode* node, Value* x) {
  Value* y = evalRightOperand(node, x);
  return releaseOperands(powfun[oprCell(x, y)](x, y, node), x, y);
}

double re0(Value* c) { return compParts(c)->re->rdata[0]; }
double im0(Value* c) { return compParts(c)->im->rdata[0]; }

// Kinds whose square is their matrix product with themselves: the numeric matrices of more
// than one element that are square. Every other value goes through the power kernel, which
// refuses non-square bases and treats one-element values as numbers.
bool squaresByProduct(const Value* x) {
  return x->len > 1 && x->nrows == x->ncols && kindSquaresByProduct(x->l2type);
}

// A complex number to the power 2 or 3 as the power kernel forms it: each part within an ulp,
// where the textbook formulas cancel (a^2 - b^2 near a = b) or overflow on the way to a part
// that is finite (2ab of 1.7e308 + 0.5i).
Value* wholePowerOfComplex(Value* x, double n) {
  const double a = re0(x), b = im0(x);
  double re, im;
  cmpl_real_pow(&a, &b, &n, &re, &im);
  return newCompScalarMat(re, im);
}

// x ^ 2.
Value* squareNode(PcNode* node) {
  Value* x = evalCub(node, 0);
  Value* r;
  switch (x->l2type) {
    case L2_REAL_SCALAR: r = newRealScalarMat(x->rdata[0] * x->rdata[0]); break;
    case L2_INT_SCALAR: r = newIntScalarMat(wrapMul(intData(x)[0], intData(x)[0])); break;
    case L2_COMPLEX_SCALAR: r = wholePowerOfComplex(x, 2.0); break;
    default:
      if (!squaresByProduct(x)) return generalPower(node, x);
      r = getMatProduct(x, x, node);
  }
  return releaseOperands(r, x, nullptr);
}

// x ^ 3.
Value* cubeNode(PcNode* node) {
  Value* x = evalCub(node, 0);
  Value* r;
  switch (x->l2type) {
    case L2_REAL_SCALAR: r = newRealScalarMat(x->rdata[0] * (x->rdata[0] * x->rdata[0])); break;
    case L2_INT_SCALAR: {
      int32_t n = intData(x)[0];
      r = newIntScalarMat(wrapMul(wrapMul(n, n), n));
      break;
    }
    case L2_COMPLEX_SCALAR: r = wholePowerOfComplex(x, 3.0); break;
    default:
      return generalPower(node, x);
  }
  return releaseOperands(r, x, nullptr);
}

// ---- fast paths over real scalars ----

enum class Side { Var, Lit };

// The double a child stands for: a variable's value when it holds a real scalar (false
// otherwise), or the real-scalar literal's value.
template <Side S>
bool readScalar(PcNode* child, double* x) {
  if constexpr (S == Side::Lit) {
    *x = child->literal->rdata[0];
    return true;
  } else {
    Value* v = getVarMat(child->value);
    if (v->l2type != L2_REAL_SCALAR) return false;
    *x = v->rdata[0];
    return true;
  }
}

enum class Op { Sum, Sub, Div };

template <Op O>
Value* generalRoutine(PcNode* node) {
  if constexpr (O == Op::Sum) return binaryNode<sumfun>(node);
  else if constexpr (O == Op::Sub) return binaryNode<subfun>(node);
  else return binaryNode<dvdfun>(node);
}

template <Op O, Side L, Side R>
Value* fastPath(PcNode* node) {
  double x, y;
  if (!readScalar<L>(node->operands[0], &x) || !readScalar<R>(node->operands[1], &y))
    return generalRoutine<O>(node);
  if constexpr (O == Op::Sum) return newRealScalarMat(x + y);
  else if constexpr (O == Op::Sub) return newRealScalarMat(x - y);
  else return newRealScalarMat(x / y);
}

// The numeric kinds that <> multiplies rather than composes.
bool composesAsProduct(const Value* m) {
  switch (m->l2type) {
    case L2_INT_MATRIX: case L2_RANGE: case L2_INT_SCALAR: case L2_REAL_MATRIX:
    case L2_REAL_SCALAR: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: case L2_UPPER:
    case L2_LOWER: case L2_SYMM: case L2_BAND: case L2_SPARSE: case L2_COMPLEX_SCALAR:
    case L2_COMPLEX_MATRIX:
      return true;
    default:
      return false;
  }
}

}  // namespace

Value* getTreeSum(PcNode* node) { return binaryNode<sumfun>(node); }
Value* getTreeSub(PcNode* node) { return binaryNode<subfun>(node); }
Value* getTreeProduct(PcNode* node) { return binaryNode<mpyfun>(node); }
Value* getTreeMod(PcNode* node) { return binaryNode<modfun>(node); }
Value* getTreeSlash(PcNode* node) { return binaryNode<dvdfun>(node); }
Value* getTreeDmu(PcNode* node) { return binaryNode<dmufun>(node); }
Value* getTreeDdv(PcNode* node) { return binaryNode<ddvfun>(node); }
Value* getTreeDpw(PcNode* node) { return binaryNode<dpwfun>(node); }
namespace {
// The operand-reusing operators over a real-scalar temporary on the left and a real scalar on
// the right (the sum of two call results) write into the left one as the reusing kernel does;
// the right one goes where releaseOperands would send it.
template <const OprFunc (&Table)[25], char C>
Value* reusingOperands(PcNode* node, Value* a, Value* b) {
  if (a->status == MAT_TEMP && a->l2type == L2_REAL_SCALAR && b->l2type == L2_REAL_SCALAR && a != b) {
    double x = a->rdata[0], y = b->rdata[0];
    a->rdata[0] = C == '+' ? x + y : C == '-' ? x - y : x * y;
    releaseTemp(b);
    return a;
  }
  return releaseOperands(Table[oprCell(a, b)](a, b, node), a, b);
}

template <const OprFunc (&Table)[25], char C>
Value* reusingNode(PcNode* node) {
  Value* a = evalCub(node, 0);
  Value* b = evalRightOperand(node, a);
  return reusingOperands<Table, C>(node, a, b);
}

bool realMatrixShaped(const Value* m, const Value* shape) {
  return m->l2type == L2_REAL_MATRIX && m->nrows == shape->nrows && m->ncols == shape->ncols;
}

// x .* y + z of three real matrices of one shape, in one pass over the elements where the two
// operators take one each, the second through the product's temporary: every element is the
// product rounded, then the sum rounded, as the two give it. z is read before the product is
// formed only when reading it runs no code (a variable or a literal), so that nothing can tell
// the order; any other operands go on through the two operators' own cells.
Value* productPlusNode(PcNode* node) {
  PcNode* product = node->operands[0];
  Value* x = evalCub(product, 0);
  Value* y = evalRightOperand(product, x);
  PcNode* addend = node->operands[1];
  Value* z = nullptr;
  if (realMatrixShaped(x, x) && realMatrixShaped(y, x) &&
      (addend->opcode == OP_VAR || addend->opcode == OP_LITERAL)) {
    z = addend->fn(addend);
    if (realMatrixShaped(z, x)) {
      Value* out = x->status < MAT_LINK ? x : y->status < MAT_LINK ? y : allocRealMat(x->len, x->nrows, x->ncols);
      productPlusInto(out->rdata, x->rdata, y->rdata, z->rdata, x->len);
      out->status += MAT_LINK;
      releaseTemp(x);
      releaseTemp(y);
      releaseTemp(z);
      dropHold(out);
      return out;
    }
  }
  Value* a = releaseOperands(dmufun[oprCell(x, y)](x, y, product), x, y);
  if (!z) z = evalRightOperand(node, a);
  return reusingOperands<qsumfun, '+'>(node, a, z);
}
}  // namespace

Value* getTreeQSum(PcNode* node) {
  const PcNode* left = node->operands[0];
  if (left->opcode == OP_DOTMUL && left->fn == getTreeDmu) return productPlusNode(node);
  return reusingNode<qsumfun, '+'>(node);
}
Value* getTreeQSub(PcNode* node) { return reusingNode<qsubfun, '-'>(node); }
Value* getTreeQProd(PcNode* node) { return reusingNode<qmpyfun, '*'>(node); }

Value* getTreeBsl(PcNode* node) {
  Value* a = evalCub(node, 0);
  Value* b = evalCub(node, 1);
  return releaseOperands(getMatBsl(a, b, node), a, b);
}

namespace {
// x^0.5 written so, of a number: the builtin square root; the exponent is not run. A base of
// several elements, or one that is no number, goes to the power kernel with the exponent's
// value, so that the literal means what the same exponent in a variable means (a matrix's
// power, not its elements' square roots).
Value* squareRootNode(PcNode* node) {
  Value* x = evalCub(node, 0);
  if (x->len != 1 || x->l2type > L2_COMPLEX_MATRIX) return generalPower(node, x);
  Value* r = libraryHooks.squareRoot(x, nullptr, node);
  if (r != x) releaseMat(x);
  return r;
}
}  // namespace

Value* getTreePow(PcNode* node) {
  switch (node->value) {
    case POW_SQUARE: return squareNode(node);
    case POW_CUBE: return cubeNode(node);
    case POW_SQUARE_ROOT: return squareRootNode(node);
    default: return binaryNode<powfun>(node);
  }
}

Value* getTreeNegative(PcNode* node) {
  Value* x = evalCub(node, 0);
  return releaseOperands(negfun[x->l1type](x, node), x, nullptr);
}

Value* getTreeTrans(PcNode* node) {
  Value* x = evalCub(node, 0);
  return releaseOperands(getMatTrs(x, node), x, nullptr);
}

Value* getTreeFuncMul(PcNode* node) {
  Value* a = evalCub(node, 0);
  Value* b = evalCub(node, 1);
  return releaseOperands(functionValueHooks.product(a, b), a, b);
}

Value* getTreeFuncDiv(PcNode* node) {
  Value* a = evalCub(node, 0);
  Value* b = evalCub(node, 1);
  return releaseOperands(functionValueHooks.quotient(a, b), a, b);
}

Value* getTreeCompo(PcNode* node) {
  Value* a = evalCub(node, 0);
  Value* b = evalCub(node, 1);
  if (!composesAsProduct(a) || !composesAsProduct(b)) return releaseOperands(functionValueHooks.composition(a, b), a, b);
  return releaseOperands(getMatProduct(a, b, node), a, b);
}

Value* getTreeSum_VDS_VDS(PcNode* node) { return fastPath<Op::Sum, Side::Var, Side::Var>(node); }
Value* getTreeSum_VDS_MDS(PcNode* node) { return fastPath<Op::Sum, Side::Var, Side::Lit>(node); }
Value* getTreeSum_MDS_VDS(PcNode* node) { return fastPath<Op::Sum, Side::Lit, Side::Var>(node); }
Value* getTreeSub_VDS_VDS(PcNode* node) { return fastPath<Op::Sub, Side::Var, Side::Var>(node); }
Value* getTreeSub_VDS_MDS(PcNode* node) { return fastPath<Op::Sub, Side::Var, Side::Lit>(node); }
Value* getTreeSub_MDS_VDS(PcNode* node) { return fastPath<Op::Sub, Side::Lit, Side::Var>(node); }
Value* getTreeSlash_VDS_VDS(PcNode* node) { return fastPath<Op::Div, Side::Var, Side::Var>(node); }
Value* getTreeSlash_VDS_MDS(PcNode* node) { return fastPath<Op::Div, Side::Var, Side::Lit>(node); }
Value* getTreeSlash_MDS_VDS(PcNode* node) { return fastPath<Op::Div, Side::Lit, Side::Var>(node); }
