// Field and hash assignment: x.f = v (and x.f = v in S), x::C.f = v, parent.f = v, H@k = v,
// H@default = v. Each returns the value the statement shows.
#pragma once
#include "values/matrix.h"

struct PcNode;

Matrix* doFieldAsgn(PcNode* node);
// x.f = e for a variable x and e arithmetic over real scalars or one of its operands (the
// parser marks the node).
Matrix* doFieldAsgnScalarExpr(PcNode* node);
Matrix* doForcedFieldAsgn(PcNode* node);
Matrix* doParFieldAsgn(PcNode* node);
Matrix* doHashAsgn(PcNode* node);
// T@k = e for a variable T and e as above.
Matrix* doHashAsgnScalarExpr(PcNode* node);
Matrix* doDfltHashAsgn(PcNode* node);
