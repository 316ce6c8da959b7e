// Stand-ins for classes and objects: the parameter records of user functions, and an object
// copy that raises an error (no object can exist yet).
// UNBUILT: classes and objects, which values/ brings to replace these.
#include "core/output.h"
#include "core/exits.h"
#include "values/memory.h"
#include "values/objects.h"
#include "values/pools.h"

Sfield* newSfield(int symbol, int access, Matrix* domain, Matrix* value) {
  Sfield* f = newBlockOf<Sfield>();
  f->access = access;
  f->symbol = symbol;
  f->value = linkMat(value);
  f->domain = linkMat(domain);
  return f;
}

void freeSfield(Sfield* f) {
  ucReleaseMat(f->value);
  ucReleaseMat(f->domain);
  recycleBlockOf(f);
}

Xobject* cloneObject(Xobject*) {
  saveErrorMesg("%s(%s) copy undefined", "Error: ", getdatatypestr(L2_OBJECT));
  xAbort(nullptr);
}
