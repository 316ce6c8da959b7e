// Class fields with their access rules: definitions, inheritance, object layers, validators,
// and every assignment to an object's field.
#include "runtime/objects/objfields.h"
#include "runtime/objects/field_places.h"
#include <unordered_map>
#include <vector>
#include "runtime/frames/calls.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "frontend/literals.h"
#include "frontend/scopes.h"
#include "frontend/start_tables.h"
#include "frontend/tree.h"
#include "values/clone.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/setmember.h"
#include "values/vlfield.h"

namespace {
// The class of each function record marked as a method. A record is consulted here only
// while its method mark is set, and every maker of function records clears the mark, so an
// entry left by a freed record whose block is reused is never read.
std::unordered_map<const FuncRec*, Xclass*>& methodOwners() {
  static std::unordered_map<const FuncRec*, Xclass*> owners;
  return owners;
}

// Stores, then asks the class's validator; a rejection puts the old value back silently. A
// validator that fails puts it back too: an assignment that raises an error changes nothing.
bool storeValidated(FieldRef slot, Value* object, Value* value, PcNode* node) {
  if (xclassOf(xobjectOf(object)->xclass)->validator == NO_INDEX) {
    if (slot.layer) {
      storeLayerValue(slot.layer, value);
    } else {
      Value* old = *slot.dynamic;
      *slot.dynamic = linkMat(value);
      ucReleaseMat(old);
    }
    return true;
  }
  // The validator reads the object with the new value in the record slot; the old one, kept
  // aside as a record, goes back on a rejection.
  Value** place = slot.layer ? layerRecordPlace(slot.layer) : slot.dynamic;
  Value* old = *place;
  *place = linkMat(value);
  bool accepted;
  try {
    accepted = validate_class_member(object, node);
  } catch (...) {
    *place = old;
    dropHold(value);
    throw;
  }
  if (!accepted) {
    *place = old;
    dropHold(value);
    return false;
  }
  ucReleaseMat(old);
  return true;
}

bool inDomain(Value* value, Value* domain, PcNode* node) {
  return domain == theCompleteMat() || memberOfSet(value, domain, node);
}

CtVar* slotChain(const Xclass* c, index_t slot) {
  return static_cast<CtVar*>(elementAt(c->fields, static_cast<uint32_t>(slot)));
}

// A copy of an inherited definition, owned by the class that needs it in a chain of its own.
CtVar* copyFieldDef(int field, const CtVar* def, const Xclass* owner) {
  CtVar* v = newCtVar(field, def->dflt, def->domain);
  v->kind = def->kind;
  v->cls = def->cls;
  v->owner = owner;
  return v;
}

// Where a field assignment stores: the head layer of a class field, else a dynamic field
// (none when there is none yet).
FieldRef dynamicSlot(Xobject* o, int field, Value* object, Value* value, PcNode* node) {
  VLField* d = findDynField(o, field);
  if (!d) return {};
  if (!inDomain(value, d->domain, node)) error_obj_field_reset(node, object, field);
  return {nullptr, &d->value};
}

// The slot a method stores into, checking the inside-a-method rules; null for a new dynamic
// field.
FieldRef parFieldSlot(Value* object, int field, Value* value, PcNode* node) {
  Xobject* o = xobjectOf(object);
  if (ObjField* head = headObjField(o, field)) {
    const CtVar* def = layerDef(head);
    switch (def->kind) {
      case ACC_PUBLIC:
        // Out of its domain is refused as from outside, never hidden in a dynamic field.
        if (!inDomain(value, def->domain, node)) error_obj_field_reset(node, object, field);
        return {head, nullptr};
      case ACC_READONLY:
      case ACC_PRIVATE:
        if (!runningMethodOf(def->cls)) error_dne(node, field);
        return {head, nullptr};
      default:
        break;
    }
  }
  return dynamicSlot(o, field, object, value, node);
}

FieldRef outsideFieldSlot(Value* object, int field, Value* value, PcNode* node) {
  Xobject* o = xobjectOf(object);
  if (const FieldPlace* p = fieldPlaceOf(o, field); p && p->untested) return p->place();
  if (ObjField* head = headObjField(o, field)) {
    const CtVar* def = layerDef(head);
    if (def->kind != ACC_PUBLIC || !inDomain(value, def->domain, node))
      error_obj_field_reset(node, object, field);
    return {head, nullptr};
  }
  return dynamicSlot(o, field, object, value, node);
}

void appendDynamic(Value* object, int field, Value* value) {
  addElement(objectDynFields(xobjectOf(object)), createVLField(field, value));
}
}  // namespace

void markMethod(FuncRec* f, Xclass* owner) {
  f->flag |= UF_METHOD;
  methodOwners()[f] = owner;
}

