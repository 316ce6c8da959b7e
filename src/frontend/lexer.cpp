// The lexer's state as seen by the console and the command loop.
#include "frontend/lexer.h"

namespace {
int currentTokenCount = 0;
}

int getCurrentTokenCount() { return currentTokenCount; }
void resetTokenCount() { currentTokenCount = 0; }
