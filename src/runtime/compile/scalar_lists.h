// Value lists of loops run in doubles: their variables found as a run starts, their items taken
// and put as the general route's methods take and put them.
#pragma once
#include <cstring>
#include "runtime/compile/scalar_program.h"
#include "values/matrix.h"
#include "values/payload.h"
#include "values/pools.h"

// The variables of p's lists, when each holds what its code was compiled for: a list, and a
// value list of no domain where items are taken or put; `ans` gets ans's variable when a
// statement keeps a list there. False, with nothing changed, otherwise.
bool placeLists(ScalarProgram* p, Variable** lists, Variable** ans);

// The list of the variable made its own, as the in-place change of a method makes a shared one.
Matrix* ownList(Variable* v);

// x.append(d) (front: x.prepend(d)) of the value list v holds, as the method does it; with `ans`,
// the statement's value, the list, then goes there.
void putInList(Variable* v, double d, bool front, Variable* ans);

// x.pop() (front: x.left_pop()) of the value list v holds, when the item is a real scalar: its
// double; false, with nothing changed, for an empty list or another item, which the general
// route takes.
inline bool takeFromList(Variable* v, bool front, double* d) {
  Matrix* l = v->value;
  uint32_t n = l->len;
  if (n == 0) return false;
  Matrix* item = listData(l)[front ? 0 : n - 1];
  if (item->l2type != L2_REAL_SCALAR) return false;
  *d = item->rdata[0];
  if (isShared(l)) [[unlikely]] l = ownList(v);
  Matrix** items = listData(l);
  if (front) std::memmove(items, items + 1, size_t(n - 1) * sizeof(Matrix*));
  l->len = n - 1;
  // The list's link was the item's; the general route hands it on to the variable assigned.
  if (item->status < MAT_SINGLETON) ucReleaseMat(item);
  return true;
}
