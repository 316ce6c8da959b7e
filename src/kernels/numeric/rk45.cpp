// Cash-Karp embedded Runge-Kutta 4(5) steps with step-size control.
#include "kernels/numeric/rk45.h"
#include <cmath>
#include <cstring>
#include "core/exits.h"

namespace {

constexpr int kStages = 6;

// The Cash-Karp tableau: the nodes, the stage coefficients, the fifth-order weights and the
// fifth- minus fourth-order weights that estimate the error.
constexpr double kNode[kStages] = {0.0, 0.2, 0.3, 0.6, 1.0, 0.875};
constexpr double kStage[kStages][kStages - 1] = {
    {},
    {1.0 / 5},
    {3.0 / 40, 9.0 / 40},
    {3.0 / 10, -9.0 / 10, 6.0 / 5},
    {-11.0 / 54, 5.0 / 2, -70.0 / 27, 35.0 / 27},
    {1631.0 / 55296, 175.0 / 512, 575.0 / 13824, 44275.0 / 110592, 253.0 / 4096},
};
constexpr double kFifth[kStages] = {37.0 / 378, 0.0, 250.0 / 621, 125.0 / 594, 0.0, 512.0 / 1771};
constexpr double kErrWeight[kStages] = {
    37.0 / 378 - 2825.0 / 27648, 0.0,           250.0 / 621 - 18575.0 / 48384,
    125.0 / 594 - 13525.0 / 55296, -277.0 / 14336, 512.0 / 1771 - 1.0 / 4};

// The continuous extension: y(t + theta h) = y + h sum_s b_s(theta) k_s over the six stages,
// k_6 = f(t + h, y_new) and two extra stages inside the step, a quintic of fifth order
// throughout the step (tools/rk_dense_output.py derives it). A fourth-order one from the
// first seven stages alone would be off between the steps by a few times the tolerance.
#include "kernels/numeric/rk45_dense_coefficients.inc"
constexpr int kRkDenseStages = kStages + 1 + kRkExtraStages;

// Work arrays of one solve: the six stages, the stage argument, the new solution and the
// error estimate; with the continuous extension, its two extra stages after them.
struct RkWork {
  uint32_t n;
  WorkBuf<double> buf;
  RkWork(uint32_t size, bool dense)
      : n(size), buf(uint64_t(kStages + 3 + (dense ? kRkExtraStages : 0)) * size) {}
  double* k(int s) { return buf.data() + uint64_t(s) * n; }
  double* arg() { return k(kStages); }
  double* ynew() { return k(kStages + 1); }
  double* err() { return k(kStages + 2); }
  double* extra(int e) { return k(kStages + 3 + e); }
};

// One attempt from (t, y) with step h; false when the estimate or the solution is not
// finite, else in *ratio the largest |error_i| / (abstol + reltol max(|y_i|, |ynew_i|)), the
// error measured against what each component may carry (a component with no error counts
// nothing, even with both bounds 0).
bool attempt(RkWork& w, const OdeRhs& f, double t, const double* y, double h, double reltol,
             double abstol, double* ratio) {
  uint32_t n = w.n;
  for (int s = 0; s < kStages; ++s) {
    const double* arg = y;
    if (s > 0) {
      double* a = w.arg();
      for (uint32_t i = 0; i < n; ++i) {
        double acc = 0;
        for (int j = 0; j < s; ++j) acc += kStage[s][j] * w.k(j)[i];
        a[i] = y[i] + h * acc;
      }
      arg = a;
    }
    f.eval(f.ctx, t + kNode[s] * h, arg, w.k(s));
  }
  bool finite = true;
  double big = 0;
  for (uint32_t i = 0; i < n; ++i) {
    double sol = 0, e = 0;
    for (int s = 0; s < kStages; ++s) {
      sol += kFifth[s] * w.k(s)[i];
      e += kErrWeight[s] * w.k(s)[i];
    }
    w.ynew()[i] = y[i] + h * sol;
    w.err()[i] = h * e;
    if (!std::isfinite(w.ynew()[i]) || !std::isfinite(w.err()[i])) finite = false;
    double a = std::fabs(w.err()[i]);
    if (!(a > 0)) continue;
    double bound = abstol + reltol * std::fmax(std::fabs(y[i]), std::fabs(w.ynew()[i]));
    double r = a / bound;
    if (r > big) big = r;
  }
  *ratio = big;
  return finite;
}

// The accepted step from (t, y) to (tNew, w.ynew()) as a piece of the interpolant: the
// polynomial in theta = (t' - t) / h. f at the step's end goes into the error array and the
// extra stages' arguments into the stage argument, which the step no longer needs.
void recordPiece(OdeDense& dense, RkWork& w, const OdeRhs& f, double t, double tNew, double h,
                 const double* y) {
  uint32_t n = w.n;
  const double* stage[kRkDenseStages];
  for (int s = 0; s < kStages; ++s) stage[s] = w.k(s);
  double* kEnd = w.err();
  f.eval(f.ctx, tNew, w.ynew(), kEnd);
  stage[kStages] = kEnd;
  for (int e = 0; e < kRkExtraStages; ++e) {
    double* a = w.arg();
    for (uint32_t i = 0; i < n; ++i) {
      double acc = 0;
      for (int s = 0; s <= kStages; ++s) acc += kRkExtraStage[e][s] * stage[s][i];
      a[i] = y[i] + h * acc;
    }
    f.eval(f.ctx, t + kRkExtraNode[e] * h, a, w.extra(e));
    stage[kStages + 1 + e] = w.extra(e);
  }
  double* a = dense.addPiece(tNew, t, h, kRkDenseDegree);
  std::memcpy(a, y, n * sizeof(double));
  for (int j = 1; j <= kRkDenseDegree; ++j) {
    double* aj = a + size_t(j) * n;
    for (uint32_t i = 0; i < n; ++i) {
      double acc = 0;
      for (int s = 0; s < kRkDenseStages; ++s) acc += kRkDense[s][j - 1] * stage[s][i];
      aj[i] = h * acc;
    }
  }
}

}  // namespace

