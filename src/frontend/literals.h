// Bracket literals (matrices, lists, structures, hash tables, sets) and static parameter blocks.
#pragma once
#include <cstdint>
#include "frontend/token.h"

struct PcNode;

PcNode* parseMat(Token* tokens, uint32_t line);
PcNode* parseList(Token* tokens, uint32_t line);
PcNode* parseStruct(Token* tokens, uint32_t line);
PcNode* parseParameters(Token* tokens);

// Access codes of static parameters and class fields.
enum : int { ACC_PUBLIC = 0, ACC_READONLY = 1, ACC_COMMON = 2, ACC_AUTO = 3, ACC_PRIVATE = 4 };
// The access code a keyword gives a parameter or a class field, or -1 for any other keyword.
int accessOfKeyword(int code);
