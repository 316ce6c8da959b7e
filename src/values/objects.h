// Records of classes, objects and fields that the copies of values use.
#pragma once
#include "values/matrix.h"

struct Xobject;

// A static field (parameter) of a user function or automaton; value and domain linked.
struct Sfield {
  int access;  // access code
  int symbol;  // symbol index of its name
  Matrix* value;
  Matrix* domain;
};

Sfield* newSfield(int symbol, int access, Matrix* domain, Matrix* value);
void freeSfield(Sfield* field);

// A copy of an object: same class (linked once more), slot chains and dynamic fields copied.
Xobject* cloneObject(Xobject* object);

struct Vector;
struct Xclass;
struct PcNode;

// Payload of an object value, fields in this order.
struct Xobject {
  Vector* slots;      // one ObjField chain per slot of the class
  Matrix* xclass;     // the class value, linked (the shared class of structures is not)
  Vector* dynfields;  // VLFields added after creation, in order of addition
};

// 1 when other is one of the class's ancestors.
int isDerivedType(Xclass* xclass, Xclass* other);
// Whether the object belongs to the conditional class (its validate function, if any, says so).
int validate_membership(Matrix* object, Matrix* condClass, PcNode* node);
