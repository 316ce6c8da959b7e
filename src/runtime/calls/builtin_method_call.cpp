// The call record of a built-in method and the in-place protocol of methods that change their
// receiver.
#include "runtime/calls/builtin_method_call.h"
#include "runtime/assign/lvalue.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/eval/stmtval.h"
#include "core/errors.h"
#include "frontend/tree.h"
#include "runtime/frames/variables.h"
#include "core/opcodes.h"
#include "values/pools.h"
#include <new>

// ---- the call record ----

bool MethodCall::argNumber(uint32_t k, double* x) const { return evalScalarOperand(args->operands[k], x); }

void MethodCall::dropHold() {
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

struct InPlace::Change {
  MethodCall& call;
  LvalueChange change;
  explicit Change(MethodCall& c) : call(c), change(c.recvNode) {}
};

InPlace::InPlace(MethodCall& c) {
  static_assert(sizeof(Change) <= sizeof(storage_) && alignof(Change) <= alignof(std::max_align_t),
                "the change fits in the call's own record");
  c.argsDone();
  releaseAnsHoldOnReceiver(c.node, c.recvNode, c.recv);
  Variable* v = c.recvNode->opcode == OP_VAR ? getVar(c.recvNode->value) : nullptr;
  if (v && !v->domain && !isShared(v->value)) {
    slot_ = &v->value;
  } else {
    try {
      change_ = new (storage_) Change(c);
    } catch (...) {
      end();
      throw;
    }
    slot_ = change_->change.slot;
  }
  if (family((*slot_)->l2type) != family(c.recv->l2type)) {
    end();
    error_dne(c.node, c.field);
  }
}

void InPlace::end() {
  if (change_) change_->~Change();
  change_ = nullptr;
}

void InPlace::put(Value* replacement) {
  Value* old = *slot_;
  *slot_ = linkMat(replacement);
  ucReleaseMat(old);
}

bool InPlace::mayRefuse() const { return change_ && change_->change.checked(); }

void InPlace::commitChange() { change_->change.commit(change_->call.recvNode); }
