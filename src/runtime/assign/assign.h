// Statement routines of assignment to variables, compound assignment and increments.
// Each takes its statement node and returns the statement's value.
#pragma once
#include "values/matrix.h"

struct PcNode;

// x = e, declarations x = v in S, (a, b) = e, p>> = e, this.p = e.
Matrix* doVarAsgn(PcNode* node);
Matrix* doVarAsgnChkDomain(PcNode* node);
// x = e for a variable without a domain and an arithmetic tree over real scalars: the double
// goes straight into x's own real scalar when nothing else holds it.
Matrix* doVarAsgnScalarExpr(PcNode* node);
Matrix* doVarAsgnVar(PcNode* node);
// The same for a variable of the real-scalar class; another value is tested against it.
Matrix* doVarAsgnScalarExpr_D(PcNode* node);
Matrix* initVarDomain_CC(PcNode* node);
Matrix* initVarDomain_CV(PcNode* node);
Matrix* initVarDomain_VC(PcNode* node);
Matrix* initVarDomain_VV(PcNode* node);
Matrix* doMultiVarAsgn(PcNode* node);
Matrix* doMultiVarAsgn_rhs_list(PcNode* node);
Matrix* doPtrAsgn(PcNode* node);
Matrix* doParmAsgn(PcNode* node);
Matrix* doRegExpCompile(PcNode* node);

// x += e, x -= e, x *= e, x /= e on a local variable, and the real-scalar fast forms with a
// variable (_DD) or a literal (_DS) operand.
Matrix* addAsgn(PcNode* node);
Matrix* subAsgn(PcNode* node);
Matrix* mulAsgn(PcNode* node);
Matrix* dvdAsgn(PcNode* node);
Matrix* addAsgn_DD(PcNode* node);
Matrix* subAsgn_DD(PcNode* node);
Matrix* mulAsgn_DD(PcNode* node);
Matrix* dvdAsgn_DD(PcNode* node);
Matrix* addAsgn_DS(PcNode* node);
Matrix* subAsgn_DS(PcNode* node);
Matrix* mulAsgn_DS(PcNode* node);
Matrix* dvdAsgn_DS(PcNode* node);

// ++x, --x (the new value) and x++, x-- (the old value) on a local variable, their
// real-scalar forms, and lv++, lv-- on any other l-value.
Matrix* doVarPreInc(PcNode* node);
Matrix* doVarPreDec(PcNode* node);
Matrix* doVarPostInc(PcNode* node);
Matrix* doVarPostDec(PcNode* node);
Matrix* doVarPreInc_D(PcNode* node);
Matrix* doVarPreDec_D(PcNode* node);
Matrix* doVarPostInc_D(PcNode* node);
Matrix* doVarPostDec_D(PcNode* node);
Matrix* doPostIncDec(PcNode* node);
