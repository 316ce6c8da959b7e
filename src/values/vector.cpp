// Vector: pooled growable arrays in 16 size classes, and value lists built on them.
#include "values/vector.h"
#include <cstring>
#include <initializer_list>
#include <utility>
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {

constexpr uint32_t kOpenClass = VECTOR_CLASSES - 1;  // vectors of 32768 slots and more
constexpr size_t vector_data_size = sizeof(void*);   // one slot holds a pointer

struct VectorPool {
  Vector* veclib[VECTOR_CLASSES];    // free list per class
  uint32_t veccaps[VECTOR_CLASSES];  // slots per class (the open class: its own)
};
VectorPool vpool;

uint32_t classFor(uint32_t n) {
  uint32_t m = n ? n : 1;
  uint32_t k = 31 - static_cast<uint32_t>(__builtin_clz(m));
  if (k >= kOpenClass) return kOpenClass;
  if (k >= 1 && n == (1u << k)) return k - 1;
  return k;
}

void** newSlots(uint32_t n) { return static_cast<void**>(m_malloc(m_size_mul(n, vector_data_size))); }

Vector* makeVector(uint32_t cls, uint32_t capacity) {
  void** slots = newSlots(capacity);
  Vector* v = static_cast<Vector*>(m_malloc(sizeof(Vector)));
  v->count = 0;
  v->sizeClass = cls;
  v->capacity = capacity;
  v->slots = slots;
  v->next = nullptr;
  return v;
}

size_t openBytes(const Vector* v) { return size_t(v->capacity) * vector_data_size; }

void freeWhole(Vector* v) {
  m_free(v->slots, size_t(v->capacity) * vector_data_size);
  m_free(v, sizeof(Vector));
}

// The slots of a free open vector are kept for the next large table within the bounds of what
// the pools keep idle; any other goes back at once.
void pushFree(Vector* v) {
  if (v->sizeClass == kOpenClass && !keepIdleBuffer(openBytes(v))) {
    freeWhole(v);
    return;
  }
  v->next = vpool.veclib[v->sizeClass];
  vpool.veclib[v->sizeClass] = v;
}

void reallocSlots(Vector* v, uint32_t n) {
  v->slots = static_cast<void**>(m_realloc(v->slots, size_t(v->capacity) * vector_data_size,
                                           m_size_mul(n, vector_data_size)));
  v->capacity = n;
}

// Grows v by moving its items into a record of a bigger class and swapping the records,
// so every pointer to v stays valid.
void growBySwap(Vector* v, uint32_t n, uint32_t keep) {
  Vector* w = newVector(n);
  memcpy(w->slots, v->slots, size_t(keep) * vector_data_size);
  w->count = v->count;
  std::swap(*v, *w);
  pushFree(w);
}

uint32_t doubled(uint32_t n) {
  if (n > UINT32_MAX / 2) allocFailed(uint64_t(n) * 2 * vector_data_size);
  return n * 2;
}

template <class... Items>
Value* makeValueList(Items*... items) {
  Value* vl = newVListMat(sizeof...(Items));
  Value** slots = listData(vl);
  for (Value* item : {items...}) slots[vl->len++] = linkMat(item);
  return vl;
}

uint32_t listRoom(const Value* list) { return static_cast<uint32_t>(list->cap / sizeof(Value*)); }

// One more entry at the end of a value list. A list held once (or a temporary) with room
// grows in place; otherwise a new list of twice the size takes its place and role.
Value* growValueList(Value** out, Value* list, Value* item) {
  if (list->status <= 3 && list->len < listRoom(list)) {
    listData(list)[list->len++] = linkMat(item);
    return list;
  }
  uint32_t n = list->len + 1;
  Value* grown = newVListMat(doubled(n));
  Value** from = listData(list);
  Value** to = listData(grown);
  for (uint32_t i = 0; i < list->len; ++i) to[i] = linkMat(from[i]);
  to[list->len] = linkMat(item);
  grown->len = n;
  if (list->status == MAT_TEMP) {
    releaseMat(list);
  } else {
    linkMat(grown);  // the new list holds the old one's place in out
    ucReleaseMat(list);
  }
  *out = grown;
  return grown;
}

}  // namespace

void initVecLib() {
  for (uint32_t k = 0; k < VECTOR_CLASSES; ++k) {
    vpool.veclib[k] = nullptr;
    vpool.veccaps[k] = k < kOpenClass ? (2u << k) : 0;
  }
}

size_t releaseVectorRoom() {
  size_t given = 0;
  for (Vector*& head : vpool.veclib)
    while (Vector* v = head) {
      head = v->next;
      if (v->sizeClass == kOpenClass) dropIdleBuffer(openBytes(v));
      given += size_t(v->capacity) * vector_data_size + sizeof(Vector);
      freeWhole(v);
    }
  return given;
}

