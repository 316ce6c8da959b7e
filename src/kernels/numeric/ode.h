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
// f's checked value with one link held for the caller (f may return the column it was given);
// dropDyDx gives it back.
Value* evalDyDx(ScriptRhs& s, double t, const double* y);
void dropDyDx(Value* v);
// The OdeRhs entry over a ScriptRhs.
void scriptRhsEval(void* ctx, double t, const double* y, double* dy);
