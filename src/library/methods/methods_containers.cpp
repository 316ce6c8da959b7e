// Methods of stacks, queues, finite sets, value lists and strings: push, pop, enqueue,
// dequeue, add, remove, append, prepend, insert, delete, left_pop.
#include <cstring>
#include <string>
#include "runtime/assign/growth.h"
#include "core/errors.h"
#include "runtime/eval/index_eval.h"
#include "library/methods/methods.h"
#include "frontend/tree.h"
#include "values/clone.h"
#include "values/hash.h"
#include "values/list_front.h"
#include "values/pools.h"
#include "values/stackqueue.h"

namespace {

// An item about to be stored into the container it was read from would make the container
// hold itself; the container then receives a copy.
Value* storable(Value* item, Value* container) { return item == container ? cloneMatrix(item) : item; }

// The list's link on an item taken out of it; an item it alone held becomes a temporary.
Value* takenOut(Value* item) {
  if (item->status >= MAT_SINGLETON) return item;
  return dropHoldKeepTemp(item);
}

// The item just taken out of the stack or queue in the place, once the change is accepted.
// The item is this call's meanwhile; a rejected change puts the container back with its own
// links.
Value* takenAndCommitted(InPlace& p, Value* item) {
  item->status += MAT_LINK;
  try {
    p.commit();
  } catch (...) {
    takenOut(item);
    releaseMat(item);
    throw;
  }
  return takenOut(item);
}

// A positive position from an evaluated argument, as an index expression reads it.
int positionArg(MethodCall& c, uint32_t k) { return evalIndex(c.argNode(k)); }

}  // namespace

// ---- stacks and queues ----

Value* mat_field_push_stack(MethodCall& c) {
  Value* item = c.arg(0);
  InPlace p(c);
  Value* s = p.value();
  pushStack(stackOf(s), storable(item, s));
  p.commit();
  return theTrueMat();
}

Value* mat_field_pop_stack(MethodCall& c) {
  InPlace p(c);
  return takenAndCommitted(p, popStack(stackOf(p.value())));
}

Value* mat_field_enque_que(MethodCall& c) {
  Value* item = c.arg(0);
  InPlace p(c);
  Value* q = p.value();
  queInput(queueOf(q), storable(item, q));
  p.commit();
  return theTrueMat();
}

Value* mat_field_deque_que(MethodCall& c) {
  InPlace p(c);
  return takenAndCommitted(p, queOutput(queueOf(p.value())));
}

// ---- finite sets ----

namespace {
template <bool Add>
Value* changeSet(MethodCall& c) {
  // A member that is a number read where it stands goes in or out by its double, with no record.
  double x;
  if (c.argNumber(0, &x)) {
    InPlace p(c);
    if (Add) addSetNumber(xsetOf(p.value()), x);
    else removeSetNumber(xsetOf(p.value()), x);
    return p.commit();
  }
  Value* member = c.arg(0);
  Value* result;
  {
    InPlace p(c);
    Value* s = p.value();
    if (Add) addSetMember(xsetOf(s), storable(member, s));
    else removeSetMember(xsetOf(s), member);
    result = p.commit();
  }
  releaseMat(member);
  return result;
}
}  // namespace

Value* mat_field_add_set(MethodCall& c) { return changeSet<true>(c); }
Value* mat_field_remove_set(MethodCall& c) { return changeSet<false>(c); }

// ---- value lists ----

namespace {
// The last (Left false) or first item taken out of a value list.
template <bool Left>
Value* popList(MethodCall& c) {
  if (c.recv->len == 0) return theEmptyMat();
  InPlace p(c);
  Value* v = p.value();
  if (v->len == 0) return theEmptyMat();
  Value* item = Left ? takeListFront(v) : listData(v)[--v->len];
  // Nothing can undo the change: the list's link on the item is the result's.
  if (!p.mayRefuse()) return takenOut(item);
  item->status += MAT_LINK;  // ours until the change is accepted
  try {
    p.commit();
  } catch (...) {
    // The restored list holds its own links; the rejected one's link and ours go.
    ucReleaseMat(item);
    ucReleaseMat(item);
    throw;
  }
  // The list's link goes; ours becomes the result's temporary mark when it was the last.
  ucReleaseMat(item);
  return takenOut(item);
}

// A new item linked at 0-based position k of the list in the place; the later items move one
// towards the end.
Value* insertItem(MethodCall& c, Value* item, uint32_t k) {
  InPlace p(c);
  Value* v = p.value();
  uint32_t n = v->len;
  if (k > n) k = n;
  Value* stored = storable(item, v);
  if (k == 0 && n > 0) {
    putListFront(vlRoomAtFront(p.slot(), v), linkMat(stored));
    return p.commit();
  }
  Value** items;
  if (v->cap >= (uint64_t(n) + 1) * sizeof(Value*) && !isShared(v)) {
    // Room for one more: the list takes it where it lies.
    items = listData(v);
    ++v->len;
  } else {
    vlGetNewLen(p.slot(), v, n + 1);
    items = listData(p.value());
    ucReleaseMat(items[n]);  // the empty value the growth put there
  }
  memmove(items + k + 1, items + k, size_t(n - k) * sizeof(Value*));
  items[k] = linkMat(stored);
  return p.commit();
}
}  // namespace

