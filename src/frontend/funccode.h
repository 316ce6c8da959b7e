// The records the definition readers make of a function: the compiled code every copy of the
// function value shares, and the per-value record over it. The node routines run them.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct Vector;
struct PcNode;
struct FuncRec;

// A call entry: the function, the call node (its operands are the arguments), the receiver.
typedef Value* (*UfCallEntry)(FuncRec* f, PcNode* call, Value* parent);

// Compiled code shared by every copy of a function value.
struct FuncCode {
  int refs;  // 1 when made; copyUf adds 1; freeing a FuncRec drops 1
  Value* file = nullptr;    // script that defined it, linked, or the empty value
  int nin = 0;               // inputs
  int nout = 0;              // outputs, plus 10000 when the body writes its parent
  Vector* ctvars = nullptr;  // CtVar per frame slot; its count is the slot count
  PcNode* code = nullptr;    // first node of the body
  UfCallEntry entry[5] = {}; // by argument count 0, 1, 2, 3, and 4 or more
  // The entry of a call with nin arguments (1 to 3) standing as a condition, which wants only
  // the truth of the result: where the body runs in doubles and gives one number, the truth
  // singleton of that number, no record taken; else the result, as entry[nin] gives it.
  // Null for other input counts, a body without outputs and one of more than 16 slots.
  UfCallEntry conditionEntry = nullptr;
  PcNode* single = nullptr;  // the one statement of a body that is nothing else (x -> x + 1)
  // That statement stores a double into the result slot and reads nothing from it, so the
  // slot may hold a real scalar for it to write into.
  bool scalarResult = false;
  // That statement computes the result from the inputs alone, in doubles: a call with real
  // scalars for every input may run it without entering a frame.
  bool scalarInline = false;
  // That statement stores a comparison of two inputs or real literals (a < b): a call with real
  // scalars for the inputs compared, of a body that runs in doubles, may compare them itself.
  bool scalarCompare = false;
  // The body is arithmetic over real numbers that may run with its locals as doubles; cleared
  // once such a run meets what only the general route does.
  bool scalarBody = false;
  // What the body is made of, freed with the code.
  PcNode* nodes = nullptr;
  PcNode* literals = nullptr;
  struct MemPod* pods = nullptr;
};

// Payload of an L2_UFUNC value (a small block).
struct FuncRec {
  FuncCode* code;
  Vector* params;    // Sfield records, or null when the function has none
  uint32_t nparams;  // parameter count
  uint8_t flag;      // 0 for a plain function; set for methods by the definition readers
};

// The output flag of functions whose body writes their receiver.
constexpr int NOUT_WRITES_PARENT = 10000;
inline int outputCount(const FuncCode* c) { return c->nout % NOUT_WRITES_PARENT; }

// Frees the record of a function value and, with its last record, the shared code.
void freeFuncRec(FuncRec* f);
