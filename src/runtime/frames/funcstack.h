// The function stack: frames of running calls, with the command-line frame at depth 0.
#pragma once
#include <cstdint>
#include <iterator>
#include "runtime/frames/variables.h"
#include "values/matrix.h"
#include "values/pools.h"
#include "core/errors.h"
#include "values/walk_depth.h"

struct FuncRec;
struct Xproc;
struct PcNode;

struct CallFrame {
  FuncRec* func;    // the running user function; null in frame 0 and automaton frames
  Xproc* xproc;     // set only in an automaton's own frame
  // An automaton's states (Sfield*), in the order written, as its state table holds them (a table
  // that never changes after the definition): a state its body reads as a number is found here,
  // in the frame the step has made current. None in other frames.
  void** states;
  uint32_t nstates;
  PcNode* pc;       // the node run next; null when the frame has finished
  VarList* vars;    // the slots
  // vars->slots again, kept whenever the list grows: a push makes the frame's slots current
  // without reading the list's record (one line fewer at every automaton step).
  void** slots;
  Value* parent;   // receiver of a member call, not linked; null when none
  int* addrstatus;  // status word shared by the addresses taken in this activation, or null
  // A real scalar the frame holds one link on while idle, left by its last call or let go of
  // just below: the next call writes a computed argument or a one-line result into it
  // instead of taking a record from the pool.
  Value* keptScalar;
  // More real scalars let go of just below while the frame is idle, kept as keptScalar is:
  // a call of several outputs stores as many doubles as the caller's targets let go of. Each
  // takes keptScalar's place when that is taken.
  Value* spareScalars[3];
  uint32_t spareCount;
  // The call that made the frame, where a refusal of its arguments is reported; null where
  // no node made it (an automaton, a callback without one).
  PcNode* site;
};

// The deepest frame that may run; asking for the frame past it is the recursion error.
constexpr uint32_t MAX_FUNC_DEPTH = 2048;
// After a command, a grown stack is cut back to this many frames.
constexpr uint32_t FUNCVEC_TRIM = 512;

void initFuncStack();
inline uint32_t getStackDepth() { return persistent().g_stackDepth; }
// The counter getStackDepth reads, for the pools to stamp records without a call.
const uint32_t* stackDepthCounter();
// The frame for depth+1, growing the array when needed; depth is unchanged.
CallFrame* growAndGetNextFunc();
inline CallFrame* getNextFunc() {
  // A call whose frames take more of the C++ stack than the limit's depth allows
  // (a small stack) stops with the same error, not with the stack's end.
  if (nearStackEndForCall()) [[unlikely]] error_recursion_too_deep();
  auto& fs = persistent();
  return fs.g_stackDepth + 1 < fs.fvcap ? fs.funcvec[fs.g_stackDepth + 1] : growAndGetNextFunc();
}
// A new frame of n slots (16 when n is 0).
CallFrame* newFunction(int n);
void destroyFunction(CallFrame* f);
// Unwinds to the command line (printing the call-stack lines when deeper) and trims the array.
void dumpFuncStack();
// Unwinds to depth d (a try statement catching); nothing happens when depth <= d.
void dumpFuncStackTo(uint32_t d);

inline FuncRec* getTopFuncRec() { return persistent().top->func; }
// The receiver of the running member call; without one, null for no node, else the error.
Value* getParent(PcNode* node);
// The receiver of the running member call, or null.
inline Value* runningParent() { return persistent().top->parent; }
Value** getParentP(PcNode* node);

