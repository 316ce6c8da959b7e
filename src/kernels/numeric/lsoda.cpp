// The automatic stiff/nonstiff integrator: its state record, the driver, error weights,
// interpolation at the end point and the weighted norm.
#include "kernels/numeric/lsoda.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include "core/exits.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {

constexpr double ETA = 2.220446049250313e-16;
// The step limit, as ODEPACK's per call. A right-hand side that is not Lipschitz at a rest
// point (-1e3 sqrt|y| sign y, at rest from t = 0.002) keeps the error test meeting only steps
// near 1e-7 there: this limit ends it near t = 0.05, where a driver taking one step per call
// and no limit goes on for some ten million steps.
constexpr int32_t kMxstep = 500000;
constexpr int kHistory = 13;
int64_t liveRecords = 0;

size_t vecBytes(uint32_t n) { return m_size_mul(n, sizeof(double)); }

double* newZeroVec(uint32_t n) {
  double* v = static_cast<double*>(m_malloc(vecBytes(n)));
  std::memset(v, 0, vecBytes(n));
  return v;
}

}  // namespace

Value* odeNewtonMatrix(OdeIvp* r) {
  if (r->newton) return r->newton;
  uint64_t square = uint64_t(r->n) * static_cast<uint64_t>(r->n);
  if (square > UINT32_MAX) allocFailed(m_size_mul(square, sizeof(double)));
  uint32_t n = static_cast<uint32_t>(r->n);
  r->newton = linkMat(allocRealMat(static_cast<uint32_t>(square), n, n));
  return r->newton;
}

namespace {

Value* newZeroReal(uint32_t len, uint32_t rows, uint32_t cols) {
  Value* m = allocRealMat(len, rows, cols);
  std::memset(m->rdata, 0, size_t(len) * sizeof(double));
  return linkMat(m);
}

// The holder value carries the record; dropping it frees the state, also on unwind.
struct HolderHold {
  Value* m;
  explicit HolderHold(OdeIvp* r) : m(linkMat(newBareOf(L2_ODE_IVP, r))) {}
  ~HolderHold() {
    dropHold(m);
    releaseMat(m);
  }
  HolderHold(const HolderHold&) = delete;
  HolderHold& operator=(const HolderHold&) = delete;
};

OdeIvp* newOdeIvp(uint32_t n) {
  OdeIvp* r = static_cast<OdeIvp*>(std::calloc(1, sizeof(OdeIvp)));
  if (!r) allocFailed(sizeof(OdeIvp));
  ++liveRecords;
  // Cleared first, so that a failed allocation below leaves a record freeOdeIvp can take.
  r->n = static_cast<int32_t>(n);
  try {
    r->history = static_cast<double**>(m_malloc(kHistory * sizeof(double*)));
    std::memset(r->history, 0, kHistory * sizeof(double*));
    r->historyCount = kHistory;
    for (int j = 0; j < kHistory; ++j) r->history[j] = newZeroVec(n);
    r->weights = newZeroVec(n);
    r->fWork = newZeroVec(n);
    r->corrections = newZeroVec(n);
    r->y = newZeroReal(n, n, 1);
    Value* p = newIntMat(n, 1);
    std::memset(intData(p), 0, size_t(n) * sizeof(int32_t));
    r->pivots = linkMat(p);
  } catch (...) {
    freeOdeIvp(r);
    throw;
  }
  r->q = 1;
  r->stepsToOrderTest = 2;
  r->stepsToMethodTest = 20;
  r->historyLimit = 13;
  r->ratioLimit = 10000;
  r->prevEl1 = 1;
  r->convRate = 0.7;
  r->maxord = 12;
  return r;
}

}  // namespace

void freeOdeIvp(OdeIvp* r) {
  if (!r) return;
  size_t bytes = vecBytes(static_cast<uint32_t>(r->n));
  if (r->history) {
    for (int j = 0; j < r->historyCount; ++j)
      if (r->history[j]) m_free(r->history[j], bytes);
    m_free(r->history, kHistory * sizeof(double*));
  }
  for (double* v : {r->weights, r->fWork, r->corrections})
    if (v) m_free(v, bytes);
  for (Value* m : {r->newton, r->y, r->pivots})
    if (m) ucReleaseMat(m);
  std::free(r);
  --liveRecords;
}

int64_t odeIvpsLive() { return liveRecords; }

namespace {

// w_i = 1 / (rtol |y_i| + atol).
void ewset(double rtol, double atol, const double* y, double* w, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) w[i] = rtol * std::fabs(y[i]) + atol;
  for (uint32_t i = 0; i < n; ++i) w[i] = 1.0 / w[i];
}

}  // namespace

