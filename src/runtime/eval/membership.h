// The membership and subset operators.
#pragma once
#include "values/matrix.h"

struct PcNode;

Value* checkTreeMemberShip(PcNode* node);  // x (- S and S -) x, operands x, S
Value* checkListEntry(PcNode* node);       // x in S
Value* checkSubset(PcNode* node);          // a (= b
Value* checkSuperset(PcNode* node);        // a =) b
Value* checkTSubset(PcNode* node);         // a (< b
Value* checkTSuperset(PcNode* node);       // a >) b
