// Arithmetic over small real values computed in a few doubles on the stack: the n-body
// shape's d = p - q, v = v - d * (m * g), d * d' and sum(d .* d) make no record per operation.
#include "runtime/eval/small_reals.h"
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>
#include "kernels/elements/compensated.h"
#include "kernels/elements/vecelem.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/frames/variables.h"
#include "frontend/globals.h"
#include "frontend/start_tables.h"
#include "values/builtin_record.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

// The value of a tree of +, -, .*, unary minus and transposes of vectors, * by a scalar, / by a
// scalar, a row times a column of one length, sum(x) and sqrt(x) (elements at least 0) of the
// builtins as started, over variables and list items L#k of list variables holding real scalars
// or real matrices of up to kSmallRealMax elements, literals, and any operand a tree over real
// scalars reads (eval/scalar_expr.h). Every double is the one the general route's kernel gives:
// the element-wise operations element by element, the row times the column summed from 0 in
// order as the product's kernel sums, and sum's own compensated sum (of sum(x .* y) too, taken
// as the products are made). False for anything else (other kinds, shapes the element-wise
// rules refuse or broadcast, larger values, calls), with nothing changed: reading runs no code,
// so the general route then evaluates the tree as it would have.
bool evalSmallReal(const PcNode* n, SmallReal* out);


// A value read as it stands, where it lies: a real scalar, or a real matrix of a few elements (a
// one-element real matrix is a scalar's record, as every kernel makes it).
bool readSmall(const Value* v, SmallReal* out) {
  if (v->l2type != L2_REAL_SCALAR && (v->l2type != L2_REAL_MATRIX || v->len > kSmallRealMax || v->len < 2))
    return false;
  out->nrows = v->nrows;
  out->ncols = v->ncols;
  out->len = v->len;
  out->x = v->rdata;
  return true;
}

void scalarInto(SmallReal* out, double x) {
  out->nrows = out->ncols = out->len = 1;
  out->room[0] = x;
  out->x = out->room;
}

// f(k) for each lane k of n: three (a position) unrolled, which a loop of a count known only
// at run time is not.
template <class F>
inline void eachSmallLane(uint32_t n, F f) {
  if (n == 3) {
    f(0);
    f(1);
    f(2);
    return;
  }
  for (uint32_t k = 0; k < n; ++k) f(k);
}

// The element-wise rules the kernels of + - .* keep for these kinds: two values of one shape
// element by element, a scalar with each element of the other; op(left, right) in that order.
template <class Op>
bool elementWise(const SmallReal& a, const SmallReal& b, SmallReal* out, Op op) {
  const SmallReal& shape = a.len == 1 ? b : a;
  if (a.len != 1 && b.len != 1 && (a.nrows != b.nrows || a.ncols != b.ncols)) return false;
  const uint32_t n = shape.len;
  const double *x = a.x, *y = b.x;
  double* r = out->room;
  if (a.len == 1) {
    for (uint32_t k = 0; k < n; ++k) r[k] = op(x[0], y[k]);
  } else if (b.len == 1) {
    for (uint32_t k = 0; k < n; ++k) r[k] = op(x[k], y[0]);
  } else {
    for (uint32_t k = 0; k < n; ++k) r[k] = op(x[k], y[k]);
  }
  out->nrows = shape.nrows;
  out->ncols = shape.ncols;
  out->len = n;
  out->x = r;
  return true;
}

// The builtin sum as started (skipnan 0) called with one argument.
bool isPlainSum(const PcNode* n) {
  // By the name's symbol: asked at every run, where comparing texts would cost more than the sum.
  const Bfunc* b = calledBuiltin(n);
  if (!b || b->name != startTables().SYMBOL_INDEX_SUM) return false;
  if (!b->attrValues || b->attrValues->count == 0) return true;
  const Value* skip = static_cast<const Value*>(elementAt(b->attrValues, 0));
  return skip->l2type == L2_INT_SCALAR && static_cast<const int32_t*>(skip->xdata)[0] == 0;
}

// The builtin sqrt called with one argument (the global may hold another function now).
bool isSqrt(const PcNode* n) {
  const Bfunc* b = calledBuiltin(n);
  return b && b->name == startTables().SYMBOL_INDEX_SQRT;
}

