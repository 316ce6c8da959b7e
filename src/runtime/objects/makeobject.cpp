// The last statement of a class constructor: the new object from the constructor's locals.
#include "runtime/objects/makeobject.h"
#include "core/symbols.h"
#include "runtime/frames/errors.h"
#include "runtime/frames/funcrec.h"
#include "runtime/frames/funcstack.h"
#include "runtime/objects/objfields.h"
#include "runtime/frames/variables.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "values/pools.h"
#include "values/setmember.h"

Value* struct2obj(PcNode* node) {
  Value* cls = getParent(node);
  if (cls->l2type != L2_CLASS) error_par_dne(node);
  Value* object = newObjectMat(newObject(cls));
  updVar(0, object);
  Xobject* o = xobjectOf(object);
  FuncRec* f = getTopFuncRec();
  uint32_t n = f ? slotCount(f->code) : 0;
  // A local that shares its name with a field gives the field its value.
  for (uint32_t k = 1; k < n; ++k) {
    CtVar* v = getCtVar_ct(k);
    if (!v) continue;
    int field = findFieldIndex(v->symbol);
    ObjField* layer = headObjField(o, field);
    Value* value = getVarMat(k);
    if (!layer || ISEMPTY(value)) continue;
    Value* domain = layerDef(layer)->domain;
    if (domain != theCompleteMat() && !memberOfSet(value, domain, node))
      error_obj_field_domain(node, field);
    // The local holds its record until the frame ends, which lets it go: a number goes into
    // the layer whatever its temporary mark (an argument computed by the call, 2 * i, has it),
    // so an object made with numbers holds no record for each.
    if (value->l2type == L2_REAL_SCALAR) storeLayerNumber(layer, value->rdata[0]);
    else storeLayerValue(layer, value);
  }
  if (!validate_class_member(object, node)) error_obj_create(node);
  return theEmptyMat();
}
