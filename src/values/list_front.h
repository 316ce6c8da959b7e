// The room a value list keeps before its first item, so that taking from and putting at the
// front move no other item.
#pragma once
#include <cstring>
#include "values/matrix.h"

// While the items begin past the start of their buffer, a list's rdata is that start (null
// otherwise: a list keeps no doubles); xdata is the first item and cap counts the bytes from
// there to the buffer's end, so every reader and every put at the end sees the items as ever.
inline Value** listBufferStart(const Value* l) {
  return l->rdata ? reinterpret_cast<Value**>(l->rdata) : static_cast<Value**>(l->xdata);
}
inline uint32_t listFrontRoom(const Value* l) {
  return static_cast<uint32_t>(static_cast<Value**>(l->xdata) - listBufferStart(l));
}

// The whole buffer the items' again, the items where they lie: a list going back to its pool.
inline void forgetListFront(Value* l) {
  if (!l->rdata) return;
  l->cap += listFrontRoom(l) * uint32_t{sizeof(Value*)};
  l->xdata = l->rdata;
  l->rdata = nullptr;
}

// The items moved back to the start of their buffer.
inline void closeListFront(Value* l) {
  if (!l->rdata) return;
  Value** start = listBufferStart(l);
  std::memmove(start, l->xdata, size_t(l->len) * sizeof(Value*));
  forgetListFront(l);
}

// The first item taken out of the list (of at least one item), its link the caller's.
inline Value* takeListFront(Value* l) {
  Value** items = listData(l);
  Value* first = items[0];
  if (--l->len == 0) {
    forgetListFront(l);  // empty, the list starts from its buffer's start again
    return first;
  }
  if (!l->rdata) l->rdata = reinterpret_cast<double*>(items);
  l->xdata = items + 1;
  l->cap -= uint32_t{sizeof(Value*)};
  return first;
}

// The item, its link taken, put before the first, in the room there (listFrontRoom(l) >= 1).
inline void putListFront(Value* l, Value* item) {
  Value** items = listData(l) - 1;
  items[0] = item;
  l->xdata = items;
  l->cap += uint32_t{sizeof(Value*)};
  ++l->len;
  if (items == reinterpret_cast<Value**>(l->rdata)) l->rdata = nullptr;
}
