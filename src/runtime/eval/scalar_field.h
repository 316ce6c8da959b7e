// A field x.f of an object held in a variable, read as a double where it lies.
#pragma once
#include "runtime/frames/variables.h"
#include "runtime/objects/field_places.h"

// Field `field` of the object in variable slot `slot`, when the general route reads its value
// as it stands (a public or readonly class field, or a dynamic field) and that is a real
// scalar; false for anything else (another kind, a common, auto or private field, no such
// field), which the general route then reads, calls or raises on.
inline bool readScalarField(uint32_t slot, int field, double* out) {
  Matrix* x = getVarMat(slot);
  if (x->l2type != L2_OBJECT) return false;
  const FieldPlace* p = fieldPlaceOf(xobjectOf(x), field);
  if (!p || !p->plain) return false;
  const Matrix* v = *p->place;
  if (v->l2type != L2_REAL_SCALAR) return false;
  *out = v->rdata[0];
  return true;
}
