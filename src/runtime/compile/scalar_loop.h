// Counting loops over real numbers run with their variables held as doubles.
#pragma once
#include "frontend/tree.h"

// Runs the passes of the counting loop `node` (step 1, up to end) when its body is one group
// of stores of +, -, *, / over variables and real-number literals, compound assignments and
// increments, and every variable it touches holds a real scalar: the variables live in
// doubles for the run and go back into their records after each pass that an interrupt
// stops, and at the end. False, with nothing changed, when the loop must run node by node.
bool runScalarLoop(PcNode* node, double end);
