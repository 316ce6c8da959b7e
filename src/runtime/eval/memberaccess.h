// Reading one member of a container: list entries, object fields as classes see them, the
// fields of the running method's receiver, and hash entries.
#pragma once
#include "values/matrix.h"

struct PcNode;

Value* getListEntry(PcNode* node);      // L#i, L#[i, j, ...]
Value* getVariableListEntry(PcNode* node);  // L#i with L a variable
Value* getForcedField(PcNode* node);    // x::C.f
Value* getParField(PcNode* node);       // parent.f
Value* getHashEntry(PcNode* node);      // H @ k
Value* getDfltHashEntry(PcNode* node);  // H @ default

// Field reads of objects and conditional classes for x.f (stored values are not linked;
// computed ones are temporaries; DNE when there is no such field).
Value* objectFieldLookup(Value* object, int field, PcNode* node);
Value* condClassFieldLookup(Value* condClass, int field, PcNode* node);
// The object's operator member (_sum, _sub, _mul) run on the other operand; null when the
// object has no such member.
Value* objectOperatorCall(Value* object, int field, Value* arg, PcNode* node);
