// Connections of automata through their ports, and the joining of two values into a value list.
#pragma once
#include "values/matrix.h"

struct PcNode;

Value* connectAutomatons(PcNode* node);      // a >-> b, b <-< a
Value* connectAutomatons2way(PcNode* node);  // a <-> b
Value* doListJoin(PcNode* node);             // a >-< b
