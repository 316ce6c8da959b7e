// Counting loops over real numbers run with their variables held as doubles.
#pragma once
#include "frontend/tree.h"

// What a loop run in doubles did: nothing (the loop runs node by node, nothing changed), all
// its passes, or a part of one: a position outside a matrix stopped it before the condition
// (kLoopAtCondition) or before body statement k (k >= 0), with every variable as the passes so
// far left it; the loop then goes on node by node from there.
constexpr int kLoopNotRun = -1, kLoopDone = -2, kLoopAtCondition = -3;

// Runs the passes of the counting loop `node` (step 1, up to end) when its body is one group
// of stores of +, -, *, /, % over variables, elements of real matrices and real-number literals,
// element stores, compound assignments and increments, and every variable it touches holds a
// real scalar (or a real matrix, for its elements): the variables live in doubles for the run
// and go back into their records after each pass that an interrupt stops, and at the end.
int runScalarLoop(PcNode* node, double end);

// The same for a while loop (whileTrue) or an until loop whose condition compares such values
// (==, !=, <, >, <=, >=) and combines comparisons with &&, || and !.
int runScalarConditionLoop(PcNode* node, bool whileTrue);
