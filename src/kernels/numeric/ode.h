// What the initial-value solvers share: the right-hand side, the output forms and how an
// integration ended.
#pragma once
#include <cstdint>
#include "kernels/numeric/workbuf.h"
#include "values/matrix.h"

struct PcNode;

// y' = f(t, y): the n derivatives at (t, y) into dy. It may raise errors, which unwind
// through the solver.
struct OdeRhs {
  void (*eval)(void* ctx, double t, const double* y, double* dy);
  void* ctx;
};

// Output forms of a solver.
enum OdeMode : int { ODE_FINAL = 0, ODE_ALL_STEPS = 1 };

// How an integration ended.
struct OdeEnd {
  bool early = false;  // stopped before the end of the span
  double t = 0;        // time of the last accepted solution
};

// The all-steps table being built: a time and a solution row per accepted step, its room
// doubled when full (from 100 rows); the final form keeps only the last row.
class OdeTable {
 public:
  OdeTable(uint32_t n, bool allSteps) : n_(n), all_(allSteps) { grow(); }
  void add(double t, const double* y);
  uint64_t count() const { return count_; }
  double lastTime() const { return lastT_; }
  const double* lastRow() const { return Y_.data() + (all_ ? (count_ - 1) * n_ : 0); }
  // [T, Y] as a value list (T count x 1, Y count x n), or the last row as an n x 1 value.
  Value* toValue() const;

 private:
  void grow();
  uint32_t n_;
  bool all_;
  uint64_t count_ = 0, room_ = 0;
  double lastT_ = 0;
  WorkBuf<double> T_, Y_;
};

// The solver's own interpolant, a polynomial per accepted step: on the step ending at knot k
// the n values at t are sum_j a_j s^j, s = (t - center) / scale, with the coefficient a_j of
// component i at [j n + i] of the piece (the layout of a Nordsieck history). Its value form:
// the knots (rising), the coefficients, and a layout of five columns: a header row (direction,
// 1 when the integration stopped early, the time of the stop, t1, n) and a row per piece in
// the order of the rising knots (center, scale, degree, offset of the coefficients, 0).
class OdeDense {
 public:
  OdeDense(uint32_t n, double t0) : n_(n), t0_(t0) {}
  // Starts the piece of the step from the last knot to t; returns where its (degree + 1) n
  // coefficients go.
  double* addPiece(double t, double center, double scale, int degree);
  uint64_t pieces() const { return pieces_; }
  // [knots, coefficients, layout], or null for no piece.
  Value* toValue(bool early, double tStop, double t1) const;

 private:
  uint32_t n_;
  double t0_;
  uint64_t pieces_ = 0, used_ = 0;
  WorkBuf<double> knots_, meta_, coeff_;
};

// The script function f called as f(t, y) with y an n x 1 column (a number when n = 1). Its
// value must be real with n elements, else the ode function error, raised at errorNode
// (null for none).
struct ScriptRhs {
  Value* f;
  PcNode* node;
  PcNode* errorNode;
  uint32_t n;
  // The argument list of the last call, linked, refilled for the next call while f kept
  // neither it nor its items.
  Value* args = nullptr;
  ~ScriptRhs();
};
// The OdeRhs entry over a ScriptRhs.
void scriptRhsEval(void* ctx, double t, const double* y, double* dy);
