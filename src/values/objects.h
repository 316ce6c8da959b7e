// Records of classes, objects and fields: their making, copying, freeing and plain lookups.
#pragma once
#include "values/matrix.h"
#include "values/pools.h"
#include "values/vector.h"

struct Xobject;
struct CtVar;
struct FuncRec;
struct PcNode;
struct VLField;

// A static field (parameter) of a user function or automaton; value and domain linked.
struct Sfield {
  int access;  // access code
  int symbol;  // the field index of its name: a parameter is read and set as a field (g.p)
  Value* value;
  Value* domain;
};

Sfield* newSfield(int symbol, int access, Value* domain, Value* value);
void freeSfield(Sfield* field);
// freeSfield as the element destructor of a vector of fields (freeVector).
inline void freeSfieldEntry(void* field) { freeSfield(static_cast<Sfield*>(field)); }

// Payload of a class or conditional-class value, fields in this order.
struct Xclass {
  // Class: 0 constructor, 1 base (class, list of classes or empty), 2 title.
  // Conditional class: 0 database, 1 title, 2 join, 3 validate, 4 withdraw. Items linked.
  Vector* header;
  // Per slot a chain of CtVar field definitions (the class's own first, then inherited ones:
  // the chain of the base that brought the field, shared as it stands, after copies of what a
  // later base adds); a conditional class keeps one CtVar per slot and no index table.
  Vector* fields;
  Vector* index;      // field index -> slot, NO_INDEX where the class has none
  index_t validator;  // slot of the field "validate", or NO_INDEX
};

// One layer of an object's field: the value for one definition of the slot's chain. A real
// number is kept in the layer itself, with no record of it (an object of three numbers is one
// block): the record is made where a route asks for a Value* of the field and kept from then on,
// and a route that reads or writes doubles takes the number where it lies. A layer is two words
// (an object of three fields fits the 72-byte block): its definition, with two flags in the
// low bits, and its value. Most slots have one layer; one whose field a derived class defines
// again has more, and its word points instead to a link of its own (LayerLink) that holds the
// definition and the next layer. Read and write the layer through the functions below, never
// its words.
struct ObjField {
  uintptr_t bits;  // the CtVar* (or the LayerLink*) and the flags below; 0 for a slot of no definition
  union {
    Value* rec;  // linked, while the layer keeps no number
    double num;  // while it keeps one
  };
};
// Where a slot has a layer past this one: the definition that the layer's word no longer holds.
struct LayerLink {
  CtVar* def;
  ObjField* next;
};
constexpr uintptr_t kLayerKeepsNumber = 1;
constexpr uintptr_t kLayerLinked = 2;
constexpr uintptr_t kLayerFlags = kLayerKeepsNumber | kLayerLinked;
// Definitions and links are blocks of the pools, aligned to 8: the flags take two free low bits.
static_assert(alignof(LayerLink) >= 4, "the flags need two free low bits");

