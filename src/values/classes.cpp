// Class records: making, freeing, field slots, ancestry, and membership of conditional classes.
#include "values/objects.h"
#include "core/persistent.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"

ObjectHooks objectHooks;

Xclass* newXclass(uint32_t headerRoom, uint32_t fieldRoom, uint32_t indexRoom) {
  Xclass* c = newBlockOf<Xclass>();
  c->header = newVector(headerRoom ? headerRoom : 1);
  c->fields = newVector(fieldRoom ? fieldRoom : 1);
  c->index = newVector(indexRoom ? indexRoom : 1);
  c->validator = NO_INDEX;
  return c;
}

namespace {

// A class value over an empty class, never freed (status of a class singleton).
Value* makeXclassMat() {
  Value* m = newBareOf(L2_CLASS, newXclass(8, 8, 16));
  m->status = MAT_CLASS_STATUS;
  return m;
}

void releaseItem(void* m) { ucReleaseMat(static_cast<Value*>(m)); }

void freeXclass(Xclass* c) {
  if (!c) return;
  ++persistent().classesFreed;
  // Each chain's own part goes; the rest is a base's, which the header below still links.
  if (objectHooks.freeFieldDefs)
    for (uint32_t i = 0; i < c->fields->count; ++i)
      objectHooks.freeFieldDefs(static_cast<CtVar*>(elementAt(c->fields, i)), c);
  freeVector(c->fields, nullptr);
  freeVector(c->header, releaseItem);
  freeVector(c->index, nullptr);
  recycleBlockOf(c);
}

}  // namespace

// Made at the first use and kept for the run: the objects that hold it do not link it.
Value* classLessClass() {
  Value*& shared = persistent().sharedClassLess;
  if (!shared) shared = makeXclassMat();
  return shared;
}

void resetClassLessClass() {
  Value* sharedClassLess = persistent().sharedClassLess;
  if (!sharedClassLess) return;
  // The record stays, since objects that outlive a session hold it unlinked; what it holds is
  // made again, empty as at its first use.
  Xclass* old = xclassOf(sharedClassLess);
  sharedClassLess->xdata = newXclass(8, 8, 16);
  freeXclass(old);
}

void freeClassMat(Value* m) {
  freeXclass(xclassOf(m));
  m->xdata = nullptr;
}

void setIndexTable(Vector* table, int field, index_t slot) {
  uint32_t f = static_cast<uint32_t>(field);
  if (f >= table->capacity) extendVectorBuffer(table, f + 1, table->count);
  for (uint32_t i = table->count; i < f; ++i) setIndexAt(table, i, NO_INDEX);
  setIndexAt(table, f, slot);
  if (table->count < f + 1) table->count = f + 1;
}

int isDerivedType(Xclass* xclass, Xclass* other) {
  Value* base = classHeaderItem(xclass, 1);
  if (!base) return 0;
  if (base->l2type == L2_CLASS) {
    Xclass* b = xclassOf(base);
    return b == other || isDerivedType(b, other);
  }
  if (base->l2type == L2_LIST || base->l2type == L2_VLIST) {
    for (uint32_t i = 0; i < base->len; ++i) {
      Value* p = listData(base)[i];
      if (p->l2type != L2_CLASS) continue;
      if (xclassOf(p) == other || isDerivedType(xclassOf(p), other)) return 1;
    }
  }
  return 0;
}

int validate_membership(Value* object, Value* condClass, PcNode* node) {
  Value* v = classHeaderItem(xclassOf(condClass), 3);
  if (!v || ISEMPTY(v)) return 1;
  if (v->l2type != L2_UFUNC || !objectHooks.callMember) return 0;
  HeldAcrossCall held(condClass);
  Value* r = objectHooks.callMember(static_cast<FuncRec*>(v->xdata), condClass, object, node);
  int truth = getMatLogVal(r);
  releaseMat(r);
  return truth;
}