Value* mat_field_pop_vl(MethodCall& c) { return popList<false>(c); }
Value* mat_field_leftpop_vl(MethodCall& c) { return popList<true>(c); }

Value* mat_field_append_vl(MethodCall& c) {
  Value* item = c.arg(0);
  Value* r = insertItem(c, item, UINT32_MAX);
  releaseMat(item);
  return r;
}

Value* mat_field_prepend_vl(MethodCall& c) {
  Value* item = c.arg(0);
  Value* r = insertItem(c, item, 0);
  releaseMat(item);
  return r;
}

Value* mat_field_delete_vl(MethodCall& c) {
  int k = positionArg(c, 0);
  c.argsDone();
  if (static_cast<uint32_t>(k) > c.recv->len) return c.recv;
  InPlace p(c);
  Value* v = p.value();
  if (static_cast<uint32_t>(k) > v->len) return p.commit();
  Value** items = listData(v);
  Value* gone = items[k - 1];
  memmove(items + k - 1, items + k, size_t(v->len - k) * sizeof(Value*));
  --v->len;
  // Held until the change is accepted: a rejected one gets the list back with the item.
  Value* r;
  try {
    r = p.commit();
  } catch (...) {
    ucReleaseMat(gone);
    throw;
  }
  ucReleaseMat(gone);
  return r;
}

Value* mat_field_insert_vl(MethodCall& c) {
  int k = positionArg(c, 0);
  if (static_cast<uint32_t>(k) > c.recv->len) error_list_insert_bound(c.recvNode, k);
  Value* item = c.arg(1);
  Value* r = insertItem(c, item, static_cast<uint32_t>(k - 1));
  releaseMat(item);
  return r;
}

// ---- strings ----

Value* mat_field_delete_tx(MethodCall& c) {
  int max = 0;
  Value* index = chkEvalIndxMat(c.argNode(0), c.recv->len, &max);
  Value* r;
  try {
    InPlace p(c);
    Value* s = p.value();
    uint32_t n = s->len;
    // Marks first, so that repeated positions and any order delete each character once.
    std::string keep(n, 1);
    forEachPosition(index, [&](uint32_t, uint32_t pos) {
      if (pos < n) keep[pos] = 0;
    });
    char* t = strData(s);
    uint32_t out = 0;
    for (uint32_t i = 0; i < n; ++i)
      if (keep[i]) t[out++] = t[i];
    t[out] = '\0';
    s->len = out;
    r = p.commit();
  } catch (...) {
    releaseMat(index);
    throw;
  }
  releaseMat(index);
  return r;
}

Value* mat_field_insert_tx(MethodCall& c) {
  int k = positionArg(c, 0);
  if (static_cast<uint32_t>(k) > c.recv->len) error_list_insert_bound(c.recvNode, k);
  Value* text = c.arg(1);
  if (text->l2type != L2_STRING || text->len == 0) {
    releaseMat(text);
    return theEmptyMat();
  }
  Value* r;
  try {
    InPlace p(c);
    Value* s = p.value();
    uint32_t n = s->len, add = text->len;
    if (static_cast<uint32_t>(k) > n) k = static_cast<int>(n);
    // The text may be the string itself: its characters are read before the string grows.
    std::string piece(strData(text), add);
    txmAddLen(p.slot(), s, n + add);
    char* t = strData(p.value());
    memmove(t + k + add, t + k, n - static_cast<uint32_t>(k));
    memcpy(t + k, piece.data(), add);
    t[n + add] = '\0';
    r = p.commit();
  } catch (...) {
    releaseMat(text);
    throw;
  }
  releaseMat(text);
  return r;
}