double vmnorm(uint32_t n, const double* v, const double* w) {
  double vm = 0;
  for (uint32_t i = 0; i < n; ++i) {
    // A component held exactly at 0 with no absolute tolerance has an infinite weight, and
    // no error.
    if (v[i] == 0) continue;
    double x = std::fabs(v[i]) * w[i];
    if (std::isnan(x)) return x;
    if (x > vm) vm = x;
  }
  return vm;
}

namespace {

// The k-th derivative of the interpolating polynomial at t into y; -1 (nothing written) when
// t lies outside the last step.
int intdy(OdeIvp* r, double t, int k) {
  double tp = r->tn - r->hUsed - 100 * ETA * (r->tn + r->hUsed);
  if ((t - tp) * (t - r->tn) > 0) return -1;
  uint32_t n = static_cast<uint32_t>(r->n);
  int q = r->q;
  double s = (t - r->tn) / r->h;
  double* y = r->y->rdata;
  // j!/(j-k)! for the derivative of s^j.
  auto factor = [k](int j) {
    double c = 1;
    for (int jj = j - k + 1; jj <= j; ++jj) c *= jj;
    return c;
  };
  double c = factor(q);
  for (uint32_t i = 0; i < n; ++i) y[i] = c * r->history[q][i];
  for (int j = q - 1; j >= k; --j) {
    c = factor(j);
    for (uint32_t i = 0; i < n; ++i) y[i] = c * r->history[j][i] + s * y[i];
  }
  if (k != 0) {
    double hk = std::pow(r->h, -k);
    for (uint32_t i = 0; i < n; ++i) y[i] *= hk;
  }
  return 0;
}

}  // namespace

Value* lsoda_solve(uint32_t n, double t0, double t1, const double* y0, OdeMode mode, double rtol,
                    double atol, const OdeRhs& f, OdeEnd* end, LsodaStats* stats, OdeDense* dense) {
  OdeIvp* r = newOdeIvp(n);
  HolderHold holder(r);
  OdeTable table(n, mode != ODE_FINAL);
  table.add(t0, y0);

  double* y = r->y->rdata;
  double** z = r->history;
  std::memcpy(y, y0, n * sizeof(double));
  r->tn = t0;
  r->tOut = t1;
  f.eval(f.ctx, t0, y, z[1]);
  r->fCalls = 1;
  std::memcpy(z[0], y0, n * sizeof(double));
  ewset(rtol, atol, y, r->weights, n);

  double tdist = std::fabs(t1 - t0);
  double w0 = std::fmax(std::fabs(t0), std::fabs(t1));
  if (2 * ETA * w0 > tdist) {
    if (end) *end = {false, t0};
    return theEmptyMat();
  }
  double tol = rtol;
  if (tol <= 0) {
    for (uint32_t i = 0; i < n; ++i)
      if (y[i] != 0) tol = std::fmax(tol, atol / std::fabs(y[i]));
  }
  tol = std::fmin(std::fmax(tol, 100 * ETA), 0.001);
  double s = vmnorm(n, z[1], r->weights);
  s = 1 / (tol * w0 * w0) + tol * s * s;
  double h0 = std::fmin(1 / std::sqrt(s), tdist);
  if (t1 < t0) h0 = -h0;
  for (uint32_t i = 0; i < n; ++i) z[1][i] *= h0;
  r->h = r->hBeforeChange = h0;
  resetcoeff(r);

  int jstart = 0;
  while (r->steps < kMxstep && (r->tn - r->tOut) * r->h < 0) {
    pollInterrupt();  // the span and tolerance the user chose may take up to kMxstep steps
    int k = stoda(r, f, jstart);
    jstart = 0;
    if (k != 1) break;
    if (r->method != r->methodUsed) {
      r->maxord = r->method == ODE_BDF ? 5 : 12;
      jstart = -1;
      if (stats && stats->switches < LsodaStats::kMaxSwitches) {
        stats->switchTime[stats->switches] = r->tn;
        stats->switchStep[stats->switches] = r->steps + 1;
        stats->switchTo[stats->switches] = r->method;
      }
      if (stats) ++stats->switches;
    }
    bool passed = (r->tn - r->tOut) * r->h > 0;
    if (passed) intdy(r, r->tOut, 0);
    if (dense) {
      // The polynomial intdy evaluates: z_0 .. z_q in s = (t - tn) / h.
      double* a = dense->addPiece(passed ? r->tOut : r->tn, r->tn, r->h, r->q);
      for (int j = 0; j <= r->q; ++j) std::memcpy(a + size_t(j) * n, z[j], n * sizeof(double));
    }
    ewset(rtol, atol, z[0], r->weights, n);
    ++r->steps;
    table.add(passed ? r->tOut : r->tn, y);
  }
  if (stats) {
    stats->steps = r->steps;
    stats->fCalls = r->fCalls;
    stats->jacobians = r->jacobians;
  }
  if (end) *end = {table.lastTime() != t1, table.lastTime()};
  return table.toValue();
}
