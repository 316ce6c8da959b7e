// Value lists and hash tables of loops run in doubles: finding their variables, the rarer half
// of a put, and an entry's store.
#include "runtime/compile/scalar_containers.h"
#include "frontend/globals.h"
#include "runtime/assign/assign.h"
#include "runtime/assign/growth.h"
#include "runtime/compile/scalar_runner.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/kinds.h"
#include "values/list_front.h"

bool assignTablePair(Variable* e, Variable* table, double i) {
  Value* t = table->value;
  uint32_t k;
  if (t->l2type != L2_HASH || !wholeIn(i, hashEntryCount(hashTableOf(t)), &k)) return false;
  if (refillTablePair(e, t, i)) return true;
  HashNode* n = hashEntryAt(hashTableOf(t), k - 1);
  storeInVariable(e, makeBiMatVec(entryKey(n), entryValue(n)));
  return true;
}

Value* ownContainer(Variable* v) {
  Value* own = cloneMatrix(v->value);
  storeInVariable(v, own);
  return own;
}

namespace {

// The items taken since the last put, let go: that put's list is the one ans gets.
void dropTaken(KeptAns* kept) {
  for (auto& [item, front] : kept->taken)
    if (item->status < MAT_SINGLETON) ucReleaseMat(item);
  kept->taken.clear();
}

}  // namespace

void KeptAns::keepList() {
  Value* l = list->value;
  if (taken.empty()) {
    storeInVariable(ans, l);
    return;
  }
  // The list as the put left it: the items taken from the front before it, in the order taken,
  // and those taken from the back after it, the last taken first.
  try {
    Value* kept = newVListMat(static_cast<uint32_t>(l->len + taken.size()));
    Value** items = listData(kept);
    uint32_t k = 0;
    for (auto& [item, front] : taken)
      if (front) items[k++] = linkMat(item);
    for (uint32_t i = 0; i < l->len; ++i) items[k++] = linkMat(listData(l)[i]);
    for (size_t i = taken.size(); i-- > 0;)
      if (!taken[i].second) items[k++] = linkMat(taken[i].first);
    kept->len = k;
    storeInVariable(ans, kept);
  } catch (...) {
    storeInVariable(ans, l);  // no memory for the copy: ans gets the list as it stands
  }
  dropTaken(this);
}

namespace {
// A change of the container v holds whose statement keeps it in ans: ans, about to hold it as
// changed, lets go of it first, so that the change needs no copy, and gets it back as it stands
// where the change fails before it begins; once done, the container is the one ans gets.
class AnsLetsGo {
 public:
  AnsLetsGo(Variable* v, KeptAns* kept) : v_(v), kept_(kept), ans_(kept ? kept->ans : nullptr) {
    letGo_ = ans_ && ans_->value == v->value;
    if (!letGo_) return;
    Value* c = ans_->value;
    ans_->value = linkMat(theEmptyMat());
    ucReleaseMat(c);
  }
  ~AnsLetsGo() {
    if (!done_ && letGo_) storeInVariable(ans_, v_->value);
  }
  AnsLetsGo(const AnsLetsGo&) = delete;
  AnsLetsGo& operator=(const AnsLetsGo&) = delete;
  void done() {
    done_ = true;
    if (!kept_) return;
    kept_->list = v_;
    dropTaken(kept_);
  }

 private:
  Variable* v_;
  KeptAns* kept_;
  Variable* ans_;
  bool letGo_ = false;
  bool done_ = false;
};
}  // namespace

void putInList(Variable* v, double d, bool front, KeptAns* kept) {
  Value* l = v->value;
  AnsLetsGo held(v, kept);
  if (isShared(l)) l = ownContainer(v);
  uint32_t n = l->len;
  if (front && n > 0) {
    l = vlRoomAtFront(&v->value, l);
    putListFront(l, linkMat(newRealScalarMat(d)));
  } else {
    if (l->cap >= (uint64_t(n) + 1) * sizeof(Value*)) {
      ++l->len;
    } else {
      l = vlGetNewLen(&v->value, l, n + 1);
      ucReleaseMat(listData(l)[n]);  // the empty value the growth put there
    }
    listData(l)[n] = linkMat(newRealScalarMat(d));
  }
  held.done();
}

void changeSetMemberFirst(Variable* v, double d, bool add, KeptAns* kept) {
  Value* s = v->value;
  // An interrupt or a failure to grow comes before the change: ans holds the set again.
  AnsLetsGo held(v, kept);
  if (isShared(s)) s = ownContainer(v);
  if (add) addSetNumber(xsetOf(s), d);
  else removeSetNumber(xsetOf(s), d);
  held.done();
}

bool writeItemFieldCopying(Variable* v, uint32_t k, int field, double d) {
  Value* l = v->value;
  Value* item = listData(l)[k - 1];
  if (heldByRunningMethod(item)) return false;
  const FieldPlace* p = fieldPlaceOf(xobjectOf(item), field);
  if (isShared(l)) l = ownContainer(v);
  Value** slot = &listData(l)[k - 1];
  if (isShared(*slot)) {
    Value* shared = *slot;
    *slot = linkMat(cloneKeepingKind(shared));
    ucReleaseMat(shared);
    p = fieldPlaceOf(xobjectOf(*slot), field);
  }
  FieldRef place = p->place();
  // The object is the list's own now, and no running method holds a copy just made.
  return writeFieldNumber(place, d) || writeFieldRecord(*slot, place, d);
}

bool writeFieldRecord(Value* object, FieldRef place, double d) {
  if (heldByRunningMethod(object)) return false;
  if (place.layer) {
    storeLayerNumber(place.layer, d);
    return true;
  }
  Value* f = *place.dynamic;
  *place.dynamic = newHeldRealScalarMat(d);
  ucReleaseMat(f);
  return true;
}

bool writeGlobalTableEntry(int index, double key, double d, ScalarRun& run) {
  VLField* g = getGlobalVariable(index);
  Value* t = g->value;
  if (t->l2type != L2_HASH || (g->domain && g->domain != theCompleteMat()) || run.recordsHeld) return false;
  // One held elsewhere too (a literal's, another variable's) is copied first, as the general
  // route's store copies it: the global's own copy, the same entries, whatever comes after.
  if (isShared(t)) t = updGv(index, cloneMatrix(t));
  if (!run.writes.makeRoom()) return false;
  std::vector<ScalarTableWrite>& log = run.writes.log;
  HashTable* h = hashTableOf(t);
  HashNumberUndo u = putHashNumberUndoable(h, key, d);
  // The same entry written again in place: taking back the write before takes this one back too.
  if (!log.empty() && log.back().table == h && log.back().undo.node == u.node &&
      (u.kind == HashNumberUndo::kNodeNumber || u.kind == HashNumberUndo::kRecordNumber))
    return true;
  log.push_back({h, u});
  return true;
}

bool writeListItem(Variable* v, double i, double d, bool recordsHeld) {
  Value* l = v->value;
  Value* item;
  if (!readListRecord(v, i, &item)) return false;
  if (isShared(l)) l = ownContainer(v);
  Value** slot = &listData(l)[static_cast<uint32_t>(i) - 1];
  item = *slot;
  if (item->l2type == L2_REAL_SCALAR && !isShared(item) && !recordsHeld) {
    item->rdata[0] = d;
    return true;
  }
  *slot = linkMat(newRealScalarMat(d));
  ucReleaseMat(item);
  return true;
}

void writeTableEntry(Variable* v, double key, double d) {
  Value* t = v->value;
  if (isShared(t)) t = ownContainer(v);
  putHashNumber(hashTableOf(t), key, d);
}
