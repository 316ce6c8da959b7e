// The function stack: frames of running calls, with the command-line frame at depth 0.
#include "runtime/frames/funcstack.h"
#include "core/output.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "frontend/parser.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {
constexpr uint32_t kInitialFrames = 16;

void fillFrames(uint32_t from, uint32_t to) {
  for (uint32_t i = from; i < to; ++i) persistent().funcvec[i] = newFunction(0);
}

void setTop(uint32_t d) {
  persistent().g_stackDepth = d;
  persistent().top = persistent().funcvec[d];
  refreshTopVarVec();
}

// Every address of a local of this activation dies.
void killAddresses(CallFrame* f) {
  if (!f->addrstatus) return;
  *f->addrstatus -= 1;
  f->addrstatus = nullptr;
}

// Dropping a slot's link: most values leaving a frame are still held elsewhere, which needs
// no call; the last link frees the value as ucReleaseMat does.
inline void dropLink(Value* m) {
  if (m->status >= 2 * MAT_LINK) m->status -= MAT_LINK;
  else ucReleaseMat(m);
}

void releaseKeptScalar(CallFrame* f) {
  while (Value* m = takeKeptScalar(f)) ucReleaseMat(m);
}

// The slot holds a link on the empty value like on any other.
void emptySlot(Variable* v) {
  Value* old = v->value;
  if (old != theEmptyMat()) {
    v->value = linkMat(theEmptyMat());
    dropLink(old);
  }
  if (v->domain) {
    Value* d = v->domain;
    v->domain = nullptr;
    ucReleaseMat(d);
  }
}

// Slot count of a frame: its function's compile-time variable count, else its list's capacity.
uint32_t frameSlotCount(const CallFrame* f) {
  if (f->func && f->func->code && f->func->code->ctvars) {
    uint32_t n = f->func->code->ctvars->count;
    return n < f->vars->capacity ? n : f->vars->capacity;
  }
  // Frame 0 and automata name their slots one by one; spare frames hold nothing past count.
  return f->vars->capacity;
}

// Puts back the spare frame that the automaton run at depth d displaced (parkSpareFrame).
void unparkSpareFrame(uint32_t d) {
  auto& fs = persistent();
  if (fs.savedfuncs->count == 0) return;
  fs.funcvec[d] = static_cast<CallFrame*>(getTail(fs.savedfuncs));
}

// Empties the frames from `from` down to `to` (both included); automaton frames keep their state.
void emptyFramesDown(uint32_t from, uint32_t to) {
  for (uint32_t d = from + 1; d-- > to;) {
    CallFrame* f = persistent().funcvec[d];
    if (!f->xproc) emptyFrame(f, frameSlotCount(f));
  }
}

// Puts back the spare frames parked by automaton runs that stood between `from` and `to`,
// the latest run's spare first.
void unparkAbove(uint32_t from, uint32_t to) {
  for (uint32_t d = from + 1; d-- > to;)
    if (persistent().funcvec[d]->xproc) unparkSpareFrame(d);
}

void unwindTo(uint32_t d, bool toCommandLine) {
  if (persistent().g_stackDepth <= d) return;
  emptyFramesDown(persistent().g_stackDepth, persistent().g_stackDepth);
  xMesg("Call stack:");
  if (persistent().g_stackDepth > d + 1) emptyFramesDown(persistent().g_stackDepth - 1, d + 1);
  if (toCommandLine) xMesg("   depth 0: user command");
  else xMesg("   depth %d", static_cast<int>(d));
  xPrintLineBrk(0, 1);
  unparkAbove(persistent().g_stackDepth, d + 1);
  setTop(d);
}
}  // namespace

void refreshTopVarVec() {
  CallFrame* top = persistent().top;
  top->slots = top->vars->slots;
  persistent().topvarvec = top->slots;
}

