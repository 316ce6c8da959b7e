// Where the fields of objects lie, remembered by object and field, by class and field, and by the
// site that reaches them, so that a field read or written again skips the class's index and the
// checks of its definition.
#pragma once
#include <cstdint>
#include "core/persistent.h"
#include "frontend/literals.h"
#include "frontend/scopes.h"
#include "values/objects.h"

// The place of one field of one object: the slot of its head layer or of its dynamic field,
// which lasts as long as the object. Everything that decides how the general route treats the
// field (its access, its domain, the class's validator) is fixed when the object is made, so
// an entry never goes stale; a later object in the same memory has another serial.
struct FieldPlace {
  uint64_t serial;  // of the object; 0 marks an empty entry
  void* at;         // the head layer (ObjField), or the dynamic field's record slot (Value*)
  int32_t field;
  // The general route reads the place's value as it stands: a public or readonly class
  // field, or a dynamic field.
  bool plain;
  // ... and a store from outside the class tests nothing: a public class field or a dynamic
  // field without a domain, and no validator.
  bool untested;
  bool inLayer;  // a class field: `at` is its head layer
  FieldRef place() const {
    return inLayer ? FieldRef{static_cast<ObjField*>(at), nullptr} : FieldRef{nullptr, static_cast<Value**>(at)};
  }
};

// The slot of a class field and how the general route treats it, by class and field: a loop
// over a long list of objects misses the table of objects at each one, and finds the place
// here without the class's index and the tests of the field's definition. A class freed since
// the entry was made may have left its record to another class.
struct ClassFieldPlace {
  const Xclass* cls;      // null marks an empty entry
  uint64_t classesFreed;  // the count of classes freed when the entry was made
  int32_t field;
  uint32_t slot;
  bool plain;
  bool untested;
};

// Room for the fields a loop reaches of a few hundred objects (a list of them), and for the
// fields of a few dozen classes.
constexpr uint32_t kFieldPlaceBits = 11;
constexpr uint32_t kFieldPlaces = 1u << kFieldPlaceBits;
constexpr uint32_t kClassFieldPlaceBits = 7;
struct FieldPlaces {
  FieldPlace entries[kFieldPlaces];
  ClassFieldPlace classes[1u << kClassFieldPlaceBits];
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
  if (e->serial == objectSerial(o) && e->field == field) [[likely]] return e;
  return findFieldPlace(o, field, e);
}

// The place of a field of the object that the general route reads as it stands (a public or
// readonly class field, or a dynamic field), found by the class's index without the table: for
// the many objects a loop or a sort reaches once or twice each, whose entries would only push
// each other out of it. Null for any other field.
Value** dynamicFieldPlace(Xobject* o, int field);
inline FieldRef plainFieldPlace(Xobject* o, int field) {
  if (ObjField* head = headObjField(o, field)) return layerDef(head)->kind <= ACC_READONLY ? FieldRef{head, nullptr} : FieldRef{};
  return FieldRef{nullptr, dynamicFieldPlace(o, field)};
}

// A site that reads or writes one field of the objects it meets, one after another (a loop's
// (x#i).f over a list): where that field lies in the objects of the last class met there, so
// that an object of that class is reached with no table. Filled from the tables above.
struct FieldSite {
  const Value* cls;       // null while the site has met no object with the field in its class
  uint64_t classesFreed;  // as in ClassFieldPlace
  uint32_t slot;
  bool plain;
  bool untested;
};
FieldPlace* fillFieldSite(FieldSite& site, Xobject* o, int field);
// The place of the field in the object, where the general route reads its value as it stands
// (plain) or, for a store, a store from outside tests nothing there (untested); null otherwise.
template <bool kStore>
inline FieldRef sitePlaceOf(FieldSite& site, Xobject* o, int field) {
  if (o->xclass == site.cls && site.classesFreed == persistent().classesFreed) [[likely]]
    return (kStore ? site.untested : site.plain) ? FieldRef{&objectSlots(o)[site.slot], nullptr} : FieldRef{};
  const FieldPlace* p = fillFieldSite(site, o, field);
  return p && (kStore ? p->untested : p->plain) ? p->place() : FieldRef{};
}
