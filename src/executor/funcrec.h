// User-function records: shared compiled code, the per-value record and the call entries.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct Vector;
struct PcNode;
struct FuncRec;
struct Sfield;

// A call entry: the function, the call node (its operands are the arguments), the receiver.
typedef Matrix* (*UfCallEntry)(FuncRec* f, PcNode* call, Matrix* parent);

// Compiled code shared by every copy of a function value.
struct FuncCode {
  int refs;  // 1 when made; copyUf adds 1; freeing a FuncRec drops 1
  Matrix* file = nullptr;    // script that defined it, linked, or the empty value
  int nin = 0;               // inputs
  int nout = 0;              // outputs, plus 10000 when the body writes its parent
  Vector* ctvars = nullptr;  // CtVar per frame slot; its count is the slot count
  PcNode* code = nullptr;    // first node of the body
  UfCallEntry entry[5] = {}; // by argument count 0, 1, 2, 3, and 4 or more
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
uint32_t slotCount(const FuncCode* c);

// Chooses the five call entries of the code from its input count and shape.
void setFuncExe(FuncCode* code);
// Raises the argument-count error for the node's argument count.
Matrix* callUfError(FuncRec* f, PcNode* call, Matrix* parent);
// Runs entry min(k, 4) of the function for the node's k arguments.
Matrix* callUfEntry(FuncRec* f, PcNode* call, Matrix* parent);

// Node operations.
Matrix* copyThisFunc(PcNode* node);   // `this` as a value
Matrix* setFuncParms(PcNode* node);   // a function literal: parameters and declared defaults

// One item of a parameter block (functions) or state block (automata): its value and its
// domain (the complete set when none) evaluated, the rules of auto and common items checked.
struct BlockItem {
  int field;
  Matrix* value;
  Matrix* domain;
};
BlockItem evalBlockItem(PcNode* item);
// The item's value and domain take the place of the field's, whose old ones are released.
void storeBlockItem(Sfield* s, const BlockItem& item);

// Frees the record of a function value and, with its last record, the shared code.
void freeFuncRec(FuncRec* f);
// A new function value with its own copy of the parameters, sharing the code.
Matrix* copyUf(FuncRec* f);

// While a call runs it holds a link on the function value it runs, so that a body that
// overwrites the variable holding it cannot free the code being executed. An error that
// leaves the call turns the link into the temporary mark: the value then lives until the
// sweep after the command, when no frame refers to it any more. A call that returns hands
// its result through done(), which drops the link; a hold never done was left by an error
// (asking the runtime whether an exception is in flight costs more than the call itself).
struct CalleeHold {
  Matrix* value;
  explicit CalleeHold(Matrix* v) : value(linkMat(v)) {}
  Matrix* done(Matrix* result) {
    releaseHeld(value);
    value = nullptr;
    return result;
  }
  ~CalleeHold() {
    if (value) unlinkAsResult(value);
  }
  static void releaseHeld(Matrix* v);
  CalleeHold(const CalleeHold&) = delete;
  CalleeHold& operator=(const CalleeHold&) = delete;
};

// The call protocol, step by step, for the routines that call with values already computed.
struct CallFrame;
// The next frame, grown to the code's slot count when grow is set.
CallFrame* takeCallFrame(const FuncCode* c, bool grow);
// Links the value into slot k of a frame not yet running.
void linkSlot(CallFrame* fr, uint32_t k, Matrix* value);
// The declared default of slot k.
Matrix* ctDefault(const FuncCode* c, uint32_t k);
// Slots from..nin take their defaults.
void fillDefaults(CallFrame* fr, const FuncCode* c, uint32_t from);
// Runs the filled frame one level up; the result is slot 0 (a temporary) or the empty value.
Matrix* runCallFrame(FuncRec* f, CallFrame* fr, Matrix* parent, bool result);
// The call's arguments evaluated into one value list.
Matrix* packArgList(PcNode* call);
