// Source-like text of an executable node, as run-time error messages quote it.
#pragma once
#include "values/matrix.h"

struct PcNode;

// A string value: usually new (the caller releases it); a string literal's own value; the
// shared empty string for nodes without a text. The ordinary release suits all three.
Matrix* pcnode2str(PcNode* node);
// open, the texts of the node's operands separated by sep, then close.
Matrix* print_node_list(PcNode* node, const char* open, const char* close, const char* sep);
