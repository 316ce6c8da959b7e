// Error-message prefix of an expression node.
#include "executor/error_prefix.h"

// Nodes do not carry their source position yet, so every message opens the same way.
const char* errorPrefix(PcNode* node) {
  (void)node;
  return "Error: ";
}
