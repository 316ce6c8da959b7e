// One step of the automatic stiff/nonstiff integrator: prediction, corrector iteration,
// local error test, and the choice of the next step size, order and method.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include "kernels/linalg/lu.h"
#include "core/exits.h"
#include "kernels/numeric/lsoda.h"
#include "values/pools.h"

namespace {

constexpr double ETA = 2.220446049250313e-16;
constexpr double SQRETA = 1.4901161193847656e-08;
constexpr double kCcmax = 0.3;
constexpr int kMaxcor = 3;
constexpr double kRatio = 5.0;
constexpr int kMsbp = 20;
// Zero for both limits switches them off: the test fabs(h) <= kHmin * 1.00001 holds only for h ==
// 0, and the division by kHmxi in scaleh divides by 1. What bounds a shrinking step is tooSmall.
constexpr double kHmin = 0.0;
constexpr double kHmxi = 0.0;
constexpr int kMxncf = 10;
constexpr int kMxordn = 12;
constexpr int kMxords = 5;
constexpr double kTooSmall = 2.842170943040401e-14;  // 2^-45

// Stability bounds of the Adams formulas by order.
constexpr double kSm1[13] = {0., 0.5, 0.575, 0.55, 0.45, 0.35, 0.25, 0.2, 0.15, 0.1, 0.075, 0.05, 0.025};

// el_1 .. el_(q+1) and the test constants t_down, t_same, t_up of each method and order,
// and the ratios the method switch compares.
struct CoeffTables {
  // Indexed by method, order and entry; orders and entries count from 1, so index 0 stays zero.
  // The last size is 14 because order 12 has entries 1 to 13.
  double elco[2][13][14] = {};
  double tesco[2][13][4] = {};
  double cm1[13] = {};
  double cm2[6] = {};
};

CoeffTables makeTables() {
  CoeffTables c;
  double pc[14] = {};
  // Adams, orders 1 to 12.
  auto& ea = c.elco[ODE_ADAMS];
  auto& ta = c.tesco[ODE_ADAMS];
  ea[1][1] = 1;
  ea[1][2] = 1;
  ta[1][1] = 0;
  ta[1][2] = 2;
  ta[2][1] = 1;
  ta[12][3] = 0;
  pc[1] = 1;
  double rqfac = 1;
  for (int q = 2; q <= kMxordn; ++q) {
    double rq1fac = rqfac;
    rqfac /= q;
    pc[q] = 0;
    // pc holds the coefficients of (x+1)...(x+q-1), constant term in pc[1]. Running i downward
    // keeps pc[i - 1] at its old value until it has been used.
    for (int i = q; i >= 2; --i) pc[i] = pc[i - 1] + (q - 1) * pc[i];
    pc[1] = (q - 1) * pc[1];
    // pint is the integral of that polynomial over [-1, 0], and xpin that of -x times it. For q =
    // 2 the polynomial is 1 + x, so pint = 1 - 1/2 = 1/2 and xpin = 1/2 - 1/3 = 1/6, giving el_1 =
    // 1/2 and t_same = 1 / (1/2 * 1/6) = 12.
    double pint = pc[1], xpin = pc[1] / 2, tsign = 1;
    for (int i = 2; i <= q; ++i) {
      tsign = -tsign;
      pint += tsign * pc[i] / i;
      xpin += tsign * pc[i] / (i + 1);
    }
    ea[q][1] = pint * rq1fac;
    ea[q][2] = 1;
    for (int i = 2; i <= q; ++i) ea[q][i + 1] = rq1fac * pc[i] / i;
    double ragq = 1 / (rqfac * xpin);
    ta[q][2] = ragq;
    if (q < kMxordn) ta[q + 1][1] = ragq * rqfac / (q + 1);
    ta[q - 1][3] = ragq;
  }
  // BDF, orders 1 to 5.
  auto& eb = c.elco[ODE_BDF];
  auto& tb = c.tesco[ODE_BDF];
  std::fill(std::begin(pc), std::end(pc), 0.0);
  pc[1] = 1;
  double rq1fac = 1;
  for (int q = 1; q <= kMxords; ++q) {
    pc[q + 1] = 0;
    // Here the product runs to (x+q), one factor more than for Adams. For q = 2 it is 2 + 3x +
    // x^2, and dividing by pc[2] = 3 gives el = 2/3, 1, 1/3.
    for (int i = q + 1; i >= 2; --i) pc[i] = pc[i - 1] + q * pc[i];
    pc[1] = q * pc[1];
    for (int i = 1; i <= q + 1; ++i) eb[q][i] = pc[i] / pc[2];
    eb[q][2] = 1;
    tb[q][1] = rq1fac;
    tb[q][2] = (q + 1) / eb[q][1];
    tb[q][3] = (q + 2) / eb[q][1];
    rq1fac /= q;
  }
  // cm1 / cm2 turns an Adams error estimate into the BDF one of the same order. At order 2 it is
  // (12 * 1/2) / (4.5 * 1/3) = 4, so BDF is charged four times the error.
  for (int q = 1; q <= kMxordn; ++q) c.cm1[q] = ta[q][2] * ea[q][q + 1];
  for (int q = 1; q <= kMxords; ++q) c.cm2[q] = tb[q][2] * eb[q][q + 1];
  return c;
}

// They depend on nothing but the method and order.
const CoeffTables& coeffs() {
  static const CoeffTables tables = makeTables();
  return tables;
}

double tDown(const OdeIvp* r) { return coeffs().tesco[r->method][r->q][1]; }
double tSame(const OdeIvp* r) { return coeffs().tesco[r->method][r->q][2]; }
double tUp(const OdeIvp* r) { return coeffs().tesco[r->method][r->q][3]; }

// What one call of stoda keeps between its parts.
struct StepLocals {
  // The time before the step; each failure puts it back in tn before the prediction is undone.
  double told = 0;
  double rh = 0;
  int m = 0;       // corrector iterations of the last attempt
  int ncf = 0;     // corrector failures of this step
  double del = 0;  // norm of the last correction
  double pnorm = 0;
};

uint32_t dim(const OdeIvp* r) { return static_cast<uint32_t>(r->n); }

void callRhs(OdeIvp* r, const OdeRhs& f, const double* y, double* out) {
  ++r->fCalls;
  f.eval(f.ctx, r->tn, y, out);
}

// The Nordsieck prediction and its undoing: repeated sums of the history vectors.
void predict(OdeIvp* r, double sign) {
  uint32_t n = dim(r);
  // The passes multiply the history by the Pascal triangle in place. For q = 2, z_1 += z_2, z_0 +=
  // z_1, z_1 += z_2 leaves z_0 + z_1 + z_2 and z_1 + 2 z_2. The same order with sign -1 takes the
  // sums back, up to rounding.
  for (int j = r->q; j >= 1; --j)
    for (int i = j; i <= r->q; ++i) {
      double* a = r->history[i - 1];
      const double* b = r->history[i];
      for (uint32_t k = 0; k < n; ++k) a[k] += sign * b[k];
    }
}

// Multiplies the step by rh, first cut by ratioLimit and, for Adams, by the stability bound. Since
// z_j carries h^j, it is multiplied by rh^j, and rc follows h. The history must be unpredicted or
// accepted when this runs, and r->q already the order to be used next.
void scaleh(OdeIvp* r, double rh) {
  rh = std::min(rh, r->ratioLimit);
  rh = rh / std::max(1.0, std::fabs(r->h) * kHmxi * rh);
  if (r->method == ODE_ADAMS) {
    r->stabilityLimited = 0;
    // The floor 1e-6 keeps the division below finite when no Lipschitz estimate exists yet, as
    // just after a method switch.
    double pdh = std::max(std::fabs(r->h) * r->lastLipschitz, 1e-6);
    if (rh * pdh * 1.00001 >= kSm1[r->q]) {
      rh = kSm1[r->q] / pdh;
      r->stabilityLimited = 1;
    }
  }
  uint32_t n = dim(r);
  double f = 1;
  for (int j = 1; j <= r->q; ++j) {
    f *= rh;
    double* z = r->history[j];
    for (uint32_t i = 0; i < n; ++i) z[i] *= f;
  }
  r->h *= rh;
  r->rc *= rh;
  r->stepsToOrderTest = r->q + 1;
}

// Turns the accumulated correction into the local error estimate of the step just taken. It reads
// methodUsed and orderUsed because method and q may already be those of the next step, and it must
// run after orderswitch, which needs the undivided corrections.
void endstoda(OdeIvp* r) {
  double d = coeffs().tesco[r->methodUsed][r->orderUsed][2];
  for (uint32_t i = 0; i < dim(r); ++i) r->corrections[i] /= d;
  r->hBeforeChange = r->h;
}

// max_i w_i sum_j |A_ij| / w_j.
double fnorm(uint32_t n, const double* a, const double* w) {
  double an = 0;
  for (uint32_t i = 0; i < n; ++i) {
    double sum = 0;
    const double* row = a + size_t(i) * n;
    for (uint32_t j = 0; j < n; ++j) sum += std::fabs(row[j]) / w[j];
    an = std::max(an, sum * w[i]);
  }
  return an;
}

// The difference Jacobian at (tn, y), the Newton matrix I - h el_1 J and its LU factors.
void prja(OdeIvp* r, const OdeRhs& f) {
  uint32_t n = dim(r);
  ++r->jacobians;
  r->luFailed = 0;
  r->jacobianCurrent = 1;
  double hl0 = r->h * r->prevEl1;
  double* wm = odeNewtonMatrix(r)->rdata;
  double* y = r->y->rdata;
  if (r->iterKind == 2) {
    double fac = vmnorm(n, r->fWork, r->weights);
    double r0 = 1000 * std::fabs(r->h) * ETA * n * fac;
    if (r0 == 0) r0 = 1;
    for (uint32_t j = 0; j < n; ++j) {
      pollInterrupt();  // one evaluation of the right-hand side per component
      double yj = y[j];
      // The increment follows the size of y_j, but r0 / w_j keeps it above zero and above the
      // rounding noise of f when y_j is near 0.
      double d = std::max(SQRETA * std::fabs(yj), r0 / r->weights[j]);
      y[j] += d;
      double scale = -hl0 / d;
      callRhs(r, f, y, r->corrections);
      for (uint32_t i = 0; i < n; ++i) wm[size_t(i) * n + j] = (r->corrections[i] - r->fWork[i]) * scale;
      y[j] = yj;
    }
    // At this point the matrix is -h el_1 J, so dividing by |h el_1| gives the norm of J. It has
    // to be taken before the identity is added.
    r->jacobianNorm = fnorm(n, wm, r->weights) / std::fabs(hl0);
    for (uint32_t i = 0; i < n; ++i) wm[size_t(i) * n + i] += 1;
    if (ludcmp(n, wm, intData(r->pivots)) != n) r->luFailed = 1;
  }
}

// The right-hand side is read from y and the solution put back there. The factors must exist,
// which holds because a switch to BDF makes the Jacobian due before the first Newton iteration.
void solsy(OdeIvp* r) {
  Value* x = plusolve(r->newton, r->pivots, r->y);
  std::memcpy(r->y->rdata, x->rdata, dim(r) * sizeof(double));
  releaseMat(x);
}

// 1 retry with a quarter of the step; 2 give up.
int corfailure(OdeIvp* r, StepLocals& st) {
  ++st.ncf;
  r->ratioLimit = 2;
  r->tn = st.told;
  predict(r, -1);
  if (std::fabs(r->h) <= kHmin * 1.00001 || st.ncf == kMxncf) return 2;
  st.rh = 0.25;
  // iterKind doubles as the flag: 2 asks for a new Jacobian under Newton, while 0 asks for nothing
  // under functional iteration.
  r->jacobianDue = r->iterKind;
  return 1;
}

// 0 converged; 1 retry with a smaller step; 2 give up.
int correction(OdeIvp* r, const OdeRhs& f, StepLocals& st) {
  // Iterates from the predicted z_0 and gathers the total change in corrections, leaving the
  // history untouched, so a failure only has the prediction to undo.
  uint32_t n = dim(r);
  double* y = r->y->rdata;
  double* acor = r->corrections;
  double* sf = r->fWork;
  double** z = r->history;
  double rate = 0, delp = 0;
  st.m = 0;
  st.del = 0;
  std::memcpy(y, z[0], n * sizeof(double));
  callRhs(r, f, y, sf);
  for (;;) {
    if (st.m == 0) {
      if (r->jacobianDue > 0) {
        prja(r, f);
        r->jacobianDue = 0;
        r->rc = 1;
        r->stepOfLastJacobian = r->steps;
        r->convRate = 0.7;
        if (r->luFailed) return corfailure(r, st);
      }
      std::memset(acor, 0, n * sizeof(double));
    }
    double el1 = r->el[1];
    if (r->iterKind == 0) {
      for (uint32_t i = 0; i < n; ++i) {
        // fWork becomes the new total correction h f - z_1, and y briefly holds its change from
        // the previous one, whose norm measures convergence.
        sf[i] = r->h * sf[i] - z[1][i];
        y[i] = sf[i] - acor[i];
      }
      st.del = vmnorm(n, y, r->weights);
      for (uint32_t i = 0; i < n; ++i) {
        y[i] = z[0][i] + el1 * sf[i];
        acor[i] = sf[i];
      }
    } else {
      // The residual of the corrector equation; solsy turns it into the Newton change, which is
      // added to the total.
      for (uint32_t i = 0; i < n; ++i) y[i] = r->h * sf[i] - (z[1][i] + acor[i]);
      solsy(r);
      st.del = vmnorm(n, y, r->weights);
      for (uint32_t i = 0; i < n; ++i) {
        acor[i] += y[i];
        y[i] = z[0][i] + el1 * acor[i];
      }
    }
    if (st.del <= 100 * st.pnorm * ETA) return 0;
    // Adams gets no convergence test on its first pass, since one correction gives no rate. BDF
    // relies on the rate kept from earlier steps.
    if (st.m > 0 || r->method == ODE_BDF) {
      if (st.m > 0) {
        // The ratio of successive corrections, held at 1024 so that a tiny or NaN correction
        // cannot make it overflow or spread.
        double rm = 1024;
        if (st.del <= 1024 * delp) rm = st.del / delp;
        rate = std::max(rate, rm);
        r->convRate = std::max(0.2 * r->convRate, rm);
      }
      // For Adams of order 2, t_same * convConst = 12 * 0.125 = 1.5. A rate of 0.7 gives the
      // factor min(1, 1.05) = 1 and accepts del up to 1.5; a rate of 0.2 gives 0.3 and accepts up
      // to 5.
      double dcon = st.del * std::min(1.0, 1.5 * r->convRate) / (tSame(r) * r->convConst);
      if (dcon <= 1) {
        // Functional iteration contracts by about |h el_1| times the size of J, so dividing the
        // rate by |h el_1| estimates that size without a Jacobian.
        r->lipschitz = std::max(r->lipschitz, rate / std::fabs(r->h * el1));
        if (r->lipschitz != 0) r->lastLipschitz = r->lipschitz;
        return 0;
      }
    }
    ++st.m;
    // Stops after three corrections, or earlier when one is more than twice the one before. A NaN
    // norm fails every comparison and so ends here by the count.
    if (st.m == kMaxcor || (st.m >= 2 && st.del > 2 * delp)) {
      // jacobianCurrent stays set until the next call of stoda, so the fresh start below happens
      // at most once per step.
      if (r->iterKind == 0 || r->jacobianCurrent) return corfailure(r, st);
      // A stale Jacobian may be to blame: evaluate it anew and start over.
      r->jacobianDue = r->iterKind;
      st.m = 0;
      rate = 0;
      st.del = 0;
      std::memcpy(y, z[0], n * sizeof(double));
      callRhs(r, f, y, sf);
      continue;
    }
    delp = st.del;
    callRhs(r, f, y, sf);
  }
}

// 0 no change; 1 new step size at the same order; 2 new order (already set).
int orderswitch(OdeIvp* r, double rhup, double dsm, int kflag, double* rh) {
  int q = r->q, l = q + 1;
  // The factor that would bring the error to the tolerance, with a margin: dsm = 0.008 at order 2
  // gives 1 / (1.2 * 0.2) = 4.17. The margins 1.2, 1.3 and 1.4 for same, lower and higher order
  // favour keeping the order, and the small addend avoids division by zero.
  double rhsm = 1 / (1.2 * std::pow(dsm, 1.0 / l) + 1.2e-6);
  double rhdn = 0;
  if (q > 1) {
    double ddn = vmnorm(dim(r), r->history[q], r->weights) / tDown(r);
    rhdn = 1 / (1.3 * std::pow(ddn, 1.0 / q) + 1.3e-6);
  }
  double pdh = 0;
  if (r->method == ODE_ADAMS) {
    pdh = std::max(std::fabs(r->h) * r->lastLipschitz, 1e-6);
    if (l < r->historyLimit) rhup = std::min(rhup, kSm1[l] / pdh);
    rhsm = std::min(rhsm, kSm1[q] / pdh);
    if (q > 1) rhdn = std::min(rhdn, kSm1[q - 1] / pdh);
    r->lipschitz = 0;
  }
  int newq;
  // After a failed step rhup is passed as 0, so the order can then only stay or fall.
  if (rhsm >= rhup) {
    if (rhsm >= rhdn) {
      newq = q;
      *rh = rhsm;
    } else {
      newq = q - 1;
      *rh = rhdn;
      // A step that has just failed must not grow, even if the lower order would allow it.
      if (kflag && *rh > 1) *rh = 1;
    }
  } else if (rhup > rhdn) {
    *rh = rhup;
    if (*rh < 1.1) {
      r->stepsToOrderTest = 3;
      return 0;
    }
    // The new highest history vector is built from the last correction, so this must happen before
    // endstoda divides it.
    double f = r->el[l] / l;
    for (uint32_t i = 0; i < dim(r); ++i) r->history[l][i] = r->corrections[i] * f;
    r->q = q + 1;
    return 2;
  } else {
    newq = q - 1;
    *rh = rhdn;
    if (kflag && *rh > 1) *rh = 1;
  }
  // A gain under 10 percent is not worth a rescaling and is looked at again after 3 steps. An
  // Adams step at its stability bound goes on regardless, so that the step can be cut.
  if (kflag == 0 && (r->method == ODE_BDF || *rh * pdh * 1.00001 < kSm1[newq]) && *rh < 1.1) {
    r->stepsToOrderTest = 3;
    return 0;
  }
  if (kflag >= 2) *rh = std::min(*rh, 0.2);
  if (newq == q) return 1;
  r->q = newq;
  return 2;
}

// Decides a switch between Adams and BDF after a successful step; sets rh, the method and
// the order when it switches.
void methodswitch(OdeIvp* r, double dsm, double pnorm, double* rh) {
  const CoeffTables& c = coeffs();
  int q = r->q;
  double exsm = 1.0 / (q + 1);
  if (r->method == ODE_ADAMS) {
    // BDF has no order above 5, so a higher Adams order is left alone.
    if (q > kMxords) return;
    double rh2;
    int newq;
    // With an error at rounding level or no Lipschitz estimate the two step sizes cannot be
    // compared. The switch then happens only if stability cut the last Adams step, with a guessed
    // doubling.
    if (dsm <= 100 * pnorm * ETA || r->lipschitz == 0) {
      if (r->stabilityLimited == 0) return;
      rh2 = 2;
      newq = std::min(q, kMxords);
    } else {
      double rh1 = 1 / (1.2 * std::pow(dsm, exsm) + 1.2e-6);
      double pdh = r->lastLipschitz * std::fabs(r->h);
      if (pdh * rh1 > 1e-5) rh1 = std::min(rh1, kSm1[q] / pdh);
      rh2 = 1 / (1.2 * std::pow(c.cm1[q] / c.cm2[q] * dsm, exsm) + 1.2e-6);
      // BDF must allow a step 5 times larger. At order 2 with dsm = 0.002 it allows 1 / (1.2 *
      // 0.008^(1/3)) = 4.17; if pdh = 1, stability holds Adams to 0.575, and 4.17 > 2.875
      // switches.
      if (rh2 < kRatio * rh1) return;
      newq = q;
    }
    *rh = rh2;
    r->stepsToMethodTest = 20;
    r->method = ODE_BDF;
    r->iterKind = 2;
    r->lastLipschitz = 0;
    r->q = newq;
    return;
  }
  double dm = c.cm2[q] / c.cm1[q] * dsm;
  double rh1 = 1 / (1.2 * std::pow(dm, exsm) + 1.2e-6);
  double pdh = r->jacobianNorm * std::fabs(r->h);
  if (pdh * rh1 > 1e-5) rh1 = std::min(rh1, kSm1[q] / pdh);
  double rh2 = 1 / (1.2 * std::pow(dsm, exsm) + 1.2e-6);
  // With kRatio = 5 the factors cancel: the way back needs only an Adams step at least as large as
  // the BDF one.
  if (rh1 * kRatio < 5 * rh2) return;
  // Stays with BDF when the error expected of Adams is so near rounding level that its estimate
  // would mean nothing.
  if (dm * std::pow(std::max(0.001, rh1), exsm) <= 1000 * ETA * pnorm) return;
  *rh = rh1;
  r->stepsToMethodTest = 20;
  r->method = ODE_ADAMS;
  r->iterKind = 0;
  r->lastLipschitz = 0;
  r->q = q;
}

// At tn = 1 the limit is about 2.8e-14, some 128 units of rounding. At tn = 0 the test is never
// true.
bool tooSmall(const OdeIvp* r) { return std::fabs(r->h) < kTooSmall * std::fabs(r->tn); }

// 1 success; 0 retry the step; -1 give up. k counts the earlier failures of this step.
int error_test(OdeIvp* r, const OdeRhs& f, StepLocals& st, int k) {
  uint32_t n = dim(r);
  double** z = r->history;
  // After a single correction del is already the norm of corrections. A NaN dsm fails the test
  // below and counts as a failed step.
  double dsm = (st.m == 0 ? st.del : vmnorm(n, r->corrections, r->weights)) / tSame(r);
  if (dsm <= 1) {
    r->hUsed = r->h;
    r->orderUsed = r->q;
    r->methodUsed = r->method;
    for (int j = 1; j <= r->q + 1; ++j)
      for (uint32_t i = 0; i < n; ++i) z[j - 1][i] += r->el[j] * r->corrections[i];
    // The first test comes on the 21st success after a start or switch. Without a switch the
    // counter stays negative, so each later success tests again.
    if (--r->stepsToMethodTest < 0) {
      methodswitch(r, dsm, st.pnorm, &st.rh);
      if (r->method != r->methodUsed) {
        st.rh = std::max(st.rh, kHmin / std::fabs(r->h));
        scaleh(r, st.rh);
        r->ratioLimit = 10;
        endstoda(r);
        return tooSmall(r) ? -1 : 1;
      }
    }
    int l = r->q + 1;
    if (--r->stepsToOrderTest != 0) {
      if (tooSmall(r)) return -1;
      // One step before the order test, the correction is kept in the last history vector, which
      // is free while the order is below its maximum. The next step's difference from it estimates
      // the error at the next higher order.
      if (r->stepsToOrderTest == 1 && l != r->historyLimit)
        std::memcpy(z[r->historyLimit - 1], r->corrections, n * sizeof(double));
      endstoda(r);
      return 1;
    }
    double rhup = 0;
    if (l != r->historyLimit) {
      for (uint32_t i = 0; i < n; ++i) r->fWork[i] = r->corrections[i] - z[r->historyLimit - 1][i];
      double d = vmnorm(n, r->fWork, r->weights) / tUp(r);
      rhup = 1 / (1.4 * std::pow(d, 1.0 / (l + 1)) + 1.4e-6);
    }
    int os = orderswitch(r, rhup, dsm, 0, &st.rh);
    if (os == 2) resetcoeff(r);
    if (os != 0) {
      st.rh = std::max(st.rh, kHmin / std::fabs(r->h));
      scaleh(r, st.rh);
      r->ratioLimit = 10;
    }
    endstoda(r);
    return tooSmall(r) ? -1 : 1;
  }
  r->tn = st.told;
  predict(r, -1);
  r->ratioLimit = 2;
  if (std::fabs(r->h) <= kHmin * 1.00001) {
    r->hBeforeChange = r->h;
    return -1;
  }
  // A NaN or infinite error estimate says nothing about the order to take: such a step
  // restarts from the derivative at the last solution, as repeated failures do.
  if (k <= 1 && std::isfinite(dsm)) {
    if (orderswitch(r, 0, dsm, k + 1, &st.rh) == 2) resetcoeff(r);
    st.rh = std::max(st.rh, kHmin / std::fabs(r->h));
    scaleh(r, st.rh);
    return tooSmall(r) ? -1 : 0;
  }
  if (k <= 8) {
    // Restarts at order 1 with a tenth of the step and z_1 rebuilt as h f at the last solution.
    // This bypasses scaleh, so rc is not updated, and the Jacobian is requested outright. The
    // tenth failure gives up.
    r->h *= std::max(kHmin / std::fabs(r->h), 0.1);
    std::memcpy(r->y->rdata, z[0], n * sizeof(double));
    callRhs(r, f, r->y->rdata, r->fWork);
    for (uint32_t i = 0; i < n; ++i) z[1][i] = r->h * r->fWork[i];
    r->jacobianDue = r->iterKind;
    r->stepsToOrderTest = 5;
    if (tooSmall(r)) return -1;
    if (r->q != 1) {
      r->q = 1;
      resetcoeff(r);
    }
    return 0;
  }
  r->hBeforeChange = r->h;
  return -1;
}

}  // namespace

