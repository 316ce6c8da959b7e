// Calls of user functions with argument values already computed (predicates, operators,
// comparators, partial applications), and calls with named arguments.
#pragma once
#include "values/matrix.h"
#include "values/pools.h"
#include "values/vector.h"

struct FuncRec;
struct PcNode;

// The function must have exactly one input; the result is the caller's temporary.
Value* callUfByMat(FuncRec* f, Value* arg, PcNode* node);
// A list's items spread over the inputs (one input takes the list itself).
Value* callUfByList(FuncRec* f, Value* list, PcNode* node);
// A function of one input takes the argument, one of no input must be given none; the
// receiver becomes the frame's parent (member validators and domain predicates).
Value* callMbUfByMat(FuncRec* f, Value* arg, Value* parent, PcNode* node);
// A comparison's answer as an ordering: the sign of a real number (NaN ties), an integer, or a
// one-element byte value; anything else is out of domain.
int comparisonOrder(Value* r, PcNode* node);
// A user comparator: the ordering of a and b as an int (negative, zero, positive).
int compare_mats_by_uf(FuncRec* f, Value* a, Value* b, PcNode* node);
// f{name = value, ...}: named arguments fill the inputs of those names, the rest default.
Value* callUfByNp(FuncRec* f, PcNode* npArgs, Value* parent);
// Body of a partial application of a user function: attributes "op1" (the function), "op2"
// (the stored arguments, one per input) and "op3" (the 0-based hole positions), in that order.
Value* partial_uf_bf(Value* arg, Vector* attrs, PcNode* node);
// A call with `nargs` real scalars of a partial application of a user function of at most
// three inputs, as code over doubles makes it: the function, its bound inputs read now, and
// the input each argument fills. False for any other value, or when the call would not bind
// one real scalar to each input: a bound input of another kind, a hole that repeats or names
// no input, or an argument count other than the holes'.
struct PartialScalarCall {
  Value* function;
  double inputs[3];  // the bound inputs; the holes' are filled by the arguments
  uint8_t hole[3];   // the input that argument j fills
};
bool readPartialScalarCall(Value* value, uint32_t nargs, PartialScalarCall* call);

// Releases a temporary container (releaseMat) while its part, the result, lives on: held
// across the release, then left with its other links, or as an unlinked temporary when the
// container held it alone. Returns the result. Inline: every read of a list entry, a field or
// a hash entry ends here.
inline Value* keepPastRelease(Value* result, Value* container) {
  if (result == container || container->status != MAT_TEMP) return result;
  if (result->status >= MAT_SINGLETON) {
    releaseMat(container);
    return result;
  }
  result->status += MAT_LINK;
  releaseMat(container);
  return dropHoldKeepTemp(result);
}

// A user function value called with x, held while it runs: a value list spreads over the
// inputs, any other value is the one input.
Value* callUfValue(Value* function, Value* x, PcNode* node);
