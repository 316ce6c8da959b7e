// Vector: the pooled growable array of pointer-sized slots, and value lists built on it.
#pragma once
#include <cstddef>
#include <cstdint>
#include "values/matrix.h"

typedef int32_t index_t;
constexpr index_t NO_INDEX = 0x7fffffff;  // "none" in lookups and index vectors
constexpr int VECTOR_CLASSES = 16;

struct Vector {
  uint32_t count;
  uint32_t sizeClass;
  uint32_t capacity;
  void** slots;     // pointers, or index_t values for an index vector
  Vector* next;     // free-list link while pooled
};

void initVecLib();
Vector* newVector(uint32_t n);
// The free vectors of every class go back to the system, with their slots (releasePoolRoom,
// values/pools.h); answers the bytes.
size_t releaseVectorRoom();
inline void* elementAt(const Vector* v, uint32_t i) { return v->slots[i]; }
// The value in slot i of a vector of values (a builtin's argument list, say).
inline Value* valueAt(const Vector* v, uint32_t i) { return static_cast<Value*>(v->slots[i]); }
inline index_t indexAt(const Vector* v, uint32_t i) {
  return static_cast<index_t>(reinterpret_cast<intptr_t>(v->slots[i]));
}
inline void setIndexAt(Vector* v, uint32_t i, index_t x) {
  v->slots[i] = reinterpret_cast<void*>(static_cast<intptr_t>(x));
}
uint32_t addElement(Vector* v, void* item);
void* getTail(Vector* v);
void extendVectorBuffer(Vector* v, uint32_t n, uint32_t keep);
void freeVector(Vector* v, void (*fn)(void*));
Vector* appendMatVecEntry(Vector* v, Value* value);
Value* updateMatVecEntry(Vector* v, uint32_t i, Value* value);
void copyMatVec(Vector* dst, const Vector* src);
Value* makeBiMatVec(Value* a, Value* b);
Value* makeTriMatVec(Value* a, Value* b, Value* c);
Value* makeQuadMatVec(Value* a, Value* b, Value* c, Value* d);
Value* addListEntry(Value** out, Value* list, Value* item);
uint32_t addIndexVectorElement(Vector* v, index_t index);
// Number of records on the free list of a class (tests).
uint32_t vectorFreeCount(int sizeClass);
