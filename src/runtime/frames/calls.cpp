// Calls of user functions with values already computed, and calls with named arguments.
#include <cmath>
#include <vector>
#include "runtime/frames/calls.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "values/builtin_record.h"
#include "values/kinds.h"
#include "values/pools.h"
#include "values/vector.h"

// Runs user functions on arguments that are already values. The calling routes share one path:
// take a frame, link the arguments into the slots from 1 up (slot 0 is the result's), and give it
// to runCallFrame, which pushes, runs and pops it. Argument counts are mostly checked before a
// frame is taken, because a frame that is filled but not run must be emptied by hand, as
// callUfByNp does. A partial application either runs through partial_uf_bf or is unpacked by
// readPartialScalarCall into plain doubles for a caller to use.
Value* callUfByMat(FuncRec* f, Value* arg, PcNode* node) {
  FuncCode* c = f->code;
  if (c->nin != 1) error_nargs(node, f, 1);
  CallFrame* fr = takeCallFrame(c, true, node);
  linkSlot(fr, 1, arg);
  keptScalarAsResult(fr, c);
  return runCallFrame(f, fr, nullptr, true);
}

Value* callUfByList(FuncRec* f, Value* list, PcNode* node) {
  FuncCode* c = f->code;
  // A function of one input gets the list whole, so a list of two items is one argument here, not
  // two.
  if (c->nin == 1) return callUfByMat(f, list, node);
  if (c->nin == 0) {
    if (!ISEMPTY(list)) error_nargs(node, f, static_cast<int>(list->len));
    return runCallFrame(f, takeCallFrame(c, true, node), nullptr, true);
  }
  // An empty value counts as no arguments, which leaves every input to its default.
  uint32_t n = ISEMPTY(list) ? 0 : list->len;
  if (n > static_cast<uint32_t>(c->nin)) error_nargs(node, f, static_cast<int>(n));
  CallFrame* fr = takeCallFrame(c, true, node);
  for (uint32_t i = 0; i < n; ++i) linkSlot(fr, i + 1, listData(list)[i]);
  // With two items and four inputs, the items take slots 1 and 2 and the defaults start at slot 3.
  fillDefaults(fr, c, n + 1);
  return runCallFrame(f, fr, nullptr, true);
}

Value* callMbUfByMat(FuncRec* f, Value* arg, Value* parent, PcNode* node) {
  FuncCode* c = f->code;
  // A null arg means that no argument was given, which suits only a function without inputs.
  bool fits = (c->nin == 1 && arg) || (c->nin == 0 && !arg);
  if (!fits) error_nargs(node, f, 1);
  CallFrame* fr = takeCallFrame(c, true, node);
  if (arg) linkSlot(fr, 1, arg);
  return runCallFrame(f, fr, parent, true);
}

int comparisonOrder(Value* r, PcNode* node) {
  switch (r->l2type) {
    // Only the sign orders: a truncated 0.5 would tie, and a huge result would wrap.
    case L2_REAL_SCALAR: return (r->rdata[0] > 0) - (r->rdata[0] < 0);
    // The integer comes back as it is, so -7 stays -7: callers should test the sign, not compare
    // with -1 or 1.
    case L2_INT_SCALAR: return intData(r)[0];
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
      if (r->len == 1) return byteData(r)[0];
      break;
    default:
      break;
  }
  // Byte matrices of any length but 1 also break out to this point. The raiser does not return, so
  // no value is needed after it.
  error_domain_check(node, r, 0);
}

int compare_mats_by_uf(FuncRec* f, Value* a, Value* b, PcNode* node) {
  FuncCode* c = f->code;
  CallFrame* fr = takeCallFrame(c, true, node);
  linkSlot(fr, 1, a);
  linkSlot(fr, 2, b);
  Value* r = runCallFrame(f, fr, nullptr, true);
  // The answer is read out before r is released, as the release may free it.
  int order = comparisonOrder(r, node);
  releaseMat(r);
  return order;
}

