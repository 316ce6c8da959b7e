// The steps of the call entries of user functions: reading the arguments, binding them, and
// the fast paths of real-scalar arguments and bodies, shared by the entries of plain calls
// (call_entries.cpp) and those of calls standing as conditions (condition_entries.cpp), each
// file with its own copy.
#pragma once
#include <vector>
#include "core/exits.h"
#include "core/opcodes.h"
#include "runtime/compile/scalar_body.h"
#include "runtime/compile/scalar_program.h"
#include "runtime/eval/conditions.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/frames/dispatch.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/funccode.h"
#include "frontend/routines.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/pools.h"

namespace {

// An argument that is arithmetic over real scalars is computed as a double (null returned),
// to be written into a record only once the frame is known; any other is evaluated.
[[gnu::always_inline]] inline Value* evalArgument(PcNode* n, double* x) {
  // A tree that ran before has its compiled form; the first run compiles it. The arithmetic
  // opcodes lie between + and /, and the routine tells the trees among them.
  if (n->scalarCode || (isScalarArithmetic(n->opcode) && isScalarTreeRoutine(n->fn))) {
    if (evalScalarTree(n, x)) return nullptr;
  }
  // A variable holding a real scalar is its own value (a counter's copy included), read
  // without calling its node.
  if (n->fn == getTreeVariable || n->fn == copyTreeVariable) {
    Value* v = getVarMat(n->value);
    // The plain read is the value of any kind, the copying one only of a real scalar.
    if (v->l2type == L2_REAL_SCALAR || n->fn == getTreeVariable) return v;
  }
  return n->fn(n);
}

// A variable or a literal, read as it stands.
inline bool isPlainLeaf(const PcNode* n) { return n->opcode == OP_VAR || n->opcode == OP_LITERAL; }

// An argument whose reading runs no code: a variable, a literal, or an item of a variable's list
// at a variable's or a literal's position (p#2, the rest a recursion down a chain hands on).
inline bool readsWithoutCode(const PcNode* n) {
  if (isPlainLeaf(n)) return true;
  return n->opcode == OP_LIST_ENTRY && readsListEntryPlainly(n->fn) && n->noperands == 2 &&
         n->operands[0]->opcode == OP_VAR && isPlainLeaf(n->operands[1]);
}

// Arguments read before a later one that runs code (an assignment, a call) are held by a link
// of ours meanwhile: that code may replace, free or change in place the value an earlier one
// read, and f(x, x = x + 1) passes the old x. The holds go once every argument is read; a value
// left with no other link lives on as a temporary for the frame to take.
class ArgumentHolds {
 public:
  ArgumentHolds(PcNode* call, uint32_t k, Value** args) : args_(args) {
    // The first argument running code holds nothing (none is read before it), as none does.
    for (uint32_t i = 1; i < k; ++i)
      if (!readsWithoutCode(call->operands[i])) codeAt_ = i;
  }
  ~ArgumentHolds() {
    for (uint32_t i = 0; i < held_; ++i)
      if (args_[i]) dropHoldKeepTemp(args_[i]);
  }
  ArgumentHolds(const ArgumentHolds&) = delete;
  ArgumentHolds& operator=(const ArgumentHolds&) = delete;
  // Argument i has been read into args[i] (null: read as a double, which nothing can change).
  void read(uint32_t i) {
    if (i >= codeAt_) return;
    if (args_[i]) args_[i]->status += MAT_LINK;
    held_ = i + 1;
  }

