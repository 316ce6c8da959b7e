// Connections of automata through their ports, and the joining of two values into a value list.
#pragma once
#include "values/matrix.h"

struct PcNode;

Matrix* connectAutomatons(PcNode* node);      // a >-> b, b <-< a
Matrix* connectAutomatons2way(PcNode* node);  // a <-> b
Matrix* doListJoin(PcNode* node);             // a >-< b
