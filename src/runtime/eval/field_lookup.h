// The field of any value by field index, as the sorts by field take their keys.
#pragma once
#include "values/matrix.h"

struct PcNode;

// The value of field `field` of v: a stored value (not linked) or a new temporary; the DNE
// value when v has no such field. The caller lets go of it with releaseMat.
Matrix* getMatField(Matrix* v, int field, PcNode* node);

// Lookups of the kinds whose records come with their own layers: object fields (with their
// access codes and the _field member), the database field of a conditional class, the state
// entries of automata, and the automatic fields, which answer what a kind does not hold
// itself. Each layer sets its hook at start-up; an unset hook answers DNE.
struct FieldLookupHooks {
  Matrix* (*objectField)(Matrix* object, int field, PcNode* node) = nullptr;
  Matrix* (*condClassField)(Matrix* condClass, int field, PcNode* node) = nullptr;
  Matrix* (*autoField)(Matrix* v, int field, PcNode* node) = nullptr;
  // The state entries of an automaton.
  Matrix* (*automatonField)(Matrix* automaton, int field, PcNode* node) = nullptr;
};
extern FieldLookupHooks fieldLookupHooks;
