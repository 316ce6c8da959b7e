// Loops run as programs over doubles, with their variables held as doubles for the run.
#include "runtime/compile/scalar_loop.h"
#include <algorithm>
#include <iterator>
#include "runtime/compile/scalar_compiler.h"
#include "runtime/compile/scalar_containers.h"
#include "runtime/compile/scalar_members.h"
#include "runtime/compile/scalar_print.h"
#include "runtime/compile/scalar_runner.h"
#include "runtime/frames/calls.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "runtime/eval/scalar_field.h"
#include "frontend/globals.h"
#include "frontend/scopes.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {

// Why the last loop the doubles were asked to run did not run (kRefusedNone: it ran), for the
// tests' "why is this loop not in doubles?"; each loop's own reasons stay on its program.
ScalarRefusal lastRefusal = kRefusedNone;

constexpr const char* kRefusalTexts[] = {
#define SCALAR_REFUSAL(code, text) text,
#include "runtime/compile/scalar_refusals.inc"
#undef SCALAR_REFUSAL
};
static_assert(std::size(kRefusalTexts) == kRefusalCount);

ScalarLoopRun notRun(ScalarProgram* plan, ScalarRefusal why) {
  plan->startRefusal = why;
  return kLoopNotRun;
}

// The doubles go back into the variables when the run ends, by an interrupt or an error too:
// into the record each one held (made its own as the run started), or, for one that held
// anything else, into a new record once the run set it. A counter that a loop inside set gets
// the counters' domain, as the loop's preparation gives it. A stepped loop's step and end go
// back as the record of two its preparation makes.
struct WriteBack {
  ScalarProgram* plan;
  Value** records;
  const double* regs;
  const ScalarRun& run;
  [[gnu::always_inline]] ~WriteBack() {
    if (run.ansEmptied) storeInVariable(getVar(0), theEmptyMat());
    const ScalarVar* vars = plan->vars();
    for (uint32_t i = 0; i < plan->nvars; ++i) {
      const ScalarVar& sv = vars[i];
      const bool set = run.marks >> i & 1;
      if (!(sv.limits | sv.record)) [[likely]] {
        if (records[i]) {
          records[i]->rdata[0] = regs[i];
        } else if (set) {
          storeInVariable(getVar(sv.slot), newRealScalarMat(regs[i]));
        }
        if (sv.counter && set) {
          Variable* v = getVar(sv.slot);
          if (!v->domain) v->domain = linkMat(loopCounterDomain());
        }
        continue;
      }
      if (sv.limits == kLimitsStep) continue;
      if (sv.limits == kLimitsEnd) {
        Value* m = records[i];
        if (!m && set) {
          m = allocRealMat(2, 1, 2);
          storeInVariable(getVar(sv.slot), m);
        }
        if (m) {
          m->rdata[0] = regs[i + 1];
          m->rdata[1] = regs[i];
        }
        continue;
      }
      // The record the register holds, held by what held it as the run set it.
      if (set) storeInVariable(getVar(sv.slot), inputObject(regs[i]));
    }
  }
};

// The function a variable holds for a call of `nargs` arguments taking `nout` outputs, when its
// body runs in doubles: a function of as many inputs, or a partial application of one with as
// many holes.
bool findCallee(Value* f, uint32_t nargs, uint32_t nout, ScalarCallee* e) {
  e->partial = false;
  e->hole[0] = 0;
  e->hole[1] = 1;
  e->hole[2] = 2;
  if (f->l2type != L2_UFUNC) {
    PartialScalarCall pc;
    if (!readPartialScalarCall(f, nargs, &pc)) return false;
    f = pc.function;
    e->partial = true;
    for (uint32_t j = 0; j < 3; ++j) {
      e->hole[j] = j < nargs ? pc.hole[j] : 3;
      e->inputs[j] = pc.inputs[j];
    }
  }
  e->code = static_cast<FuncRec*>(f->xdata)->code;
  e->nin = static_cast<uint32_t>(e->code->nin);
  if (!e->partial && e->nin != nargs) return false;
  return scalarBodyOf(e->code, e->nin, nout) != nullptr;
}

