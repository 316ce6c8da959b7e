// Global variables: one namespace for commands, scripts and functions, hashed by name.
#pragma once
#include "values/matrix.h"
#include "values/vlfield.h"

struct Bfunc;

void initGlobalTable();
int addGv(int symbol, Value* value);
int addGvWithDomain(int symbol, Value* value, Value* domain);
int findGv(int symbol);
int findGvByStr(const char* name);
int cFindGv(int symbol);
Value* getGv(int index);
VLField* getGlobalVariable(int index);
Value* updGv(int index, Value* value);
unsigned getHashCode(const char* name);
int globalCount();
// The globals from index `count` on are freed and their names unknown again (a reset; nothing
// parsed may name them any more).
void forgetGlobalsFrom(int count);

struct PcNode;
// OP_GVAR: the value of the global whose index is node.value, not copied.
Value* getGvar(PcNode* node);
// OP_GVAR_ASGN: assignment to a global (operand 0 its read node, operand 1 the value or an
// "in" node declaring a domain), with the global's domain rules.
Value* doGVarAsgn(PcNode* node);

// The builtin a call of one argument names, by the record its global holds now; null for any
// other call.
const Bfunc* calledBuiltin(const PcNode* n);
// Where the builtin a call of one argument names (by the record its global holds now) stands
// in a list of names; -1 for any other call.
int builtinNamed(const PcNode* n, const char* const* names, uint32_t count);
// A call of length (0), nrows (1) or ncols (2) of one variable, in parentheses or not; -1 for
// anything else.
int measureCall(const PcNode* n);
// The same of an entry T@k of a table a variable holds, under a variable or a literal key; -1
// for anything else.
int entryMeasureCall(const PcNode* n);
// The measure a builtin takes as above, -1 for any other builtin.
int measureOf(const Bfunc* b);