// A variable's value is read inline: most operands are one. A tree over numbers inside (the
// m * g of d * (m * g)) that gave a number before runs by its compiled steps, kept with its node
// (evalSmallReal compiles it), and only where they miss as a tree of small values.
inline bool evalOperand(const PcNode* n, SmallReal* out) {
  while (n->opcode == OP_LIST && n->noperands == 1) n = n->operands[0];
  if (n->opcode == OP_VAR) return readSmall(getVarMat(n->value), out);
  double x;
  if (n->scalarCode && isScalarArithmetic(n->opcode) && evalScalarTree(n, &x)) {
    scalarInto(out, x);
    return true;
  }
  return evalSmallReal(n, out);
}

bool evalBoth(const PcNode* n, SmallReal* a, SmallReal* b) {
  return evalOperand(n->operands[0], a) && evalOperand(n->operands[1], b);
}

// f of each element of the value in out, written over its room (the elements may be there).
template <class F>
bool mapInRoom(SmallReal* out, F f) {
  for (uint32_t k = 0; k < out->len; ++k) out->room[k] = f(out->x[k]);
  out->x = out->room;
  return true;
}

// a op b for op (the opcode) +, -, .* or *, as evalSmallReal evaluates the node; false where
// the general route would not go element by element (or a row by a column).
bool combineSmallReals(uint32_t opcode, const SmallReal& a, const SmallReal& b, SmallReal* out) {
  switch (opcode) {
    case OP_ADD: return elementWise(a, b, out, [](double x, double y) { return x + y; });
    case OP_SUB: return elementWise(a, b, out, [](double x, double y) { return x - y; });
    // By a number, element by element, as the quotient's kernel divides when a side has one
    // element; a number by a vector solves a system instead.
    case OP_DIV: return b.len == 1 && elementWise(a, b, out, [](double x, double y) { return x / y; });
    default: {
      // The scalar leads, as in every scalar product of the product's kernel (.* with a scalar
      // is that product).
      auto times = [](double x, double y) { return x * y; };
      if (a.len == 1 || b.len == 1) return elementWise(a.len == 1 ? a : b, a.len == 1 ? b : a, out, times);
      if (opcode == OP_DOTMUL) return elementWise(a, b, out, times);
      // A row times a column of one length: summed from 0 in order, as the product's kernel
      // sums a matrix times a column.
      if (a.nrows != 1 || b.ncols != 1 || a.ncols != b.nrows) return false;
      double s = 0.0;
      for (uint32_t k = 0; k < a.len; ++k) s = a.x[k] * b.x[k] + s;
      scalarInto(out, s);
      return true;
    }
  }
}

// sum(e) of the builtin as started: sum(x .* y) of two values of one shape in one pass, the
// products summed as they are made (smallProductSum), anything else summed by dsum.
bool evalSum(const PcNode* e, SmallReal* out) {
  while (e->opcode == OP_LIST && e->noperands == 1) e = e->operands[0];
  SmallReal a, b;
  if (e->opcode == OP_DOTMUL) {
    if (!evalBoth(e, &a, &b)) return false;
    double s;
    if (a.len > 1 && a.nrows == b.nrows && a.ncols == b.ncols && smallProductSum(a.len, a.x, b.x, &s)) {
      scalarInto(out, s);
      return true;
    }
    if (!combineSmallReals(OP_DOTMUL, a, b, out)) return false;
    scalarInto(out, dsum(out->len, out->x, 0));
    return true;
  }
  if (!evalOperand(e, &a)) return false;
  scalarInto(out, dsum(a.len, a.x, 0));
  return true;
}

}  // namespace

bool maySmallRealCall(const PcNode* n) { return n->noperands == 1 && (isPlainSum(n) || isSqrt(n)); }

