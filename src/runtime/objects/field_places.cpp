// Where the fields of objects lie, remembered by object, by class and by site.
#include "runtime/objects/field_places.h"
#include "frontend/literals.h"
#include "frontend/scopes.h"
#include "values/vlfield.h"

// Finds a field's place from the cheapest memory up. The header's inline lookup tries the object
// table; a miss comes to findFieldPlace, which tries the class table before the class's index and
// the object's dynamic fields. A found place refills the object's entry, and a site copies
// class-field places.
FieldPlaces g_fieldPlaces;

Value** dynamicFieldPlace(Xobject* o, int field) {
  VLField* d = findDynField(o, field);
  return d ? &d->value : nullptr;
}

namespace {
ClassFieldPlace& classFieldPlaceOf(const Xclass* c, int field) {
  // The shift by 64 - 7 keeps the top seven bits, 0 to 127; colliding keys share an entry, so the
  // caller compares class and field.
  uint64_t key = ((reinterpret_cast<uintptr_t>(c) << 4) ^ static_cast<uint32_t>(field)) * 0x9E3779B97F4A7C15ull;
  return g_fieldPlaces.classes[key >> (64 - kClassFieldPlaceBits)];
}
}  // namespace

FieldPlace* findFieldPlace(Xobject* o, int field, FieldPlace* entry) {
  const Xclass* c = xclassOf(o->xclass);
  ClassFieldPlace& known = classFieldPlaceOf(c, field);
  const uint64_t freed = persistent().classesFreed;
  if (known.cls == c && known.field == field && known.classesFreed == freed && known.slot < objectSlotCount(o)) {
    *entry = {objectSerial(o), &objectSlots(o)[known.slot], field, known.plain, known.untested, true};
    return entry;
  }
  bool validated = c->validator != NO_INDEX;
  FieldPlace found;
  if (ObjField* head = headObjField(o, field)) {
    const CtVar* def = layerDef(head);
    int kind = def->kind;
    found = {objectSerial(o), head, field, kind <= ACC_READONLY,
             kind == ACC_PUBLIC && def->domain == theCompleteMat() && !validated, true};
    known = {c, freed, field, static_cast<uint32_t>(head - objectSlots(o)), found.plain, found.untested};
  } else if (VLField* d = findDynField(o, field)) {
    found = {objectSerial(o), &d->value, field, true, d->domain == theCompleteMat() && !validated, false};
  } else {
    // The entry stays untouched: a missing field is not remembered, so one added later is found.
    return nullptr;
  }
  *entry = found;
  return entry;
}

FieldPlace* fillFieldSite(FieldSite& site, Xobject* o, int field) {
  FieldPlace* p = fieldPlaceOf(o, field);
  // Only a class field, which lies in the record at the same slot in every object of the class.
  if (p && p->inLayer) {
    auto slot = static_cast<uint32_t>(static_cast<ObjField*>(p->at) - objectSlots(o));
    site = {o->xclass, persistent().classesFreed, slot, p->plain, p->untested};
  }
  // A dynamic or missing field leaves the site as it was, still serving its former class.
  return p;
}
