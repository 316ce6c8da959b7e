// Field access x.f over every kind: parameters of user functions, attributes of builtins,
// object and conditional-class fields through their layers, then the automatic fields.
#include "runtime/eval/structfield.h"
#include "runtime/eval/field_lookup.h"
#include "core/errors.h"
#include "runtime/frames/calls.h"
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
  // A field of a temporary outlives it.
  return keepPastRelease(r, x);
}
