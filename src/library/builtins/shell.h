// Shell commands typed like words of a shell at the console.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Index of a shell command word, or 2147483647 when the word is none.
int findSyscmd(const char* word);

// The routine of the shell-command node: runs the command whose index the node holds, with
// the node's operands as its arguments; returns the null value, or the empty value where a
// command has that answer.
Value* execSyscmd(PcNode* node);
