// Source-like text of an executable node, as run-time error messages quote it.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// A string value: usually new (the caller releases it); a string literal's own value; the
// shared empty string for nodes without a text. The ordinary release suits all three.
Value* pcnode2str(PcNode* node);

// The names a node refers to that live with later layers, set at start-up; until then a
// name prints empty.
struct TreeTextHooks {
  const char* (*builtinName)(uint32_t index);  // a builtin-table entry
  const char* (*variableName)(uint32_t slot);  // a variable of the frame compiled or run
  // The field a parameter (or an automaton's state) of the running frame is named by: a
  // parameter is read and set from outside as a field (g.p = 1), so its name lies among the
  // fields, not the symbols; -1 for none.
  int (*parameterField)(uint32_t k);
  // How far the line a running node was read from lies from the line the node keeps (code one
  // automaton shares with others read elsewhere).
  long (*lineShift)(const PcNode* node);
};
extern TreeTextHooks treeTextHooks;
