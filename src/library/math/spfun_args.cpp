// Argument schemes of the special-function builtins: real operands, element by element.
#include "library/math/spfun_args.h"
#include <cmath>
#include "library/support/bfargs.h"
#include "values/convert.h"
#include "values/extract.h"

// Turns builtin arguments into doubles. The constructor points value_ at a real argument itself or
// at a converted copy, and leaves it null for other kinds, so callers test value() before use. For
// parameter lists, paramListItems checks the count, has leadNumber read the numbers ahead of the
// last item, and returns that item for a RealOperand to wrap.
RealOperand::RealOperand(Value* x) {
  switch (x->l2type) {
    case L2_REAL_SCALAR:
    case L2_REAL_MATRIX:
      value_ = x;
      break;
    case L2_INT_SCALAR:
    case L2_INT_MATRIX:
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX:
    case L2_RANGE:
      value_ = copy_ = convToDb(x);
      break;
    default:
      break;
  }
}

RealOperand::~RealOperand() {
  if (copy_) releaseMat(copy_);
}

namespace {

double leadNumber(Value* item, PcNode* node, const char* name, LeadRule rule, int k) {
  double d = 0;
  int whole = 0;
  switch (rule) {
    case LeadRule::Real:
      if (!extract_RS(item, &d)) error_bf_argk_domain(node, name, k, "a number");
      return d;
    case LeadRule::Integer:
      if (extract_integer(item, &whole) != 1) error_bf_argk_domain(node, name, k, "a whole number");
      return whole;
    case LeadRule::WholeReal:
      // NaN is refused as well, since it is unequal to everything; 2.0 passes, 2.5 does not.
      if (!extract_RS(item, &d) || d != dbl_to_int32(d)) error_bf_argk_domain(node, name, k, "a whole number");
      return d;
  }
  return d;
}

}  // namespace

Value* paramListItems(Value* args, PcNode* node, const char* name, int n, LeadRule rule, double* lead) {
  // A plain value counts its elements: a two-element vector is two arguments, not a list.
  if (!bfArgIsList(args) || static_cast<int>(args->len) != n)
    error_bf_nargs(node, name, static_cast<int>(args->len), n);
  Value** items = listData(args);
  // With n = 3, items 0 and 1 fill lead, and only item 0 follows rule.
  for (int k = 0; k < n - 1; ++k)
    lead[k] = leadNumber(items[k], node, name, k == 0 ? rule : LeadRule::Real, k);
  return items[n - 1];
}
