// The clock builtins (clock, time, etime), sleep, and trivial with its one settable parameter.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"
#include "runtime/frames/errors.h"
#include "core/exits.h"
#include "core/symbols.h"
#include "values/construct.h"
#include "values/convert.h"
#include "values/extract.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {
// Processor time is counted in ticks of a microsecond.
constexpr double kTicksPerSecond = 1000000.0;

double ticksNow() { return static_cast<double>(clock()) * (kTicksPerSecond / CLOCKS_PER_SEC); }

Value* seconds(double ticks) { return newRealScalarMat(ticks / kTicksPerSecond); }

}  // namespace

// ---- trivial ----

Value* trivial_bf(Value*, Vector* attrs, PcNode*) { return static_cast<Value*>(elementAt(attrs, 0)); }

namespace {
Bfunc* buildTrivial(const BfListing& line) {
  Bfunc* f = buildListedBf(line);
  f->nparams = 1;
  f->attrNames = newVector(1);
  addIndexVectorElement(f->attrNames, findFieldIndexByStr("p"));
  appendMatVecEntry(f->attrValues, theTrueMat());
  return f;
}

Bfunc* spawnTrivial(Bfunc* bf, Vector* parmvec) {
  if (!parmvec || parmvec->count != bf->nparams) return nullptr;
  return spawnBfWith(bf, parmvec);
}

Bfunc* setTrivial(Bfunc* bf, Value* value, index_t field) {
  if (field != indexAt(bf->attrNames, 0)) return nullptr;
  updateMatVecEntry(bf->attrValues, 0, value);
  return bf;
}
}  // namespace

const BfMaintainerSteps trivial_bf_maintainer = {buildTrivial, spawnTrivial, setTrivial};

// ---- clocks ----

Value* clock_bf(Value* x, Vector*, PcNode*) {
  double s;
  if (x != theEmptyMat() && extract_RS(x, &s)) return newRealScalarMat(s * kTicksPerSecond);
  return newRealScalarMat(ticksNow());
}

Value* time_bf(Value*, Vector*, PcNode*) {
  time_t now = time(nullptr);
  struct tm local;
  char text[64];
  if (!localtime_r(&now, &local) || !asctime_r(&local, text)) return newStrMatCopy("");
  size_t n = strlen(text);
  if (n && text[n - 1] == '\n') text[n - 1] = 0;
  return newStrMatCopy(text);
}

Value* etime_bf(Value* x, Vector*, PcNode* node) {
  if (x->l2type == L2_REAL_SCALAR) return seconds(ticksNow() - x->rdata[0]);
  if (x->l2type == L2_REAL_MATRIX && x->len == 2) return seconds(x->rdata[1] - x->rdata[0]);
  double t0, t1;
  if (x->len == 1) {
    if (!extract_RS(x, &t0)) error_bf_arg_domain(node, "etime");
    return seconds(ticksNow() - t0);
  }
  if (x->len != 2) error_bf_nargs_range(node, "etime", static_cast<int>(x->len), 1, 2);
  if (!isList(x)) {
    switch (x->l2type) {
      case L2_INT_MATRIX: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: case L2_RANGE:
        break;
      default:
        error_bf_arg_domain(node, "etime");
    }
    Value* r = convToDb(x);
    double d = r->rdata[1] - r->rdata[0];
    releaseMat(r);
    return seconds(d);
  }
  if (!extract_RS(listData(x)[0], &t0)) error_bf_argk_domain(node, "etime", 0);
  if (!extract_RS(listData(x)[1], &t1)) error_bf_argk_domain(node, "etime", 1);
  return seconds(t1 - t0);
}

// ---- sleep ----

Value* sleep_bf(Value* x, Vector*, PcNode* node) {
  // A duration that is not a number of seconds cannot be slept.
  if (x->l2type != L2_REAL_SCALAR || !std::isfinite(x->rdata[0])) error_bf_arg_domain(node, "sleep");
  double s = x->rdata[0];
  if (s < 0) return theEmptyMat();
  double whole = std::floor(s);
  struct timespec req;
  // Longer than time_t can say is as good as forever.
  req.tv_sec = whole >= 9.2e18 ? static_cast<time_t>(INT64_MAX) : static_cast<time_t>(whole);
  req.tv_nsec = static_cast<long>((s - whole) * 1e9);
  if (req.tv_nsec > 999999999L) req.tv_nsec = 999999999L;
  // An interrupt cuts the sleep short and goes back to the command loop; any other signal (a
  // resized terminal, a child that ended) only pauses it, and the rest is slept.
  while (nanosleep(&req, &req) == -1 && errno == EINTR && !g_interruptPending) {
  }
  pollInterrupt();
  return theEmptyMat();
}
