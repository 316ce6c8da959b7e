// Statement routines of assignment to variables, compound assignment and increments.
// Each takes its statement node and returns the statement's value.
#pragma once
#include "values/matrix.h"

struct PcNode;
struct Variable;

// x = e, declarations x = v in S, (a, b) = e, p>> = e, this.p = e.
Value* doVarAsgn(PcNode* node);
Value* doVarAsgnChkDomain(PcNode* node);
// x = e for a variable without a domain and an arithmetic tree over real scalars: the double
// goes straight into x's own real scalar when nothing else holds it.
Value* doVarAsgnScalarExpr(PcNode* node);
Value* doVarAsgnVar(PcNode* node);
// e = T[i], T a table and i a position in it: the pair the variable alone holds, of real numbers
// nothing else holds (as the last such assignment made), takes the entry's key and value where
// it lies when both are real numbers, and holds what a new pair would. False, with nothing
// changed, for anything else (no such pair, a domain, no table, no entry at i).
bool refillTablePair(Variable* var, Value* table, double i);
// The same for a variable of the real-scalar class; another value is tested against it.
Value* doVarAsgnScalarExpr_D(PcNode* node);
Value* initVarDomain_CC(PcNode* node);
Value* initVarDomain_CV(PcNode* node);
Value* initVarDomain_VC(PcNode* node);
Value* initVarDomain_VV(PcNode* node);
Value* doMultiVarAsgn(PcNode* node);
// slot 0 = (outputs...), a body's last statement: the list, or the outputs handed to the
// multiple assignment that waits for this frame's (FrameState::outputsCall).
Value* doOutputsAsgn(PcNode* node);
Value* doMultiVarAsgn_rhs_list(PcNode* node);
Value* doPtrAsgn(PcNode* node);
Value* doParmAsgn(PcNode* node);
Value* doRegExpCompile(PcNode* node);

// x += e, x -= e, x *= e, x /= e on a local variable, and the real-scalar fast forms with a
// variable (_DD) or a literal (_DS) operand.
Value* addAsgn(PcNode* node);
Value* subAsgn(PcNode* node);
Value* mulAsgn(PcNode* node);
Value* dvdAsgn(PcNode* node);
Value* addAsgn_DD(PcNode* node);
Value* subAsgn_DD(PcNode* node);
Value* mulAsgn_DD(PcNode* node);
Value* dvdAsgn_DD(PcNode* node);
Value* addAsgn_DS(PcNode* node);
Value* subAsgn_DS(PcNode* node);
Value* mulAsgn_DS(PcNode* node);
Value* dvdAsgn_DS(PcNode* node);

// ++x, --x (the new value) and x++, x-- (the old value) on a local variable, their
// real-scalar forms, and lv++, lv-- on any other l-value.
Value* doVarPreInc(PcNode* node);
Value* doVarPreDec(PcNode* node);
Value* doVarPostInc(PcNode* node);
Value* doVarPostDec(PcNode* node);
Value* doVarPreInc_D(PcNode* node);
Value* doVarPreDec_D(PcNode* node);
Value* doVarPostInc_D(PcNode* node);
Value* doVarPostDec_D(PcNode* node);
Value* doPostIncDec(PcNode* node);
