// The call record a built-in method receives and the protocol by which a method changes its
// receiver in the place that holds it (the methods themselves are the library's).
#pragma once
#include <cstddef>
#include <cstdint>
#include "frontend/tree.h"
#include "values/matrix.h"


// One method call. The receiver was evaluated by the member call, which holds a link on it
// while the arguments are evaluated, so that an argument that changes or replaces the
// receiver's place (L.append(L.pop())) cannot free it under the method. A method evaluates
// its arguments first (arg), then lets the hold go (argsDone) before it resolves the place.
struct MethodCall {
  PcNode* node;      // the member-call node: the message of a method the kind lacks
  PcNode* recvNode;  // the receiver's expression: the place an in-place method changes, and
                     // what the method's own messages name
  Value* recv;      // the receiver as evaluated
  PcNode* args;      // the argument-list node; its operands are the argument expressions
  int field;         // the method's field index
  bool held = false;

  uint32_t nargs() const { return args ? args->noperands : 0; }
  PcNode* argNode(uint32_t k) const { return args->operands[k]; }
  // Argument k evaluated; the caller releases it (releaseMat) when it does not keep it.
  Value* arg(uint32_t k) const { return args->operands[k]->fn(args->operands[k]); }
  // Argument k read as a double where it stands, with no record made (a variable holding a
  // real scalar, arithmetic over such operands); false for anything else, which arg evaluates.
  bool argNumber(uint32_t k, double* x) const;
  // Takes back the receiver's hold; a receiver that lost every holder meanwhile becomes an
  // unlinked temporary. Idempotent.
  void argsDone() {
    if (held) dropHold();
  }

 private:
  void dropHold();
};

// The place of the receiver, made unshared, around one in-place change. The value in the
// slot must still be of the receiver's kind family (an argument may have replaced it); the
// domain of the place is re-tested by commit, which restores the old value on failure.
// Usage: InPlace p(c); Value* v = p.value(); ...change v or p.put(new)...; return p.commit();
class InPlace {
 public:
  explicit InPlace(MethodCall& c);
  ~InPlace() {
    if (change_) end();
  }
  InPlace(const InPlace&) = delete;
  InPlace& operator=(const InPlace&) = delete;

  Value* value() const { return *slot_; }
  // The slot itself, for the growth routines that may put a larger record there.
  Value** slot() const { return slot_; }
  // A new value into the slot (linked there); the old one loses the slot's link.
  void put(Value* replacement);
  // Whether commit may refuse the change: a domain lies on the receiver's path.
  bool mayRefuse() const;
  // Re-tests the domains and returns the value as it now stands in the slot.
  Value* commit() {
    if (change_) commitChange();
    return *slot_;
  }

 private:
  struct Change;
  void end();
  void commitChange();
  Value** slot_ = nullptr;
  // The general protocol along the receiver's path; none for a variable of no domain that
  // holds the receiver alone, whose slot is the place itself.
  Change* change_ = nullptr;
  // The change lives in the call's own record: a method call allocates nothing of its own.
  alignas(std::max_align_t) unsigned char storage_[48];
};
