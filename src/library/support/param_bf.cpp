// Building and changing the parameters of builtins whose records hold settable values.
#include "library/support/param_bf.h"
#include "core/symbols.h"
#include "runtime/frames/builtin_descriptors.h"
#include "values/convert.h"
#include "values/pools.h"
#include "values/vector.h"

// Gives a builtin's record its named parameters and later replaces one of them by position. Names
// and starting values are added in two passes over the same list, so entry k of attrNames names
// entry k of attrValues, and that is the k setRealParam takes.
Bfunc* buildParamBf(const BfListing& line, std::initializer_list<std::pair<const char*, Value*>> params) {
  Bfunc* f = buildListedBf(line);
  uint32_t n = static_cast<uint32_t>(params.size());
  f->is_volatile = 1;
  f->nparams = n;
  f->attrNames = newVector(n);
  for (const auto& p : params) addIndexVectorElement(f->attrNames, findFieldIndexByStr(p.first));
  for (const auto& p : params) appendMatVecEntry(f->attrValues, p.second);
  return f;
}

Bfunc* setRealParam(Bfunc* bf, uint32_t k, Value* value, bool (*acceptable)(const Value*)) {
  Value* v = value;
  switch (value->l2type) {
    case L2_REAL_SCALAR: case L2_REAL_MATRIX:
      break;
    case L2_INT_SCALAR: case L2_INT_MATRIX: case L2_BYTE_MATRIX: case L2_BINARY_MATRIX: case L2_RANGE:
      v = convToDb(value);
      break;
    default:
      return nullptr;
  }
  // Tested after the conversion, so acceptable is only ever handed real values; a refusal leaves
  // the parameter as it was.
  if (!acceptable(v)) {
    releaseMat(v);
    return nullptr;
  }
  updateMatVecEntry(bf->attrValues, k, v);
  return bf;
}
