// The call record of a built-in method and the in-place protocol of methods that change their
// receiver.
#include "runtime/calls/method_call.h"
#include "runtime/assign/lvalue.h"
#include "runtime/eval/stmtval.h"
#include "core/errors.h"
#include "frontend/tree.h"
#include "values/pools.h"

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
  LvalueChange change;
  Impl(MethodCall& c) : call(c), change(c.recvNode) {}
};

InPlace::InPlace(MethodCall& c) {
  c.argsDone();
  releaseAnsHoldOnReceiver(c.node, c.recvNode, c.recv);
  impl_ = new Impl(c);
  Matrix* v = *impl_->change.slot;
  if (family(v->l2type) != family(c.recv->l2type)) {
    delete impl_;
    impl_ = nullptr;
    error_dne(c.node, c.field);
  }
}

InPlace::~InPlace() { delete impl_; }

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
