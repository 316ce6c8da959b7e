// Value lists and hash tables of loops run in doubles: their variables found as a run starts,
// list items taken and put and table entries under numbers read and written as the general
// route's methods and operators do it.
#pragma once
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>
#include <vector>
#include "runtime/compile/scalar_program.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/frames/frame_state.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "runtime/objects/field_places.h"
#include "values/hash.h"
#include "values/kinds.h"
#include "values/list_front.h"
#include "values/matrix.h"
#include "values/payload.h"
#include "values/pools.h"

// The variables of p's containers, when each holds what its code was compiled for: a list (a
// value list of no domain where items are taken or put) or a hash table (of no domain where
// entries are written); `ans` gets ans's variable when a statement keeps a list there. False,
// with nothing changed, otherwise. Here, inline: every start of a loop in doubles asks it.
inline bool placeContainers(ScalarProgram* p, Variable** containers, Variable** ans) {
  *ans = nullptr;
  for (uint32_t i = 0; i < p->ncontainers; ++i) {
    const ScalarContainer& c = p->containers()[i];
    Variable* v = getVar(c.slot);
    unsigned kind = v->value->l2type;
    bool fit = c.table == kContainerSet     ? kind == L2_FINITE_SET
               : c.table == kContainerTable ? kind == L2_HASH
               : c.table == kContainerPair || c.table == kContainerEntry ? true
               : c.changed                  ? kind == L2_VLIST
                                            : isList(kind);
    if (!fit || ((c.changed || c.itemsWritten) && v->domain)) return false;
    containers[i] = v;
    if (c.toAns) *ans = getVar(0);
  }
  return true;
}

// The container of the variable made its own, as the in-place change of a method or an entry's
// store makes a shared one.
Value* ownContainer(Variable* v);

// ans of a run whose statements keep a list there. Nothing in the run reads ans, so it gets its
// value once, as the run ends: the list as the last such put left it. Holding the list all along
// would make each take after a put copy the list, which ans shares. The items taken from that
// list since the put are kept, to be put back into ans's copy. The puts of a loop either all
// keep their list in ans or none do: its statements are all at one level.
struct KeptAns {
  Variable* ans = nullptr;     // ans's variable
  Variable* list = nullptr;    // the list (or set) of the last put, null before the first
  std::vector<std::pair<Value*, bool>> taken;  // items taken since (and whether from the front), held
  explicit KeptAns(Variable* a) : ans(a) {}
  // A run that put nothing in a list leaves ans as it was.
  ~KeptAns() {
    if (list) [[unlikely]] keepList();
  }
  void keepList();
  KeptAns(const KeptAns&) = delete;
  KeptAns& operator=(const KeptAns&) = delete;
};

// x.append(d) (front: x.prepend(d)) of the value list v holds, as the method does it; with `ans`,
// the statement's value, the list, then goes there (as the run ends).
void putInList(Variable* v, double d, bool front, KeptAns* ans);

// x.pop() (front: x.left_pop()) of the value list v holds, when the item is a real scalar: its
// double; false, with nothing changed, for an empty list or another item, which the general
// route takes.
inline bool takeFromList(Variable* v, bool front, double* d, KeptAns* ans) {
  Value* l = v->value;
  uint32_t n = l->len;
  if (n == 0) return false;
  Value* item = listData(l)[front ? 0 : n - 1];
  if (item->l2type != L2_REAL_SCALAR) return false;
  *d = item->rdata[0];
  if (isShared(l)) [[unlikely]] l = ownContainer(v);
  if (front) takeListFront(l);
  else l->len = n - 1;
  if (ans && ans->list == v) [[unlikely]] {
    ans->taken.emplace_back(item, front);
    return true;
  }
  // The list's link was the item's; the general route hands it on to the variable assigned.
  if (item->status < MAT_SINGLETON) ucReleaseMat(item);
  return true;
}

// Whether i is a whole number 1..n, and which, as wholeIn tells: every item read and store of a
// run asks it. The processor's conversion is defined for every double (NaN and numbers past the
// 64-bit integers give the integer indefinite value, far below 1), so that one unsigned
// comparison of the whole number tests both ends of the range, and one more that it is i.
inline bool itemPlaceIn(double i, uint32_t n, uint32_t* k) {
#if defined(__SSE2__)
  const int64_t w = _mm_cvttsd_si64(_mm_set_sd(i));
  if (static_cast<uint64_t>(w) - 1 >= n || static_cast<double>(w) != i) return false;
  *k = static_cast<uint32_t>(w);
  return true;
#else
  return wholeIn(i, n, k);
#endif
}

// x#i of a list l (a record of any kind: a variable's value, or one a body holds unlinked in a
// value register), when i is a whole position inside it: the item's record, whatever its kind
// (the list holds it); false otherwise, for the general route.
inline bool readItemRecordOf(Value* l, double i, Value** item) {
  uint32_t k;
  if (!isList(l) || !itemPlaceIn(i, l->len, &k)) return false;
  *item = listData(l)[k - 1];
  return true;
}
// The same when the item is a real scalar, as the general route reads it: its double.
inline bool readItemOf(Value* l, double i, double* d) {
  Value* item;
  if (!readItemRecordOf(l, i, &item) || item->l2type != L2_REAL_SCALAR) return false;
  *d = item->rdata[0];
  return true;
}

