// Function bodies run as programs over doubles, with no frame.
#pragma once
#include <cstdint>
#include "frontend/funccode.h"
#include "runtime/compile/scalar_program.h"

// Whether the body compiles to a program over doubles (scalar_compiler.h): statements over
// its locals, conditions, loops and calls of user functions, with no effect but its result and
// the entries it writes into tables globals hold, which a run that gives up takes back.
// The program is made here, once per code.
bool isScalarBody(const FuncCode* c);

// Runs the body for the inputs in doubles, as the frame would run it, its calls included; its
// output, or its several outputs in order, into `result`. `objects` marks the inputs given
// objects, whose records the inputs hold (objectInput): every input whose fields the body reads,
// and none it reads as a number. `inPlace` marks those given real matrices or lists, whose
// records the inputs hold the same way: every input whose elements, measures, items or item
// count the body reads. An input the body only passes on to its calls may be given any record
// there, marked as an object.
// `functions` marks the inputs (bit k for input k) given functions, whose codes the inputs
// hold (functionInput): they must be the inputs the body calls, functions whose bodies run in
// doubles. False when they are not, or a call would pass the depth limit or calls what does not
// run in doubles: the run is abandoned and the caller calls the general way, which raises what
// belongs where it does.
bool runScalarBody(FuncCode* c, const double* inputs, uint32_t functions, uint32_t objects, uint32_t inPlace,
                   double* result);

// A comparison of two inputs whose runs in doubles may take the rows of a sort's items
// (ScalarSortRow): a body that reads its inputs' fields and nothing else of them, and passes
// no record on to a call. Null when it is not one, or does not run in doubles now.
ScalarProgram* rowComparisonOf(FuncCode* c);
// The bytes of one row for the program: the row and its fields.
size_t sortRowBytes(const ScalarProgram* p);
// The row of an item, its fields read as the comparison's operations would read them now.
void fillSortRow(const ScalarProgram* p, Value* item, ScalarSortRow* row);
// runScalarBody of the comparison for two rows, the rows' fields read where the body reads
// its inputs' fields: the same answer, while nothing but such runs has happened since the
// rows were filled.
bool runScalarRows(FuncCode* c, const ScalarSortRow* x, const ScalarSortRow* y, double* result);