Value* rkf_solve(uint32_t n, double t0, double t1, const double* y0, OdeMode mode, double reltol,
                  double abstol, const OdeRhs& f, OdeEnd* end, OdeDense* dense) {
  double dir = t0 > t1 ? -1.0 : 1.0;
  double h = 0.05 * dir;
  double t = t0;
  RkWork w(n, dense != nullptr);
  WorkBuf<double> y(n);
  std::memcpy(y.data(), y0, n * sizeof(double));
  OdeTable table(n, mode != ODE_FINAL);
  table.add(t, y.data());
  uint64_t steps = 0;
  bool early = false;
  while ((t1 - t) * dir > 0) {
    pollInterrupt();  // the span and tolerance the user chose may take millions of steps
    bool last = std::fabs(h) >= std::fabs(t1 - t);
    if (last) h = t1 - t;
    double r;
    if (!attempt(w, f, t, y.data(), h, reltol, abstol, &r)) {
      h *= 0.1;
    } else if (r > 1) {
      h = dir * std::fmax(0.9 * std::fabs(h) * std::pow(r, -0.25), 0.1 * std::fabs(h));
    } else {
      // A step clipped to the end lands on it exactly.
      double tNew = last ? t1 : t + h;
      if (dense) recordPiece(*dense, w, f, t, tNew, h, y.data());
      t = tNew;
      std::memcpy(y.data(), w.ynew(), n * sizeof(double));
      table.add(t, y.data());
      if (++steps >= kRkMaxSteps && t != t1) {
        early = true;
        break;
      }
      h = r > 1.89e-4 ? 0.9 * h * std::pow(r, -0.2) : 5 * h;
      continue;
    }
    // The error test can only be met by steps shrinking towards nothing. The floor is relative
    // to t alone: one relative to the span would stop a long span at its start, where a
    // fast transient needs steps far below it.
    if (!(std::fabs(h) >= kRkStepUlps * std::fabs(std::nextafter(t, dir * HUGE_VAL) - t))) {
      early = true;
      break;
    }
  }
  if (end) *end = {early, t};
  return table.toValue();
}
