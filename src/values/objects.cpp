// Object records and their fields: parameters, dynamic fields, slot layers, copies and release.
#include "values/objects.h"
#include "core/persistent.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/value_state.h"
#include "values/vlfield.h"

Sfield* newSfield(int symbol, int access, Value* domain, Value* value) {
  Sfield* f = newBlockOf<Sfield>();
  f->access = access;
  f->symbol = symbol;
  f->value = linkMat(value);
  f->domain = linkMat(domain);
  return f;
}

void freeSfield(Sfield* f) {
  ucReleaseMat(f->value);
  ucReleaseMat(f->domain);
  recycleBlockOf(f);
}

namespace {

VLField* cloneVLField(VLField* f) {
  VLField* c = newBlockOf<VLField>();
  c->field = f->field;
  c->value = linkMat(f->value);
  // The complete set carries no link (see createVLField).
  c->domain = f->domain == theCompleteMat() ? f->domain : linkMat(f->domain);
  return c;
}

}  // namespace

void addStructField(Vector* fields, int field, Value* value, Value* domain) {
  addElement(fields, domain == theCompleteMat() ? createVLField(field, value)
                                                : newVLField(field, value, domain));
}

namespace {

ObjField* cloneObjField(ObjField* f) {
  ObjField* c = newBlockOf<ObjField>();
  c->def = f->def;
  c->value = linkMat(f->value);
  c->next = nullptr;
  return c;
}

void freeXfieldList(ObjField* f) {
  while (f) {
    ObjField* next = f->next;
    ucReleaseMat(f->value);
    recycleBlockOf(f);
    f = next;
  }
}

}  // namespace

uint64_t nextObjectSerial() { return ++persistent().objectSerial; }

Xobject* newClassLessObject(uint32_t n) {
  Xobject* o = newBlockOf<Xobject>();
  o->serial = nextObjectSerial();
  o->slots = newVector(1);
  o->xclass = classLessClass();
  o->dynfields = newVector(n ? n : 1);
  return o;
}

Xobject* cloneObject(Xobject* src) {
  Xobject* o = newBlockOf<Xobject>();
  o->serial = nextObjectSerial();
  o->xclass = src->xclass == classLessClass() ? src->xclass : linkMat(src->xclass);
  o->slots = newVector(src->slots->count ? src->slots->count : 1);
  for (uint32_t i = 0; i < src->slots->count; ++i) {
    ObjField* head = nullptr;
    ObjField** tail = &head;
    for (ObjField* f = static_cast<ObjField*>(elementAt(src->slots, i)); f; f = f->next) {
      *tail = cloneObjField(f);
      tail = &(*tail)->next;
    }
    addElement(o->slots, head);
  }
  o->dynfields = newVector(src->dynfields->count ? src->dynfields->count : 1);
  for (uint32_t i = 0; i < src->dynfields->count; ++i)
    addElement(o->dynfields, cloneVLField(static_cast<VLField*>(elementAt(src->dynfields, i))));
  return o;
}

namespace {
void freeChainEntry(void* f) { freeXfieldList(static_cast<ObjField*>(f)); }
void freeVLFieldEntry(void* f) { freeVLField(static_cast<VLField*>(f)); }

void freeObject(Xobject* o) {
  if (!o) return;
  if (o->xclass != classLessClass()) ucReleaseMat(o->xclass);
  freeVector(o->dynfields, freeVLFieldEntry);
  freeVector(o->slots, freeChainEntry);
  recycleBlockOf(o);
}
}  // namespace

void freeObjectMat(Value* m) {
  freeObject(xobjectOf(m));
  m->xdata = nullptr;
}

Value* newObjectMat(Xobject* object) { return newBareOf(L2_OBJECT, object); }

VLField* findDynField(Xobject* o, int field) {
  for (uint32_t i = 0; i < o->dynfields->count; ++i) {
    VLField* f = static_cast<VLField*>(elementAt(o->dynfields, i));
    if (f->field == field) return f;
  }
  return nullptr;
}

Value* findObjAcquiredField(Value* object, int field) {
  VLField* f = findDynField(xobjectOf(object), field);
  return f ? f->value : theDneMat();
}
