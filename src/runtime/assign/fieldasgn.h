// Field and hash assignment: x.f = v (and x.f = v in S), x::C.f = v, parent.f = v, H@k = v,
// H@default = v. Each returns the value the statement shows.
#pragma once
#include "values/matrix.h"

struct PcNode;

Value* doFieldAsgn(PcNode* node);
// x.f = e for a variable x and e arithmetic over real scalars or one of its operands (the
// parser marks the node).
Value* doFieldAsgnScalarExpr(PcNode* node);
Value* doForcedFieldAsgn(PcNode* node);
Value* doParFieldAsgn(PcNode* node);
Value* doHashAsgn(PcNode* node);
// T@k = e for a variable T and e as above.
Value* doHashAsgnScalarExpr(PcNode* node);
Value* doDfltHashAsgn(PcNode* node);