// The same of the list variable v holds (a pair variable holds any kind until its first
// e = T[i]).
inline bool readListRecord(Variable* v, double i, Value** item) { return readItemRecordOf(v->value, i, item); }
inline bool readListItem(Variable* v, double i, double* d) { return readItemOf(v->value, i, d); }

// x#i = d of the list v holds (of no domain), i naming an item: the list made the variable's own
// first, as the general route's store makes it, and the item's real scalar written where it lies
// when the list alone holds it and no record is held unlinked (which might be it), else a record
// of its own put in the item's place. False, with nothing changed, where i names no item.
bool writeListItem(Variable* v, double i, double d, bool recordsHeld);
// Its common case, inline in the runner: the list and the item's real scalar its variable's alone.
// The list a store's container names holds a list from the run's start (placeContainers), and
// nothing of a run gives its variable another kind: the position alone is tested.
inline bool writeListItemInPlace(Variable* v, double i, double d, bool recordsHeld) {
  Value* l = v->value;
  uint32_t k;
  if (recordsHeld || isShared(l) || !itemPlaceIn(i, l->len, &k)) return false;
  Value* item = listData(l)[k - 1];
  if (item->l2type != L2_REAL_SCALAR || isShared(item)) return false;
  item->rdata[0] = d;
  return true;
}


// (x#i)#j of the list v holds, when item i is a list whose item j is a real scalar: its double.
inline bool readNestedListItem(Variable* v, double i, double j, double* d) {
  Value* item;
  uint32_t k;
  if (!readListRecord(v, i, &item) || !isList(item) || !itemPlaceIn(j, item->len, &k)) return false;
  const Value* inner = listData(item)[k - 1];
  if (inner->l2type != L2_REAL_SCALAR) return false;
  *d = inner->rdata[0];
  return true;
}

// Whether a running method that changes its receiver holds the value: the general route changes
// that record where it lies, shared or not.
inline bool heldByRunningMethod(const Value* m) {
  for (const Value* h : frameState().heldReceivers)
    if (h == m) return true;
  return false;
}

// x.f of the object x, when f is a field the general route reads as it stands (public or
// readonly, or dynamic) holding a real scalar: its double; false otherwise, for the general route.
// Found by the class's index: the objects a body is given (a sort's items) are many.
// objectFieldRecord gives the record of such a field, of any kind; null for a number its layer
// keeps: a record made of it mid-run would take the place a run's double of it may lie in.
inline Value* objectFieldRecord(Value* x, int field) {
  if (x->l2type != L2_OBJECT) return nullptr;
  FieldRef place = plainFieldPlace(xobjectOf(x), field);
  if (!place || (place.layer && layerKeepsNumber(place.layer))) return nullptr;
  return place.record();
}
inline bool readObjectField(Value* x, int field, double* d) {
  if (x->l2type != L2_OBJECT) return false;
  FieldRef place = plainFieldPlace(xobjectOf(x), field);
  return place && place.readNumber(d);
}

// (x#i).f of the list v holds, when i is a whole position inside it and the item an object: as
// readObjectField, the place remembered for the objects of a list a loop visits again and again.
inline bool readItemField(Variable* v, double i, ScalarItemField& field, double* d) {
  Value* item;
  if (!readListRecord(v, i, &item) || item->l2type != L2_OBJECT) return false;
  FieldRef place = sitePlaceOf<false>(field.site, xobjectOf(item), field.symbol);
  return place && place.readNumber(d);
}

// (x#i).f = d of the list v holds (of no domain), when the item is an object and f a field a
// store from outside changes with nothing to test: the list made the variable's own and the
// object the list's own, as the general route's change of the place makes them, and the double
// written where the field keeps its number, into its real scalar, or kept in its layer in
// place of a record it shares. False, with nothing changed, otherwise. The list, the object and
// the field's record each held once is the rule: the double goes where it lies.
bool writeItemFieldCopying(Variable* v, uint32_t k, int field, double d);
// The double into a record of its own at the place of a dynamic field of the object, or kept in
// the layer of a class field, which its list alone holds; false, with nothing changed, where a
// running method holds the object (which may hold the record the field lets go of).
bool writeFieldRecord(Value* object, FieldRef place, double d);
// A field holding a number written where it lies: kept in its layer, or in a real scalar record
// nothing else holds. False where the field holds another kind or a shared record.
inline bool writeFieldNumber(FieldRef place, double d) {
  if (place.layer && layerKeepsNumber(place.layer)) [[likely]] {
    setKeptLayerNumber(place.layer, d);
    return true;
  }
  Value* f = place.layer ? layerHeldRecord(place.layer) : *place.dynamic;
  if (f->l2type != L2_REAL_SCALAR || isShared(f)) return false;
  f->rdata[0] = d;
  return true;
}
inline bool writeItemField(Variable* v, double i, ScalarItemField& field, double d) {
  Value* item;
  if (!readListRecord(v, i, &item) || item->l2type != L2_OBJECT) return false;
  Value* l = v->value;
  FieldRef place = sitePlaceOf<true>(field.site, xobjectOf(item), field.symbol);
  if (!place) return false;
  if (isShared(l) || isShared(item)) [[unlikely]]
    return writeItemFieldCopying(v, static_cast<uint32_t>(i), field.symbol, d);
  if (writeFieldNumber(place, d)) [[likely]] return true;
  // The first store into a field that holds its class's default, shared by every object.
  if (place.layer && !heldByRunningMethod(item)) {
    storeLayerNumber(place.layer, d);
    return true;
  }
  return writeFieldRecord(item, place, d);
}

