// Records of function and builtin values: the layers that run them own their layout, and the
// value layer copies, frees and names them through these hooks, set at start-up.
#pragma once
#include "values/matrix.h"

struct FuncRec;
struct Bfunc;
struct PcNode;

struct RecordHooks {
  Value* (*copyFunction)(FuncRec* f);    // a new function value sharing the code
  void (*freeFunction)(FuncRec* f);
  Bfunc* (*copyBuiltin)(const Bfunc* bf);
  void (*freeBuiltin)(Bfunc* bf);
  int (*builtinName)(const Bfunc* bf);    // symbol index of the registered name
  // The negation operator, for the kinds negateMat does not negate in place.
  Value* (*negate)(Value* value, PcNode* node);
  void (*freeAutomaton)(Value* automaton);  // its frame and state record
};
extern RecordHooks recordHooks;
