// The prefix that opens every run-time error message raised with an expression node.
#pragma once

struct PcNode;

// "Error: " without a node; with one, the place and text of the failing expression once the
// executor records them on its nodes.
const char* errorPrefix(PcNode* node);
