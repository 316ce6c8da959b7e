// Running programs of statements over doubles: their operations, and the calls between them.
#include "runtime/compile/scalar_runner.h"
#include <cstdlib>
#include <cstring>
#include <iterator>
#include "core/exits.h"
#include "kernels/elements/real_remainder.h"
#include "platform/finite_test.h"
#include "values/kinds.h"
#include "runtime/compile/scalar_functions.h"
#include "runtime/compile/scalar_containers.h"
#include "runtime/compile/scalar_members.h"
#include "runtime/eval/conditions.h"
#include "runtime/eval/ranges.h"
#include "runtime/eval/scalar_leaf.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "frontend/globals.h"
#include "values/clone.h"
#include "values/matrix.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/walk_depth.h"

namespace {

inline bool position(const ScalarMatrixView& m, double x, size_t* k) { return positionIn(x, m.len, k); }
inline bool position(const ScalarMatrixView& m, double x, double y, size_t* k) {
  size_t r, c;
  if (!positionIn(x, m.nrows, &r) || !positionIn(y, m.ncols, &c)) return false;
  *k = r * m.ncols + c;
  return true;
}

// The arithmetic of the operations, each as its kernel does it on two real scalars. Of two NaNs
// a sum or product keeps the first one's sign and payload, as the kernels' code has it; the
// compiler, which takes both operations to commute, would otherwise pick either operand to
// add into, as an operand taken from a register invites it to.
inline double plus(double x, double y) {
#if defined(__x86_64__)
  asm("addsd %1, %0" : "+x"(x) : "x"(y));
  return x;
#else
  return x + y;
#endif
}
inline double minus(double x, double y) { return x - y; }
inline double times(double x, double y) {
#if defined(__x86_64__)
  asm("mulsd %1, %0" : "+x"(x) : "x"(y));
  return x;
#else
  return x * y;
#endif
}
inline double over(double x, double y) { return x / y; }

// A store one past the end of a vector whose record has room: the element and the new size go
// straight into the record, as the general route's growth in place leaves it.
inline bool appendInPlace(ScalarMatrixView& m, double x, double value) {
  if (!(x == static_cast<double>(m.len) + 1.0) || m.len >= m.room) return false;
  m.data[m.len] = value;
  ++m.len;
  if (m.nrows == 1) ++m.ncols;
  else ++m.nrows;
  m.record->len = m.len;
  m.record->nrows = m.nrows;
  m.record->ncols = m.ncols;
  m.written = true;
  return true;
}

// A bound the general route takes: a real number that is not infinite.
inline bool bound(double x) { return !(x == HUGE_VAL || x == -HUGE_VAL); }

// Whether a stepped loop's counter is still within its end, as the general route tests it.
inline bool within(double x, double end, double step) { return step > 0 ? x <= end : step < 0 && x >= end; }

// The kinds whose records `x in _R` answers for by their kind alone, with no domain given: no
// for all but a real scalar, which is in unless infinite. Integers, bytes, big numbers and the
// stored forms of matrices are left to the general route.
constexpr bool realDomainDecides(uint8_t kind) {
  switch (kind) {
    case L2_REAL_SCALAR: case L2_INT_MATRIX: case L2_RANGE: case L2_REAL_MATRIX: case L2_COMPLEX_SCALAR:
    case L2_COMPLEX_MATRIX: case L2_LIST: case L2_VLIST: case L2_UFUNC: case L2_OBJECT: case L2_STRING:
    case L2_HASH: case L2_FINITE_SET: case L2_CLASS: case L2_NULL:
      return true;
    default: return false;
  }
}
inline bool inRealDomain(const Value* v) { return v->l2type == L2_REAL_SCALAR && !vIsInf(v->rdata[0]); }

// global.g = d where g holds the real scalar the run made for it, logged since the statement
// began: the number goes where it lies (writeGlobalNumber does the rest).
inline bool writeMadeGlobal(ScalarWrites& w, int index, double d) {
  for (uint32_t k = 0; k < ScalarWrites::kMadeGlobals; ++k)
    if (w.madeGlobal[k] == index) {
      Value* m = w.madeRecord[k];
      if (w.madeField[k]->value != m || w.loggedAt[k] == ScalarWrites::kNotLogged || w.loggedAt[k] < w.statement)
        return false;
      m->rdata[0] = d;
      return true;
    }
  return false;
}

// Only grows, across resets too: a call site keeps the callee it found with the number of its
// run, and a number given again would find a stale one.
uint64_t runsMade = 0;

// The registers of a run's programs: the first program's at the start of a stack of doubles,
// each body called a window of as many as its program uses just past its caller's, given back as
// it returns, so that a level of a deep recursion holds a few registers, not a whole array of
// the most a body may have. A call takes its window with no test of room: a stack holds the
// first program's registers and one window of the largest body for each level of calls the depth
// limit lets a run make (runBody tests the depth before a body runs; the window it refuses is
// within the stack too). Made once and kept from run to run; the system gives its pages as they
// are first touched, so what a run never reaches costs nothing.
constexpr size_t kWindowStackRegs = kScalarMaxRegs + size_t{MAX_FUNC_DEPTH + 1} * kScalarBodyRegs;
}  // namespace

// A call a body makes of itself, run by the same runner: the callee's registers are the next
// window and the runner goes on at its first operation, where a machine call of the runner
// would take a machine frame a level (hundreds of bytes) and, once a recursion is deeper than
// the processor's record of returns, a mispredicted return each. What the caller goes on with
// at the callee's end, and the stand-ins of the callee's lists, are kept here, a record a level
// of such calls, in a stack of the run's made with its registers'.
struct ScalarSelfFrame {
  const ScalarOp* call;         // the caller's call operation, whose dst takes the result
  double* regs;                 // the caller's registers
  Variable* const* containers;  // the caller's lists
  Variable lists[2];            // the callee's, pointed at by own
  Variable* own[2];
};

