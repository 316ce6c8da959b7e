// A field x.f of an object held in a variable, read as a double where it lies.
#pragma once
#include "runtime/frames/variables.h"
#include "frontend/literals.h"
#include "frontend/scopes.h"
#include "values/objects.h"
#include "values/vlfield.h"

// The value the general route reads as x.f where it lies, for a public or readonly class
// field or a dynamic field of the object; null for a common, auto or private field or none
// (the general route calls, refuses or asks the object's "_field" member then).
inline Matrix* plainFieldValue(Xobject* o, int field) {
  if (ObjField* head = headObjField(o, field)) return head->def->kind <= ACC_READONLY ? head->value : nullptr;
  VLField* d = findDynField(o, field);
  return d ? d->value : nullptr;
}

// Field `field` of the object in variable slot `slot`, when it holds a real scalar read as
// above; false for anything else, which the general route then reads and raises on.
inline bool readScalarField(uint32_t slot, int field, double* out) {
  Matrix* x = getVarMat(slot);
  if (x->l2type != L2_OBJECT) return false;
  const Matrix* v = plainFieldValue(xobjectOf(x), field);
  if (!v || v->l2type != L2_REAL_SCALAR) return false;
  *out = v->rdata[0];
  return true;
}

// x.f of a variable x: the node shape the reader above serves.
inline bool isVariableField(const PcNode* n) {
  return n->opcode == OP_FIELD && n->noperands == 1 && n->operands[0]->opcode == OP_VAR;
}
