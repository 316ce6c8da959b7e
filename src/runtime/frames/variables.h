// The variable record, the slot lists of frames, slot access and local-variable addresses.
#pragma once
#include <cstdint>
#include "runtime/frames/builtin_runtime.h"  // updateVariable
#include "runtime/frames/frame_state.h"
#include "frontend/tree.h"
#include "values/matrix.h"
#include "values/payload.h"  // the Variable record
#include "values/vector.h"

struct PcNode;
struct CtVar;
struct Sfield;
struct LocalAddr;


// A frame's slots: a Vector of Variable*, every slot up to the capacity filled in advance;
// count is the number of named slots in use (it matters in frame 0 only).
typedef Vector VarList;

inline Variable* getVar(uint32_t k) { return static_cast<Variable*>(persistent().topvarvec[k]); }
inline Value* getVarMat(uint32_t k) { return static_cast<Variable*>(persistent().topvarvec[k])->value; }

// The compile-time variable of slot k in the running function's code (null in frame 0 and
// automata, whose slots carry their own names).
CtVar* getCtVar_ct(uint32_t k);
// The name of slot k: the running function's compile-time variable, else the slot's symbol.
const char* getVarName(uint32_t k);

// Links the value, releases the slot's old one, stores and returns the value.
Value* updVar(uint32_t k, Value* value);
// Links and stores without releasing the old value (the caller took over its link).
void quickUpdVar(uint32_t k, Value* value);

// Node operations.
Value* getTreeVariable(PcNode* node);   // OP_VAR
// A node's value, a plain variable's read where it lies without the node's call (the operand of
// a read or a call run at every step of a loop: a.run(), L#j).
inline Value* evalNodeOrVariable(PcNode* n) { return n->fn == getTreeVariable ? getVarMat(n->value) : n->fn(n); }
Value* copyTreeVariable(PcNode* node);  // OP_COPY_VAR
Value* getTreeParameter(PcNode* node);  // OP_PARAM
Value* takeVarAddr(PcNode* node);       // OP_TAKE_ADDR
Value* derefVarAddr(PcNode* node);      // OP_DEREF
// Parameter k of the running automaton (its states) or function.
Sfield* getParameter(uint32_t k);

// Lists and records.
VarList* newVarList(uint32_t n);
void growVarList(VarList* list, uint32_t n);
// The named slots from `keep` on go back to anonymous ones holding the empty value, their
// values and domains released (a reset of the command line's frame).
void forgetNamedSlots(VarList* list, uint32_t keep);
// Appends a named slot holding the empty value to the current frame (top-level names).
void addVar(int symbol, Value* domain);
void freeVar(Variable* v);
