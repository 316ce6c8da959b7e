// Value lists of loops run in doubles: finding their variables, and the rarer half of a put.
#include "runtime/compile/scalar_lists.h"
#include "runtime/assign/growth.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/kinds.h"

bool placeLists(ScalarProgram* p, Variable** lists, Variable** ans) {
  *ans = nullptr;
  for (uint32_t i = 0; i < p->nlists; ++i) {
    const ScalarList& l = p->lists()[i];
    Variable* v = getVar(l.slot);
    if (l.changed ? v->value->l2type != L2_VLIST || v->domain : !isList(v->value)) return false;
    lists[i] = v;
  }
  const ScalarOp* ops = p->ops();
  for (uint32_t i = 0; i < p->nops && !*ans; ++i)
    if (ops[i].code == SC_LPUT && ops[i].c) *ans = getVar(0);
  return true;
}

Matrix* ownList(Variable* v) {
  Matrix* own = cloneMatrix(v->value);
  storeInVariable(v, own);
  return own;
}

void putInList(Variable* v, double d, bool front, Variable* ans) {
  Matrix* l = v->value;
  // ans, about to hold the list as changed, lets go of it first, so that the change needs no copy.
  bool letGo = ans && ans->value == l;
  if (letGo) {
    ans->value = linkMat(theEmptyMat());
    ucReleaseMat(l);
  }
  try {
    if (isShared(l)) l = ownList(v);
    uint32_t n = l->len;
    if (l->cap >= (uint64_t(n) + 1) * sizeof(Matrix*)) {
      ++l->len;
    } else {
      l = vlGetNewLen(&v->value, l, n + 1);
      ucReleaseMat(listData(l)[n]);  // the empty value the growth put there
    }
    Matrix** items = listData(l);
    if (front) std::memmove(items + 1, items, size_t(n) * sizeof(Matrix*));
    items[front ? 0 : n] = linkMat(newRealScalarMat(d));
  } catch (...) {
    // The change failed before it began: ans holds the list again, as it stands.
    if (letGo) storeInVariable(ans, v->value);
    throw;
  }
  if (ans) storeInVariable(ans, l);
}
