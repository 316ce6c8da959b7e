// Where the fields of objects lie, remembered by object and field so that a field read or
// written again skips the class's index and the checks of its definition.
#pragma once
#include <cstdint>
#include "frontend/literals.h"
#include "frontend/scopes.h"
#include "values/objects.h"

// The place of one field of one object: the slot of its head layer or of its dynamic field,
// which lasts as long as the object. Everything that decides how the general route treats the
// field (its access, its domain, the class's validator) is fixed when the object is made, so
// an entry never goes stale; a later object in the same memory has another serial.
struct FieldPlace {
  uint64_t serial;  // of the object; 0 marks an empty entry
  Value** place;
  int32_t field;
  // The general route reads the place's value as it stands: a public or readonly class
  // field, or a dynamic field.
  bool plain;
  // ... and a store from outside the class tests nothing: a public class field or a dynamic
  // field without a domain, and no validator.
  bool untested;
};

// Room for the fields a loop reaches of a few hundred objects (a list of them).
constexpr uint32_t kFieldPlaceBits = 11;
constexpr uint32_t kFieldPlaces = 1u << kFieldPlaceBits;
struct FieldPlaces {
  FieldPlace entries[kFieldPlaces];
};
extern FieldPlaces g_fieldPlaces;

// Looks the field up and fills the entry; null when the object has no such field.
FieldPlace* findFieldPlace(Xobject* o, int field, FieldPlace* entry);

// Several objects share the table: the entry depends on the object and the field. A loop reaches
// the same few fields of objects made one after another: the key is mixed so that they spread
// over the whole table. It is the object's record, known before its serial is read, which the
// entry then checks: a later object in the same record has another.
inline FieldPlace* fieldPlaceOf(Xobject* o, int field) {
  uint64_t key = ((reinterpret_cast<uintptr_t>(o) << 4) ^ static_cast<uint32_t>(field)) * 0x9E3779B97F4A7C15ull;
  FieldPlace* e = &g_fieldPlaces.entries[key >> (64 - kFieldPlaceBits)];
  if (e->serial == o->serial && e->field == field) [[likely]] return e;
  return findFieldPlace(o, field, e);
}

// The place of a field of the object that the general route reads as it stands (a public or
// readonly class field, or a dynamic field), found by the class's index without the table: for
// the many objects a loop or a sort reaches once or twice each, whose entries would only push
// each other out of it. Null for any other field.
Value** dynamicFieldPlace(Xobject* o, int field);
inline Value** plainFieldPlace(Xobject* o, int field) {
  if (ObjField* head = headObjField(o, field)) return head->def->kind <= ACC_READONLY ? &head->value : nullptr;
  return dynamicFieldPlace(o, field);
}
