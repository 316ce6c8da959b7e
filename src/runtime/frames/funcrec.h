// User-function records: the call protocol, running and copying them.
#pragma once
#include <cstdint>
#include "frontend/funccode.h"
#include "runtime/frames/funcstack.h"
#include "values/matrix.h"
#include "values/pools.h"
#include "values/vector.h"

struct Vector;
struct PcNode;
struct Sfield;

inline uint32_t slotCount(const FuncCode* c) { return c->ctvars ? c->ctvars->count : 1; }

// Node operations.
Value* copyThisFunc(PcNode* node);   // `this` as a value

// One item of a parameter block (functions) or state block (automata): its value and its
// domain (the complete set when none) evaluated, the rules of auto and common items checked.
struct BlockItem {
  int field;
  Value* value;
  Value* domain;
};
BlockItem evalBlockItem(PcNode* item);
// The item's value and domain take the place of the field's, whose old ones are released.
void storeBlockItem(Sfield* s, const BlockItem& item);

// A new function value with its own copy of the parameters, sharing the code.
Value* copyUf(FuncRec* f);

// While a call runs it holds a link on the function value it runs, so that a body that
// overwrites the variable holding it cannot free the code being executed. An error that
// leaves the call turns the link into the temporary mark: the value then lives until the
// sweep after the command, when no frame refers to it any more. A call that returns hands
// its result through done(), which drops the link; a hold never done was left by an error
// (asking the runtime whether an exception is in flight costs more than the call itself).
struct CalleeHold {
  Value* value;
  explicit CalleeHold(Value* v) : value(linkMat(v)) {}
  Value* done(Value* result) {
    // The function value is nearly always still held by its variable.
    if (value->status >= 2 * MAT_LINK) value->status -= MAT_LINK;
    else releaseHeld(value);
    value = nullptr;
    return result;
  }
  ~CalleeHold() {
    if (value) unlinkAsResult(value);
  }
  static void releaseHeld(Value* v);
  CalleeHold(const CalleeHold&) = delete;
  CalleeHold& operator=(const CalleeHold&) = delete;
};

// The call protocol, step by step, for the routines that call with values already computed.
// The next frame, grown to the code's slot count when grow is set.
inline CallFrame* takeCallFrame(const FuncCode* c, bool grow, PcNode* site = nullptr) {
  CallFrame* fr = getNextFunc();
  fr->site = site;
  uint32_t n = slotCount(c);
  if (grow && fr->vars->capacity < n) growVarList(fr->vars, n);
  return fr;
}
// The link a slot held on the value an argument replaces. The shared empty value counts its
// links too: every pop adds one, so every bind must take one, or the count creeps up with
// each call until it wraps.
inline void dropSlotLink(Value* old) {
  if (old == theEmptyMat()) old->status -= MAT_LINK;
  else ucReleaseMat(old);
}

// Links the value into slot k of a frame not yet running.
inline void linkSlot(CallFrame* fr, uint32_t k, Value* value) {
  Variable* v = static_cast<Variable*>(fr->vars->slots[k]);
  Value* old = v->value;
  v->value = linkMat(value);
  dropSlotLink(old);
}
// A function whose body stores one real scalar into its result finds there the real scalar
// the frame kept from its last call, rather than taking a record from the pool; the slot's
// link on the empty value goes, as storing any value would drop it.
inline void keptScalarAsResult(CallFrame* fr, const FuncCode* c) {
  if (!c->scalarResult || !fr->keptScalar) return;
  Variable* v = static_cast<Variable*>(fr->vars->slots[0]);
  if (v->value != theEmptyMat()) return;
  v->value = takeKeptScalar(fr);
  theEmptyMat()->status -= MAT_LINK;
}
// The declared default of slot k.
Value* ctDefault(const FuncCode* c, uint32_t k);
// Slots from..nin take their defaults.
void fillDefaults(CallFrame* fr, const FuncCode* c, uint32_t from);
// Runs the filled frame one level up; the result is slot 0 (a temporary) or the empty value.
Value* runCallFrame(FuncRec* f, CallFrame* fr, Value* parent, bool result);
// The call's arguments evaluated into one value list.
Value* packArgList(PcNode* call);
// The call's arguments as one value: none gives the empty value, one that value, several a
// value list.
Value* argumentValue(PcNode* call);