namespace {
bool evalSmallReal(const PcNode* n, SmallReal* out) {
  SmallReal a, b;
  switch (n->opcode) {
    case OP_VAR: return readSmall(getVarMat(n->value), out);
    case OP_LITERAL: return readSmall(n->literal, out);
    case OP_LIST: return n->noperands == 1 && evalSmallReal(n->operands[0], out);
    case OP_LIST_ENTRY: {
      Value* const* at = variableListItem(n);
      return at && readSmall(*at, out);
    }
    case OP_ADD: case OP_SUB: case OP_DOTMUL: case OP_MUL: case OP_DIV:
      if (!evalBoth(n, &a, &b) || !combineSmallReals(n->opcode, a, b, out)) return false;
      // A number of two numbers, from a tree the front end takes for one over numbers: its
      // steps from now on, where evalOperand reads it.
      if (a.len == 1 && b.len == 1 && !n->scalarCode && n->opcode != OP_DOTMUL && isScalarTreeRoutine(n->fn))
        compileScalarTree(n);
      return true;
    case OP_NEG:
      return evalOperand(n->operands[0], out) && mapInRoom(out, [](double x) { return -x; });
    case OP_TRANSPOSE:
      // A vector's elements keep their order; a matrix's would move.
      if (!evalOperand(n->operands[0], out) || (out->nrows != 1 && out->ncols != 1)) return false;
      std::swap(out->nrows, out->ncols);
      return true;
    case OP_BF_CALL:
      if (n->noperands != 1) return false;
      if (isPlainSum(n)) return evalSum(n->operands[0], out);
      if (!isSqrt(n) || !evalOperand(n->operands[0], out)) return false;
      // Real only where every element is at least 0 (a NaN is not): else the general route's
      // complex value.
      for (uint32_t k = 0; k < out->len; ++k)
        if (!(out->x[k] >= 0)) return false;
      return mapInRoom(out, [](double x) { return std::sqrt(x); });
    default: {
      double x;
      if (!evalScalarOperand(n, &x)) return false;
      scalarInto(out, x);
      return true;
    }
  }
}

}  // namespace

Value* newSmallRealValue(const SmallReal& r) {
  if (r.len == 1) return newRealScalarMat(r.x[0]);
  Value* m = allocRealMat(r.len, r.nrows, r.ncols);
  for (uint32_t k = 0; k < r.len; ++k) m->rdata[k] = r.x[k];
  return m;
}

bool storeSmallRealInto(Value* m, const SmallReal& r) {
  const unsigned kind = r.len == 1 ? L2_REAL_SCALAR : L2_REAL_MATRIX;
  if (m->l2type != kind || isShared(m) || m->nrows != r.nrows || m->ncols != r.ncols) return false;
  // r.x may be m's own elements (a plan's last step wrote them there): nothing to copy.
  if (r.x != m->rdata) eachSmallLane(r.len, [&](uint32_t k) { m->rdata[k] = r.x[k]; });
  return true;
}


