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
  *c = copiedLayer(f);
  return c;
}

// The layers past a head (which live in blocks of their own) and the head's link to them.
void freeLayersPast(ObjField* head) {
  ObjField* f = layerNext(head);
  if (head->bits & kLayerLinked) recycleBlockOf(layerLink(head));
  while (f) {
    ObjField* next = layerNext(f);
    if (f->bits & kLayerLinked) recycleBlockOf(layerLink(f));
    releaseLayerValue(f);
    recycleBlockOf(f);
    f = next;
  }
}

size_t objectRecordBytes(uint32_t nslots) { return sizeof(Xobject) + size_t(nslots) * sizeof(ObjField); }

uint64_t nextObjectSerial() {
  uint64_t& serial = persistent().objectSerial;
  // Given again, a serial could make a cached place of a freed object's field match a later one.
  if (serial >= kObjectMaxSerial) allocFailed(sizeof(Xobject));
  return ++serial;
}

}  // namespace

Xobject* newObjectRecord(uint32_t nslots) {
  if (nslots > kObjectMaxSlots) allocFailed(objectRecordBytes(nslots));
  // Objects of up to four fields take a small block (three the 72-byte one); a class of more
  // fields is rarer and made one at a time.
  size_t bytes = objectRecordBytes(nslots);
  void* room = bytes <= MEMBLOCK_MAX ? newMemBlock(bytes) : m_malloc(bytes);
  Xobject* o = static_cast<Xobject*>(room);
  o->xclass = nullptr;
  o->dynfields = nullptr;
  o->serialSlots = nextObjectSerial() << kObjectSlotBits | nslots;
  ObjField* heads = objectSlots(o);
  for (uint32_t i = 0; i < nslots; ++i) heads[i] = layerOfRecord(nullptr, nullptr);
  return o;
}

Vector* objectDynFields(Xobject* o) {
  if (!o->dynfields) o->dynfields = newVector(1);
  return o->dynfields;
}

Xobject* newClassLessObject(uint32_t n) {
  Xobject* o = newObjectRecord(0);
  o->xclass = classLessClass();
  if (n) o->dynfields = newVector(n);
  return o;
}

Xobject* cloneObject(Xobject* src) {
  const uint32_t nslots = objectSlotCount(src);
  Xobject* o = newObjectRecord(nslots);
  o->xclass = src->xclass == classLessClass() ? src->xclass : linkMat(src->xclass);
  ObjField* from = objectSlots(src);
  ObjField* to = objectSlots(o);
  for (uint32_t i = 0; i < nslots; ++i) {
    if (!layerHasDef(&from[i])) continue;
    to[i] = copiedLayer(&from[i]);
    ObjField* tail = &to[i];
    for (ObjField* f = layerNext(&from[i]); f; f = layerNext(f)) {
      ObjField* c = cloneObjField(f);
      setLayerNext(tail, c);
      tail = c;
    }
  }
  if (Vector* d = src->dynfields; d && d->count) {
    o->dynfields = newVector(d->count);
    for (uint32_t i = 0; i < d->count; ++i)
      addElement(o->dynfields, cloneVLField(static_cast<VLField*>(elementAt(d, i))));
  }
  return o;
}

namespace {
void freeVLFieldEntry(void* f) { freeVLField(static_cast<VLField*>(f)); }

void freeObject(Xobject* o) {
  if (!o) return;
  if (o->xclass != classLessClass()) ucReleaseMat(o->xclass);
  if (o->dynfields) freeVector(o->dynfields, freeVLFieldEntry);
  ObjField* heads = objectSlots(o);
  const uint32_t nslots = objectSlotCount(o);
  for (uint32_t i = 0; i < nslots; ++i) {
    if (!layerHasDef(&heads[i])) continue;
    releaseLayerValue(&heads[i]);
    freeLayersPast(&heads[i]);
  }
  size_t bytes = objectRecordBytes(nslots);
  if (bytes <= MEMBLOCK_MAX) recycleMemBlock(o, bytes);
  else m_free(o, bytes);
}
}  // namespace

void freeObjectMat(Value* m) {
  freeObject(xobjectOf(m));
  m->xdata = nullptr;
}

Value* makeLayerRecord(ObjField* f) {
  Value* r = newHeldRealScalarMat(f->num);
  f->bits &= ~kLayerKeepsNumber;
  f->rec = r;
  return r;
}

void storeLayerValue(ObjField* f, Value* value) {
  // The layer's own record stored again (o.x = o.x) stays as it is: kept as a number instead,
  // the record would be let go while the statement still hands it on as its value.
  if (!layerKeepsNumber(f) && f->rec == value) return;
  // A temporary becomes the record: kept as a number, it would live on unlinked until the
  // command ends, as the statement hands it on as its value.
  if (value->l2type == L2_REAL_SCALAR && !(value->status & MAT_TEMP)) return storeLayerNumber(f, value->rdata[0]);
  linkMat(value);
  releaseLayerValue(f);
  f->bits &= ~kLayerKeepsNumber;
  f->rec = value;
}

void setLayerNext(ObjField* f, ObjField* next) {
  const uintptr_t number = f->bits & kLayerKeepsNumber;
  if (f->bits & kLayerLinked) {
    LayerLink* link = layerLink(f);
    if (next) {
      link->next = next;
      return;
    }
    f->bits = reinterpret_cast<uintptr_t>(link->def) | number;
    recycleBlockOf(link);
    return;
  }
  if (!next) return;
  LayerLink* link = newBlockOf<LayerLink>();
  link->def = layerDef(f);
  link->next = next;
  f->bits = reinterpret_cast<uintptr_t>(link) | kLayerLinked | number;
}

Value* newObjectMat(Xobject* object) { return newBareOf(L2_OBJECT, object); }

VLField* findDynField(Xobject* o, int field) {
  const Vector* d = o->dynfields;
  if (!d) return nullptr;
  for (uint32_t i = 0; i < d->count; ++i) {
    VLField* f = static_cast<VLField*>(elementAt(d, i));
    if (f->field == field) return f;
  }
  return nullptr;
}

Value* findObjAcquiredField(Value* object, int field) {
  VLField* f = findDynField(xobjectOf(object), field);
  return f ? f->value : theDneMat();
}
