// The call record of a built-in method and the in-place protocol of methods that change their
// receiver.
#include "runtime/calls/method_call.h"
#include "runtime/assign/lvalue.h"
#include "runtime/eval/stmtval.h"
#include "core/errors.h"
#include "frontend/tree.h"
#include "values/pools.h"
#include <new>

// ---- the call record ----

uint32_t MethodCall::nargs() const { return args ? args->noperands : 0; }
PcNode* MethodCall::argNode(uint32_t k) const { return args->operands[k]; }
Matrix* MethodCall::arg(uint32_t k) const {
  PcNode* n = args->operands[k];
  return n->fn(n);
}

void MethodCall::argsDone() {
  if (!held) return;
  held = false;
  // Its place let it go while the arguments ran: it lives on as this call's temporary.
  dropHoldKeepTemp(recv);
}

namespace {
// The families of kinds one method routine serves; a value replaced by an argument must still
// belong to the receiver's family.
unsigned family(unsigned kind) {
  switch (kind) {
    case L2_REAL_SCALAR: return L2_REAL_MATRIX;
    case L2_INT_SCALAR: return L2_INT_MATRIX;
    case L2_COMPLEX_SCALAR: return L2_COMPLEX_MATRIX;
    case L2_BINARY_MATRIX: return L2_BYTE_MATRIX;
    default: return kind;
  }
}
}  // namespace

// ---- in place ----

struct InPlace::Impl {
  MethodCall& call;
  // Ans, when it let go of the receiver for this change and takes it back after.
  Variable* ans;
  LvalueChange change;
  Impl(MethodCall& c, Variable* a) : call(c), ans(a), change(c.recvNode) {}
};
InPlace::InPlace(MethodCall& c) {
  static_assert(sizeof(Impl) <= sizeof(storage_) && alignof(Impl) <= alignof(std::max_align_t),
                "the change fits in the call's own record");
  c.argsDone();
  Variable* ans = releaseAnsHoldOnReceiver(c.node, c.recvNode, c.recv);
  try {
    impl_ = new (storage_) Impl(c, ans);
  } catch (...) {
    if (ans) restoreAnsHold(ans, c.recv);
    throw;
  }
  Matrix* v = *impl_->change.slot;
  if (family(v->l2type) != family(c.recv->l2type)) {
    end();
    error_dne(c.node, c.field);
  }
}

void InPlace::end() {
  if (!impl_) return;
  Variable* ans = impl_->ans;
  Matrix** slot = impl_->change.slot;
  impl_->~Impl();
  impl_ = nullptr;
  if (ans) restoreAnsHold(ans, *slot);
}

InPlace::~InPlace() { end(); }

Matrix* InPlace::value() const { return *impl_->change.slot; }
Matrix** InPlace::slot() const { return impl_->change.slot; }

void InPlace::put(Matrix* replacement) {
  Matrix** slot = impl_->change.slot;
  Matrix* old = *slot;
  *slot = linkMat(replacement);
  ucReleaseMat(old);
}

Matrix* InPlace::commit() {
  impl_->change.commit(impl_->call.recvNode);
  return *impl_->change.slot;
}