// S.add(d) (add false: S.remove(d)) of the finite set v holds, as the method changes it; with
// `ans`, the statement's value, the set, then goes there (as the run ends). The first change
// makes the set the variable's own and hands ans the set; the ones after change it where it lies.
void changeSetMemberFirst(Variable* v, double d, bool add, KeptAns* ans);
inline void changeSetMember(Variable* v, double d, bool add, KeptAns* ans) {
  Value* s = v->value;
  if (isShared(s) || (ans && ans->list != v)) [[unlikely]] return changeSetMemberFirst(v, d, add, ans);
  if (add) addSetNumber(xsetOf(s), d);
  else removeSetNumber(xsetOf(s), d);
}

// e = T[i] of the table the variable `table` holds: the pair of entry i's key and value stored in
// e as the general assignment stores it (refilled where e alone holds one). False, with nothing
// changed, where `table` holds no table or i names no entry, for the general route to raise.
bool assignTablePair(Variable* e, Variable* table, double i);

// x = T@k of the table the variable `table` holds under a literal key, when the entry (or the
// default) is a list: x takes its record as the general assignment stores it (the same record
// it holds already is left where it is). False, with nothing changed, for any other entry, for
// the general route.
inline bool assignTableList(Variable* x, Variable* table, Value* key) {
  Value* e = findHashData(hashTableOf(table->value), key);
  if (!e || !isList(e)) return false;
  if (x->value != e) storeInVariable(x, e);
  return true;
}

// T@k of the table v holds, when the entry (or the default) is a real scalar: its double; false
// otherwise, for the general route.
inline bool readTableEntry(Variable* v, double key, double* d) {
  return readHashNumber(hashTableOf(v->value), key, d);
}
// The same under a text key (a literal's record).
inline bool readTableText(Variable* v, Value* key, double* d) {
  return readHashEntryNumber(hashTableOf(v->value), key, d);
}
// length(T@k), nrows or ncols (m 0, 1, 2) of the table v holds under a literal key (a text or a
// real scalar), the entry measured where it lies as the general route measures the copy it
// reads; false where the builtin does not read that kind as it stands, for the general route.
inline bool measureTableEntry(Variable* v, Value* key, uint32_t m, double* d) {
  const Value* e = peekHashEntry(hashTableOf(v->value), key);
  if (!e) {  // a number held as its double: one element
    *d = 1;
    return true;
  }
  return measureOfValue(static_cast<int>(m), e, d);
}
// T@k of a record that may hold any kind (a body's input) under a literal key (a text's record,
// filed under `code` where it has one: the lookup hashes nothing): false but for a table whose
// entry there (or default) is a real scalar.
inline bool readTableTextOf(Value* t, Value* key, double code, double* d) {
  if (t->l2type != L2_HASH) return false;
  HashTable* h = hashTableOf(t);
  return hasTextKeyCode(key) ? readHashTextNumber(h, key, static_cast<uint32_t>(code), d)
                             : readHashEntryNumber(h, key, d);
}
// The record of that entry (or the default), whatever its kind; null where t is no table or the
// entry holds a number as its double, which has no record to hold.
inline const Value* tableTextRecordOf(Value* t, Value* key, double code) {
  if (t->l2type != L2_HASH) return nullptr;
  HashTable* h = hashTableOf(t);
  return hasTextKeyCode(key) ? peekHashText(h, key, static_cast<uint32_t>(code)) : peekHashEntry(h, key);
}
// The same of a record that may hold any kind (a global's, a list item's): false but for a table.
inline bool readTableNumber(Value* t, double key, double* d) {
  return t->l2type == L2_HASH && readHashNumber(hashTableOf(t), key, d);
}

// T@k = d of the table v holds.
void writeTableEntry(Variable* v, double key, double d);

// global.T@k = d of the table global `index` holds, when the global has no domain (the general
// route would test it) and no variable of the run holds a record: the table made the global's
// own, the entry written where it lies, as the general route's store makes it, and what it held
// logged in the run. False, with nothing changed, otherwise.
struct ScalarRun;
bool writeGlobalTableEntry(int index, double key, double d, ScalarRun& run);