// A layer of the definition holding the value (a record, linked by the caller), with no next.
inline ObjField layerOfRecord(CtVar* def, Value* value) {
  ObjField f;
  f.bits = reinterpret_cast<uintptr_t>(def);
  f.rec = value;
  return f;
}
inline bool layerKeepsNumber(const ObjField* f) { return f->bits & kLayerKeepsNumber; }
inline bool layerHasDef(const ObjField* f) { return f->bits != 0; }
inline LayerLink* layerLink(const ObjField* f) { return reinterpret_cast<LayerLink*>(f->bits & ~kLayerFlags); }
inline CtVar* layerDef(const ObjField* f) {
  if (f->bits & kLayerLinked) [[unlikely]] return layerLink(f)->def;
  return reinterpret_cast<CtVar*>(f->bits & ~kLayerFlags);
}
inline ObjField* layerNext(const ObjField* f) { return f->bits & kLayerLinked ? layerLink(f)->next : nullptr; }
// Chains the next layer (null: the last), making or freeing the layer's link.
void setLayerNext(ObjField* f, ObjField* next);
// The record the layer holds, null while it keeps a number.
inline Value* layerHeldRecord(const ObjField* f) { return layerKeepsNumber(f) ? nullptr : f->rec; }
// The number of a layer that keeps one, written where it lies.
inline void setKeptLayerNumber(ObjField* f, double x) { f->num = x; }
// The record of the layer's value, made of its number on the first ask and kept from then on.
Value* makeLayerRecord(ObjField* f);
inline Value* layerRecord(ObjField* f) { return layerKeepsNumber(f) ? makeLayerRecord(f) : f->rec; }
// The slot of that record, for a route that stores or changes a Value* where it lies.
inline Value** layerRecordPlace(ObjField* f) {
  layerRecord(f);
  return &f->rec;
}
// The kind of the layer's value, with no record made.
inline int layerKind(const ObjField* f) { return layerKeepsNumber(f) ? int{L2_REAL_SCALAR} : int{f->rec->l2type}; }
// The layer's value when it is a real scalar (kept in the layer or in a record): its double.
inline bool readLayerNumber(const ObjField* f, double* d) {
  if (layerKeepsNumber(f)) {
    *d = f->num;
    return true;
  }
  if (f->rec->l2type != L2_REAL_SCALAR) return false;
  *d = f->rec->rdata[0];
  return true;
}
// The number kept in the layer from now on, the record it held let go.
inline void storeLayerNumber(ObjField* f, double x) {
  if (!layerKeepsNumber(f)) {
    Value* old = f->rec;
    f->bits |= kLayerKeepsNumber;
    // Most often the class's default, which every new object shares: a link goes, nothing is freed.
    if (isShared(old)) old->status -= MAT_LINK;
    else ucReleaseMat(old);
  }
  f->num = x;
}
// Stores the value: a real scalar held elsewhere as the layer's number, anything else (and a
// temporary) linked (the new value is linked before the old one lets go, so storing the same
// value is safe).
void storeLayerValue(ObjField* f, Value* value);
// The double where a run in doubles reads (`written`: and writes) a layer holding a real scalar:
// the number the layer keeps, else its record's. A record held elsewhere too (the class's
// default), which the first write would replace by one of the field's own, gives its number to
// the layer instead; one of the field's own stays, as a borrowed Value* of it may be in use.
inline double* layerNumberPlace(ObjField* f, bool written) {
  if (layerKeepsNumber(f)) return &f->num;
  if (written && isShared(f->rec)) {
    storeLayerNumber(f, f->rec->rdata[0]);
    return &f->num;
  }
  return f->rec->rdata;
}
// What a layer holds, as a copy of it with no next (a number copied, a record linked once
// more) and let go.
inline ObjField copiedLayer(const ObjField* f) {
  ObjField c = *f;
  c.bits = reinterpret_cast<uintptr_t>(layerDef(f)) | (f->bits & kLayerKeepsNumber);
  if (!layerKeepsNumber(f)) linkMat(f->rec);
  return c;
}
inline void releaseLayerValue(ObjField* f) {
  if (!layerKeepsNumber(f)) ucReleaseMat(f->rec);
}

// Payload of an object value, fields in this order. The record holds the head layer of each
// slot after it (objectSlots): an object of three fields is one block, not a block, two vectors
// and a layer apiece. A slot whose class chain is empty has a head of no definition.
struct Xobject {
  Value* xclass;      // the class value, linked (the shared class of structures is not)
  Vector* dynfields;  // VLFields added after creation, in order of addition; null while none
  // The object's serial above its count of slots (each slot a head layer in the record). The
  // serial is unique among the objects of the run, copies included, so the word is too: a
  // record that outlives the object (a cache of where its fields lie) tells a later object in
  // the same block by it.
  uint64_t serialSlots;
};
constexpr uint32_t kObjectSlotBits = 16;
// An object of more slots is refused, and so is one past the last serial (2^48 of them: months
// of objects made without a pause).
constexpr uint32_t kObjectMaxSlots = (1u << kObjectSlotBits) - 1;
constexpr uint64_t kObjectMaxSerial = (uint64_t{1} << (64 - kObjectSlotBits)) - 1;
inline uint32_t objectSlotCount(const Xobject* o) {
  return static_cast<uint32_t>(o->serialSlots & kObjectMaxSlots);
}
// What tells the object from every other of the run, its record's later ones included.
inline uint64_t objectSerial(const Xobject* o) { return o->serialSlots; }
inline ObjField* objectSlots(Xobject* o) { return reinterpret_cast<ObjField*>(o + 1); }
// The head layer of a slot, or null where the slot has no definition.
inline ObjField* objectSlotHead(Xobject* o, uint32_t slot) {
  ObjField* head = &objectSlots(o)[slot];
  return layerHasDef(head) ? head : nullptr;
}
// Where the value of an object's field lies: the layer of a class field, or the slot of a
// dynamic field's record; neither for no such field.
struct FieldRef {
  ObjField* layer = nullptr;
  Value** dynamic = nullptr;
  explicit operator bool() const { return layer || dynamic; }
  // The value's record (a number's made and kept).
  Value* record() const { return layer ? layerRecord(layer) : *dynamic; }
  int kind() const { return layer ? layerKind(layer) : (*dynamic)->l2type; }
  bool readNumber(double* d) const {
    if (layer) return readLayerNumber(layer, d);
    if ((*dynamic)->l2type != L2_REAL_SCALAR) return false;
    *d = (*dynamic)->rdata[0];
    return true;
  }
};

