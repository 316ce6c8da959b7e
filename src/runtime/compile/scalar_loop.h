// Loops run as programs over doubles, with their variables held as doubles for the run.
#pragma once
#include "frontend/tree.h"
#include "runtime/compile/scalar_program.h"

// What a loop run in doubles did: nothing (the loop runs node by node, nothing changed), all
// its passes (the loop is done), or a part: it stopped before a statement that it could not do
// in doubles (a position outside a matrix, an infinite bound, a call that runs the general way),
// with every variable as the passes so far left it, and the general route goes on from there.
// A counting loop whose runs keep stopping in their first pass is left to the general route from
// its head for a number of starts (kLoopWalked: nothing changed, as for kLoopNotRun, and no second
// try after a pass): such a run did a part of one pass for the cost of starting it.
enum ScalarLoopRun { kLoopNotRun, kLoopDone, kLoopStopped, kLoopWalked };

// Runs the loop whose head is `node` (a counting loop's, a while or until loop's, a do loop's
// test) from its
// head, when its program (scalar_compiler.h) has operations and every variable it reads first
// holds a real scalar, every matrix whose elements it reads or writes a real matrix (for writes
// its own: a copy is made of one held elsewhere too) and every function it calls through a
// variable a body that runs in doubles
// (or a partial application of one, whose bound inputs are real scalars), and every member call
// a method whose fields are real scalars (scalar_members.h). The doubles go back into the
// variables' records at the end, by an interrupt or an error too; methods write their
// receivers' fields in place.
// A store one position or a few past the end of a real vector grows it by `grow` (the general
// route's growth of a real value for one index, which the caller passes down) and goes on.
using RealGrowth = Value* (*)(Value** slot, Value* m, uint32_t positions);
ScalarLoopRun runScalarLoop(PcNode* node, ScalarStop* stop, RealGrowth grow, bool again = false);

// A loop refused as it started may be refused for what its first pass changes (a variable given
// its first number, an object shared with a list made the variable's own by its first field
// store): the general route runs that pass and tries again (`again` set). A loop whose second try
// was refused too is not tried again after its first pass, at this start or a later one: a loop
// started over and over (an inner one) would pay for a second refusal each time. Whether it
// is worth a second try:
bool retriesScalarLoop(const PcNode* node);
// Whether the loop's program was refused whatever its variables hold: no later start runs it.
bool scalarLoopRefusedForGood(const PcNode* node);

// Why the last loop runScalarLoop was given did not run in doubles, as compiling it or starting
// its run found (scalar_refusals.inc); "" when it ran. For tests: a loop's own reasons stay on its
// program (refusal, startRefusal).
const char* scalarLastRefusal();
// The text of a refusal, a row of scalar_refusals.inc.
const char* scalarRefusalText(uint32_t why);
