// Shell commands typed like words of a shell at the console.
#pragma once
#include "values/matrix.h"

// Ends the program in order: the terminal is given back, status 0.
[[noreturn]] void exit_bf();
