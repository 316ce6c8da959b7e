// The lexer's state as seen by the console and the command loop.
#pragma once

// Tokens completed for the command being read.
int getCurrentTokenCount();
void resetTokenCount();