Value* callUfByNp(FuncRec* f, PcNode* np, Value* parent) {
  FuncCode* c = f->code;
  uint32_t k = np->noperands;
  if (k > static_cast<uint32_t>(c->nin)) error_nargs(np, f, static_cast<int>(k));
  std::vector<Value*> args(k);
  for (uint32_t i = 0; i < k; ++i) {
    PcNode* e = np->operands[i]->operands[0];
    // The arguments are evaluated before a frame is taken, so an expression that raises leaves no
    // half-filled frame behind.
    args[i] = e->fn(e);
  }
  CallFrame* fr = takeCallFrame(c, true, np);
  linkSlot(fr, 0, ctDefault(c, 0));
  uint32_t matched = 0;
  // The loop goes over the inputs and looks each name up among the arguments, so the order written
  // in the call does not matter and inputs that are not named get their defaults.
  for (uint32_t s = 1; s <= static_cast<uint32_t>(c->nin); ++s) {
    int symbol = static_cast<CtVar*>(elementAt(c->ctvars, s))->symbol;
    uint32_t i = 0;
    while (i < k && static_cast<int>(np->operands[i]->value) != symbol) ++i;
    if (i < k) {
      linkSlot(fr, s, args[i]);
      ++matched;
    } else {
      linkSlot(fr, s, ctDefault(c, s));
    }
  }
  // Values linked into slots outlive this release; one that matched no input is let go here.
  for (Value* a : args) releaseMat(a);
  // An unknown name or a repeated one leaves matched short of k. Giving input a twice, for
  // example, matches its first value only, so matched is 1 against 2.
  if (matched != k) {
    // The frame never ran: it goes back spare, so no later call finds these values in it.
    emptyFrame(fr, slotCount(c));
    error_np_ufcall_extra_args(np, nullptr, static_cast<int>(matched), static_cast<int>(k));
  }
  return runCallFrame(f, fr, parent, true);
}

namespace {
// Hole j of a partial application as a 0-based input index; -1 when it is not one.
int64_t holeAt(Value* holes, uint32_t j) {
  switch (holes->l2type) {
    case L2_INT_SCALAR: case L2_INT_MATRIX: return intData(holes)[j];
    case L2_REAL_SCALAR: case L2_REAL_MATRIX: {
      double x = holes->rdata[j];
      // The range is tested before the cast, which is undefined for values that do not fit. NaN
      // fails the test and gives -1, while 2.7 is cut to 2.
      return x >= 0 && x < 2147483648.0 ? static_cast<int64_t>(x) : -1;
    }
    default: return -1;
  }
}
}  // namespace

Value* partial_uf_bf(Value* arg, Vector* attrs, PcNode* node) {
  Value* fv = static_cast<Value*>(elementAt(attrs, 0));
  Value* stored = static_cast<Value*>(elementAt(attrs, 1));
  Value* holes = static_cast<Value*>(elementAt(attrs, 2));
  FuncRec* f = static_cast<FuncRec*>(fv->xdata);
  FuncCode* c = f->code;
  uint32_t h = ISEMPTY(holes) ? 0 : holes->len;
  // A single hole takes arg as it is, even a list; otherwise arg must be a list with one item per
  // hole.
  if (h != 1) {
    uint32_t given = ISEMPTY(arg) ? 0 : arg->len;
    if (!isList(arg) || arg->len != h) error_partial_uf_nargs(node, fv, static_cast<int>(h), static_cast<int>(given));
  }
  uint32_t nin = static_cast<uint32_t>(c->nin);
  // A hole that names no input is refused before anything is stored.
  for (uint32_t j = 0; j < h; ++j) {
    int64_t pos = holeAt(holes, j);
    if (pos < 0 || pos >= nin) error_partial_uf_nargs(node, fv, static_cast<int>(h), static_cast<int>(h));
  }
  uint32_t nstored = ISEMPTY(stored) || !isList(stored) ? 0 : stored->len;
  CallFrame* fr = takeCallFrame(c, true, node);
  if (h == 1) {
    // One pass: the hole's slot takes the argument instead of its stored value.
    uint32_t hole = static_cast<uint32_t>(holeAt(holes, 0));
    // With three inputs, hole 1 and stored values p, q, r, the argument x gives slots 1 to 3 the
    // values p, x, r.
    for (uint32_t i = 0; i < nin; ++i)
      linkSlot(fr, i + 1, i == hole ? arg : i < nstored ? listData(stored)[i] : ctDefault(c, i + 1));
  } else {
    for (uint32_t i = 0; i < nin; ++i) linkSlot(fr, i + 1, i < nstored ? listData(stored)[i] : ctDefault(c, i + 1));
    // This must follow the stored values, since it overwrites them: holes 0 and 2 with arguments x
    // and y turn p, q, r into x, q, y.
    for (uint32_t j = 0; j < h; ++j) linkSlot(fr, static_cast<uint32_t>(holeAt(holes, j)) + 1, listData(arg)[j]);
  }
  keptScalarAsResult(fr, c);
  return runCallFrame(f, fr, nullptr, true);
}