namespace {
// A record for each level of calls the depth limit lets a run make.
constexpr size_t kSelfFrameStack = size_t{MAX_FUNC_DEPTH} + 1;
// A stack for each run alive: runs do not start one another, but should one start while another
// runs, it has a stack of its own, since where the other's calls have reached is known only to
// them.
struct RegisterWindows {
  uint32_t runsAlive = 0;
  std::vector<double*> stacks;
  std::vector<ScalarSelfFrame*> selfFrames;  // beside each stack of registers
  RegisterWindows() = default;
  RegisterWindows(const RegisterWindows&) = delete;
  RegisterWindows& operator=(const RegisterWindows&) = delete;
  ~RegisterWindows() {
    for (double* stack : stacks) std::free(stack);
    for (ScalarSelfFrame* frames : selfFrames) std::free(frames);
  }
};
RegisterWindows registerWindows;

// The stacks of the run that starts now, made where they are not there yet.
[[gnu::noinline]] void windowsOfNewRun(uint32_t nesting) {
  RegisterWindows& w = registerWindows;
  while (w.stacks.size() <= nesting) {
    w.stacks.reserve(w.stacks.size() + 1);
    w.selfFrames.reserve(w.stacks.size() + 1);
    void* made = std::malloc(kWindowStackRegs * sizeof(double));
    if (!made) allocFailed(kWindowStackRegs * sizeof(double));
    void* frames = std::malloc(kSelfFrameStack * sizeof(ScalarSelfFrame));
    if (!frames) {
      std::free(made);
      allocFailed(kSelfFrameStack * sizeof(ScalarSelfFrame));
    }
    w.stacks.push_back(static_cast<double*>(made));
    w.selfFrames.push_back(static_cast<ScalarSelfFrame*>(frames));
  }
}

// The window of a body called by program p, whose registers are `regs`: just past them.
[[gnu::always_inline]] inline double* calleeWindow(const ScalarProgram* p, double* regs) { return regs + p->nregs; }

// Whether call k of body p gives any of p's function inputs (registers 1 to nin) as an argument:
// the compiler lets it give them only to the same places of p itself.
bool carriesFunctions(ScalarProgram* p, uint32_t k) {
  const ScalarCall& c = p->calls()[k];
  const ScalarOp* ops = p->ops();
  for (uint32_t i = 0; i < p->nops; ++i) {
    const ScalarOp& o = ops[i];
    if ((o.code != SC_CALL && o.code != SC_CALLM) || o.x != k) continue;
    const uint8_t in[3] = {o.a, o.b, o.c};
    for (uint32_t j = 0; j < c.nargs && j < 3; ++j)
      if (!(c.valArgs >> j & 1) && in[j] >= 1 && in[j] <= p->nin && (p->funcInputs >> in[j] & 1)) return true;
  }
  return false;
}

[[gnu::noinline]] ScalarProgram* lookUpCallee(ScalarProgram* p, const ScalarCall& c, const ScalarRun& run, uint32_t k) {
  switch (c.kind) {
    case kCallSelf: return p;
    case kCallVariable: return scalarBodyOf(run.callees[k].code, run.callees[k].nin, c.nout);
    case kCallMember: return scalarMethodOf(run.callees[k].code, c.nargs, c.nout);
    default: {
      const Value* g = getGv(static_cast<int>(c.index));
      if (g->l2type != L2_UFUNC) return nullptr;
      const FuncCode* code = static_cast<FuncRec*>(g->xdata)->code;
      // A call handing on the body's functions runs the body itself again, or nothing.
      if (p->funcInputs && carriesFunctions(p, k))
        return code && code->code && code->code->scalarCode == p && c.nout == p->nout ? p : nullptr;
      return scalarBodyOf(code, c.nargs, c.nout);
    }
  }
}

inline ScalarProgram* calleeOf(ScalarProgram* p, ScalarCall& c, const ScalarRun& run, uint32_t k,
                               const double* regs) {
  if (c.kind == kCallInput) {
    const FuncCode* code = inputFunction(regs[c.index]);
    if (c.run == run.number && c.inputCode == code) return c.callee;
    c.callee = scalarBodyOf(code, c.nargs, c.nout);
    c.inputCode = code;
    c.run = run.number;
    return c.callee;
  }
  if (c.run == run.number) return c.callee;
  c.callee = lookUpCallee(p, c, run, k);
  c.run = run.number;
  return c.callee;
}

// The program a call runs, else null; a body that meets a call it cannot run is not tried again
// (nor redone in part), unless the call is of an input, whose function differs from call to call.
inline ScalarProgram* calleeOrGiveUp(ScalarProgram* p, ScalarCall& c, const ScalarRun& run, uint32_t k,
                                     const double* regs) {
  ScalarProgram* q = c.kind == kCallSelf ? p : calleeOf(p, c, run, k, regs);
  if (!q && p->kind == kProgramBody && c.kind != kCallInput) p->gaveUp = 1;
  return q;
}

}  // namespace

ScalarRun::ScalarRun() : number(++runsMade) {
  RegisterWindows& w = registerWindows;
  const uint32_t nesting = w.runsAlive;
  if (nesting >= w.stacks.size()) [[unlikely]] windowsOfNewRun(nesting);
  firstWindow = w.stacks[nesting];
  selfTop = w.selfFrames[nesting];
  ++w.runsAlive;
}

void scalarRunEnded() { --registerWindows.runsAlive; }

void ScalarWrites::undoFrom(size_t n) {
  while (log.size() > n) {
    const ScalarTableWrite& w = log.back();
    if (w.table) {
      undoHashNumberPut(w.table, w.undo);
    } else if (w.was) {  // the global's record goes back; the one the run made goes
      getGlobalVariable(w.global)->value = w.was;
      ucReleaseMat(w.made);
    } else if (w.count) {  // a matrix's numbers as they were before its first write
      std::memcpy(w.made->rdata, saved.data() + w.from, w.count * sizeof(double));
      saved.resize(w.from);
    } else if (w.global == kElementWrite) {
      w.made->rdata[w.from] = w.number;
    } else {
      w.made->rdata[0] = w.number;
    }
    log.pop_back();
  }
  // A record the run made may be gone: the next write to its global makes one again.
  for (int& g : madeGlobal) g = -1;
  for (Value*& m : savedMatrix) m = nullptr;
}


namespace {
// Keeps every write logged: what they replaced is let go.
void keepWrites(ScalarWrites& w) {
  std::vector<ScalarTableWrite>& log = w.log;
  for (const ScalarTableWrite& e : log)
    if (e.table) keepHashNumberPut(e.undo);
    else if (e.was) ucReleaseMat(e.was);
  log.clear();
  w.saved.clear();
  for (Value*& m : w.savedMatrix) m = nullptr;
  // The globals' records the run made stay its own, but no entry takes them back any more.
  for (size_t& at : w.loggedAt) at = ScalarWrites::kNotLogged;
}
}  // namespace

void ScalarWrites::keepLogged() { keepWrites(*this); }

