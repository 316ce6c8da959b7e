// Built-in methods of values (x.sort(), L.append(v), s.push(v), m.swaprows(i, j), ...): the
// call record a method receives, the protocol by which it changes its receiver in place, and
// the method table.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// One method call. The receiver was evaluated by the member call, which holds a link on it
// while the arguments are evaluated, so that an argument that changes or replaces the
// receiver's place (L.append(L.pop())) cannot free it under the method. A method evaluates
// its arguments first (arg), then lets the hold go (argsDone) before it resolves the place.
struct MethodCall {
  PcNode* node;      // the member-call node: the message of a method the kind lacks
  PcNode* recvNode;  // the receiver's expression: the place an in-place method changes, and
                     // what the method's own messages name
  Matrix* recv;      // the receiver as evaluated
  PcNode* args;      // the argument-list node; its operands are the argument expressions
  int field;         // the method's field index
  bool held = false;

  uint32_t nargs() const;
  PcNode* argNode(uint32_t k) const;
  // Argument k evaluated; the caller releases it (releaseMat) when it does not keep it.
  Matrix* arg(uint32_t k) const;
  // Takes back the receiver's hold; a receiver that lost every holder meanwhile becomes an
  // unlinked temporary. Idempotent.
  void argsDone();
};

// The place of the receiver, made unshared, around one in-place change. The value in the
// slot must still be of the receiver's kind family (an argument may have replaced it); the
// domain of the place is re-tested by commit, which restores the old value on failure.
// Usage: InPlace p(c); Matrix* v = p.value(); ...change v or p.put(new)...; return p.commit();
class InPlace {
 public:
  explicit InPlace(MethodCall& c);
  ~InPlace();
  InPlace(const InPlace&) = delete;
  InPlace& operator=(const InPlace&) = delete;

  Matrix* value() const;
  // The slot itself, for the growth routines that may put a larger record there.
  Matrix** slot() const;
  // A new value into the slot (linked there); the old one loses the slot's link.
  void put(Matrix* replacement);
  // Re-tests the domains and returns the value as it now stands in the slot.
  Matrix* commit();

 private:
  struct Impl;
  Impl* impl_;
};

// The built-in method of the receiver's kind, name and argument count; none raises "field
// doesn't exist". The receiver is held by the caller as MethodCall describes.
Matrix* callBuiltinMethod(MethodCall& c);

// ---- method kernels, by family (each file holds its own) ----
using MethodFn = Matrix* (*)(MethodCall& c);

// Stacks, queues, finite sets, value lists, strings.
Matrix* mat_field_push_stack(MethodCall& c);
Matrix* mat_field_pop_stack(MethodCall& c);
Matrix* mat_field_enque_que(MethodCall& c);
Matrix* mat_field_deque_que(MethodCall& c);
Matrix* mat_field_add_set(MethodCall& c);
Matrix* mat_field_remove_set(MethodCall& c);
Matrix* mat_field_pop_vl(MethodCall& c);
Matrix* mat_field_leftpop_vl(MethodCall& c);
Matrix* mat_field_append_vl(MethodCall& c);
Matrix* mat_field_prepend_vl(MethodCall& c);
Matrix* mat_field_delete_vl(MethodCall& c);
Matrix* mat_field_insert_vl(MethodCall& c);
Matrix* mat_field_delete_tx(MethodCall& c);
Matrix* mat_field_insert_tx(MethodCall& c);

// Sorting, reversing, unique.
Matrix* mat_field_sort_rm(MethodCall& c);
Matrix* mat_field_sort_im(MethodCall& c);
Matrix* mat_field_sort_bm(MethodCall& c);
Matrix* mat_field_rowsort_rm(MethodCall& c);
Matrix* mat_field_rowsort_im(MethodCall& c);
Matrix* mat_field_rowsort_bm(MethodCall& c);
Matrix* mat_field_columnsort_rm(MethodCall& c);
Matrix* mat_field_columnsort_im(MethodCall& c);
Matrix* mat_field_columnsort_bm(MethodCall& c);
Matrix* mat_field_reverse_rm(MethodCall& c);
Matrix* mat_field_reverse_im(MethodCall& c);
Matrix* mat_field_reverse_bm(MethodCall& c);
Matrix* mat_field_rowreverse_rm(MethodCall& c);
Matrix* mat_field_rowreverse_im(MethodCall& c);
Matrix* mat_field_columnreverse_rm(MethodCall& c);
Matrix* mat_field_columnreverse_im(MethodCall& c);
Matrix* mat_field_sort_rng(MethodCall& c);
Matrix* mat_field_reverse_rng(MethodCall& c);
Matrix* mat_field_rowsort_rng(MethodCall& c);
Matrix* mat_field_columnsort_rng(MethodCall& c);
Matrix* mat_field_rowreverse_rng(MethodCall& c);
Matrix* mat_field_columnreverse_rng(MethodCall& c);
Matrix* mat_field_sort_ls(MethodCall& c);
Matrix* mat_field_reverse_ls(MethodCall& c);
Matrix* mat_field_unique_vl(MethodCall& c);

// Rows, columns, shape and substitution of real and complex matrices.
Matrix* mat_field_swaprows_rcm(MethodCall& c);
Matrix* mat_field_swapcolumns_rcm(MethodCall& c);
Matrix* mat_field_scalerows_rcm(MethodCall& c);
Matrix* mat_field_scalecolumns_rcm(MethodCall& c);
Matrix* mat_field_addrows_rcm(MethodCall& c);
Matrix* mat_field_addcolumns_rcm(MethodCall& c);
Matrix* mat_field_reshape_rm(MethodCall& c);
Matrix* mat_field_reshape2_rm(MethodCall& c);
Matrix* mat_field_reshape_rng(MethodCall& c);
Matrix* mat_field_reshape2_rng(MethodCall& c);
Matrix* mat_field_substitute_rm(MethodCall& c);
