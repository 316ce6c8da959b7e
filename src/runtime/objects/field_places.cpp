// Where the fields of objects lie, remembered by object and field.
#include "runtime/objects/field_places.h"
#include "frontend/literals.h"
#include "frontend/scopes.h"
#include "values/vlfield.h"

FieldPlaces g_fieldPlaces;

Value** dynamicFieldPlace(Xobject* o, int field) {
  VLField* d = findDynField(o, field);
  return d ? &d->value : nullptr;
}

FieldPlace* findFieldPlace(Xobject* o, int field, FieldPlace* entry) {
  bool validated = xclassOf(o->xclass)->validator != NO_INDEX;
  FieldPlace found;
  if (ObjField* head = headObjField(o, field)) {
    int kind = head->def->kind;
    found = {o->serial, &head->value, field, kind <= ACC_READONLY,
             kind == ACC_PUBLIC && head->def->domain == theCompleteMat() && !validated};
  } else if (VLField* d = findDynField(o, field)) {
    found = {o->serial, &d->value, field, true, d->domain == theCompleteMat() && !validated};
  } else {
    return nullptr;
  }
  *entry = found;
  return entry;
}