namespace {
// global.g = d of the global `index`, when it holds a real scalar and has no domain (the general
// route would test it) and no variable of the run holds a record: the global given a real scalar
// of its own, as the general route's store gives it, what it held kept in the run's log. False,
// with nothing changed, otherwise.
[[gnu::noinline]] bool writeGlobalNumber(int index, double d, ScalarRun& run) {
  VLField* g = getGlobalVariable(index);
  Value* old = g->value;
  // A domain is tested by the general route's store (a setting's updates what it sets); a
  // region's records held unlinked might be the global's.
  if (old->l2type != L2_REAL_SCALAR || (g->domain && g->domain != theCompleteMat()) || run.recordsHeld) return false;
  ScalarWrites& w = run.writes;
  std::vector<ScalarTableWrite>& log = w.log;
  for (uint32_t k = 0; k < ScalarWrites::kMadeGlobals; ++k)
    if (w.madeGlobal[k] == index && w.madeRecord[k] == old) [[likely]] {
      if (w.loggedAt[k] == ScalarWrites::kNotLogged || w.loggedAt[k] < w.statement || log.empty()) {
        if (!w.makeRoom()) return false;
        w.loggedAt[k] = log.size();
        log.push_back({nullptr, {}, index, nullptr, old, old->rdata[0]});
      }
      old->rdata[0] = d;
      return true;
    }
  if (!w.makeRoom()) return false;
  // The general route's store replaces the record: what read it before keeps the old number.
  Value* made = newHeldRealScalarMat(d);
  uint32_t k = 0;
  while (k + 1 < ScalarWrites::kMadeGlobals && w.madeGlobal[k] != -1) ++k;
  w.madeGlobal[k] = index;
  w.madeRecord[k] = made;
  w.madeField[k] = g;
  w.loggedAt[k] = log.size();
  log.push_back({nullptr, {}, index, old, made, 0});
  g->value = made;
  return true;
}

// Logs what element k of matrix m, a global's, holds before a write; false where the log is full.
bool logElement(ScalarWrites& w, Value* m, size_t k) {
  std::vector<ScalarTableWrite>& log = w.log;
  for (uint32_t j = 0; j < ScalarWrites::kSavedMatrices; ++j)
    if (w.savedWhole(m, j)) [[likely]] return true;
  if (!w.makeRoom()) return false;
  if (m->len > ScalarWrites::kMostSavedNumbers) {
    if (!log.empty() && log.back().global == kElementWrite && log.back().made == m && log.back().from == k) return true;
    log.push_back({nullptr, {}, kElementWrite, nullptr, m, m->rdata[k], k, 0});
    return true;
  }
  // A small matrix is kept whole at its first write, and written freely after: a search that
  // marks and clears its cells a million times logs it once.
  size_t from = w.saved.size();
  w.saved.insert(w.saved.end(), m->rdata, m->rdata + m->len);
  uint32_t j = 0;
  while (j + 1 < ScalarWrites::kSavedMatrices && w.savedMatrix[j] && w.savedAt[j] >= w.statement && w.savedAt[j] < log.size()) ++j;
  w.savedMatrix[j] = m;
  w.savedAt[j] = log.size();
  log.push_back({nullptr, {}, kElementWrite, nullptr, m, 0, from, m->len});
  return true;
}

// global.g[i] = d of the global `index`, when it holds a real matrix with position i and has no
// domain, and the run holds no record unlinked (that record might be the global's): written where
// it lies, as the general route's store writes it (a matrix held elsewhere too is copied first).
// A body's write is kept in the run's log (`logged`); a region's needs none, since nothing after
// it in its statement may stop. False, with nothing changed, otherwise.
[[gnu::noinline]] bool writeGlobalElement(int index, double i, double d, bool logged, ScalarRun& run) {
  VLField* g = getGlobalVariable(index);
  Value* m = g->value;
  size_t k;
  if ((m->l2type != L2_REAL_MATRIX && m->l2type != L2_RANGE) || (g->domain && g->domain != theCompleteMat()) ||
      run.recordsHeld || run.inputRecords || !positionIn(i, m->len, &k))
    return false;
  if (m->l2type == L2_RANGE) {
    // The general store makes a row of zeros(1, n) or 1:n a real matrix at its first write: a
    // loop whose inner loop filled it stopped there and ran every later pass the general way.
    // A body's take-back gives the global its range again.
    if (!logged) {
      m = updGv(index, convToDb(m));
    } else {
      if (!run.writes.makeRoom()) return false;
      Value* made = linkMat(convToDb(m));
      run.writes.log.push_back({nullptr, {}, index, m, made, 0});
      g->value = m = made;
    }
  } else if (isShared(m)) {
    // The copy is the global's own, the same numbers: a take-back restores them into it.
    m = updGv(index, cloneMatrix(m));
  }
  if (logged && !logElement(run.writes, m, k)) return false;
  m->rdata[k] = d;
  run.storedGlobal = index;
  run.storedField = g;
  return true;
}

// The write above where it is plainly allowed: the global last written in place holds a real
// matrix of its own with position i, has no domain (the complete one stands for none), and a
// body's first write of it kept it whole.
inline bool writeGlobalElementAgain(int index, double i, double d, bool logged, const ScalarRun& run) {
  if (index != run.storedGlobal || run.recordsHeld || run.inputRecords) return false;
  const VLField* g = run.storedField;
  Value* m = g->value;
  size_t k;
  if (m->l2type != L2_REAL_MATRIX || g->domain != theCompleteMat() || isShared(m) || !positionIn(i, m->len, &k) ||
      (logged && !run.writes.savedWhole(m, 0)))
    return false;
  m->rdata[k] = d;
  return true;
}

// A write that could not be made stops the run there; a body that writes more in one call than
// the log keeps runs the general way from then on.
[[gnu::noinline]] const ScalarOp* logFullOrStop(ScalarProgram* p, const ScalarOp* o, const ScalarRun& run) {
  if (run.writes.log.size() >= kMostScalarWrites) p->gaveUp = 1;
  return o;
}
}  // namespace

uint64_t scalarRunsMade() { return runsMade; }

bool builtinsHeld(ScalarProgram* p) {
  for (uint32_t i = 0; i < p->nbuiltins; ++i) {
    const ScalarBuiltin& b = p->builtins()[i];
    const Value* g = getGv(static_cast<int>(b.index));
    if (g->l2type != L2_BFUNC) return false;
    const Bfunc* f = static_cast<const Bfunc*>(g->xdata);
    if (f->body != b.body || (b.plainAttr == 1 && !firstAttributeIsZero(f)) ||
        (b.plainAttr == 2 && !firstAttributeIsEmpty(f)))
      return false;
  }
  return true;
}

ScalarProgram* scalarBodyOf(const FuncCode* c, uint32_t nargs, uint32_t nout) {
  if (!c || !c->scalarBody || static_cast<uint32_t>(c->nin) != nargs) return nullptr;
  auto* p = static_cast<ScalarProgram*>(c->code->scalarCode);
  return p && p->kind == kProgramBody && !p->gaveUp && !reachesReceiver(p) && !p->funcInputs && p->nout == nout &&
                 builtinsHeld(p)
             ? p
             : nullptr;
}

ScalarProgram* scalarMethodOf(const FuncCode* c, uint32_t nargs, uint32_t nout) {
  if (!c || !c->code || static_cast<uint32_t>(c->nin) != nargs) return nullptr;
  auto* p = static_cast<ScalarProgram*>(c->code->scalarCode);
  return p && p->kind == kProgramBody && p->nops != 0 && !p->gaveUp && !p->funcInputs && !p->valInputs && !p->matInputs &&
                 !p->listInputs && p->nout == nout && builtinsHeld(p)
             ? p
             : nullptr;
}