void resetcoeff(OdeIvp* r) {
  const double* ep = coeffs().elco[r->coefMethod][r->q];
  for (int i = 1; i <= r->q + 1; ++i) r->el[i] = ep[i];
  // Going from BDF order 1 to 2 takes el_1 from 1 to 2/3. An rc of 1 becomes 0.667, off by more
  // than kCcmax, so the next attempt forms a new Newton matrix.
  r->rc = r->rc * r->el[1] / r->prevEl1;
  r->prevEl1 = r->el[1];
  r->convConst = 0.5 / (r->q + 2);
}

int stoda(OdeIvp* r, const OdeRhs& f, int jstart) {
  r->luFailed = 0;
  r->jacobianCurrent = 0;
  StepLocals st;
  st.told = r->tn;
  // methodswitch changes only method, iteration kind and order; the coefficients, history limit
  // and Jacobian request follow here. The driver must therefore set maxord and pass -1 before the
  // next step.
  if (jstart == -1) {
    r->jacobianDue = r->iterKind;
    r->historyLimit = r->maxord + 1;
    // The correction saved for the order test lies at the old historyLimit, so the count goes back
    // one step to save it anew.
    if (r->stepsToOrderTest == 1) r->stepsToOrderTest = 2;
    if (r->method != r->methodUsed) {
      r->coefMethod = r->method;
      r->stepsToOrderTest = r->q + 1;
      resetcoeff(r);
    }
    if (r->h != r->hBeforeChange) {
      st.rh = r->h / r->hBeforeChange;
      r->h = r->hBeforeChange;
      scaleh(r, st.rh);
    }
  }
  for (int k = 0;;) {
    pollInterrupt();  // a step retried with ever smaller sizes
    // steps counts accepted steps and is advanced by the driver, so under Newton a Jacobian serves
    // at most 20 of them.
    if (std::fabs(r->rc - 1) > kCcmax || r->steps >= r->stepOfLastJacobian + kMsbp) r->jacobianDue = r->iterKind;
    r->tn += r->h;
    predict(r, 1);
    st.pnorm = vmnorm(dim(r), r->history[0], r->weights);
    int c = correction(r, f, st);
    // Corrector failures are counted in st.ncf and leave k alone, so they do not bring the order 1
    // restart of error_test nearer.
    if (c == 1) {
      st.rh = std::max(st.rh, kHmin / std::fabs(r->h));
      scaleh(r, st.rh);
      continue;
    }
    if (c == 2) {
      r->hBeforeChange = r->h;
      return -2;
    }
    int e = error_test(r, f, st, k);
    if (e != 0) return e;
    ++k;
  }
}