 private:
  Value** args_;
  uint32_t held_ = 0;    // the arguments before it are held, those read as records
  uint32_t codeAt_ = 0;  // the last argument that runs code
};

// A computed argument goes into slot k in the real scalar the frame kept from its last call,
// else in a new one; either holds the slot's link and the temporary mark, as an evaluated
// argument linked there would.
[[gnu::always_inline]] inline void bindScalar(CallFrame* fr, uint32_t k, double x) {
  Value* m = takeKeptScalar(fr);
  if (m) m->rdata[0] = x;
  else m = newRealScalarMat(x);
  m->status = MAT_LINK | MAT_TEMP;
  Variable* v = static_cast<Variable*>(fr->vars->slots[k]);
  Value* old = v->value;
  v->value = m;
  dropSlotLink(old);
}

// The frame's kept real scalar becomes the result slot's value, for the body to store its
// double into; the slot's link on the empty value goes, as storing any value would drop it.
inline void fillResultSlot(CallFrame* fr) {
  Variable* v = static_cast<Variable*>(fr->vars->slots[0]);
  if (v->value != theEmptyMat()) return;
  v->value = takeKeptScalar(fr);
  theEmptyMat()->status -= MAT_LINK;
}

// The inputs of a body run in doubles: the computed doubles, real scalars, functions (their
// inputs marked in `functions`, bit k for input k), objects (marked in `objects`), and real
// matrices and lists (in `inPlace`); any record for an input the body only passes on or reads as
// a record (`pass`, bit k for input k), marked as an object; false for an argument of any other
// kind.
[[gnu::always_inline]] inline bool scalarInputs(Value* const* a, const double* x, uint32_t k, double* in,
                                                uint32_t* functions, uint32_t* objects, uint32_t* inPlace,
                                                uint32_t pass) {
  for (uint32_t i = 0; i < k; ++i) {
    if (!a[i]) {
      in[i] = x[i];
    } else if (a[i]->l2type == L2_REAL_SCALAR) {
      in[i] = a[i]->rdata[0];
    } else if (pass >> (i + 1) & 1) {
      in[i] = objectInput(a[i]);
      *objects |= 2u << i;
    } else if (a[i]->l2type == L2_UFUNC) {
      in[i] = functionInput(static_cast<FuncRec*>(a[i]->xdata)->code);
      *functions |= 2u << i;
    } else if (a[i]->l2type == L2_OBJECT) {
      in[i] = objectInput(a[i]);
      *objects |= 2u << i;
    } else if (a[i]->l2type == L2_REAL_MATRIX || isList(a[i])) {
      in[i] = objectInput(a[i]);
      *inPlace |= 2u << i;
    } else {
      return false;
    }
  }
  return true;
}

// The inputs a body takes any record for: those it only passes on, and those it reads as records
// (a field, an entry, its kind), each read testing the record's kind, where the run stops.
inline uint32_t anyRecordInputsOf(const FuncCode* c) {
  const auto* p = static_cast<const ScalarProgram*>(c->code->scalarCode);
  return p->passInputs | p->valInputs;
}

// A call run without its frame: the arguments go as the frame's pop would let them go, and the
// result takes the real scalar that frame kept, as fillResultSlot would give it. A call standing
// as a condition (Truth) gets the truth singleton of the number instead, true where it is not 0
// (NaN included) as a condition reads a real scalar, and the kept scalar stays where it is.
template <bool Out, bool Truth = false>
[[gnu::always_inline]] inline Value* scalarResult(CallFrame* fr, Value* const* a, uint32_t k, double r) {
  for (uint32_t i = 0; i < k; ++i)
    if (a[i]) releaseTemp(a[i]);
  if constexpr (!Out) {
    return theEmptyMat();
  } else if constexpr (Truth) {
    return r != 0 ? theTrueMat() : theFalseMat();
  } else {
    Value* m = takeKeptScalar(fr);
    if (!m) return newRealScalarMat(r);
    m->rdata[0] = r;
    m->status = MAT_TEMP;
    return m;
  }
}

// The outputs of a body run in doubles: one as above, several as the list the frame's end makes
// of its output variables.
template <bool Out, bool Truth = false>
[[gnu::always_inline]] inline Value* scalarResults(CallFrame* fr, const FuncCode* c, Value* const* a, uint32_t k,
                                                   const double* out) {
  uint32_t n = static_cast<uint32_t>(outputCount(c));
  if (!Out || n == 1) [[likely]] return scalarResult<Out, Truth>(fr, a, k, out[0]);
  for (uint32_t i = 0; i < k; ++i)
    if (a[i]) releaseTemp(a[i]);
  Value* list = newListMat(n);
  for (uint32_t j = 0; j < n; ++j) {
    listData(list)[j] = linkMat(newRealScalarMat(out[j]));
    list->len = j + 1;
  }
  return list;
}

// The body of one arithmetic expression of the inputs and their elements x[c] and x[i]
// (scalarInline), called with real scalars and real matrices: nothing in it can raise an error,
// call, store or poll, so no frame is entered. The slots its variable reads see are stand-ins on
// this stack holding the arguments. Null when a read finds another kind or an element outside
// (the miss of the compiled expression): the call then runs its frame, which reads the same
// values and raises what the general route raises.
template <int K, bool Out, bool Truth>
[[gnu::always_inline]] inline Value* runInline(FuncCode* c, CallFrame* fr, Value* const* a,
                                                 const double* x) {
  Value boxes[K];
  Variable vars[K];
  void* slots[K + 1];
  slots[0] = nullptr;  // the result slot is never read
  for (int i = 0; i < K; ++i) {
    Value* m = a[i];
    if (!m) {
      m = &boxes[i];
      m->l2type = L2_REAL_SCALAR;
      m->rdata = const_cast<double*>(&x[i]);
    }
    vars[i].value = m;
    slots[i + 1] = &vars[i];
  }
  PcNode* e = c->single->operands[0];
  if (!e->scalarCode) compileScalarTree(e);  // may fail to allocate: not with the stand-ins in
  pollInterrupt();
  void** caller = persistent().topvarvec;
  persistent().topvarvec = slots;
  double r = 0;
  bool done = evalScalarTree(e, &r);
  persistent().topvarvec = caller;
  return done ? scalarResult<Out, Truth>(fr, a, K, r) : nullptr;
}

// The kinds of argument the inline body takes: a real matrix can only be read for its elements,
// and any read of it as a number misses.
inline bool inlineArgument(const Value* m) {
  return !m || m->l2type == L2_REAL_SCALAR || m->l2type == L2_REAL_MATRIX;
}

// The body `r = a < b` (scalarCompare) of the arguments: the truth value as its run in doubles
// gives it (1 or 0), nothing stored, no frame entered. False where an input compared holds
// anything but a real scalar: the call then runs its body the way it did.
template <int K>
[[gnu::always_inline]] inline bool compareInline(const FuncCode* c, Value* const* a, const double* x, double* r) {
  const PcNode* e = c->single->operands[0];
  double v[2];
  for (int j = 0; j < 2; ++j) {
    const PcNode* o = e->operands[j];
    if (o->opcode == OP_LITERAL) {
      v[j] = o->literal->rdata[0];
      continue;
    }
    const uint32_t i = o->value - 1;
    if (i >= static_cast<uint32_t>(K)) return false;
    if (!a[i]) v[j] = x[i];
    else if (a[i]->l2type == L2_REAL_SCALAR) v[j] = a[i]->rdata[0];
    else return false;
  }
  *r = compareScalars(e->opcode, v[0], v[1]) ? 1.0 : 0.0;
  return true;
}

// A multiple assignment waiting for this call's outputs (OutputsWait) gets them
// from the frame about to run, one level up, its arguments read by now.
template <bool Out>
[[gnu::always_inline]] inline void takeOutputsWait(PcNode* call) {
  if constexpr (Out) {
    OutputsWait* w = frameState().outputsWait;
    if (w && w->call == call) [[unlikely]] {
      w->call = nullptr;
      w->depth = getStackDepth() + 1;
    }
  }
}

// K arguments evaluated straight into locals (K = 0..3), or K = 7 for any count up to nin
// with the missing inputs taking their defaults. Truth: the call stands as a condition (K = nin,
// 1 to 3), and a body run in doubles gives the truth singleton of its number.
template <int K, bool Out, bool Big, bool Truth = false>
Value* callUfK(FuncRec* f, PcNode* call, Value* parent) {
  FuncCode* c = f->code;
  if constexpr (K <= 3) {
    Value* a[K > 0 ? K : 1];
    double x[K > 0 ? K : 1] = {};
    {
      ArgumentHolds holds(call, K, a);
      for (int i = 0; i < K; ++i) {
        a[i] = evalArgument(call->operands[i], &x[i]);
        holds.read(static_cast<uint32_t>(i));
      }
    }
    CallFrame* fr = takeCallFrame(c, Big, call);
    if constexpr (K > 0) {
      double truth;
      if (c->scalarCompare && c->scalarBody && !frameState().g_doublesOff && compareInline<K>(c, a, x, &truth)) {
        pollInterrupt();  // as the body's run would as it starts
        return scalarResult<Out, Truth>(fr, a, K, truth);
      }
      if (c->scalarInline && !frameState().g_doublesOff) {
        bool takes = true;
        for (int i = 0; i < K; ++i) takes = takes && inlineArgument(a[i]);
        if (takes)
          if (Value* r = runInline<K, Out, Truth>(c, fr, a, x)) return r;
      } else if (c->scalarBody) {
        double in[K], out[kScalarMaxOutputs];
        uint32_t functions = 0, objects = 0, inPlace = 0;
        if (scalarInputs(a, x, K, in, &functions, &objects, &inPlace, anyRecordInputsOf(c)) &&
            runScalarBody(c, in, functions, objects, inPlace, out))
          return scalarResults<Out, Truth>(fr, c, a, K, out);
      }
    }
    for (int i = 0; i < K; ++i) {
      if (a[i]) linkSlot(fr, static_cast<uint32_t>(i + 1), a[i]);
      else bindScalar(fr, static_cast<uint32_t>(i + 1), x[i]);
    }
    if (c->scalarResult && fr->keptScalar) fillResultSlot(fr);
    takeOutputsWait<Out>(call);
    return runFrame(f, fr, parent, Out);
  } else {
    uint32_t k = call->noperands;
    if (k > static_cast<uint32_t>(c->nin)) error_nargs(call, f, static_cast<int>(k));
    Value* small[kScalarMaxArgs];
    double x[kScalarMaxArgs];
    std::vector<Value*> big;
    Value** a = small;
    if (k > kScalarMaxArgs) { big.resize(k); a = big.data(); }
    // Every input given, a body that runs in doubles: the arguments are read as doubles where
    // they are arithmetic, as for fewer inputs.
    bool doubles = c->scalarBody && k == static_cast<uint32_t>(c->nin) && k <= kScalarMaxArgs;
    {
      ArgumentHolds holds(call, k, a);
      for (uint32_t i = 0; i < k; ++i) {
        a[i] = doubles ? evalArgument(call->operands[i], &x[i]) : call->operands[i]->fn(call->operands[i]);
        holds.read(i);
      }
    }
    CallFrame* fr = takeCallFrame(c, Big, call);
    if (doubles) {
      double in[kScalarMaxArgs], out[kScalarMaxOutputs];
      uint32_t functions = 0, objects = 0, inPlace = 0;
      if (scalarInputs(a, x, k, in, &functions, &objects, &inPlace, anyRecordInputsOf(c)) &&
          runScalarBody(c, in, functions, objects, inPlace, out))
        return scalarResults<Out>(fr, c, a, k, out);
    }
    for (uint32_t i = 0; i < k; ++i) {
      if (a[i]) linkSlot(fr, i + 1, a[i]);
      else bindScalar(fr, i + 1, x[i]);
    }
    fillDefaults(fr, c, k + 1);
    takeOutputsWait<Out>(call);
    return runCallFrame(f, fr, parent, Out);
  }
}

}  // namespace