// The call protocol. pushFrame makes f (from getNextFunc, filled by the caller) the current
// frame one level up. popFrame empties slots 1 to nslots-1 (keeping one real scalar that no
// other place holds for the frame's next call), takes slot 0's value out with its link turned
// into the temporary mark, clears slot 0's domain, goes back one level and kills the
// addresses taken in the call.
inline void pushFrame(CallFrame* f) {
  auto& fs = persistent();
  uint32_t d = ++fs.g_stackDepth;
  fs.funcvec[d] = f;
  fs.top = f;
  fs.topvarvec = f->slots;
}
// Out-of-line parts of popFrame.
void dropSlotDomain(Variable* v);
void killFrameAddresses(CallFrame* f);
// A value leaving a popped frame's slot: a real scalar that only the slot held becomes the
// frame's kept scalar when it has none; other values lose the slot's link.
inline void leaveSlot(CallFrame* f, Variable* v) {
  Value* old = v->value;
  if (old != theEmptyMat()) {
    v->value = linkMat(theEmptyMat());
    if (old->status >= 2 * MAT_LINK) old->status -= MAT_LINK;
    else if (!f->keptScalar && old->status >= MAT_LINK && old->l2type == L2_REAL_SCALAR) f->keptScalar = old;
    else ucReleaseMat(old);
  }
  if (v->domain) dropSlotDomain(v);
}
[[gnu::always_inline]] inline Value* popFrame(uint32_t nslots) {
  auto& fs = persistent();
  CallFrame* f = fs.top;
  VarList* vars = f->vars;
  void** slots = vars->slots;
  uint32_t n = nslots < vars->capacity ? nslots : vars->capacity;
  for (uint32_t i = 1; i < n; ++i) leaveSlot(f, static_cast<Variable*>(slots[i]));
  Variable* result = static_cast<Variable*>(slots[0]);
  Value* value = result->value;
  result->value = linkMat(theEmptyMat());
  if (result->domain) dropSlotDomain(result);
  // Slot 0's link becomes the temporary mark of the result.
  unlinkAsResult(value);
  f->parent = nullptr;
  f->func = nullptr;
  f->pc = nullptr;
  uint32_t d = --fs.g_stackDepth;
  fs.top = fs.funcvec[d];
  fs.topvarvec = fs.top->slots;
  if (f->addrstatus) killFrameAddresses(f);
  return value;
}
// The frame's kept real scalar, taken out (null when it has none). Handed out again, it is
// noted for the sweep as the pools note what they hand out: its taker may mark it a temporary.
inline Value* takeKeptScalar(CallFrame* f) {
  Value* m = f->keptScalar;
  f->keptScalar = f->spareCount ? f->spareScalars[--f->spareCount] : nullptr;
  if (m) {
    noteTemp(m);
    logIfTrying(m);
  }
  return m;
}
// A real scalar nothing else holds, let go of at the current depth, is kept by the idle frame
// above when that frame has none, or as a spare where `spare` allows (never an automaton's own
// frame); status is the one it then holds there. False when the frame cannot take it. Only the
// old values of variables go to the spares: a call of several outputs stores that many, while a
// temporary let go of each time round a loop without calls would only fill them.
inline bool keepAbove(Value* m, uint32_t status, bool spare) {
  auto& fs = persistent();
  if (m->l2type != L2_REAL_SCALAR || fs.g_stackDepth + 1 >= fs.fvcap) return false;
  CallFrame* f = fs.funcvec[fs.g_stackDepth + 1];
  if (f->xproc) return false;
  if (!f->keptScalar) f->keptScalar = m;
  else if (spare && f->spareCount < std::size(f->spareScalars)) f->spareScalars[f->spareCount++] = m;
  else return false;
  m->status = status;
  return true;
}
// Releases as releaseMat does, except that a real-scalar temporary is kept above: most are a
// call's result, let go of right after the call, and the next call there takes it back.
inline void releaseTemp(Value* m) {
  if (!m || m->status != MAT_TEMP) return;
  if (!keepAbove(m, MAT_LINK | MAT_TEMP, false)) releaseMat(m);
}
// Drops a link as ucReleaseMat does, except that a real scalar losing its last link is kept
// above (s = f(i) gives the old s to the next call of f).
inline void dropLinkKeepScalar(Value* m) {
  if (m->status >= 2 * MAT_LINK) {
    m->status -= MAT_LINK;
    return;
  }
  if (m->status < MAT_LINK || !keepAbove(m, m->status, true)) ucReleaseMat(m);
}
// updateVariable where the caller stands, for the assignments that run most.
inline Value* storeInVariable(Variable* v, Value* value) {
  linkMat(value);  // before the old value goes, so storing the value a slot holds is safe
  Value* old = v->value;
  v->value = value;
  dropLinkKeepScalar(old);
  return value;
}
// Gives the kept scalars of every frame back to the pool (between commands, so that the pools
// account for every record a command leaves).
void releaseKeptScalars();
// Empties slots 0 to nslots-1 of a frame as unwinding does (never an automaton's own frame).
void emptyFrame(CallFrame* f, uint32_t nslots);
// Refreshes topvarvec after the current frame's list has grown.
void refreshTopVarVec();

// Automaton runs: the automaton's own frame takes the place at depth+1 and the spare frame it
// displaces is parked; ending the run or unwinding past it puts the spare back.
// Both run at every step of an automaton, so they are here, inline.
// The spare is what getNextFunc gave the run, which asks for it first for the depth's error.
inline void parkSpareFrame(CallFrame* automatonFrame, CallFrame* spare) {
  auto& fs = persistent();
  Vector* saved = fs.savedfuncs;
  if (saved->count < saved->capacity) saved->slots[saved->count++] = spare;
  else addElement(saved, spare);
  fs.funcvec[fs.g_stackDepth + 1] = automatonFrame;
}
// Ends the automaton run at the current depth: its spare goes back and the caller is current.
inline void leaveAutomatonRun() {
  auto& fs = persistent();
  const uint32_t d = fs.g_stackDepth;
  Vector* saved = fs.savedfuncs;
  if (saved->count) fs.funcvec[d] = static_cast<CallFrame*>(saved->slots[--saved->count]);
  fs.g_stackDepth = d - 1;
  fs.top = fs.funcvec[d - 1];
  fs.topvarvec = fs.top->slots;
}
