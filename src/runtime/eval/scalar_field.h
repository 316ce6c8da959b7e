// A field x.f of an object held in a variable, read as a double where it lies.
#pragma once
#include "runtime/frames/variables.h"
#include "frontend/literals.h"
#include "frontend/scopes.h"
#include "values/objects.h"

// The head layer of field `field` of the object in variable slot `slot` when the general
// route reads that layer's value as it stands (a public or readonly class field) and it holds
// a real scalar; null for anything else (another kind, a common, auto or private field, a
// dynamic field, no such field), which the general route then reads and raises on.
inline ObjField* plainRealField(uint32_t slot, int field) {
  Matrix* x = getVarMat(slot);
  if (x->l2type != L2_OBJECT) return nullptr;
  ObjField* head = headObjField(xobjectOf(x), field);
  if (!head || head->def->kind > ACC_READONLY || head->value->l2type != L2_REAL_SCALAR) return nullptr;
  return head;
}

inline bool readScalarField(uint32_t slot, int field, double* out) {
  const ObjField* f = plainRealField(slot, field);
  if (!f) return false;
  *out = f->value->rdata[0];
  return true;
}

// x.f of a variable x: the node shape the reader above serves.
inline bool isVariableField(const PcNode* n) {
  return n->opcode == OP_FIELD && n->noperands == 1 && n->operands[0]->opcode == OP_VAR;
}