namespace {

// A statement's tree over small real values compiled for the kinds and shapes its operands held
// at its first run: a step per operation over registers of a few doubles, each load checking that
// its value still is of that kind and shape. Every operation is the walk's own (evalSmallReal),
// in the same order, so a plan gives the walk's doubles; where a load finds anything else the walk
// runs instead, and a plan that keeps missing is made again from the values then.
enum PlanCode : uint8_t {
  kLoadVar,      // a variable's elements where they lie
  kLoadItem,     // an item L#k's, node the item
  kLoadItemAt,   // an item L#k's of variables L and k: slot L's, index k's
  kLoadLiteral,  // a literal's, kept by its node
  kLoadNumber,   // any operand a tree over real scalars reads, node the operand
  kAddVV, kAddSV, kAddVS, kSubVV, kSubSV, kSubVS,
  kMulSV,        // a scalar times each element (either side: the scalar leads), and .* of numbers
  kMulVV,        // .* of two values of one shape
  kDivVS,        // each element by a number
  kRowColumn,    // a row times a column of one length
  kNeg,
  kTurn,         // a vector transposed: its elements, in their order
  kSum,          // sum(x), node the call
  kSumProducts,  // sum(x .* y) of two values of one shape, node the call
  kSqrt,         // node the call
  // x + s * y and x - s * y of two values of one shape and a number s (v - d * (m * g)): the
  // product and the sum lane by lane, as a kMulSV and a kAddVV or kSubVV step give them; index
  // s's register
  kAddScaledVV, kSubScaledVV,
  kLoadTarget,   // the item L#k the statement L#k = e stores into, as its store found it
  kPlanEnd,      // after the last step
};

struct SmallPlanStep {
  uint8_t code, a, b;
  uint8_t len;             // elements of the step's value
  uint32_t slot;           // a load's variable
  uint16_t nrows, ncols;   // a load's shape; 1 x 1 a real scalar
  uint32_t index;          // kLoadItemAt's position variable
  const PcNode* node;
  uint64_t shape;          // a load's rows and columns as the record holds them, one word
};

constexpr uint32_t kPlanSteps = 16;
constexpr uint32_t kNoTargetSlot = UINT32_MAX;
struct SmallPlan : CompiledBlock {
  // tag: misses since the last hit, or passes since a refusal (no steps).
  uint32_t nsteps;
  uint32_t updateOp;  // OP_ADD or OP_SUB for x op e of the statement's variable x, else 0
  uint16_t nrows, ncols;  // the value's shape
  uint32_t lastLaneByLane;  // the last step writes lane by lane (writesLaneByLane)
  SmallPlanStep steps[kPlanSteps + 1];  // and kPlanEnd
};
constexpr uint32_t kPlanMisses = 16;  // a plan missing this often in a row is made again
constexpr uint32_t kPlanRetry = 64;   // a statement refused is tried again after this many passes

struct SmallPlanBuilder {
  SmallPlan* p;
  uint16_t nrows[kPlanSteps], ncols[kPlanSteps];
  // Of a statement L#k = e of two variables L and k, their slots: e's L#k is the item its store
  // read already. kNoTargetSlot where there is none.
  uint32_t targetList, targetIndex;
  // Register of the step added, or -1 when the plan is full.
  int add(uint8_t code, uint8_t len, uint16_t r, uint16_t c) {
    if (p->nsteps == kPlanSteps) return -1;
    const uint32_t k = p->nsteps++;
    const uint32_t rc[2] = {r, c};
    p->steps[k] = SmallPlanStep{code, 0, 0, len, 0, r, c, 0, nullptr, 0};
    std::memcpy(&p->steps[k].shape, rc, sizeof rc);
    nrows[k] = r;
    ncols[k] = c;
    return static_cast<int>(k);
  }
  uint32_t len(int r) const { return static_cast<uint32_t>(nrows[r]) * ncols[r]; }
  // The register of an earlier load of the same place (d * d' reads d twice), or -1: nothing is
  // written before the last step, so the elements the first load found are the second's too.
  int loadedBefore(uint8_t code, uint32_t slot, uint32_t index) const {
    for (uint32_t k = 0; k < p->nsteps; ++k)
      if (p->steps[k].code == code && p->steps[k].slot == slot && p->steps[k].index == index) return static_cast<int>(k);
    return -1;
  }
};

int planOf(const PcNode* n, SmallPlanBuilder& b);

// A load of the value v as it stands (readSmall's kinds).
int planLoad(const Value* v, uint8_t code, const PcNode* node, uint32_t slot, SmallPlanBuilder& b) {
  SmallReal r;
  if (!readSmall(v, &r)) return -1;
  int k = b.add(code, static_cast<uint8_t>(r.len), static_cast<uint16_t>(r.nrows), static_cast<uint16_t>(r.ncols));
  if (k >= 0) {
    b.p->steps[k].node = node;
    b.p->steps[k].slot = slot;
  }
  return k;
}

int planNumber(const PcNode* n, SmallPlanBuilder& b) {
  int k = b.add(kLoadNumber, 1, 1, 1);
  if (k >= 0) b.p->steps[k].node = n;
  return k;
}

int planUnary(uint8_t code, int a, const PcNode* node, SmallPlanBuilder& b) {
  if (a < 0) return -1;
  const bool scalar = code == kSum || code == kSumProducts;
  int k = scalar ? b.add(code, 1, 1, 1) : b.add(code, static_cast<uint8_t>(b.len(a)), b.nrows[a], b.ncols[a]);
  if (k >= 0) {
    b.p->steps[k].a = static_cast<uint8_t>(a);
    b.p->steps[k].node = node;
  }
  return k;
}

// a op b by combineSmallReals's rules for the shapes the registers hold.
int planCombine(uint32_t opcode, int a, int b, SmallPlanBuilder& pb) {
  if (a < 0 || b < 0) return -1;
  const bool sa = pb.len(a) == 1, sb = pb.len(b) == 1;
  if (!sa && !sb && (opcode != OP_MUL ? pb.nrows[a] != pb.nrows[b] || pb.ncols[a] != pb.ncols[b]
                                      : pb.nrows[a] != 1 || pb.ncols[b] != 1 || pb.ncols[a] != pb.nrows[b]))
    return -1;
  const int shape = sa ? b : a;
  uint8_t code;
  switch (opcode) {
    case OP_ADD: code = sa ? kAddSV : sb ? kAddVS : kAddVV; break;
    case OP_SUB: code = sa ? kSubSV : sb ? kSubVS : kSubVV; break;
    case OP_DIV:
      if (!sb) return -1;
      code = kDivVS;
      break;
    default:
      if (sa || sb) {
        code = kMulSV;
        if (!sa) std::swap(a, b);
      } else {
        code = opcode == OP_DOTMUL ? kMulVV : kRowColumn;
      }
  }
  // A vector times a number just planned, taken by this sum alone (a tree reads each value once):
  // one step instead of two, with no product kept in between.
  SmallPlanStep& last = pb.p->steps[pb.p->nsteps - 1];
  if ((code == kAddVV || code == kSubVV) && b + 1 == static_cast<int>(pb.p->nsteps) && last.code == kMulSV &&
      last.len > 1) {
    last.code = code == kAddVV ? kAddScaledVV : kSubScaledVV;
    last.index = last.a;
    last.a = static_cast<uint8_t>(a);
    return b;
  }
  // A column that is a row just turned (d * d'): the row's elements, in the same order, with no
  // step of its own.
  if (code == kRowColumn && b + 1 == static_cast<int>(pb.p->nsteps) && last.code == kTurn) {
    b = last.a;
    --pb.p->nsteps;
  }
  int k = code == kRowColumn ? pb.add(code, 1, 1, 1)
                             : pb.add(code, static_cast<uint8_t>(pb.len(shape)), pb.nrows[shape], pb.ncols[shape]);
  if (k >= 0) {
    pb.p->steps[k].a = static_cast<uint8_t>(a);
    pb.p->steps[k].b = static_cast<uint8_t>(b);
  }
  return k;
}

// The register of the node's value, planned as evalSmallReal evaluates it; -1 where it would not.
int planOf(const PcNode* n, SmallPlanBuilder& b) {
  switch (n->opcode) {
    case OP_VAR: {
      const int again = b.loadedBefore(kLoadVar, n->value, 0);
      return again >= 0 ? again : planLoad(getVarMat(n->value), kLoadVar, n, n->value, b);
    }
    case OP_LITERAL: return planLoad(n->literal, kLoadLiteral, n, 0, b);
    case OP_LIST: return n->noperands == 1 ? planOf(n->operands[0], b) : -1;
    case OP_LIST_ENTRY: {
      Value* const* at = variableListItem(n);
      if (!at) return -1;
      // L#k of two variables, the commonest, is read by their slots.
      const PcNode* k = n->operands[1];
      if (k->opcode != OP_VAR) return planLoad(*at, kLoadItem, n, 0, b);
      if (n->operands[0]->value == b.targetList && k->value == b.targetIndex) {
        const int target = b.loadedBefore(kLoadTarget, 0, 0);
        return target >= 0 ? target : planLoad(*at, kLoadTarget, n, 0, b);
      }
      const int again = b.loadedBefore(kLoadItemAt, n->operands[0]->value, k->value);
      if (again >= 0) return again;
      const int r = planLoad(*at, kLoadItemAt, n, n->operands[0]->value, b);
      if (r >= 0) b.p->steps[r].index = k->value;
      return r;
    }
    case OP_ADD: case OP_SUB: case OP_DOTMUL: case OP_MUL: case OP_DIV: {
      const uint32_t mark = b.p->nsteps;
      int x = planOf(n->operands[0], b), y = x < 0 ? -1 : planOf(n->operands[1], b);
      if (x < 0 || y < 0) return -1;
      // A number of two numbers that a tree over numbers gives: by its compiled steps, as the walk
      // reads such an operand.
      if (b.len(x) == 1 && b.len(y) == 1 && n->opcode != OP_DOTMUL && (n->scalarCode || isScalarTreeRoutine(n->fn))) {
        if (!n->scalarCode) compileScalarTree(n);
        b.p->nsteps = mark;
        return planNumber(n, b);
      }
      return planCombine(n->opcode, x, y, b);
    }
    case OP_NEG: return planUnary(kNeg, planOf(n->operands[0], b), n, b);
    case OP_TRANSPOSE: {
      // Only a vector's shape turns: its elements keep their order.
      int x = planOf(n->operands[0], b);
      if (x < 0 || (b.nrows[x] != 1 && b.ncols[x] != 1)) return -1;
      if (b.len(x) == 1) return x;
      int k = b.add(kTurn, static_cast<uint8_t>(b.len(x)), b.ncols[x], b.nrows[x]);
      if (k >= 0) b.p->steps[k].a = static_cast<uint8_t>(x);
      return k;
    }
    case OP_BF_CALL: {
      if (n->noperands != 1) return -1;
      if (isPlainSum(n)) {
        const PcNode* e = n->operands[0];
        while (e->opcode == OP_LIST && e->noperands == 1) e = e->operands[0];
        if (e->opcode == OP_DOTMUL) {
          int x = planOf(e->operands[0], b), y = x < 0 ? -1 : planOf(e->operands[1], b);
          if (x < 0 || y < 0) return -1;
          if (b.len(x) > 1 && b.nrows[x] == b.nrows[y] && b.ncols[x] == b.ncols[y]) {
            int k = planUnary(kSumProducts, x, n, b);
            if (k >= 0) b.p->steps[k].b = static_cast<uint8_t>(y);
            return k;
          }
          return planUnary(kSum, planCombine(OP_DOTMUL, x, y, b), n, b);
        }
        return planUnary(kSum, planOf(e, b), n, b);
      }
      return isSqrt(n) ? planUnary(kSqrt, planOf(n->operands[0], b), n, b) : -1;
    }
    default: {
      double x;
      return evalScalarOperand(n, &x) ? planNumber(n, b) : -1;
    }
  }
}

// A load's value still of the plan's kind and shape: a matrix's rows and columns read as one
// word, as the step keeps them.
static_assert(offsetof(Value, ncols) == offsetof(Value, nrows) + sizeof(uint32_t));
inline bool fitsSmallPlan(const Value* v, const SmallPlanStep& t) {
  if (t.len == 1) return v->l2type == L2_REAL_SCALAR;
  uint64_t shape;
  std::memcpy(&shape, &v->nrows, sizeof shape);
  return v->l2type == L2_REAL_MATRIX && shape == t.shape;
}

// Whether a step writes its value lane by lane, each lane from the same lane of its operands (or
// from a number): its value may go straight into a record one of its operands reads.
constexpr bool writesLaneByLane(uint8_t code) {
  switch (code) {
    case kAddVV: case kAddSV: case kAddVS: case kSubVV: case kSubSV: case kSubVS: case kMulSV: case kMulVV:
    case kDivVS: case kNeg: case kSqrt: case kAddScaledVV: case kSubScaledVV:
      return true;
    default:
      return false;
  }
}

[[gnu::noinline]] bool evalSmallRealMissed(PcNode* stmt, SmallPlan* p, uint32_t updateOp, const PcNode* e,
                                         SmallReal* out, Value* into, const Value* target);

// The plan's value in out (its misses since the last hit cleared); where a load finds another
// kind or shape, nothing written, what evalSmallRealMissed gives for the statement stmt of the
// tree e.
// Where `into` (a real matrix nothing else holds) has the value's shape and the last step writes
// lane by lane, that step writes into its elements and out->x is them: every load has been read
// by then, and the step reads each lane of its operands (which may be those elements) before it
// writes that lane.
// Each step jumps to the next one's code from its own end (see runScalarOps).
bool runSmallPlan(SmallPlan* p, PcNode* stmt, const PcNode* e, SmallReal* out, Value* into, const Value* target) {
  static void* const kStepCode[] = {
      &&load_var, &&load_item, &&load_item_at, &&load_literal, &&load_number, &&add_vv, &&add_sv, &&add_vs, &&sub_vv,
      &&sub_sv,   &&sub_vs,    &&mul_sv,       &&mul_vv,      &&div_vs, &&row_column, &&neg, &&turn,
      &&sum,      &&sum_products, &&sqrt_, &&add_scaled_vv, &&sub_scaled_vv, &&load_target, &&end,
  };
  static_assert(std::size(kStepCode) == kPlanEnd + 1);
  double room[kPlanSteps][kSmallRealMax];
  const double* at[kPlanSteps];
  const uint32_t last = p->nsteps - 1;
  double* const final = into && p->lastLaneByLane && into->nrows == p->nrows && into->ncols == p->ncols
                            ? into->rdata
                            : out->room;
  const SmallPlanStep* t = p->steps;
  uint32_t s = 0;
  double* r = last == 0 ? final : room[0];
  const auto plus = [](double u, double w) { return u + w; };
  const auto minus = [](double u, double w) { return u - w; };
  const auto times = [](double u, double w) { return u * w; };
  const auto over = [](double u, double w) { return u / w; };
#define x at[t->a]
#define y at[t->b]
#define NEXT()                          \
  do {                                  \
    at[s] = r;                          \
    ++s;                                \
    r = s == last ? final : room[s];    \
    goto* kStepCode[(++t)->code];       \
  } while (0)
#define LANES(expr) eachSmallLane(t->len, [&](uint32_t k) { r[k] = (expr); })
  goto* kStepCode[t->code];
load_var : {
  const Value* v = getVarMat(t->slot);
  if (!fitsSmallPlan(v, *t)) goto miss;
  r = v->rdata;
  NEXT();
}
load_item : {
  Value* const* item = variableListItem(t->node);
  if (!item || !fitsSmallPlan(*item, *t)) goto miss;
  r = (*item)->rdata;
  NEXT();
}
load_item_at : {
  // As variableListItem reads L#k of two variables: a list, and a whole position inside it.
  const Value* list = getVarMat(t->slot);
  const Value* k = getVarMat(t->index);
  if (!isList(list) || k->l2type != L2_REAL_SCALAR) goto miss;
  const double position = k->rdata[0];
  if (!(position >= 1 && position < 4294967296.0)) goto miss;
  const uint32_t i = static_cast<uint32_t>(position);
  if (i > list->len || static_cast<double>(i) != position) goto miss;
  const Value* item = static_cast<Value* const*>(list->xdata)[i - 1];
  if (!fitsSmallPlan(item, *t)) goto miss;
  r = item->rdata;
  NEXT();
}
load_literal:
  r = t->node->literal->rdata;
  NEXT();
load_number:
  if (!evalScalarOperand(t->node, r)) goto miss;
  NEXT();
add_vv:
  LANES(plus(x[k], y[k]));
  NEXT();
add_sv:
  LANES(plus(x[0], y[k]));
  NEXT();
add_vs:
  LANES(plus(x[k], y[0]));
  NEXT();
sub_vv:
  LANES(minus(x[k], y[k]));
  NEXT();
sub_sv:
  LANES(minus(x[0], y[k]));
  NEXT();
sub_vs:
  LANES(minus(x[k], y[0]));
  NEXT();
mul_sv:
  LANES(times(x[0], y[k]));
  NEXT();
mul_vv:
  LANES(times(x[k], y[k]));
  NEXT();
div_vs:
  LANES(over(x[k], y[0]));
  NEXT();
row_column : {
  double sum = 0.0;
  for (uint32_t k = 0, n = p->steps[t->a].len; k < n; ++k) sum = x[k] * y[k] + sum;
  r[0] = sum;
  NEXT();
}
neg:
  LANES(-x[k]);
  NEXT();
turn:
  r = const_cast<double*>(x);
  NEXT();
sum:
  if (!isPlainSum(t->node)) goto miss;
  r[0] = dsum(p->steps[t->a].len, x, 0);
  NEXT();
sum_products : {
  if (!isPlainSum(t->node)) goto miss;
  const uint32_t n = p->steps[t->a].len;
  if (!smallProductSum(n, x, y, r)) {
    double products[kSmallRealMax];
    for (uint32_t k = 0; k < n; ++k) products[k] = x[k] * y[k];
    r[0] = dsum(n, products, 0);
  }
  NEXT();
}
sqrt_:
  if (!isSqrt(t->node)) goto miss;
  for (uint32_t k = 0; k < t->len; ++k)
    if (!(x[k] >= 0)) goto miss;
  LANES(std::sqrt(x[k]));
  NEXT();
add_scaled_vv:
  LANES(plus(x[k], times(at[t->index][0], y[k])));
  NEXT();
sub_scaled_vv:
  LANES(minus(x[k], times(at[t->index][0], y[k])));
  NEXT();
load_target:
  if (!target || !fitsSmallPlan(target, *t)) goto miss;
  r = target->rdata;
  NEXT();
#undef LANES
#undef NEXT
#undef x
#undef y
end:
  out->nrows = p->nrows;
  out->ncols = p->ncols;
  out->len = p->steps[last].len;
  // A last step that only points at elements (a load, a turn) leaves them where they lie: they
  // are copied, into the record given or the value's own room.
  if (const double* v = at[last]; v != final) eachSmallLane(out->len, [&](uint32_t k) { final[k] = v[k]; });
  out->x = final;
  p->tag = 0;
  return true;
miss:
  return evalSmallRealMissed(stmt, p, p->updateOp, e, out, into, target);
}

SmallPlan* planAt(const PcNode* stmt) {
  for (auto* b = static_cast<CompiledBlock*>(stmt->scalarCode); b; b = b->beside)
    if (b->kind == kSmallPlan) return static_cast<SmallPlan*>(b);
  return nullptr;
}

// The statement's plan made again for the values of now: no steps where they would not go.
void replan(SmallPlan* p, const PcNode* stmt, const PcNode* e) {
  p->nsteps = 0;
  p->tag = 0;
  SmallPlanBuilder b{p, {}, {}, kNoTargetSlot, kNoTargetSlot};
  // L#k = e of two variables: the item in e read as the store found it.
  if (const PcNode* t = stmt->opcode == OP_LIST_ASGN ? stmt->operands[0] : nullptr;
      t && t->operands[0]->opcode == OP_VAR && t->operands[1]->opcode == OP_VAR) {
    b.targetList = t->operands[0]->value;
    b.targetIndex = t->operands[1]->value;
  }
  int k;
  if (p->updateOp) {
    // x op e: x loaded first, as the walk reads it before e.
    const int x = planLoad(getVarMat(stmt->value), kLoadVar, stmt, stmt->value, b);
    const int y = x < 0 ? -1 : planOf(e, b);
    k = planCombine(p->updateOp, x, y, b);
  } else {
    k = planOf(e, b);
  }
  // The value is the last step's: a tree that is one load of a number or a turn reads it too.
  if (k < 0 || static_cast<uint32_t>(k) + 1 != p->nsteps) {
    p->nsteps = 0;
    return;
  }
  p->nrows = b.nrows[k];
  p->ncols = b.ncols[k];
  p->lastLaneByLane = writesLaneByLane(p->steps[k].code);
  p->steps[p->nsteps] = SmallPlanStep{kPlanEnd, 0, 0, 0, 0, 0, 0, 0, nullptr, 0};
}

SmallPlan* newPlan(PcNode* stmt, uint32_t updateOp) {
  auto* p = static_cast<SmallPlan*>(m_malloc(sizeof(SmallPlan)));
  p->bytes = sizeof(SmallPlan);
  p->kind = kSmallPlan;
  p->nsteps = 0;
  p->updateOp = updateOp;
  // Kept last, behind the blocks others look for first.
  p->beside = nullptr;
  auto* first = static_cast<CompiledBlock*>(stmt->scalarCode);
  if (!first) {
    stmt->scalarCode = p;
  } else {
    while (first->beside) first = first->beside;
    first->beside = p;
  }
  return p;
}

}  // namespace

