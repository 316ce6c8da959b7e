// Statement wrappers: what an expression statement does with its value (keep it in ans,
// show it, both, or drop it), chosen by the front end from the statement's end and place;
// with them the literal node and the node of the marker opcodes.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Stores the value in slot 0 (ans at the top level); returns it.
Value* setCubToAns(PcNode* node);
// Shows the value, neither storing nor releasing it; returns what the display returns.
Value* dispAnsValue(PcNode* node);
// Stores the value in slot 0, then shows it; returns what the display returns.
Value* setAnsDispCubValue(PcNode* node);
// Shows the value and releases it (inside definitions); returns the empty value.
Value* throwAnsDispCubValue(PcNode* node);
// Releases the value unseen (inside definitions); returns the empty value.
Value* throwCubValue(PcNode* node);

// Called by a member call `call` whose arguments are evaluated and which is about to change
// its receiver in place. When the call is the whole expression of the running statement that
// stores into ans, the receiver is held by the variable recvNode names (with no domain) and by
// ans too, ans lets go of it: the statement overwrites ans right after the change, so its
// old value can no longer be seen, and its link would only make the change copy the receiver.
// A statement that ends in an error gives ans the variable's value back.
void releaseAnsHoldOnReceiver(PcNode* call, PcNode* recvNode, Value* recv);

// A literal: the constant the node holds, linked by the node for its whole life.
Value* pickupMat(PcNode* node);
// Marker nodes ("::", "=>", formal arguments, empty positions) that are run: the null value.
Value* doNothing(PcNode* node);
