// A field x.f of an object held in a variable, read or written as a double where it lies.
#pragma once
#include "runtime/frames/variables.h"
#include "runtime/objects/field_places.h"

// The place of field `field` of the object in variable slot `slot`, when it holds a real scalar
// and the general route reads the value there as it stands (a public or readonly class field, or
// a dynamic field); with `stored`, when a store from outside the class changes it there and tests
// nothing: the object alone in a variable of no domain, a public class field or a dynamic field
// without a domain, no validator. Null for anything else (another kind, a common, auto or private
// field, no such field), which the general route then reads, calls or raises on.
inline FieldRef scalarFieldPlace(uint32_t slot, int field, bool stored) {
  Variable* v = getVar(slot);
  Value* x = v->value;
  if (x->l2type != L2_OBJECT) return {};
  if (stored && (isShared(x) || (v->domain && v->domain != theCompleteMat()))) return {};
  const FieldPlace* p = fieldPlaceOf(xobjectOf(x), field);
  if (!p || !(stored ? p->untested : p->plain)) return {};
  FieldRef at = p->place();
  return at.kind() == L2_REAL_SCALAR ? at : FieldRef{};
}

// The double of such a field read where it lies; false as above.
inline bool readScalarField(uint32_t slot, int field, double* out) {
  FieldRef at = scalarFieldPlace(slot, field, false);
  return at && at.readNumber(out);
}