Xclass* methodClass(const FuncRec* f) {
  if (!f || !(f->flag & UF_METHOD)) return nullptr;
  auto it = methodOwners().find(f);
  return it == methodOwners().end() ? nullptr : it->second;
}

bool runningMethodOf(const Xclass* c) {
  Xclass* owner = methodClass(getTopFuncRec());
  return owner && owner == c;
}

CtVar* makeClassField(int field, int access, Xclass* c, Value* dflt, Value* domain) {
  CtVar* v = newCtVar(field, dflt, domain);
  v->kind = static_cast<uint8_t>(access);
  v->cls = c;
  v->owner = c;
  return v;
}

index_t addClassField(int field, Xclass* c, CtVar* def) {
  index_t slot = findClassFieldIndex(field, c);
  if (slot != NO_INDEX) {
    def->next = slotChain(c, slot);
    c->fields->slots[slot] = def;
    return slot;
  }
  slot = static_cast<index_t>(addElement(c->fields, def));
  setIndexTable(c->index, field, slot);
  return slot;
}

namespace {
// The whole chain of a parent's slot comes along, not its head alone, so that x::A.f() finds
// the f of an ancestor A above the parent. The parent's order is kept, ahead of what the class
// already holds (an earlier parent's); a definition already there (a diamond) stands once.
// The first parent to bring a field lends its chain as it stands: the class links its parents,
// so the chain outlives it, and a chain of n classes holds n definitions, not n^2 / 2 copies.
// A later parent's definitions are copied in front of it, as the class's own.
void inheritFieldChain(int field, Xclass* c, CtVar* chain) {
  index_t slot = findClassFieldIndex(field, c);
  if (slot == NO_INDEX) {
    slot = static_cast<index_t>(addElement(c->fields, chain));
    setIndexTable(c->index, field, slot);
    return;
  }
  CtVar* held = slotChain(c, slot);
  CtVar* head = nullptr;
  CtVar** tail = &head;
  for (CtVar* def = chain; def; def = def->next) {
    bool there = false;
    for (CtVar* v = held; v && !there; v = v->next) there = v->cls == def->cls;
    if (there) continue;
    *tail = copyFieldDef(field, def, c);
    tail = &(*tail)->next;
  }
  if (!head) return;
  *tail = held;
  c->fields->slots[slot] = head;
}
}  // namespace

void inherit(Xclass* c, Xclass* parent, PcNode* node) {
  // The field of each slot, read off the index once: a search per slot made a chain of
  // classes, each holding its ancestors' fields, grow as the cube of its length.
  const uint32_t nslots = parent->fields->count;
  std::vector<int> fieldOfSlot(nslots, -1);
  for (uint32_t f = 0; f < parent->index->count; ++f) {
    index_t slot = indexAt(parent->index, f);
    if (slot >= 0 && static_cast<uint32_t>(slot) < nslots && fieldOfSlot[static_cast<size_t>(slot)] < 0)
      fieldOfSlot[static_cast<size_t>(slot)] = static_cast<int>(f);
  }
  for (uint32_t i = 0; i < nslots; ++i) {
    if (fieldOfSlot[i] < 0) raiseAt(node, "error in inherit --- possible bug");
    inheritFieldChain(fieldOfSlot[i], c, slotChain(parent, static_cast<index_t>(i)));
  }
}

namespace {

// A layer of an object's field: the definition's default, linked.
ObjField* newObjField(CtVar* def) {
  ObjField* f = newBlockOf<ObjField>();
  *f = layerOfRecord(def, linkMat(def->dflt));
  return f;
}

}  // namespace

Xobject* newObject(Value* cls) {
  Xclass* c = xclassOf(cls);
  Xobject* o = newObjectRecord(c->fields->count);
  o->xclass = linkMat(cls);
  ObjField* heads = objectSlots(o);
  for (uint32_t i = 0; i < c->fields->count; ++i) {
    CtVar* v = slotChain(c, static_cast<index_t>(i));
    if (!v) continue;
    heads[i] = layerOfRecord(v, linkMat(v->dflt));
    ObjField* tail = &heads[i];
    for (v = v->next; v; v = v->next) {
      ObjField* layer = newObjField(v);
      setLayerNext(tail, layer);
      tail = layer;
    }
  }
  return o;
}

Value* findObjField(Xobject* o, int field) {
  ObjField* head = headObjField(o, field);
  return head ? layerRecord(head) : nullptr;
}

ObjField* findForcedObjField(Xobject* o, int field, Xclass* declaring) {
  for (ObjField* f = headObjField(o, field); f; f = layerNext(f))
    if (layerDef(f)->cls == declaring) return f;
  return nullptr;
}