// A record of the given slots, its head layers empty, dynamic fields none; the allocation error
// past kObjectMaxSlots.
Xobject* newObjectRecord(uint32_t nslots);
// The dynamic fields of the object, made on the first one.
Vector* objectDynFields(Xobject* o);

// Calls of the layers above that the records need: freeing field definitions, and running a
// member function of an object (validators, membership of conditional classes).
struct ObjectHooks {
  // Frees the definitions of a field chain that the class owns (its head, up to a base's).
  void (*freeFieldDefs)(CtVar* chain, const Xclass* owner) = nullptr;
  Value* (*callMember)(FuncRec* f, Value* arg, Value* parent, PcNode* node) = nullptr;
};
extern ObjectHooks objectHooks;

// Keeps a value alive across a call that links it into a slot and lets go of it at the end
// (which frees a temporary); the value keeps its own status afterwards, on error too.
struct HeldAcrossCall {
  Value* value;
  explicit HeldAcrossCall(Value* v) : value(v) { value->status += MAT_LINK; }
  ~HeldAcrossCall() { dropHold(value); }
  HeldAcrossCall(const HeldAcrossCall&) = delete;
  HeldAcrossCall& operator=(const HeldAcrossCall&) = delete;
};

inline Xclass* xclassOf(Value* m) { return static_cast<Xclass*>(m->xdata); }
inline Xobject* xobjectOf(Value* m) { return static_cast<Xobject*>(m->xdata); }
inline Value* classHeaderItem(const Xclass* c, uint32_t i) {
  return c->header && i < c->header->count ? static_cast<Value*>(elementAt(c->header, i)) : nullptr;
}

// ---- fields ----
void addStructField(Vector* fields, int field, Value* value, Value* domain);

// ---- classes ----
// An Xclass with the given room; validator none.
Xclass* newXclass(uint32_t headerRoom, uint32_t fieldRoom, uint32_t indexRoom);
// The shared class of objects made by structure literals.
Value* classLessClass();
// Empties the shared class again, as it was made.
void resetClassLessClass();
// Slot of a field, or NO_INDEX. Inline: every field read and member call asks it.
inline index_t findClassFieldIndex(int field, const Xclass* c) {
  const Vector* index = c->index;
  if (!index || static_cast<uint32_t>(field) >= index->count) return NO_INDEX;  // negative too
  return indexAt(index, static_cast<uint32_t>(field));
}
void setIndexTable(Vector* table, int field, index_t slot);
// 1 when other is one of the class's ancestors.
int isDerivedType(Xclass* xclass, Xclass* other);
// Whether the object belongs to the conditional class (its validate function, if any, says so).
int validate_membership(Value* object, Value* condClass, PcNode* node);

// ---- objects ----
Xobject* newClassLessObject(uint32_t n);
// A copy of an object: same class (linked once more), slot chains and dynamic fields copied.
Xobject* cloneObject(Xobject* object);
Value* newObjectMat(Xobject* object);
// The value of the object's dynamic field, or DNE.
Value* findObjAcquiredField(Value* object, int field);
// The dynamic field record, or null.
VLField* findDynField(Xobject* object, int field);
// The head layer of the field's slot, or null when the class has no such field.
inline ObjField* headObjField(Xobject* o, int field) {
  index_t slot = findClassFieldIndex(field, xclassOf(o->xclass));
  if (slot == NO_INDEX || static_cast<uint32_t>(slot) >= objectSlotCount(o)) return nullptr;
  return objectSlotHead(o, static_cast<uint32_t>(slot));
}

// Payload release for the value pools.
void freeObjectMat(Value* m);
void freeClassMat(Value* m);
