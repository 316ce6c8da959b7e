// Running programs of statements over doubles: their operations, and the calls between them.
#include "runtime/compile/scalar_runner.h"
#include <cstring>
#include "core/exits.h"
#include "kernels/elements/real_remainder.h"
#include "runtime/eval/conditions.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "frontend/globals.h"
#include "values/matrix.h"

namespace {

// A position 1..bound, truncated toward zero as the general route reads it.
inline bool positionIn(double x, uint32_t bound, size_t* k) {
  if (!(x >= 1.0 && x < static_cast<double>(bound) + 1.0)) return false;
  *k = static_cast<size_t>(x) - 1;
  return true;
}
inline bool position(const ScalarMatrixView& m, const double* regs, const ScalarOp* o, bool two, size_t* k) {
  if (!two) return positionIn(regs[o->a], m.len, k);
  size_t r, c;
  if (!positionIn(regs[o->a], m.nrows, &r) || !positionIn(regs[o->b], m.ncols, &c)) return false;
  *k = r * m.ncols + c;
  return true;
}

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
  return true;
}

// A bound the general route takes: a real number that is not infinite.
inline bool bound(double x) { return !(x == HUGE_VAL || x == -HUGE_VAL); }

// Whether a stepped loop's counter is still within its end, as the general route tests it.
inline bool within(double x, double end, double step) { return step > 0 ? x <= end : step < 0 && x >= end; }

uint64_t runsMade = 0;

[[gnu::noinline]] ScalarProgram* lookUpCallee(ScalarProgram* p, const ScalarCall& c, const ScalarRun& run, uint32_t k) {
  switch (c.kind) {
    case kCallSelf: return p;
    case kCallVariable: return scalarBodyOf(run.callees[k].code, run.callees[k].nin);
    case kCallMember: return scalarMethodOf(run.callees[k].code, c.nargs);
    default: {
      const Matrix* g = getGv(static_cast<int>(c.index));
      if (g->l2type != L2_UFUNC) return nullptr;
      return scalarBodyOf(static_cast<FuncRec*>(g->xdata)->code, c.nargs);
    }
  }
}