namespace {
// A statement whose plan missed, or has no steps, or none yet: the plan made (again) where it
// keeps missing, where a refusal is old or at its first run, and the walk where it still misses
// (of x op e for an update op: x read first, as planned).
bool evalSmallRealMissed(PcNode* stmt, SmallPlan* p, uint32_t updateOp, const PcNode* e, SmallReal* out,
                         Value* into, const Value* target) {
  if (!p) {
    p = newPlan(stmt, updateOp);
    replan(p, stmt, e);
    // Made from the values of now: only a root of a negative number misses at once.
    if (p->nsteps) return runSmallPlan(p, stmt, e, out, into, target);
  }
  if (p->nsteps) {
    if (++p->tag == kPlanMisses) replan(p, stmt, e);
  } else if (++p->tag == kPlanRetry) {
    replan(p, stmt, e);
  }
  if (!updateOp) return evalSmallReal(e, out);
  SmallReal a, b;
  return readSmall(getVarMat(stmt->value), &a) && evalSmallReal(e, &b) && combineSmallReals(updateOp, a, b, out);
}

[[gnu::always_inline]] inline bool runStatementPlan(PcNode* stmt, uint32_t updateOp, const PcNode* e, SmallReal* out,
                                                   Value* into, const Value* target) {
  SmallPlan* p = planAt(stmt);
  if (p && p->nsteps) return runSmallPlan(p, stmt, e, out, into, target);
  return evalSmallRealMissed(stmt, p, updateOp, e, out, into, target);
}
}  // namespace

bool evalSmallRealOf(PcNode* stmt, const PcNode* e, SmallReal* out, Value* into) {
  return runStatementPlan(stmt, 0, e, out, into, nullptr);
}

bool evalSmallRealItem(PcNode* stmt, const PcNode* e, SmallReal* out, Value* item) {
  return runStatementPlan(stmt, 0, e, out, item->l2type == L2_REAL_MATRIX && !isShared(item) ? item : nullptr, item);
}

bool evalSmallRealUpdate(PcNode* stmt, uint32_t opcode, const PcNode* e, SmallReal* out, Value* into) {
  return runStatementPlan(stmt, opcode, e, out, into, nullptr);
}
