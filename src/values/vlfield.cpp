// VLField: a named value with its domain (dynamic object fields, global variables).
#include "values/vlfield.h"
#include "values/memory.h"
#include "values/pools.h"

VLField* newVLField(int field, Value* value, Value* domain) {
  VLField* f = newBlockOf<VLField>();
  f->field = field;
  f->value = linkMat(value);
  f->domain = linkMat(domain);
  return f;
}

// The complete set is a singleton, so the default domain needs no link.
VLField* createVLField(int field, Value* value) {
  VLField* f = newBlockOf<VLField>();
  f->field = field;
  f->value = linkMat(value);
  f->domain = theCompleteMat();
  return f;
}

void freeVLField(VLField* f) {
  ucReleaseMat(f->value);
  if (f->domain != theCompleteMat()) ucReleaseMat(f->domain);
  recycleBlockOf(f);
}
