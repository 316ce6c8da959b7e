// Field access x.f over every kind: parameters of user functions, attributes of builtins,
// object and conditional-class fields through their layers, then the automatic fields.
#include "eval/structfield.h"
#include "builtins/field_lookup.h"
#include "core/errors.h"
#include "frontend/tree.h"
#include "values/pools.h"

Matrix* getStructField(PcNode* node) {
  PcNode* xNode = node->operands[0];
  Matrix* x = xNode->fn(xNode);
  int field = static_cast<int>(node->value);
  Matrix* r = getMatField(x, field, node);
  if (r == theDneMat()) {
    releaseMat(x);
    error_dne(node, field);
  }
  if (r == x || x->status != MAT_TEMP) return r;
  // A field of a temporary outlives it: held across its release, then handed on as this
  // node's temporary when nothing else holds it.
  if (r->status >= MAT_SINGLETON) {
    releaseMat(x);
    return r;
  }
  r->status += MAT_LINK;
  releaseMat(x);
  r->status -= MAT_LINK;
  if (r->status == MAT_FREE) r->status = MAT_TEMP;
  return r;
}
