// Field and hash assignment: x.f = v (and x.f = v in S), x::C.f = v, parent.f = v, H@k = v,
// H@default = v. Each returns the value the statement shows.
#pragma once
#include "values/matrix.h"

struct PcNode;

Value* doFieldAsgn(PcNode* node);
// x.f = e for a variable x and e arithmetic over real scalars or one of its operands (the
// parser marks the node).
Value* doFieldAsgnScalarExpr(PcNode* node);
// The same as a statement of its own, whose value nothing reads: a number a class field keeps
// needs no record to show.
Value* doFieldAsgnScalarStmt(PcNode* node);
// x.f = e; for a variable x and any other e, as a statement of its own: a real scalar e gives
// its number to a class field as above.
Value* doFieldAsgnStmt(PcNode* node);
Value* doForcedFieldAsgn(PcNode* node);
Value* doParFieldAsgn(PcNode* node);
Value* doHashAsgn(PcNode* node);
// T@k = e for a variable T and e as above.
Value* doHashAsgnScalarExpr(PcNode* node);
// The two as statements of their own, whose value nothing reads: a number the table keeps in
// its node leaves the record it came in held by nobody, and it goes as the statement ends, not
// with the command (a loop of a million inserts would hold a million of them).
Value* doHashAsgnScalarStmt(PcNode* node);
Value* doHashAsgnStmt(PcNode* node);
Value* doDfltHashAsgn(PcNode* node);
