// The membership and subset operators.
#pragma once
#include "values/matrix.h"

struct PcNode;

Matrix* checkTreeMemberShip(PcNode* node);  // x (- S and S -) x, operands x, S
Matrix* checkListEntry(PcNode* node);       // x in S
Matrix* checkSubset(PcNode* node);          // a (= b
Matrix* checkSuperset(PcNode* node);        // a =) b
Matrix* checkTSubset(PcNode* node);         // a (< b
Matrix* checkTSuperset(PcNode* node);       // a >) b