namespace {
// Moves the few doubles of a call's inputs or literals: a copy of a size known only at run time
// would go through the library's memmove, whose entry costs more than a short call's whole run.
[[gnu::always_inline]] inline void moveFew(double* to, const double* from, uint32_t n) {
  if (n > 8) [[unlikely]] {
    std::memcpy(to, from, n * sizeof(double));
    return;
  }
  switch (n) {
    case 8: to[7] = from[7]; [[fallthrough]];
    case 7: to[6] = from[6]; [[fallthrough]];
    case 6: to[5] = from[5]; [[fallthrough]];
    case 5: to[4] = from[4]; [[fallthrough]];
    case 4: to[3] = from[3]; [[fallthrough]];
    case 3: to[2] = from[2]; [[fallthrough]];
    case 2: to[1] = from[1]; [[fallthrough]];
    case 1: to[0] = from[0]; [[fallthrough]];
    default: break;
  }
}

// A body's several outputs, at most kScalarMaxOutputs.
[[gnu::always_inline]] inline void copyOutputs(double* to, const double* from, uint32_t n) {
  for (uint32_t j = 0; j < n && j < kScalarMaxOutputs; ++j) to[j] = from[j];
}

// A call's frame in doubles, its inputs already in: the literals moved in, the body run; its
// output, or its several outputs in order, into `result`.
[[gnu::always_inline]] inline bool runBody(ScalarProgram* p, double* regs, double* result, ScalarRun& run) {
  if (run.depth + 1 >= MAX_FUNC_DEPTH || nearStackEndForCall()) [[unlikely]] return false;
  ++run.depth;
  moveFew(regs + p->nvars, p->consts(), p->nconsts);
  pollInterrupt();
  const ScalarOp* e = runScalarOps(p, regs, run);
  --run.depth;
  if (e->code != SC_RET) return false;
  if (p->nout == 1) [[likely]] *result = regs[0];
  else if (p->nout == 0) *result = 0;  // a method run for what it changes: the value is dropped
  else copyOutputs(result, regs + p->nin + 1, p->nout);
  return true;
}

// Up to three inputs: the callee's registers in `regs` on the caller's stack, its inputs moved
// in one by one.
[[gnu::always_inline]] inline bool enterBody(ScalarProgram* p, double* regs, double x, double y, double z,
                                             double* result, ScalarRun& run) {
  uint32_t nin = p->nin;
  regs[1] = x;
  if (nin > 1) regs[2] = y;
  if (nin > 2) regs[3] = z;
  return runBody(p, regs, result, run);
}

// Four or more inputs, moved in from the caller's row of registers.
[[gnu::noinline]] bool enterBodyN(ScalarProgram* p, double* regs, const double* in, double* result, ScalarRun& run) {
  moveFew(regs + 1, in, p->nin);
  return runBody(p, regs, result, run);
}


// The arguments of a call as the callee takes them: a record where it reads one (which the
// caller must give), a number where it reads a number (a record given there must be a real
// scalar, read as its double); false when they do not fit. Calls through a partial application
// give numbers alone.
[[gnu::noinline]] bool passRecords(const ScalarProgram* q, const ScalarCall& c, bool partial, double* in) {
  if (partial) return false;
  for (uint32_t j = 0; j < c.nargs; ++j) {
    uint32_t bit = 2u << j;
    bool given = c.valArgs >> j & 1;
    if ((q->valInputs | q->matInputs | q->listInputs) & bit) {
      if (!given) return false;
    } else if (given && (q->numInputs & bit)) {
      const Value* v = inputObject(in[j]);
      if (v->l2type != L2_REAL_SCALAR) return false;
      in[j] = v->rdata[0];
    }
  }
  return true;
}

// Whether argument register r, when it is an input its caller only passes on, goes to an input
// the callee only passes on too (`bit` of the callee's).
[[gnu::always_inline]] inline bool passedOnFits(const ScalarProgram* p, const ScalarProgram* q, uint32_t r,
                                                uint32_t bit) {
  return r >= 32 || !(p->passInputs >> r & 1) || (q->passInputs & bit);
}

// Whether a call passes the inputs its caller only passes on (which may hold records) to
// inputs the callee only passes on too; a record given to one of those marks the run. A body
// whose call does not fit runs records the general way from then on.
inline bool passesFit(ScalarProgram* p, const ScalarProgram* q, const ScalarCall& c,
                                             const ScalarOp* o, bool partial, ScalarRun& run) {
  if (c.valArgs & (q->passInputs >> 1)) run.passedRecords = 1;
  if (!run.passedRecords) return true;
  uint32_t n = c.nargs;
  bool fits = !q->passRefused && (p->kind != kProgramBody ||
              ((n < 1 || (c.valArgs & 1) || passedOnFits(p, q, o->a, 2u)) &&
               (n < 2 || (c.valArgs & 2) || passedOnFits(p, q, o->b, 4u)) &&
               (n < 3 || (c.valArgs & 4) || passedOnFits(p, q, o->c, 8u))));
  // A partial application's holes reorder the arguments: nothing passed on goes through one.
  if (fits && partial && p->kind == kProgramBody && p->passInputs) fits = false;
  if (!fits) p->passRefused = 1;
  return fits;
}

// The same for a call of four or more arguments, whose arguments `passed` (bit j for argument
// j) move inputs its caller only passes on into the row.
[[gnu::noinline]] bool rowPassesFit(ScalarProgram* p, const ScalarProgram* q, uint32_t passed) {
  bool fits = !q->passRefused && !(passed & ~(q->passInputs >> 1));
  if (!fits) p->passRefused = 1;
  return fits;
}

// The records a call gives and the inputs it passes on, as the callee takes them.
[[gnu::noinline]] bool argumentsFitAll(ScalarProgram* p, const ScalarProgram* q, const ScalarCall& c, const ScalarOp* o,
                                       bool partial, double* in, ScalarRun& run) {
  if ((c.valArgs | q->valInputs | q->matInputs | q->listInputs) && !passRecords(q, c, partial, in)) return false;
  // The callee reads records it was given, unlinked: one may be a global's a store would change.
  run.inputRecords = true;
  return passesFit(p, q, c, o, partial, run);
}

// The same, the commonest case decided here: every input read as a record given one, no record
// given where a number is read, none given to an input only passed on, none passed on before, and
// no partial application; there the full test changes nothing but the mark of records read.
[[gnu::always_inline]] inline bool argumentsFit(ScalarProgram* p, const ScalarProgram* q, ScalarCall& c,
                                                const ScalarOp* o, bool partial, double* in, ScalarRun& run) {
  if (!partial && !run.passedRecords) [[likely]] {
    if (c.kind != kCallInput && c.plainFor == q) [[likely]] {
      run.inputRecords = true;
      return true;
    }
    const uint32_t args = c.nargs < 31 ? (2u << c.nargs) - 2 : ~1u;  // bit k for input k, as the callee's masks
    const uint32_t given = (c.valArgs << 1) & args;
    const uint32_t records = q->valInputs | q->matInputs | q->listInputs;
    if (!(records & args & ~given) && !(given & q->numInputs & ~records) && !(c.valArgs & (q->passInputs >> 1))) {
      if (c.kind != kCallInput) c.plainFor = q;
      run.inputRecords = true;
      return true;
    }
  }
  return argumentsFitAll(p, q, c, o, partial, in, run);
}

// A callee reading matrices and lists its inputs hold runs with views of its own, the caller's
// put back after; false where an input holds another kind.
[[gnu::noinline]] bool enterBodyWithViews(ScalarProgram* q, double* regs, const double* in, double* result,
                                          ScalarRun& run) {
  ScalarInputViews own;
  if (!own.make(q, in)) return false;
  ScalarMatrixView* callerViews = run.views;
  Variable* const* callerContainers = run.containers;
  run.views = own.views;
  run.containers = own.containers;
  bool done = enterBody(q, regs, in[0], in[1], in[2], result, run);
  run.views = callerViews;
  run.containers = callerContainers;
  return done;
}

// Whether a body may read l as the list input its container stands for: a list, or the empty
// value where the body only reads it (#x is 0, and a read of an item stops the run, as for the
// general route), the end of a chain of pairs a recursion walks down to.
inline bool listStandIn(const ScalarContainer& c, const Value* l) {
  return isList(l) || (l == theEmptyMat() && c.table == kContainerList && !c.changed && !c.itemsWritten);
}

// Whether a callee reads lists alone, at most two: its stand-ins then lie in its caller's
// runner frame, small, since a recursion over nested lists keeps one per level on the stack.
// They are not made by a call of their own that runs the body: a recursion would take two
// machine frames a level, and once deeper than the processor's record of returns each return
// costs a misprediction (40,000 sums down a chain of 500 pairs: 0.70 s to 0.43 s).
[[gnu::always_inline]] inline bool readsListsAlone(const ScalarProgram* q) {
  return q->nmats == 0 && q->ncontainers <= 2;
}

// The stand-ins of such a callee's lists, made in `lists` and pointed at by `own`; false where
// an input holds another kind.
[[gnu::always_inline]] inline bool makeListStandIns(ScalarProgram* q, const double* in, Variable* lists,
                                              Variable** own) {
  for (uint32_t i = 0; i < q->ncontainers; ++i) {
    Value* l = inputObject(in[q->containers()[i].slot - 1]);
    if (!listStandIn(q->containers()[i], l)) return false;
    lists[i] = Variable{0, l, nullptr, nullptr};
    own[i] = &lists[i];
  }
  return true;
}

// A partial application's inputs: the bound ones, and the arguments in its holes.
inline void placeArguments(const ScalarCallee& e, double* in) {
  double x[3] = {e.inputs[0], e.inputs[1], e.inputs[2]};
  for (uint32_t j = 0; j < 3; ++j)
    if (e.hole[j] < 3) x[e.hole[j]] = in[j];
  in[0] = x[0];
  in[1] = x[1];
  in[2] = x[2];
}
}  // namespace

