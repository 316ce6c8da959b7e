// Shell commands typed like words of a shell at the console.
#pragma once
#include "values/matrix.h"

// Ends the program in order: the terminal is given back, status 0.
[[noreturn]] void exit_bf();

// Index of a shell command word, or 2147483647 when the word is none.
int findSyscmd(const char* word);