inline ScalarProgram* calleeOf(ScalarProgram* p, ScalarCall& c, const ScalarRun& run, uint32_t k,
                               const double* regs) {
  if (c.kind == kCallInput) return scalarBodyOf(inputFunction(regs[c.index]), c.nargs);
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

ScalarRun::ScalarRun() : number(++runsMade) {}

ScalarProgram* scalarBodyOf(const FuncCode* c, uint32_t nargs) {
  if (!c || !c->scalarBody || static_cast<uint32_t>(c->nin) != nargs) return nullptr;
  auto* p = static_cast<ScalarProgram*>(c->code->scalarCode);
  return p && p->kind == kProgramBody && !p->gaveUp && p->nfields == 0 && !p->funcInputs ? p : nullptr;
}

ScalarProgram* scalarMethodOf(const FuncCode* c, uint32_t nargs) {
  if (!c || !c->code || static_cast<uint32_t>(c->nin) != nargs) return nullptr;
  auto* p = static_cast<ScalarProgram*>(c->code->scalarCode);
  return p && p->kind == kProgramBody && !p->gaveUp && !p->funcInputs ? p : nullptr;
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

// A call's frame in doubles, its inputs already in: the literals moved in, the body run.
[[gnu::always_inline]] inline bool runBody(ScalarProgram* p, double* regs, double* result, ScalarRun& run) {
  if (run.depth + 1 >= MAX_FUNC_DEPTH) [[unlikely]] return false;
  ++run.depth;
  moveFew(regs + p->nvars, p->consts(), p->nconsts);
  pollInterrupt();
  const ScalarOp* e = runScalarOps(p, regs, run);
  --run.depth;
  if (e->code != SC_RET) return false;
  *result = regs[0];
  return true;
}

// Up to three inputs: the callee's registers on the caller's stack, its inputs moved in one by one.
[[gnu::always_inline]] inline bool enterBody(ScalarProgram* p, double x, double y, double z, double* result,
                                             ScalarRun& run) {
  double regs[kScalarBodyRegs];
  uint32_t nin = p->nin;
  regs[1] = x;
  if (nin > 1) regs[2] = y;
  if (nin > 2) regs[3] = z;
  return runBody(p, regs, result, run);
}

// Four or more inputs, moved in from the caller's row of registers.
[[gnu::noinline]] bool enterBodyN(ScalarProgram* p, const double* in, double* result, ScalarRun& run) {
  double regs[kScalarBodyRegs];
  moveFew(regs + 1, in, p->nin);
  return runBody(p, regs, result, run);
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

// Each operation jumps to the next one's code from its own end: a jump the processor learns
// per operation, where one shared jump would be guessed wrong at nearly every step.
const ScalarOp* runScalarOps(ScalarProgram* p, double* regs, ScalarRun& run) {
  static void* const kCode[SC_NCODES] = {
      &&mov, &&add, &&sub, &&mul, &&div, &&mod, &&neg,
      &&jt_eq, &&jt_gt, &&jt_lt, &&jt_ne, &&jt_ge, &&jt_le,
      &&jf_eq, &&jf_gt, &&jf_lt, &&jf_ne, &&jf_ge, &&jf_le,
      &&jt_nz, &&jf_nz, &&jump, &&for_, &&next, &&fors, &&nexts, &&bounds, &&steps,
      &&load1, &&load2, &&store1, &&store2, &&dim,
      &&call, &&calln, &&fload, &&fstore, &&mark, &&end, &&end};
  const ScalarOp* const ops = p->ops();
  const ScalarOp* o = ops;
  size_t k;
#define NEXT() goto* kCode[(++o)->code]
#define TAKE()                                    \
  do {                                            \
    if (o->x) pollInterrupt(); /* a jump back */  \
    o = ops + o->aux;                             \
    goto* kCode[o->code];                         \
  } while (0)
#define JUMP_IF(label, test) \
  label:                     \
  if (test) TAKE();          \
  NEXT();
  goto* kCode[o->code];
mov:
  regs[o->dst] = regs[o->a];
  NEXT();
add:
  regs[o->dst] = regs[o->a] + regs[o->b];
  NEXT();
sub:
  regs[o->dst] = regs[o->a] - regs[o->b];
  NEXT();
mul:
  regs[o->dst] = regs[o->a] * regs[o->b];
  NEXT();
div:
  regs[o->dst] = regs[o->a] / regs[o->b];
  NEXT();
mod:
  regs[o->dst] = realRemainder(regs[o->a], regs[o->b]);
  NEXT();
neg:
  regs[o->dst] = -regs[o->a];
  NEXT();
  JUMP_IF(jt_eq, compareScalars(OP_EQ, regs[o->a], regs[o->b]))
  JUMP_IF(jt_gt, compareScalars(OP_GT, regs[o->a], regs[o->b]))
  JUMP_IF(jt_lt, compareScalars(OP_LT, regs[o->a], regs[o->b]))
  JUMP_IF(jt_ne, compareScalars(OP_NE, regs[o->a], regs[o->b]))
  JUMP_IF(jt_ge, compareScalars(OP_GE, regs[o->a], regs[o->b]))
  JUMP_IF(jt_le, compareScalars(OP_LE, regs[o->a], regs[o->b]))
  JUMP_IF(jf_eq, !compareScalars(OP_EQ, regs[o->a], regs[o->b]))
  JUMP_IF(jf_gt, !compareScalars(OP_GT, regs[o->a], regs[o->b]))
  JUMP_IF(jf_lt, !compareScalars(OP_LT, regs[o->a], regs[o->b]))
  JUMP_IF(jf_ne, !compareScalars(OP_NE, regs[o->a], regs[o->b]))
  JUMP_IF(jf_ge, !compareScalars(OP_GE, regs[o->a], regs[o->b]))
  JUMP_IF(jf_le, !compareScalars(OP_LE, regs[o->a], regs[o->b]))
  JUMP_IF(jt_nz, regs[o->a] != 0)
  JUMP_IF(jf_nz, !(regs[o->a] != 0))
jump:
  TAKE();
for_:
  // The counter steps in place, as the general route steps it.
  regs[o->dst] += 1;
  if (!(regs[o->dst] <= regs[o->a])) TAKE();
  NEXT();
next:
  pollInterrupt();  // a pass's end
  regs[o->dst] += 1;
  o = regs[o->dst] <= regs[o->a] ? ops + o->aux + 1 : ops + ops[o->aux].aux;
  goto* kCode[o->code];
fors:
  regs[o->dst] += regs[o->b];
  if (!within(regs[o->dst], regs[o->a], regs[o->b])) TAKE();
  NEXT();
nexts:
  pollInterrupt();
  regs[o->dst] += regs[o->b];
  o = within(regs[o->dst], regs[o->a], regs[o->b]) ? ops + o->aux + 1 : ops + ops[o->aux].aux;
  goto* kCode[o->code];
bounds:
  if (!bound(regs[o->a]) || !bound(regs[o->b])) return o;
  NEXT();
steps:
  if (!bound(regs[o->a]) || !bound(regs[o->b]) || !bound(regs[o->c]) || regs[o->c] == 0) return o;
  NEXT();
load1:
  if (!position(run.views[o->x], regs, o, false, &k)) return o;
  regs[o->dst] = run.views[o->x].data[k];
  NEXT();
load2:
  if (!position(run.views[o->x], regs, o, true, &k)) return o;
  regs[o->dst] = run.views[o->x].data[k];
  NEXT();
store1:
  if (!position(run.views[o->x], regs, o, false, &k)) [[unlikely]] {
    if (appendInPlace(run.views[o->x], regs[o->a], regs[o->c])) NEXT();
    if (!run.grow || !run.grow(run, o->x, regs[o->a])) return o;
    k = static_cast<size_t>(regs[o->a]) - 1;
  }
  run.views[o->x].data[k] = regs[o->c];
  NEXT();
store2:
  if (!position(run.views[o->x], regs, o, true, &k)) return o;
  run.views[o->x].data[k] = regs[o->c];
  NEXT();
dim: {
  const ScalarMatrixView& m = run.views[o->x];
  regs[o->dst] = o->b == 0 ? m.len : o->b == 1 ? m.nrows : m.ncols;
  NEXT();
}
call: {
  ScalarCall& c = p->calls()[o->x];
  ScalarProgram* q = calleeOrGiveUp(p, c, run, o->x, regs);
  if (!q) [[unlikely]] return o;
  double in[3] = {regs[o->a], regs[o->b], regs[o->c]};
  if (c.kind == kCallVariable && run.callees[o->x].partial) placeArguments(run.callees[o->x], in);
  double r;
  double* const* caller = run.fields;
  if (c.kind == kCallMember) run.fields = run.callees[o->x].fields;
  bool done = enterBody(q, in[0], in[1], in[2], &r, run);
  run.fields = caller;
  if (!done) [[unlikely]] return o;
  regs[o->dst] = r;
  NEXT();
}
fload:
  regs[o->dst] = *run.fields[o->x];
  NEXT();
fstore:
  *run.fields[o->x] = regs[o->a];
  NEXT();
calln: {
  ScalarCall& c = p->calls()[o->x];
  ScalarProgram* q = calleeOrGiveUp(p, c, run, o->x, regs);
  if (!q) [[unlikely]] return o;
  double r;
  if (!enterBodyN(q, regs + o->a, &r, run)) [[unlikely]] return o;
  regs[o->dst] = r;
  NEXT();
}
mark:
  run.marks |= uint64_t{1} << o->a;
  NEXT();
end:
  return o;
#undef NEXT
#undef TAKE
#undef JUMP_IF
}

bool runScalarBodyProgram(ScalarProgram* p, const double* inputs, double* result, ScalarRun& run) {
  uint32_t nin = p->nin;
  if (nin > 3) return enterBodyN(p, inputs, result, run);
  return enterBody(p, inputs[0], nin > 1 ? inputs[1] : 0, nin > 2 ? inputs[2] : 0, result, run);
}
