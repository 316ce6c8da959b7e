// Operators of the parser: the operator of each token kind, and re-coding of nodes.
#pragma once
#include <cstdint>

struct PcNode;

constexpr int N_TOKEN_KINDS = 205;

void setTokOpr();
uint32_t getTokOpr(uint32_t kind);
bool isBinary(uint32_t opcode);
// Sets the opcode and, for a code that runs (up to OP_YIELD), its routine; then the
// real-scalar variants.
void setOpr(PcNode* node, uint32_t opcode);
// Turns a reference node into its assignment.
PcNode* setAsgnOpr(PcNode* node);
uint32_t cmpasgn2opr(uint32_t opcode);