void initFuncStack() {
  auto& fs = persistent();
  persistent().g_stackDepth = 0;
  fs.fvcap = kInitialFrames;
  fs.funcvec = static_cast<CallFrame**>(i_malloc(fs.fvcap * sizeof(CallFrame*)));
  fs.savedfuncs = newVector(8);
  fillFrames(0, fs.fvcap);
  setTop(0);
  // Top-level names get their slots in frame 0 as the front end first meets them.
  parseServices.addVar = addVar;
}

const uint32_t* stackDepthCounter() { return &persistent().g_stackDepth; }

CallFrame* growAndGetNextFunc() {
  auto& fs = persistent();
  if (persistent().g_stackDepth + 1 >= fs.fvcap) {
    uint32_t ncap = fs.fvcap * 2;
    if (ncap > MAX_FUNC_DEPTH) error_recursion_too_deep();
    fs.funcvec = static_cast<CallFrame**>(
        m_realloc(fs.funcvec, fs.fvcap * sizeof(CallFrame*), ncap * sizeof(CallFrame*)));
    // Each new frame is counted in as soon as it exists, so a failure leaves a usable stack.
    for (; fs.fvcap < ncap; ++fs.fvcap) fs.funcvec[fs.fvcap] = newFunction(0);
  }
  return fs.funcvec[persistent().g_stackDepth + 1];
}

CallFrame* newFunction(int n) {
  CallFrame* f = newBlockOf<CallFrame>();
  f->func = nullptr;
  f->xproc = nullptr;
  f->states = nullptr;
  f->nstates = 0;
  f->pc = nullptr;
  f->vars = newVarList(n > 0 ? static_cast<uint32_t>(n) : 16);
  f->slots = f->vars->slots;
  f->parent = nullptr;
  f->addrstatus = nullptr;
  f->keptScalar = nullptr;
  f->spareCount = 0;
  f->site = nullptr;
  return f;
}

void destroyFunction(CallFrame* f) {
  for (uint32_t i = 0; i < f->vars->capacity; ++i) freeVar(static_cast<Variable*>(f->vars->slots[i]));
  f->vars->count = 0;
  freeVector(f->vars, nullptr);
  releaseKeptScalar(f);
  killAddresses(f);
  recycleBlockOf(f);
}

void emptyFrame(CallFrame* f, uint32_t nslots) {
  for (uint32_t i = 0; i < nslots && i < f->vars->capacity; ++i)
    emptySlot(static_cast<Variable*>(f->vars->slots[i]));
  f->vars->count = 0;
  f->parent = nullptr;
  f->func = nullptr;
  f->pc = nullptr;
  killAddresses(f);
}

void releaseKeptScalars() {
  for (uint32_t i = 0; i < persistent().fvcap; ++i) releaseKeptScalar(persistent().funcvec[i]);
}

void dumpFuncStack() {
  auto& fs = persistent();
  unwindTo(0, true);
  releaseKeptScalars();
  if (fs.fvcap > FUNCVEC_TRIM) {
    for (uint32_t i = FUNCVEC_TRIM; i < fs.fvcap; ++i) destroyFunction(fs.funcvec[i]);
    fs.funcvec = static_cast<CallFrame**>(
        m_realloc(fs.funcvec, fs.fvcap * sizeof(CallFrame*), FUNCVEC_TRIM * sizeof(CallFrame*)));
    fs.fvcap = FUNCVEC_TRIM;
  }
}

void dumpFuncStackTo(uint32_t d) { unwindTo(d, false); }

Value* getParent(PcNode* node) {
  if (persistent().top->parent) return persistent().top->parent;
  if (!node) return nullptr;
  error_par_dne(node);
}

Value** getParentP(PcNode* node) {
  if (!persistent().top->parent) error_par_dne(node);
  return &persistent().top->parent;
}

void dropSlotDomain(Variable* v) {
  Value* d = v->domain;
  v->domain = nullptr;
  ucReleaseMat(d);
}

void killFrameAddresses(CallFrame* f) { killAddresses(f); }
