// The fields of every kind of value: the node x.f, and the field by index that it and the sorts
// by field read.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Node operation of x.f (field index in the node, x its operand 0). A field the value has not
// raises "field doesn't exist".
Value* getStructField(PcNode* node);

// The value of field `field` of v: a stored value (not linked) or a new temporary; the DNE
// value when v has no such field. The caller lets go of it with releaseMat.
Value* getMatField(Value* v, int field, PcNode* node);

// Lookups of the kinds whose records come with layers above this one: the state entries of
// automata, and the automatic fields (in the library), which answer what a kind does not hold
// itself. Each layer sets its hook at start-up; an unset hook answers DNE.
struct FieldLookupHooks {
  Value* (*autoField)(Value* v, int field, PcNode* node) = nullptr;
  // The state entries of an automaton.
  Value* (*automatonField)(Value* automaton, int field, PcNode* node) = nullptr;
};
extern FieldLookupHooks fieldLookupHooks;
