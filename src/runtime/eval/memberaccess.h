// Reading one member of a container: list entries, object fields as classes see them, the
// fields of the running method's receiver, and hash entries.
#pragma once
#include "values/matrix.h"

struct PcNode;

Matrix* getListEntry(PcNode* node);      // L#i, L#[i, j, ...]
Matrix* getForcedField(PcNode* node);    // x::C.f
Matrix* getParField(PcNode* node);       // parent.f
Matrix* getHashEntry(PcNode* node);      // H @ k
Matrix* getDfltHashEntry(PcNode* node);  // H @ default

// Field reads of objects and conditional classes for x.f (stored values are not linked;
// computed ones are temporaries; DNE when there is no such field).
Matrix* objectFieldLookup(Matrix* object, int field, PcNode* node);
Matrix* condClassFieldLookup(Matrix* condClass, int field, PcNode* node);
// The object's operator member (_sum, _sub, _mul) run on the other operand; null when the
// object has no such member.
Matrix* objectOperatorCall(Matrix* object, int field, Matrix* arg, PcNode* node);