namespace {
// The operations that read the records a body holds (RHGETT ... RLVAL, scalar_ops.inc): the number
// or the record read into *d; false where the run stops.
inline bool readBodyRecord(const ScalarOp* o, const double* regs, double* d) {
  switch (o->code) {
    case SC_RHGETT:
      return readTableTextOf(inputObject(regs[o->b]), inputObject(regs[o->a]), regs[o->c], d);
    case SC_RHVAL: {
      const Value* e = tableTextRecordOf(inputObject(regs[o->b]), inputObject(regs[o->a]), regs[o->c]);
      if (!e) return false;
      *d = objectInput(e);
      return true;
    }
    case SC_RLLEN: {
      const Value* l = inputObject(regs[o->a]);
      if (!isList(l)) return false;
      *d = static_cast<double>(l->len);
      return true;
    }
    case SC_RLGET:
      return readItemOf(inputObject(regs[o->b]), regs[o->a], d);
    default: {  // SC_RLVAL
      Value* item;
      if (!readItemRecordOf(inputObject(regs[o->b]), regs[o->a], &item)) return false;
      *d = objectInput(item);
      return true;
    }
  }
}
}  // namespace

namespace {
// (x#i).f(a, b): the method the item's object answers, run with that object's fields.
[[gnu::noinline]] bool runItemMethod(ScalarProgram* p, const ScalarOp* o, double* regs, ScalarRun& run, double* result) {
  const ScalarCall& c = p->calls()[o->x];
  double* fields[kScalarMaxFields];
  ScalarProgram* q;
  if (!prepareItemCall(c, run.containers[c.index], regs[o->c], &run.callees[o->x], fields, &q)) return false;
  double r[kScalarMaxOutputs];
  double* const* caller = run.fields;
  run.fields = fields;
  // For the method's calls of its receiver's methods; a loop region's call, whose receiver no one
  // reads after, so it is not put back.
  if (q->parentCalls) run.receiver = run.callees[o->x].receiver;
  double* const window = calleeWindow(p, regs);
  bool done = enterBody(q, window, regs[o->a], regs[o->b], 0, r, run);
  run.fields = caller;
  if (!done) return false;
  *result = r[0];
  return true;
}
// The item call's label: the call, or one of a body's reads of its records, which share the label
// (scalar_ops.inc) and are read here, out of the runner's code.
[[gnu::noinline]] bool callItemMethod(ScalarProgram* p, const ScalarOp* o, double* regs, ScalarRun& run, double* result) {
  if (o->code != SC_ICALL) return readBodyRecord(o, regs, result);
  return runItemMethod(p, o, regs, run, result);
}

// parent.f(a, b, c) in a method's body: the method the running method's receiver answers, run
// on the same receiver with its own fields; the caller's fields are put back after.
[[gnu::noinline]] bool callParentMethod(ScalarProgram* p, const ScalarOp* o, double* regs, ScalarRun& run,
                                        double* result) {
  const ScalarCall& c = p->calls()[o->x];
  double* fields[kScalarMaxFields];
  ScalarProgram* q;
  if (!prepareParentCall(c, run.receiver, fields, &q)) return false;
  double r[kScalarMaxOutputs];
  double* const* caller = run.fields;
  run.fields = fields;
  double* const window = calleeWindow(p, regs);
  bool done = enterBody(q, window, regs[o->a], regs[o->b], regs[o->c], r, run);
  run.fields = caller;
  if (!done) return false;
  *result = r[0];
  return true;
}
}  // namespace

