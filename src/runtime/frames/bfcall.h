// Calls of builtins: with a value (domains, function values), by a call node's arguments and by
// named arguments.
#pragma once
#include "values/matrix.h"

struct Bfunc;
struct PcNode;

// The builtin's body run with the argument, the descriptor's attribute values and the node;
// nothing is linked or released.
Value* callBf(Bfunc* f, Value* arg, PcNode* node);
// OP_BF_CALL: calls the builtin that the global at the node's index holds now, with the
// node's arguments; the result is a temporary that outlives the released arguments.
Value* doBFCall(PcNode* node);
// The argument value of a call by position: the empty value for none, the one value, an
// empty value list for a lone empty slot, a value list for several.
Value* bfArgValue(PcNode* call);
// A call f{name = value, ...}: the body gets a list of every declared input in order, each
// the named argument's value or the input's default. Messages name the call node when given,
// else the list node.
Value* callBfbyNp(Value* bf, PcNode* npArgs, PcNode* node = nullptr);
