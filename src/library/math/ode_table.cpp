// The solution tables of the initial-value solvers and the call of a script right-hand side.
#include <cstring>
#include <initializer_list>
#include "library/builtins/funcalg.h"
#include "runtime/frames/errors.h"
#include "kernels/numeric/ode.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {
// Room for the first rows of the all-steps table; it then doubles, so that a table of m rows
// costs O(m) copies however long the integration runs.
constexpr uint64_t kFirstRows = 100;

// A rows x cols real value; past what a value can hold, the allocation error.
Value* realTable(uint64_t rows, uint32_t cols) {
  uint64_t len = rows * cols;
  if (len > UINT32_MAX) allocFailed(m_size_mul(len, sizeof(double)));
  return allocRealMat(static_cast<uint32_t>(len), static_cast<uint32_t>(rows), cols);
}

// An n x 1 real value of the numbers (a real scalar when n = 1).
Value* odeColumn(uint32_t n, const double* y) {
  Value* m = allocRealMat(n, n, 1);
  std::memcpy(m->rdata, y, n * sizeof(double));
  return m;
}
}  // namespace

void OdeTable::grow() {
  room_ = all_ ? (room_ ? room_ * 2 : kFirstRows) : 1;
  if (all_) T_.resize(room_);
  Y_.resize(room_ * n_);
}

void OdeTable::add(double t, const double* y) {
  lastT_ = t;
  if (!all_) {
    std::memcpy(Y_.data(), y, n_ * sizeof(double));
    count_ = 1;
    return;
  }
  if (count_ == room_) grow();
  T_[count_] = t;
  std::memcpy(Y_.data() + count_ * n_, y, n_ * sizeof(double));
  ++count_;
}

Value* OdeTable::toValue() const {
  if (!all_) return odeColumn(n_, Y_.data());
  Value* T = realTable(count_, 1);
  std::memcpy(T->rdata, T_.data(), count_ * sizeof(double));
  Value* Y;
  try {
    Y = realTable(count_, n_);
  } catch (...) {
    releaseMat(T);
    throw;
  }
  std::memcpy(Y->rdata, Y_.data(), count_ * n_ * sizeof(double));
  Value* list = newVListMat(2);
  for (Value* item : {T, Y}) listData(list)[list->len++] = linkMat(item);
  return list;
}

namespace {

// Held by the list alone (and the list by its holder alone): nothing else sees a change.
bool onlyOurs(const Value* m) { return m->status == MAT_TEMP + MAT_LINK; }

Value* argumentList(ScriptRhs& s, double t, const double* y) {
  Value* list = s.args;
  if (list && onlyOurs(list) && onlyOurs(listData(list)[0]) && onlyOurs(listData(list)[1])) {
    listData(list)[0]->rdata[0] = t;
    std::memcpy(listData(list)[1]->rdata, y, s.n * sizeof(double));
    return list;
  }
  if (list) {
    s.args = nullptr;
    ucReleaseMat(list);
  }
  list = newVListMat(2);
  for (Value* item : {newRealScalarMat(t), odeColumn(s.n, y)}) listData(list)[list->len++] = linkMat(item);
  s.args = linkMat(list);
  return list;
}

}  // namespace

ScriptRhs::~ScriptRhs() {
  if (args) ucReleaseMat(args);
}

namespace {

// f's checked value with one link held for the caller (f may return the column it was given);
// dropDyDx gives it back.
Value* evalDyDx(ScriptRhs& s, double t, const double* y) {
  Value* list = argumentList(s, t, y);
  Value* v = applyOperandTo(s.f, list, s.node);
  if ((v->l2type != L2_REAL_SCALAR && v->l2type != L2_REAL_MATRIX) || v->len != s.n)
    error_ode_dydx_eval(s.errorNode, v, list, 0);
  return linkMat(v);
}

void dropDyDx(Value* v) {
  dropHold(v);
  releaseMat(v);
}

}  // namespace

void scriptRhsEval(void* ctx, double t, const double* y, double* dy) {
  ScriptRhs& s = *static_cast<ScriptRhs*>(ctx);
  Value* v = evalDyDx(s, t, y);
  std::memcpy(dy, v->rdata, s.n * sizeof(double));
  dropDyDx(v);
}
