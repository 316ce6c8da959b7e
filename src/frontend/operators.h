// Operator tables: the operator of each token kind, operator priorities, and re-coding of nodes.
#pragma once
#include <cstdint>

struct PcNode;

constexpr int N_TOKEN_KINDS = 205;

void setTokOpr();
uint32_t getTokOpr(uint32_t kind);
void setOprPriority();
int thePriorityOf(uint32_t opcode);
bool isBinary(uint32_t opcode);
// Sets the opcode and, up to 178, the routine; then the real-scalar variants.
void setOpr(PcNode* node, uint32_t opcode);
// Turns a reference node into its assignment.
PcNode* setAsgnOpr(PcNode* node);
bool lv_has_par(const PcNode* node);
uint32_t cmpasgn2opr(uint32_t opcode);
