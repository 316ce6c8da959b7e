// Running a built tree.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Runs the statements from node on; returns the null value.
Matrix* getTreeVal(PcNode* node);