// The farthest position growMatrix takes a vector to.
constexpr uint32_t kMaxGrowth = 2147483647;

// What a run's growth of its matrices needs: where they are, and how the general route grows them.
struct RegionMatrices {
  ScalarProgram* plan;
  RealGrowth grow;
};

// The view of a matrix of a region; a vector it stores into and may grow gets its record's room,
// below the positions growMatrix takes. A real scalar grows by growMatrix alone, which makes it
// a matrix.
ScalarMatrixView viewOf(Value* m, bool growable) {
  uint32_t room = m->len;
  if (growable && m->l2type == L2_REAL_MATRIX && m->len > 0 && (m->nrows == 1 || m->ncols == 1))
    room = std::max(room, std::min(m->cap, kMaxGrowth));
  return ScalarMatrixView{m->rdata, m->len, m->nrows, m->ncols, room, m, false};
}

// Only a vector (or the empty value), by a position a little past its end, as a loop that
// appends does: farther ones (and the errors or the memory they may cost) are the general route's.
bool growMatrix(ScalarRun& run, uint32_t i, double x) {
  const auto* r = static_cast<const RegionMatrices*>(run.region);
  ScalarMatrixView& w = run.views[i];
  double len = w.len;
  bool empty = w.record->l2type == L2_NULL;
  if ((w.len == 0 && !empty) || (w.nrows != 1 && w.ncols != 1) || !(x >= len + 1 && x < 2 * len + 1025 && x < kMaxGrowth + 1.0))
    return false;
  Variable* v = getVar(r->plan->mats()[i].slot);
  w = viewOf(r->grow(&v->value, v->value, static_cast<uint32_t>(x)), true);
  return true;
}

// A range (zeros and ones give them) runs as the real matrix of its elements, below a size whose
// memory the general route might never take: a range the region only reads, as a matrix made
// for the run; one it stores into, as its variable's value, as the first store would make it,
// given back if no store came (the run stopped first, or ran none), as the general route would
// have left it.
constexpr uint32_t kRangeRunMax = 1u << 22;
struct RangesBack {
  ScalarProgram* plan;
  const ScalarMatrixView* views;
  Value* held[kScalarMaxMats];  // the stored one's range, the read one's matrix
  // Only the plan's own entries are cleared: a loop of a few passes started again and again (one
  // in a function called in a loop) would clear the whole array at every start.
  RangesBack(ScalarProgram* p, const ScalarMatrixView* v) : plan(p), views(v) {
    std::fill_n(held, p->nmats, nullptr);
  }
  RangesBack(const RangesBack&) = delete;
  RangesBack& operator=(const RangesBack&) = delete;
  ~RangesBack() {
    for (uint32_t i = 0; i < plan->nmats; ++i) {
      if (!held[i]) continue;
      if (plan->mats()[i].stored && !views[i].written) storeInVariable(getVar(plan->mats()[i].slot), held[i]);
      ucReleaseMat(held[i]);
    }
  }
};

// Where a field x.f a region reads or writes lies: a field whose value the general route reads
// as it stands, holding a real scalar. One it writes needs the object alone in a variable of no
// domain and the field public or dynamic with nothing to test. A class field's number is read
// and written in its layer (a record it held gives its number to the layer); a dynamic field's
// record, made the field's own (as the first store would make it), changes in place, as the
// general route's store of a double changes it.
bool placeObjectField(const ScalarField& f, double** at) {
  FieldRef place = scalarFieldPlace(f.slot, f.symbol, f.written);
  if (!place) return false;
  if (place.layer) *at = layerNumberPlace(place.layer, f.written);
  else *at = (f.written ? ownFieldScalar(place.dynamic) : *place.dynamic)->rdata;
  return true;
}

// Whether a variable a refused loop's compiling looked at holds another kind now.
bool kindsChanged(const ScalarProgram* plan) {
  for (uint32_t i = 0; i < plan->nkinds; ++i)
    if (getVarMat(plan->kinds[i].slot)->l2type != plan->kinds[i].kind) return true;
  return false;
}

// The record of a stepped loop's step and end.
bool holdsLimits(const Value* m) { return m->l2type == L2_REAL_MATRIX && m->len == 2; }

