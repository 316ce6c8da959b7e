// The dsolve builtin: arguments, the choice of solver and output form, and the function value
// of the solver's own interpolant.
#include <cmath>
#include <cstring>
#include "library/support/bfargs.h"
#include "runtime/frames/bftable.h"
#include "runtime/frames/builtin_descriptors.h"
#include "core/symbols.h"
#include "core/exits.h"
#include "core/output.h"
#include "runtime/frames/errors.h"
#include "library/math/callhold.h"
#include "library/math/integrate_bf.h"
#include "library/math/ode_interp_bf.h"
#include "kernels/numeric/lsoda.h"
#include "kernels/numeric/rk45.h"
#include "kernels/numeric/workbuf.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {

constexpr const char* kName = "dsolve";
constexpr double kDefaultTol = 1e-5;
// The vectors of the start's size a solver keeps, and the size of them all past which the
// right-hand side is tried before they are made.
constexpr uint64_t kSolverVectors = 16;
constexpr uint64_t kProbedTables = uint64_t{4} << 20;

enum class OutForm { Final, AllSteps, Interp };

struct DsolveArgs {
  Value* f;
  double t0, t1;
  Value* y0;
  double reltol = kDefaultTol, abstol = kDefaultTol;
  bool nonstiff = false;
  OutForm form = OutForm::AllSteps;
};

// Item k when given: in a call with named arguments an input left at its empty default
// counts as not given.
Value* given(Value* args, uint32_t k) {
  if (k >= args->len) return nullptr;
  Value* v = listData(args)[k];
  if (args->l2type == L2_LIST && ISEMPTY(v)) return nullptr;
  return v;
}

DsolveArgs readArgs(Value* args, PcNode* node) {
  if (!isList(args) || args->len < 3 || args->len > 7)
    error_bf_nargs_range(node, kName, isList(args) ? static_cast<int>(args->len) : 1, 3, 7);
  DsolveArgs a;
  Value** item = listData(args);
  a.f = item[0];
  // A span with an infinite or NaN end could only end at the step limit.
  Value* span = item[1];
  if (span->l2type != L2_REAL_MATRIX || span->len != 2 || !std::isfinite(span->rdata[0]) ||
      !std::isfinite(span->rdata[1]))
    error_bf_argk_domain(node, kName, 1);
  a.t0 = span->rdata[0];
  a.t1 = span->rdata[1];
  a.y0 = item[2];
  if (a.y0->l2type != L2_REAL_MATRIX && a.y0->l2type != L2_REAL_SCALAR) error_bf_argk_domain(node, kName, 2);
  if (Value* v = given(args, 3)) {
    if (v->l2type != L2_REAL_SCALAR) error_bf_argk_domain(node, kName, 3);
    // NaN falls outside the range too and takes the default.
    if (v->rdata[0] <= kDefaultTol && v->rdata[0] >= 1e-15) a.reltol = v->rdata[0];
  }
  if (Value* v = given(args, 4)) {
    // A negative, infinite or NaN bound makes the error weights meaningless.
    if (v->l2type != L2_REAL_SCALAR || !(v->rdata[0] >= 0) || std::isinf(v->rdata[0]))
      error_bf_argk_domain(node, kName, 4);
    a.abstol = v->rdata[0];
  }
  if (Value* v = given(args, 5)) {
    if (v->l2type != L2_STRING) error_bf_argk_domain(node, kName, 5);
    a.nonstiff = std::strcmp(strData(v), "nonstiff") == 0;
  }
  if (Value* v = given(args, 6)) {
    if (v->l2type != L2_STRING) error_bf_argk_domain(node, kName, 6);
    if (std::strcmp(strData(v), "final") == 0) a.form = OutForm::Final;
    else if (std::strcmp(strData(v), "interp") == 0) a.form = OutForm::Interp;
  }
  return a;
}

// The solver's interpolant as a function value: a copy of the cspline registered at start-up
// (whatever the global of that name holds now), shown and read as one, whose body evaluates
// each step's own polynomial. The table stays the result when no step was taken.
Value* interpolant(Value* table, const OdeDense& dense, const OdeEnd& end, double t1) {
  Value* parts = dense.toValue(end.early, end.t, t1);
  if (!parts) return table;
  Vector* parms = newVector(3);
  for (uint32_t k = 0; k < 3; ++k) appendMatVecEntry(parms, listData(parts)[k]);
  releaseMat(parts);
  int index = findBuiltin(findSymbolIndex("cspline"));
  if (index == NO_INDEX) {
    freeVector(parms, ucFreeMatrix);
    xAbort("failed to spawn function");
  }
  Bfunc* spline = spawnBfWith(bfOf(getBf(index)), parms);
  spline->body = odeInterpolant_bf;
  releaseMat(table);
  return newBfMat(spline);
}

}  // namespace

Value* dsolve_bf(Value* args, Vector*, PcNode* node) {
  DsolveArgs a = readArgs(args, node);
  uint32_t n = a.y0->len;
  // LSODA reports a wrong right-hand side without a source position.
  ScriptRhs rhs{a.f, node, a.nonstiff ? node : nullptr, n};
  // The solvers reserve some sixteen vectors of the start's size before they first call f: for
  // a long start, f is called once at the start first, so that a right-hand side of another
  // size is refused before gigabytes are reserved and cleared.
  if (uint64_t{n} * sizeof(double) * kSolverVectors > kProbedTables) {
    WorkBuf<double> dy(n);
    scriptRhsEval(&rhs, a.t0, a.y0->rdata, dy.data());
  }
  OdeRhs f{scriptRhsEval, &rhs};
  OdeMode mode = a.form == OutForm::Final ? ODE_FINAL : ODE_ALL_STEPS;
  OdeEnd end;
  // Each step's polynomial, kept for the interpolant alone.
  OdeDense dense(n, a.t0);
  OdeDense* pieces = a.form == OutForm::Interp ? &dense : nullptr;
  Value* r = a.nonstiff ? rkf_solve(n, a.t0, a.t1, a.y0->rdata, mode, a.reltol, a.abstol, f, &end, pieces)
                         : lsoda_solve(n, a.t0, a.t1, a.y0->rdata, mode, a.reltol, a.abstol, f, &end, nullptr, pieces);
  if (end.early) xMesg("dsolve: integration stopped at t = %g before reaching %g", end.t, a.t1);
  if (a.form != OutForm::Interp) return r;
  return interpolant(r, dense, end, a.t1);
}
