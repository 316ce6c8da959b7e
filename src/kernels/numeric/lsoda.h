// The automatic stiff/nonstiff integrator: its state record, the driver and the pieces of
// one step (Adams formulas with functional iteration, backward differentiation formulas with
// a Newton iteration on a finite-difference Jacobian, switching between them).
#pragma once
#include <cstdint>
#include "kernels/numeric/ode.h"

struct Value;

constexpr int ODE_ADAMS = 0;
constexpr int ODE_BDF = 1;

// The state of one integration. The Nordsieck history z_j holds h^j/j! times the j-th
// derivative of the solution at tn, so z_0 is the solution.
struct OdeIvp {
  int32_t n;
  int32_t historyCount;      // 13
  double** history;          // z_0 .. z_12, n doubles each
  double* weights;           // w_i = 1 / (rtol |y_i| + atol)
  double* fWork;             // values of f and differences
  double* corrections;       // accumulated correction of the current step
  double h;
  double hBeforeChange;      // step before the last rescaling
  double tn;
  double tOut;
  double hUsed;              // step of the last successful step
  double convConst;          // 0.5 / (q + 2)
  Value* newton;            // I - h el_1 J, then its LU factors (n x n, linked; made with
                             // the first Jacobian, which only stiff problems need)
  Value* y;                 // corrector iterate, interpolated output (n x 1, linked)
  Value* pivots;            // row permutation of the factors (integer n x 1, linked)
  int32_t coefMethod;        // method whose coefficients are loaded
  int32_t method;
  int32_t methodUsed;        // method of the last successful step
  int32_t orderUsed;
  int32_t steps;
  int32_t fCalls;
  int32_t jacobians;
  int32_t q;                 // current order
  int32_t stepsToOrderTest;
  int32_t stepOfLastJacobian;
  int32_t stepsToMethodTest;
  int32_t stabilityLimited;  // the last Adams step size was cut by the stability bound
  int32_t iterKind;          // 0 functional iteration, 2 Newton with a difference Jacobian
  int32_t jacobianDue;
  int32_t historyLimit;      // largest order plus 1
  int32_t luFailed;
  int32_t jacobianCurrent;   // evaluated during this step
  double ratioLimit;         // largest step ratio at the next change
  double rc;                 // h el_1 now over h el_1 when the Newton matrix was formed
  double prevEl1;
  double convRate;
  double lipschitz;          // estimate of the Jacobian's size from the iteration
  double lastLipschitz;      // last nonzero such estimate
  double jacobianNorm;
  double el[14];             // el_1 .. el_(q+1); entry 0 unused
  int32_t maxord;            // 12 for Adams, 5 for BDF, set by the driver between steps
};

void freeOdeIvp(OdeIvp* r);
// Records alive now (a check that none outlives its integration).
int64_t odeIvpsLive();
// The Newton matrix, made at the first call.
Value* odeNewtonMatrix(OdeIvp* r);

// Counters and method switches of one integration, for those who ask.
struct LsodaStats {
  int32_t steps = 0, fCalls = 0, jacobians = 0;
  static constexpr int kMaxSwitches = 32;
  int32_t switches = 0;
  double switchTime[kMaxSwitches] = {};  // tn after the step that decided each switch
  int32_t switchStep[kMaxSwitches] = {};  // the number of that successful step
  int32_t switchTo[kMaxSwitches] = {};   // the method switched to
};

// Integrates from t0 to t1; the final or all-steps form, or the empty value when the ends
// are too close to start. A failed step or 500000 steps end it early, the rows so far kept
// (the final form holds the solution of the last accepted step). With `dense`, each step's
// interpolating polynomial goes there too: the Nordsieck history after the step, read as the
// interpolation at the end of the span reads it.
Value* lsoda_solve(uint32_t n, double t0, double t1, const double* y0, OdeMode mode, double rtol,
                    double atol, const OdeRhs& f, OdeEnd* end, LsodaStats* stats = nullptr,
                    OdeDense* dense = nullptr);

// max_i |v_i| w_i over the nonzero v_i; NaN when a term is NaN, so a broken step cannot pass
// a test.
double vmnorm(uint32_t n, const double* v, const double* w);

// One step; jstart -1 follows a method switch. 1 taken; -1 error-test failure or step too
// small; -2 corrector failure.
int stoda(OdeIvp* r, const OdeRhs& f, int jstart);
// Loads el for the current coefficient method and order.
void resetcoeff(OdeIvp* r);
