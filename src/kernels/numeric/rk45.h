// The embedded Runge-Kutta 4(5) solver with the Cash-Karp coefficients and adaptive steps.
#pragma once
#include <cstdint>
#include "kernels/numeric/ode.h"

// Steps from t0 towards t1, each step's error estimate held component by component within
// abstol + reltol |y_i| (the larger |y_i| of the step's two ends). A step whose estimate or
// solution is not finite
// is retried with a tenth of the step. The integration ends early, the rows so far kept,
// when the error test asks for a step below 10 units in the last place of t or after
// 500000 steps. Returns the final or all-steps form. With `dense`, each step's continuous
// extension goes there too: a quintic in the step's fraction from its stages, f at its end and
// f at two points inside it (three more evaluations per accepted step), of fifth order
// throughout the step like the solution at its end; the steps are the same with or without it.
Value* rkf_solve(uint32_t n, double t0, double t1, const double* y0, OdeMode mode, double reltol,
                  double abstol, const OdeRhs& f, OdeEnd* end, OdeDense* dense = nullptr);

// The limits behind the early ends.
constexpr uint64_t kRkMaxSteps = 500000;
constexpr double kRkStepUlps = 10;