// A counting loop whose runs stop in their first pass this many times in a row (a statement the
// doubles cannot do met at once, as a list's item of three added to) runs node by node for the
// next kWalkedStarts starts, then is tried in doubles again: a run that stops at once did at most
// a part of one pass, and the general route went on from there for the rest.
constexpr uint32_t kStopsAtOnce = 8;
constexpr uint32_t kWalkedStarts = 64;

// The counter a counting loop's first pass holds (its head steps the counter the preparation
// left): false where the counter or the stepped loop's limits are not there to read.
bool firstPassCounter(const PcNode* node, double* x) {
  const Value* c = getVarMat(node->value);
  if (c->l2type != L2_REAL_SCALAR) return false;
  double step = 1;
  if (node->opcode == OP_FOR_1B) {
    const Value* limits = getVarMat(node->operands[0]->value);
    if (!holdsLimits(limits)) return false;
    step = limits->rdata[0];
  }
  *x = c->rdata[0] + step;
  return true;
}

}  // namespace

const char* scalarLastRefusal() { return kRefusalTexts[lastRefusal]; }
const char* scalarRefusalText(uint32_t why) { return why < kRefusalCount ? kRefusalTexts[why] : "?"; }

bool retriesScalarLoop(const PcNode* node) {
  const ScalarProgram* plan = programAt(node, kProgramLoop);
  return plan && plan->nops != 0 && !plan->refusedAgain && !frameState().g_doublesOff;
}

bool scalarLoopRefusedForGood(const PcNode* node) {
  const ScalarProgram* plan = programAt(node, kProgramLoop);
  return plan && plan->tag;
}

namespace {
// Inline in its one caller, with the write-back it ends in: an inner loop started at every pass
// of an outer one (a walk over each part's numbers) runs only a few passes a start, and the
// calls' entries and exits were a tenth of a start's steps.
[[gnu::always_inline]] inline ScalarLoopRun runPlan(PcNode* node, ScalarProgram* plan, ScalarStop* stop, RealGrowth grow);
}  // namespace

ScalarLoopRun runScalarLoop(PcNode* node, ScalarStop* stop, RealGrowth grow, bool again) {
  if (frameState().g_doublesOff) [[unlikely]] return kLoopNotRun;
  ScalarProgram* plan = programAt(node, kProgramLoop);
  // Refused whatever its variables hold (a loop an automaton resumes at each step): told by the
  // block's first line alone, where the rest of the program lies in lines of its own.
  if (plan && plan->tag) {
    lastRefusal = static_cast<ScalarRefusal>(plan->tag - 1);
    return kLoopNotRun;
  }
  if (!plan) {
    plan = compileLoopProgram(node);
    keepProgramAt(node, plan);
    noteCompiledProgram(plan);
  }
  if (plan->nops == 0 && kindsChanged(plan)) [[unlikely]] {
    // Refused for what its variables held then: compiled again for what they hold now.
    uint32_t recompiles = plan->recompiles + 1;
    dropProgramAt(node, plan);
    plan = compileLoopProgram(node);
    plan->recompiles = recompiles;
    if (recompiles >= kScalarRecompiles) plan->nkinds = 0;
    keepProgramAt(node, plan);
    noteCompiledProgram(plan);
  }
  if (plan->nops == 0) {
    lastRefusal = static_cast<ScalarRefusal>(plan->refusal);
    if (plan->nkinds == 0) plan->tag = plan->refusal + 1;
    return kLoopNotRun;
  }
  const bool counting = node->opcode == OP_FOR_1A || node->opcode == OP_FOR_1B;
  if (counting && plan->stoppedAtOnce >= kStopsAtOnce) {
    if (++plan->walkedStarts < kWalkedStarts) {
      lastRefusal = kRefusedStartStopsAtOnce;
      return kLoopWalked;
    }
    plan->stoppedAtOnce = plan->walkedStarts = 0;
  }
  double first = 0;
  const bool firstKnown = counting && firstPassCounter(node, &first);
  plan->startRefusal = kRefusedNone;
  ScalarLoopRun r = runPlan(node, plan, stop, grow);
  lastRefusal = static_cast<ScalarRefusal>(plan->startRefusal);
  if (again && r == kLoopNotRun) plan->refusedAgain = 1;
  if (counting) {
    const Value* c = getVarMat(node->value);
    const bool atOnce = r == kLoopStopped && firstKnown && c->l2type == L2_REAL_SCALAR && c->rdata[0] == first;
    plan->stoppedAtOnce = atOnce ? plan->stoppedAtOnce + 1 : 0;
  }
  return r;
}

