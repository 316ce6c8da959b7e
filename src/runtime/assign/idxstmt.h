// Statements that assign into a part of a value: x[i] = v, x[i, j] = v, x[i; j] = v,
// x[i, j, k, ...] = v, x[\] = v, x[\, k] = v and L#i = v.
#pragma once
#include "values/matrix.h"
#include "values/mpfconv.h"

struct PcNode;
class ColumnRoom;

// Each takes the statement node (operand 0 the indexing node over the target's l-value,
// operand 1 the value) and returns the target after the assignment, held by its slot.
Value* doRefAsgn(PcNode* node);    // OP_REF_ASGN
Value* doRef2Asgn(PcNode* node);   // OP_REF2_ASGN
Value* doRefMAsgn(PcNode* node);   // OP_REFM_ASGN
Value* doDiagAsgn(PcNode* node);   // OP_DIAG_ASGN
Value* doDiagMAsgn(PcNode* node);  // OP_DIAGM_ASGN
Value* ref3Asgn(PcNode* node);     // OP_REF3_ASGN
Value* asgnMatRefMd(PcNode* node); // OP_REFMD_ASGN
Value* doListAsgn(PcNode* node);   // OP_LIST_ASGN
// x[:, j] = v or x[i, j] = v in a loop whose body columnGrownSlot accepted: the column or
// element goes into the room after each row when the room takes it; the statement's result is
// not wanted.
void storeColumnWithRoom(PcNode* node, ColumnRoom& room);

// A multiprecision or big-integer target's own element record takes the value of another: the
// element copy of the diagonal stores.
inline void copyBigIntElement(BigInt* from, BigInt* to) { mp_int_copy(from, to); }
inline void copyMpfElement(Mpf* from, Mpf* to) { copyMpfTo(from, to); }
