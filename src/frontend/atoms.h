// Atoms: single tokens as nodes (literals, names, groups, definitions), shell-command lines and loop heads.
#pragma once
#include <cstdint>
#include "frontend/token.h"

struct PcNode;

PcNode* processTokenAtom(Token* token);
PcNode* newNumNode(double x, uint32_t line);
PcNode* processSyscmd(int command, int count, Token* first);
PcNode* parseForLoopHead(Token* tokens);