int validate_class_member(Value* object, PcNode* node) {
  Xobject* o = xobjectOf(object);
  Xclass* c = xclassOf(o->xclass);
  if (c->validator == NO_INDEX) return 1;
  ObjField* f = static_cast<uint32_t>(c->validator) < objectSlotCount(o)
                    ? objectSlotHead(o, static_cast<uint32_t>(c->validator)) : nullptr;
  if (!f || layerKind(f) != L2_UFUNC) return 1;
  Value* r = callMbUfByMat(static_cast<FuncRec*>(layerHeldRecord(f)->xdata), nullptr, object, node);
  int truth = getMatLogVal(r);
  releaseMat(r);
  return truth;
}

bool resetObjFieldWithValidation(Value* object, int field, Value* value, PcNode* node) {
  FieldRef slot = outsideFieldSlot(object, field, value, node);
  if (!slot) {
    appendDynamic(object, field, value);
    return true;
  }
  return storeValidated(slot, object, value, node);
}

bool resetParFieldWithValidation(Value* object, int field, Value* value, PcNode* node) {
  FieldRef slot = parFieldSlot(object, field, value, node);
  if (!slot) {
    appendDynamic(object, field, value);
    return true;
  }
  return storeValidated(slot, object, value, node);
}

bool resetObjFieldsTogether(Value* object, const int* fields, Value* const* values, uint32_t n, bool inMethod,
                            PcNode* node) {
  // Every field is checked before any changes: one refused leaves them all as they were.
  std::vector<FieldRef> slots(n);
  for (uint32_t i = 0; i < n; ++i)
    slots[i] = inMethod ? parFieldSlot(object, fields[i], values[i], node)
                        : outsideFieldSlot(object, fields[i], values[i], node);
  // The fields the object has take their new values in the record slots, the old ones kept
  // aside (in order, so that a field named twice gets back its first value).
  struct Undo {
    Value** place;
    Value* old;
  };
  std::vector<Undo> undo;
  for (uint32_t i = 0; i < n; ++i) {
    if (!slots[i]) continue;
    Value** place = slots[i].layer ? layerRecordPlace(slots[i].layer) : slots[i].dynamic;
    undo.push_back({place, *place});
    *place = linkMat(values[i]);
  }
  auto putBack = [&undo] {
    for (size_t k = undo.size(); k-- > 0;) {
      Value* now = *undo[k].place;
      *undo[k].place = undo[k].old;
      ucReleaseMat(now);
    }
  };
  bool accepted;
  try {
    accepted = undo.empty() || validate_class_member(object, node);
  } catch (...) {
    putBack();
    throw;
  }
  if (!accepted) {
    putBack();
    return false;
  }
  for (const Undo& u : undo) ucReleaseMat(u.old);
  // A new dynamic field is no state the validator answers for, as with one assignment.
  for (uint32_t i = 0; i < n; ++i) {
    if (slots[i]) continue;
    if (VLField* d = findDynField(xobjectOf(object), fields[i])) {
      Value* old = d->value;
      d->value = linkMat(values[i]);
      ucReleaseMat(old);
    } else {
      appendDynamic(object, fields[i], values[i]);
    }
  }
  return true;
}

int resetForcedObjField(Xobject* o, int field, Xclass* declaring, Value* value, PcNode* node) {
  ObjField* f = findForcedObjField(o, field, declaring);
  if (!f) return 101;
  const CtVar* def = layerDef(f);
  if (def->kind != ACC_PUBLIC || !inDomain(value, def->domain, node)) return 102;
  storeLayerValue(f, value);
  return 115;
}

int initObjVLField(Xobject* o, int field, Value* value, Value* domain, PcNode* node) {
  if (headObjField(o, field) || findDynField(o, field)) error_obj_vlfield_init(node, field);
  addStructField(objectDynFields(o), field, value, domain);
  return static_cast<int>(o->dynfields->count) - 1;
}

Value* findObjVlField(Value* object, PcNode* args, int field) {
  auto& st = startTables();
  if (VLField* d = findDynField(xobjectOf(object), field)) return d->value;
  Value* cc = args->fn(args);
  if (cc->l2type != L2_COND_CLASS) {
    releaseMat(cc);
    return theDneMat();
  }
  Xclass* c = xclassOf(cc);
  Value* answer = theDneMat();
  int part = field == st.FIELD_INDEX_APPLY ? 2 : field == st.FIELD_INDEX_VALIDATE ? 3
           : field == st.FIELD_INDEX_WITHDRAW ? 4 : -1;
  if (part > 0) {
    if (validate_membership(object, cc, args)) answer = classHeaderItem(c, static_cast<uint32_t>(part));
  } else {
    for (uint32_t i = 0; i < c->fields->count; ++i) {
      CtVar* v = slotChain(c, static_cast<index_t>(i));
      if (v->symbol == field) {
        if (validate_membership(object, cc, args)) answer = v->dflt;
        break;
      }
    }
  }
  if (!answer) answer = theDneMat();
  // The answer must outlive a temporary class.
  answer->status += MAT_LINK;
  releaseMat(cc);
  dropHold(answer);
  return answer;
}