namespace {

// The free open vectors hold slots of every size: the smallest of the first few that holds n
// is moved to the head, so that a table's entries, buckets and number part, freed and made
// again, find their own slots instead of trading them for new ones each time.
void bestOpenFirst(uint32_t n) {
  constexpr int kLooked = 16;
  Vector** best = nullptr;
  Vector** link = &vpool.veclib[kOpenClass];
  for (int k = 0; k < kLooked && *link; ++k, link = &(*link)->next)
    if ((*link)->capacity >= n && (!best || (*link)->capacity < (*best)->capacity)) best = link;
  if (!best || best == &vpool.veclib[kOpenClass]) return;
  Vector* v = *best;
  *best = v->next;
  v->next = vpool.veclib[kOpenClass];
  vpool.veclib[kOpenClass] = v;
}

}  // namespace

Vector* newVector(uint32_t n) {
  uint32_t cls = classFor(n);
  if (cls == kOpenClass) bestOpenFirst(n);
  Vector* v = vpool.veclib[cls];
  if (v) {
    if (cls == kOpenClass) dropIdleBuffer(openBytes(v));
    if (cls == kOpenClass && v->capacity < n) {
      // A free vector holds nothing to keep: new slots, not a reallocation that copies the
      // old ones (megabytes, for a table's buckets).
      void** slots = newSlots(n);
      m_free(v->slots, size_t(v->capacity) * vector_data_size);
      v->slots = slots;
      v->capacity = n;
    }
    vpool.veclib[cls] = v->next;
  } else {
    v = makeVector(cls, cls == kOpenClass ? n : vpool.veccaps[cls]);
  }
  v->count = 0;
  v->next = nullptr;
  return v;
}

uint32_t addElement(Vector* v, void* item) {
  if (v->count == v->capacity) growBySwap(v, doubled(v->capacity), v->count);
  v->slots[v->count] = item;
  return v->count++;
}

void* getTail(Vector* v) { return v->slots[--v->count]; }

void extendVectorBuffer(Vector* v, uint32_t n, uint32_t keep) {
  uint32_t cls = classFor(n);
  if (cls == kOpenClass) {
    // Never cut below the items in use, whatever the caller asked.
    reallocSlots(v, n > v->count ? n : v->count);
    v->sizeClass = kOpenClass;
    return;
  }
  if (v->sizeClass >= cls) return;
  growBySwap(v, n, keep);
}

void freeVector(Vector* v, void (*fn)(void*)) {
  if (!v) return;
  if (fn)
    for (uint32_t i = 0; i < v->count; ++i) fn(v->slots[i]);
  pushFree(v);
}

Vector* appendMatVecEntry(Vector* v, Value* value) {
  if (v->count == v->capacity) {
    if (v->count == UINT32_MAX) allocFailed(UINT64_MAX);
    extendVectorBuffer(v, v->count + 1, v->count);
  }
  v->slots[v->count++] = linkMat(value);
  return v;
}

Value* updateMatVecEntry(Vector* v, uint32_t i, Value* value) {
  linkMat(value);  // before the old one goes, so storing the same value is safe
  Value* old = static_cast<Value*>(v->slots[i]);
  v->slots[i] = value;
  if (old) ucReleaseMat(old);
  return value;
}

void copyMatVec(Vector* dst, const Vector* src) {
  for (uint32_t i = 0; i < src->count; ++i)
    dst->slots[i] = linkMat(static_cast<Value*>(src->slots[i]));
  dst->count = src->count;
}

Value* makeBiMatVec(Value* a, Value* b) { return makeValueList(a, b); }
Value* makeTriMatVec(Value* a, Value* b, Value* c) { return makeValueList(a, b, c); }
Value* makeQuadMatVec(Value* a, Value* b, Value* c, Value* d) {
  return makeValueList(a, b, c, d);
}

Value* addListEntry(Value** out, Value* list, Value* item) {
  Value* result;
  if (ISEMPTY(list)) result = item;
  else if (list->l2type == L2_VLIST) result = growValueList(out, list, item);
  else result = makeBiMatVec(list, item);
  *out = result;
  return result;
}

uint32_t addIndexVectorElement(Vector* v, index_t index) {
  if (v->count == v->capacity) {
    if (v->count > UINT32_MAX - 2) allocFailed(UINT64_MAX);
    extendVectorBuffer(v, v->count + 2, v->count);
  }
  setIndexAt(v, v->count, index);
  return v->count++;
}

uint32_t vectorFreeCount(int sizeClass) {
  uint32_t n = 0;
  for (Vector* v = vpool.veclib[sizeClass]; v; v = v->next) ++n;
  return n;
}
