// Index lists, list and hash entries, assignment and increment targets, argument lists.
#pragma once
#include <cstdint>
#include "frontend/parser_state.h"  // REFSTACK_DEPTH
#include "frontend/token.h"

struct PcNode;

void resetRefStackPtr();
// The innermost index limit, or NULL outside any index list.
PcNode* topRefStack();

PcNode* makeMatRefNode(PcNode* object, Token* group, int holesMode);
PcNode* makeListEntryNode(PcNode* object, Token* token);
PcNode* makeHashEntryNode(PcNode* object, Token* token);

PcNode* getLValueNode(Token* tokens);
PcNode* cGetLValueNode(Token* tokens);

PcNode* parseArgList(PcNode* function, Token* tokens, uint32_t line);
// Whether an argument group is "*k" (k a whole number written out), which reads the default
// of argument k of the function instead of calling it; k is stored.
bool defaultArgNumber(const Token* group, uint32_t* k);
PcNode* defaultArgNode(PcNode* function, uint32_t k, uint32_t line);
// Whether an argument group is "*" and one expression after it (f(*k) with k a variable, say);
// the node reads k when it runs, from its second operand.
bool isStarredGroup(Token* group);
PcNode* defaultArgNodeOf(PcNode* function, PcNode* number, uint32_t line);
int countHoles(Token* tokens, uint32_t separator);
// Value of the block of named arguments: its items hold symbols, where those of a structure
// literal hold field indices, and the printer tells them apart by it.
constexpr uint32_t NAMED_ARGS_BLOCK = 2147483646;
PcNode* parseNpArgs(Token* tokens, uint32_t line);
PcNode* getBFCallNode(int builtin, Token* name, Token* group);