// Each operation jumps to the next one's code from its own end: a jump the processor learns
// per operation, where one shared jump would be guessed wrong at nearly every step. `last`
// holds the double the last operation set (see SC_ADD_A).
// Starts on a cache line: where the dispatch's labels fall is then set by this routine alone, not
// by the size of the code linked before it (a shift of that alone made a program of tight
// loops 12% slower, with the same instructions).
[[gnu::aligned(64)]] const ScalarOp* runScalarOps(ScalarProgram* p, double* regs, ScalarRun& run) {
  static void* const kCode[] = {
#define SCALAR_OP(code, label, base, from, sets, stops, jumps, polls, reads, records) &&label,
#include "runtime/compile/scalar_ops.inc"
#undef SCALAR_OP
  };
  const ScalarOp* const ops = p->ops();
  // Found once: the program's counts it is reckoned from would be read again at every field
  // operation, since a store through a double pointer might have changed them.
  ScalarItemField* const itemFields = p->itemFields();
  const ScalarOp* o = ops;
  size_t k;
  double last = 0;
  // How many calls of p by itself this runner has entered and not yet left (ScalarSelfFrame).
  uint32_t selfLevels = 0;
#define NEXT() goto* kCode[(++o)->code]
// Where the run cannot go on: the operation it stopped at, or, inside a call of p by itself, the
// first such call's, as each caller's call would have stopped in turn.
#define STOP(at)                       \
  do {                                 \
    if (selfLevels) [[unlikely]] {     \
      (void)(at);                      \
      goto leaveSelfCalls;             \
    }                                  \
    return (at);                       \
  } while (0)
#define TAKE()                                    \
  do {                                            \
    if (o->x) pollInterrupt(); /* a jump back */  \
    o = ops + o->aux;                             \
    goto* kCode[o->code];                         \
  } while (0)
#define SET(value)                 \
  do {                             \
    last = (value);                \
    regs[o->dst] = last;           \
    NEXT();                        \
  } while (0)
#define BINARY(name, f)                   \
  name:                                   \
  SET(f(regs[o->a], regs[o->b]));         \
  name##_a:                               \
  SET(f(last, regs[o->b]));               \
  name##_b:                               \
  SET(f(regs[o->a], last));
#define JUMP_IF(label, test) \
  label:                     \
  if (test) TAKE();          \
  NEXT();
#define COMPARE(name, op)                                        \
  JUMP_IF(jt_##name, compareScalars(op, regs[o->a], regs[o->b]))  \
  JUMP_IF(jf_##name, !compareScalars(op, regs[o->a], regs[o->b])) \
  JUMP_IF(jt_##name##_a, compareScalars(op, last, regs[o->b]))    \
  JUMP_IF(jf_##name##_a, !compareScalars(op, last, regs[o->b]))
#define LOAD1(label, X)                                    \
  label:                                                   \
  if (!position(run.views[o->x], X, &k)) STOP(o);         \
  SET(run.views[o->x].data[k]);
#define LOAD2(label, X, Y)                                 \
  label:                                                   \
  if (!position(run.views[o->x], X, Y, &k)) STOP(o);      \
  SET(run.views[o->x].data[k]);
// A store just past the end of a vector grows it first, where the region may.
#define STORE1(label, X, V)                                                 \
  label:                                                                    \
  if (!position(run.views[o->x], X, &k)) [[unlikely]] {                     \
    if (appendInPlace(run.views[o->x], X, V)) NEXT();                       \
    if (!run.grow || !run.grow(run, o->x, X)) STOP(o);                     \
    k = static_cast<size_t>(X) - 1;                                         \
  }                                                                         \
  run.views[o->x].data[k] = V;                                              \
  run.views[o->x].written = true;                                           \
  NEXT();
#define STORE2(label, V)                                                    \
  label:                                                                    \
  if (!position(run.views[o->x], regs[o->a], regs[o->b], &k)) STOP(o);    \
  run.views[o->x].data[k] = V;                                              \
  run.views[o->x].written = true;                                           \
  NEXT();
  goto* kCode[o->code];
mov:
  SET(regs[o->a]);
mov_a:
  SET(last);
  BINARY(add, plus)
  BINARY(sub, minus)
  BINARY(mul, times)
  BINARY(div, over)
  BINARY(mod, realRemainder)
neg:
  SET(-regs[o->a]);
neg_a:
  SET(-last);
  COMPARE(eq, OP_EQ)
  COMPARE(gt, OP_GT)
  COMPARE(lt, OP_LT)
  COMPARE(ne, OP_NE)
  COMPARE(ge, OP_GE)
  COMPARE(le, OP_LE)
set_eq:
  SET(compareScalars(OP_EQ, regs[o->a], regs[o->b]) ? 1.0 : 0.0);
set_gt:
  SET(compareScalars(OP_GT, regs[o->a], regs[o->b]) ? 1.0 : 0.0);
set_lt:
  SET(compareScalars(OP_LT, regs[o->a], regs[o->b]) ? 1.0 : 0.0);
set_ne:
  SET(compareScalars(OP_NE, regs[o->a], regs[o->b]) ? 1.0 : 0.0);
set_ge:
  SET(compareScalars(OP_GE, regs[o->a], regs[o->b]) ? 1.0 : 0.0);
set_le:
  SET(compareScalars(OP_LE, regs[o->a], regs[o->b]) ? 1.0 : 0.0);
  JUMP_IF(jt_nz, regs[o->a] != 0)
  JUMP_IF(jf_nz, !(regs[o->a] != 0))
  JUMP_IF(jt_nz_a, last != 0)
  JUMP_IF(jf_nz_a, !(last != 0))
jump:
  TAKE();
for_:
  // The counter steps in place, as the general route steps it.
  last = regs[o->dst] + 1;
  regs[o->dst] = last;
  if (!(last <= regs[o->a])) TAKE();
  NEXT();
next:
  pollInterrupt();  // a pass's end
  last = regs[o->dst] + 1;
  regs[o->dst] = last;
  // Back to the pass's first operation as a branch the processor predicts, the way out read only
  // as the loop ends.
  if (last <= regs[o->a]) [[likely]] {
    o = ops + o->aux + 1;
    goto* kCode[o->code];
  }
  o = ops + ops[o->aux].aux;
  goto* kCode[o->code];
next_d:
  pollInterrupt();
  last = last + 1;
  regs[o->dst] = last;
  if (last <= regs[o->a]) [[likely]] {
    o = ops + o->aux + 1;
    goto* kCode[o->code];
  }
  o = ops + ops[o->aux].aux;
  goto* kCode[o->code];
fors:
  last = regs[o->dst] + regs[o->b];
  regs[o->dst] = last;
  if (!within(last, regs[o->a], regs[o->b])) TAKE();
  NEXT();
nexts:
  pollInterrupt();
  last = regs[o->dst] + regs[o->b];
  regs[o->dst] = last;
  o = within(last, regs[o->a], regs[o->b]) ? ops + o->aux + 1 : ops + ops[o->aux].aux;
  goto* kCode[o->code];
bounds:
  if (!bound(regs[o->a]) || !bound(regs[o->b])) STOP(o);
  NEXT();
steps:
  if (!bound(regs[o->a]) || !bound(regs[o->b]) || !bound(regs[o->c]) || regs[o->c] == 0) STOP(o);
  SET(countingLoopEnd(regs[o->a], regs[o->b], regs[o->c]));
  LOAD1(load1, regs[o->a])
  LOAD1(load1_a, last)
  LOAD2(load2, regs[o->a], regs[o->b])
  LOAD2(load2_a, last, regs[o->b])
  LOAD2(load2_b, regs[o->a], last)
  STORE1(store1, regs[o->a], regs[o->c])
  STORE1(store1_a, last, regs[o->c])
  STORE1(store1_c, regs[o->a], last)
  STORE2(store2, regs[o->c])
  STORE2(store2_c, last)
dim: {
  const ScalarMatrixView& m = run.views[o->x];
  SET(o->b == 0 ? m.len : o->b == 1 ? m.nrows : m.ncols);
}
ifload: {
  double d;
  if (!readItemField(run.containers[o->x], regs[o->a], itemFields[o->c], &d)) STOP(o);
  SET(d);
}
ifstore:
  if (!writeItemField(run.containers[o->x], regs[o->a], itemFields[o->c], regs[o->b])) STOP(o);
  NEXT();
icall: {
  double r;
  if (!callItemMethod(p, o, regs, run, &r)) STOP(o);
  SET(r);
}
pcall: {
  double r;
  if (!callParentMethod(p, o, regs, run, &r)) STOP(o);
  SET(r);
}
fn: {
  double r;
  if (!applyScalarFunction(o->x, regs[o->a], &r)) STOP(o);
  SET(r);
}
fload:
  SET(*run.fields[o->x]);
fstore:
  *run.fields[o->x] = regs[o->a];
  NEXT();
llen:
  SET(static_cast<double>(run.containers[o->x]->value->len));
ltake: {
  double d;
  if (!takeFromList(run.containers[o->x], o->b != 0, &d, run.ans)) STOP(o);
  SET(d);
}
lset:
  if (writeListItemInPlace(run.containers[o->x], regs[o->a], regs[o->c], run.recordsHeld)) [[likely]]
    NEXT();
  if (!writeListItem(run.containers[o->x], regs[o->a], regs[o->c], run.recordsHeld)) STOP(o);
  NEXT();
lget2: {
  double d;
  if (!readNestedListItem(run.containers[o->x], regs[o->a], regs[o->b], &d)) STOP(o);
  SET(d);
}
lget: {
  double d;
  if (!readListItem(run.containers[o->x], regs[o->a], &d)) STOP(o);
  SET(d);
}
lput:
  putInList(run.containers[o->x], regs[o->a], o->b != 0, o->c ? run.ans : nullptr);
  NEXT();
hget: {
  double d;
  if (!readTableEntry(run.containers[o->x], regs[o->a], &d)) STOP(o);
  SET(d);
}
hgett: {
  double d;
  if (!readTableText(run.containers[o->x], inputObject(regs[o->a]), &d)) STOP(o);
  SET(d);
}
hdim: {
  double d;
  if (!measureTableEntry(run.containers[o->x], inputObject(regs[o->a]), o->b, &d)) STOP(o);
  SET(d);
}
ghget: {
  // Looked up at each read: a call between two reads may have replaced the table.
  double d;
  if (!readTableNumber(getGv(static_cast<int>(regs[o->b])), regs[o->a], &d)) STOP(o);
  SET(d);
}
hput:
  writeTableEntry(run.containers[o->x], regs[o->a], regs[o->c]);
  NEXT();
sput:
  changeSetMember(run.containers[o->x], regs[o->a], o->b == 0, o->c ? run.ans : nullptr);
  NEXT();
hlist:
  if (!assignTableList(run.containers[o->x], run.containers[o->b], inputObject(regs[o->a]))) STOP(o);
  NEXT();
elen: {
  const Value* l = run.containers[o->x]->value;
  if (!isList(l)) STOP(o);
  SET(static_cast<double>(l->len));
}
hpair:
  if (!assignTablePair(run.containers[o->x], run.containers[o->b], regs[o->a])) STOP(o);
  NEXT();
shas:
  SET(setHoldsNumber(xsetOf(run.containers[o->x]->value), regs[o->a]) ? 1.0 : 0.0);
ghput:
  if (!writeGlobalTableEntry(static_cast<int>(regs[o->b]), regs[o->a], regs[o->c], run)) [[unlikely]]
    STOP(logFullOrStop(p, o, run));
  NEXT();
stmt:
  // What the statements before wrote stays whatever comes: the log holds one statement's writes.
  if (!run.writes.log.empty()) [[unlikely]] keepWrites(run.writes);
  run.writes.statement = 0;
  run.writes.statementStop = o->aux;
  NEXT();
gput: {
  const int index = static_cast<int>(regs[o->a]);
  if (!writeMadeGlobal(run.writes, index, regs[o->c]) && !writeGlobalNumber(index, regs[o->c], run)) [[unlikely]]
    STOP(logFullOrStop(p, o, run));
  NEXT();
}
lval: {
  Value* item;
  if (!readListRecord(run.containers[o->x], regs[o->a], &item)) STOP(o);
  SET(objectInput(item));
}
rnum: {
  const Value* v = inputObject(regs[o->a]);
  if (v->l2type != L2_REAL_SCALAR) STOP(o);
  SET(v->rdata[0]);
}
rhget: {
  double d;
  if (!readTableNumber(inputObject(regs[o->b]), regs[o->a], &d)) STOP(o);
  SET(d);
}
rkind:
  if (!realDomainDecides(inputObject(regs[o->a])->l2type)) STOP(o);
  NEXT();
  JUMP_IF(jt_real, inRealDomain(inputObject(regs[o->a])))
  JUMP_IF(jf_real, !inRealDomain(inputObject(regs[o->a])))
mark:
  run.marks |= uint64_t{1} << o->a;
  NEXT();
ans_empty:
  run.ansEmptied = true;
  NEXT();
ofload: {
  double d;
  if (run.sortRows) [[unlikely]] {
    const auto* row = reinterpret_cast<const ScalarSortRow*>(inputObject(regs[o->a]));
    if (!(row->present >> o->c & 1)) STOP(o);
    SET(row->fields()[o->c]);
  }
  if (!readObjectField(inputObject(regs[o->a]), itemFields[o->c].symbol, &d)) STOP(o);
  SET(d);
}
ofval: {
  Value* f = objectFieldRecord(inputObject(regs[o->a]), itemFields[o->c].symbol);
  if (!f) STOP(o);
  SET(objectInput(f));
}
  JUMP_IF(jt_kind, inputObject(regs[o->a])->l2type == o->c)
  JUMP_IF(jf_kind, inputObject(regs[o->a])->l2type != o->c)
fn2:
  SET(extremeOf(o->x, regs[o->a], regs[o->b]));
gload1: {
  double d;
  if (!readGlobalElement(static_cast<int>(regs[o->b]), regs[o->a], &d)) STOP(o);
  SET(d);
}
gload2: {
  double d;
  if (!readGlobalElement(static_cast<int>(regs[o->c]), regs[o->a], regs[o->b], &d)) STOP(o);
  SET(d);
}
gstore1:
  if (writeGlobalElementAgain(static_cast<int>(regs[o->b]), regs[o->a], regs[o->c], o->x != 0, run)) [[likely]]
    NEXT();
  if (!writeGlobalElement(static_cast<int>(regs[o->b]), regs[o->a], regs[o->c], o->x != 0, run)) [[unlikely]]
    STOP(logFullOrStop(p, o, run));
  NEXT();
gload: {
  double d;
  if (!readGlobalNumber(static_cast<int>(regs[o->a]), &d)) STOP(o);
  SET(d);
}
// After the others, so that the labels before it keep the places they had.
mark2:
  run.marks |= uint64_t{1} << o->a | uint64_t{1} << o->b;
  NEXT();
// The calls last: a change to their code moves no other operation's.
call: {
  ScalarCall& c = p->calls()[o->x];
  ScalarProgram* q = calleeOrGiveUp(p, c, run, o->x, regs);
  if (!q) [[unlikely]] STOP(o);
  double in[3] = {regs[o->a], regs[o->b], regs[o->c]};
  bool partial = c.kind == kCallVariable && run.callees[o->x].partial;
  if ((c.valArgs | q->valInputs | q->matInputs | q->listInputs | run.passedRecords) &&
      !argumentsFit(p, q, c, o, partial, in, run)) [[unlikely]]
    STOP(o);
  if (partial) placeArguments(run.callees[o->x], in);
  double r[kScalarMaxOutputs];  // as many as any body leaves, though this one takes one
  double* const* caller = run.fields;
  // A member call is a loop region's, whose receiver no one reads after: it is not put back.
  if (c.kind == kCallMember) {
    run.fields = run.callees[o->x].fields;
    run.receiver = run.callees[o->x].receiver;
  }
  double* const window = calleeWindow(p, regs);
  if (q == p && readsListsAlone(p) && p->nout == 1 && c.kind != kCallMember && !partial) [[likely]] {
    // The body calling itself: its next level runs here (ScalarSelfFrame), with the tests and
    // steps runBody takes.
    if (run.depth + 1 >= MAX_FUNC_DEPTH) [[unlikely]] STOP(o);
    ScalarSelfFrame* const f = run.selfTop;
    if (p->ncontainers && !makeListStandIns(p, in, f->lists, f->own)) [[unlikely]] STOP(o);
    f->call = o;
    f->regs = regs;
    f->containers = run.containers;
    if (p->ncontainers) run.containers = f->own;
    run.selfTop = f + 1;
    ++selfLevels;
    ++run.depth;
    regs = window;
    regs[1] = in[0];
    if (p->nin > 1) regs[2] = in[1];
    if (p->nin > 2) regs[3] = in[2];
    moveFew(regs + p->nvars, p->consts(), p->nconsts);
    pollInterrupt();
    o = ops;
    goto* kCode[o->code];
  }
  Variable lists[2];
  Variable* own[2];
  Variable* const* callerContainers = run.containers;
  bool done;
  if ((q->nmats | q->ncontainers) && !readsListsAlone(q)) {
    done = enterBodyWithViews(q, window, in, r, run);
  } else if (q->ncontainers && !makeListStandIns(q, in, lists, own)) {
    done = false;
  } else {
    if (q->ncontainers) run.containers = own;
    done = enterBody(q, window, in[0], in[1], in[2], r, run);
    run.containers = callerContainers;
  }
  run.fields = caller;
  if (!done) [[unlikely]] STOP(o);
  SET(r[0]);
}
callm: {
  // The outputs straight into the registers from dst on, where the statement takes them.
  ScalarCall& c = p->calls()[o->x];
  ScalarProgram* q = calleeOrGiveUp(p, c, run, o->x, regs);
  if (!q) [[unlikely]] STOP(o);
  double in[3] = {regs[o->a], regs[o->b], regs[o->c]};
  bool partial = c.kind == kCallVariable && run.callees[o->x].partial;
  if ((c.valArgs | q->valInputs | q->matInputs | q->listInputs | run.passedRecords) &&
      !argumentsFit(p, q, c, o, partial, in, run)) [[unlikely]]
    STOP(o);
  if (partial) placeArguments(run.callees[o->x], in);
  double* const* caller = run.fields;
  // A member call is a loop region's, whose receiver no one reads after: it is not put back.
  if (c.kind == kCallMember) {
    run.fields = run.callees[o->x].fields;
    run.receiver = run.callees[o->x].receiver;
  }
  double* const window = calleeWindow(p, regs);
  Variable lists[2];
  Variable* own[2];
  Variable* const* callerContainers = run.containers;
  bool done;
  if ((q->nmats | q->ncontainers) && !readsListsAlone(q)) {
    done = enterBodyWithViews(q, window, in, regs + o->dst, run);
  } else if (q->ncontainers && !makeListStandIns(q, in, lists, own)) {
    done = false;
  } else {
    if (q->ncontainers) run.containers = own;
    done = enterBody(q, window, in[0], in[1], in[2], regs + o->dst, run);
    run.containers = callerContainers;
  }
  run.fields = caller;
  if (!done) [[unlikely]] STOP(o);
  last = regs[o->dst];
  NEXT();
}
calln: {
  ScalarCall& c = p->calls()[o->x];
  ScalarProgram* q = calleeOrGiveUp(p, c, run, o->x, regs);
  if (!q) [[unlikely]] STOP(o);
  double r[kScalarMaxOutputs];
  if (q->valInputs || q->matInputs || q->listInputs || (run.passedRecords && !rowPassesFit(p, q, o->b))) [[unlikely]]
    STOP(o);
  double* const window = calleeWindow(p, regs);
  bool done = enterBodyN(q, window, regs + o->a, r, run);
  if (!done) [[unlikely]] STOP(o);
  SET(r[0]);
}
ret:
  if (selfLevels) {
    // The end of a call of p by itself: its caller goes on after its call with the result.
    const double result = regs[0];
    ScalarSelfFrame* const f = --run.selfTop;
    --selfLevels;
    --run.depth;
    regs = f->regs;
    run.containers = f->containers;
    o = f->call;
    SET(result);
  }
  return o;
leaveSelfCalls: {
  // Every call of p by itself gives up, down to the first, whose caller's call stops.
  run.depth -= selfLevels;
  run.selfTop -= selfLevels;
  const ScalarSelfFrame* const first = run.selfTop;
  run.containers = first->containers;
  return first->call;
}
end:
  return o;
#undef STOP
#undef NEXT
#undef TAKE
#undef SET
#undef BINARY
#undef JUMP_IF
#undef COMPARE
#undef LOAD1
#undef LOAD2
#undef STORE1
#undef STORE2
}

bool ScalarInputViews::make(ScalarProgram* p, const double* inputs) {
  for (uint32_t i = 0; i < p->nmats; ++i) {
    Value* m = inputObject(inputs[p->mats()[i].slot - 1]);
    if (m->l2type != L2_REAL_MATRIX) return false;
    views[i] = ScalarMatrixView{m->rdata, m->len, m->nrows, m->ncols, m->len, m, false};
  }
  for (uint32_t i = 0; i < p->ncontainers; ++i) {
    Value* l = inputObject(inputs[p->containers()[i].slot - 1]);
    if (!listStandIn(p->containers()[i], l)) return false;
    lists[i] = Variable{0, l, nullptr, nullptr};
    containers[i] = &lists[i];
  }
  return true;
}

bool runScalarBodyProgram(ScalarProgram* p, const double* inputs, double* result, ScalarRun& run) {
  uint32_t nin = p->nin;
  bool done;
  double* const regs = run.firstWindow;
  if (nin > 3) done = enterBodyN(p, regs, inputs, result, run);
  else done = enterBody(p, regs, inputs[0], nin > 1 ? inputs[1] : 0, nin > 2 ? inputs[2] : 0, result, run);
  // The general way calls it again from its start, and writes the entries again.
  if (!done && !run.writes.log.empty()) [[unlikely]] run.writes.undoFrom(0);
  return done;
}