bool readPartialScalarCall(Value* value, uint32_t nargs, PartialScalarCall* call) {
  if (value->l2type != L2_BFUNC) return false;
  const Bfunc* b = bfOf(value);
  // The body's address identifies a partial application, and the count of 3 guards the reads of
  // the attributes below.
  if (b->body != partial_uf_bf || !b->attrValues || b->attrValues->count != 3) return false;
  Value* fv = static_cast<Value*>(elementAt(b->attrValues, 0));
  Value* stored = static_cast<Value*>(elementAt(b->attrValues, 1));
  Value* holes = static_cast<Value*>(elementAt(b->attrValues, 2));
  if (fv->l2type != L2_UFUNC) return false;
  const FuncCode* c = static_cast<FuncRec*>(fv->xdata)->code;
  uint32_t nin = static_cast<uint32_t>(c->nin);
  // One hole takes the one argument as it is; several take a list of as many arguments.
  uint32_t h = ISEMPTY(holes) ? 0 : holes->len;
  // The limit of three inputs matches the fixed arrays in PartialScalarCall and filled.
  if (!c->ctvars || nin < 1 || nin > 3 || h < 1 || h != nargs) return false;
  if (ISEMPTY(stored) || !isList(stored) || stored->len != nin) return false;
  // An input with a domain of its own is left to the general route.
  for (uint32_t i = 1; i <= nin; ++i) {
    const CtVar* v = static_cast<const CtVar*>(elementAt(c->ctvars, i));
    if (v->domain && v->domain != theCompleteMat()) return false;
  }
  bool filled[3] = {false, false, false};
  // From here on call is being written, so after a false result its contents must not be used.
  call->inputs[0] = call->inputs[1] = call->inputs[2] = 0;
  for (uint32_t j = 0; j < h; ++j) {
    int64_t pos = holeAt(holes, j);
    // A repeated hole is refused here, whereas partial_uf_bf lets the later argument win.
    if (pos < 0 || pos >= nin || filled[pos]) return false;
    filled[pos] = true;
    // Holes 2 and 0 of three inputs give hole[0] = 2 and hole[1] = 0, which leaves input 1 to be
    // read from the stored values.
    call->hole[j] = static_cast<uint8_t>(pos);
  }
  for (uint32_t i = 0; i < nin; ++i) {
    if (filled[i]) continue;
    const Value* v = listData(stored)[i];
    if (v->l2type != L2_REAL_SCALAR) return false;
    call->inputs[i] = v->rdata[0];
  }
  // The pointer is stored without a link, so it is good only while the partial application keeps
  // its function.
  call->function = fv;
  return true;
}

Value* callUfValue(Value* function, Value* x, PcNode* node) {
  FuncRec* f = static_cast<FuncRec*>(function->xdata);
  CalleeHold hold(function);
  // Only an L2_VLIST spreads over the inputs; a value of kind L2_LIST is passed as one argument.
  return hold.done(x->l2type == L2_VLIST ? callUfByList(f, x, node) : callUfByMat(f, x, node));
}
