// Statement wrappers: what an expression statement does with its value (keep it in ans,
// show it, both, or drop it), chosen by the front end from the statement's end and place;
// with them the literal node and the node of the marker opcodes.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Stores the value in slot 0 (ans at the top level); returns it.
Matrix* setCubToAns(PcNode* node);
// Shows the value, neither storing nor releasing it; returns what the display returns.
Matrix* dispAnsValue(PcNode* node);
// Stores the value in slot 0, then shows it; returns what the display returns.
Matrix* setAnsDispCubValue(PcNode* node);
// Shows the value and releases it (inside definitions); returns the empty value.
Matrix* throwAnsDispCubValue(PcNode* node);
// Releases the value unseen (inside definitions); returns the empty value.
Matrix* throwCubValue(PcNode* node);

// A literal: the constant the node holds, linked by the node for its whole life.
Matrix* pickupMat(PcNode* node);
// Marker nodes ("::", "=>", formal arguments, empty positions) that are run: the null value.
Matrix* doNothing(PcNode* node);
