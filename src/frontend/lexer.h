// The lexer's state machine and its state as seen by the console and the command loop.
#pragma once
#include "frontend/token.h"

// Tokens completed for the command being read.
int getCurrentTokenCount();
void resetTokenCount();

// The transition for a state (low 24 bits) and a character; LEX_NO_TRANSITION when none.
int lexMachine(int state, int ch);