namespace {
inline ScalarLoopRun runPlan(PcNode* node, ScalarProgram* plan, ScalarStop* stop, RealGrowth grow) {
  ScalarVar* vars = plan->vars();
  // A number variable's double and the record it goes back into are read with its checks: a
  // start that makes no record its own (none held elsewhere too, no limits or records, no call
  // or field to place in between) reads its variables once.
  double regs[kScalarMaxRegs];
  Value* records[kScalarMaxVars];
  bool readAgain = plan->ncalls != 0 || plan->nfields != 0;
  // Every double belongs to the real scalars' class, the domain loops give their counters.
  Value* const doublesDomain = loopCounterDomain();
  for (uint32_t i = 0; i < plan->nvars; ++i) {
    const ScalarVar& sv = vars[i];
    Variable* v = getVar(sv.slot);
    if (sv.limits | sv.record) [[unlikely]] {
      readAgain = true;
      if (sv.limits) {
        if (sv.liveIn && !holdsLimits(v->value)) return notRun(plan, kRefusedStartLimits);
        continue;
      }
      // Any record; one set has no domain to test.
      if (sv.written && v->domain && v->domain != theCompleteMat()) return notRun(plan, kRefusedStartDomain);
      continue;
    }
    Value* m = v->value;
    const bool real = m->l2type == L2_REAL_SCALAR;
    if (sv.liveIn && !real) return notRun(plan, kRefusedStartNotReal);
    if (sv.checksDomain && v->domain && v->domain != doublesDomain) return notRun(plan, kRefusedStartDomain);
    regs[i] = real ? m->rdata[0] : 0;
    records[i] = real && sv.written ? m : nullptr;
    if (records[i] && isShared(m)) readAgain = true;
  }
  // A builtin runs in the region only while its global still holds it.
  if (plan->nbuiltins != 0 && !builtinsHeld(plan)) return notRun(plan, kRefusedStartBuiltin);
  Variable* containers[kScalarMaxContainers];
  Variable* ans = nullptr;
  if (!placeContainers(plan, containers, &ans)) return notRun(plan, kRefusedStartContainer);
  // A matrix written here has no domain to test; it is made the variable's own below. The
  // views are set for the plan's matrices only, below.
  ScalarMatrixView views[kScalarMaxMats];
  for (uint32_t i = 0; i < plan->nmats; ++i) {
    const ScalarMatrix& r = plan->mats()[i];
    Variable* v = getVar(r.slot);
    Value* m = v->value;
    // The empty value has no element to read; the first store makes it a real matrix, as a
    // store past a real scalar does.
    bool real = m->l2type == L2_REAL_MATRIX || m->l2type == L2_REAL_SCALAR ||
                (m->l2type == L2_RANGE && m->len <= kRangeRunMax) || m->l2type == L2_NULL;
    if (!real || (r.stored && v->domain)) return notRun(plan, kRefusedStartMatrix);
  }
  ScalarCallee callees[kScalarMaxCalls];
  bool members = false;
  for (uint32_t i = 0; i < plan->ncalls; ++i) {
    const ScalarCall& c = plan->calls()[i];
    if (c.kind == kCallVariable && !findCallee(getVarMat(c.index), c.nargs, c.nout, &callees[i]))
      return notRun(plan, kRefusedStartCallee);
    if (c.kind == kCallMember && !prepareMemberCall(c, &callees[i])) return notRun(plan, kRefusedStartMember);
    if (c.kind == kCallItem) {
      callees[i].items[0].itemClass = nullptr;
      callees[i].nitems = callees[i].nextItem = 0;
    }
    members = members || c.kind == kCallMember;
  }
  // The region's own fields first: a record it makes a field's own is the one a method reads.
  double* objectFields[kScalarMaxFields];
  for (uint32_t i = 0; i < plan->nfields; ++i)
    if (!placeObjectField(plan->fields()[i], &objectFields[i])) return notRun(plan, kRefusedStartField);
  // The addresses of the receivers' fields, once every record a method writes is the object's own.
  double* fields[kScalarMaxFields];
  if (members) {
    for (uint32_t i = 0, used = 0, n = 0; i < plan->ncalls; ++i, used += n) {
      n = 0;
      const ScalarCall& c = plan->calls()[i];
      if (c.kind == kCallMember && !placeMemberFields(c, &callees[i], fields + used, kScalarMaxFields - used, &n))
        return notRun(plan, kRefusedStartMember);
    }
    if (!memberWritesNeverRepeat(plan, callees)) return notRun(plan, kRefusedStartMember);
  }
  // Written in place from here on: a record held elsewhere too is replaced by one of its own,
  // as the first store would have replaced it.
  bool recordsHeld = false;
  for (uint32_t i = 0; readAgain && i < plan->nvars; ++i) {
    Variable* v = getVar(vars[i].slot);
    records[i] = nullptr;
    regs[i] = 0;
    if (!(vars[i].limits | vars[i].record)) [[likely]] {
      Value* m = v->value;
      if (m->l2type != L2_REAL_SCALAR) continue;
      if (vars[i].written) {
        if (isShared(m)) m = storeInVariable(v, newRealScalarMat(m->rdata[0]));
        records[i] = m;
      }
      regs[i] = m->rdata[0];
      continue;
    }
    if (vars[i].limits) {
      if (!holdsLimits(v->value)) continue;
      if (vars[i].limits == kLimitsEnd && vars[i].written) {
        if (isShared(v->value)) storeInVariable(v, cloneMatrix(v->value));
        records[i] = v->value;
      }
      regs[i] = v->value->rdata[vars[i].limits == kLimitsEnd ? 1 : 0];
      continue;
    }
    regs[i] = objectInput(v->value);
    recordsHeld = true;
  }
  RangesBack ranges{plan, views};
  for (uint32_t i = 0; i < plan->nmats; ++i) {
    views[i] = {};  // unwritten, should making a record of the variable's own fail below
    const ScalarMatrix& r = plan->mats()[i];
    Variable* v = getVar(r.slot);
    Value* m = v->value;
    if (m->l2type == L2_RANGE) {
      ranges.held[i] = linkMat(r.stored ? m : convToDb(m));
      if (r.stored) storeInVariable(v, convToDb(m));
    } else if (r.stored && isShared(m) && m->l2type != L2_NULL) {
      storeInVariable(v, cloneMatrix(m));
    }
    views[i] = viewOf(r.stored || !ranges.held[i] ? v->value : ranges.held[i], r.stored && grow);
  }
  ScalarRun run;
  // The registers go where the run's first program's lie, the bodies it calls past them.
  double* const window = run.firstWindow;
  std::copy(regs, regs + plan->nvars, window);
  std::copy(plan->consts(), plan->consts() + plan->nconsts, window + plan->nvars);
  run.views = views;
  RegionMatrices region{plan, grow};
  run.grow = grow ? growMatrix : nullptr;
  run.region = &region;
  run.callees = callees;
  if (plan->nfields) run.fields = objectFields;
  run.containers = containers;
  KeptAns kept(ans);
  if (ans) run.ans = &kept;
  run.depth = getStackDepth();
  run.recordsHeld = recordsHeld;
  const ScalarOp* end;
  {
    WriteBack back{plan, records, window, run};
    persistent().top->pc = node;
    end = runScalarOps(plan, window, run);
    if (end->code != SC_EXIT) run.marks |= plan->stops()[end->aux].markedLater;
  }
  if (end->code == SC_EXIT) {
    persistent().top->pc = node->next;
    return kLoopDone;
  }
  // The general route runs the statement again, and its calls write their entries again.
  if (end->aux == run.writes.statementStop) run.writes.undoFrom(run.writes.statement);
  *stop = plan->stops()[end->aux];
  return kLoopStopped;
}
}  // namespace
