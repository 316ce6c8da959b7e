// Programs over doubles written out, one operation a line: for tests and for debugging.
#pragma once
#include <string>
#include "runtime/compile/scalar_program.h"

// Where the text of each program made from now on goes, appended (null: nowhere): a loop's as
// it is first compiled, a body's as its function is first made. The text of a program: a first
// line saying whose it is (a loop's or a body's) and its counts, or why it was refused, then one
// line per operation: its place, its name, the register it sets ("=" after it), the registers it
// reads, and a jump's target ("-> k", "poll" where it polls), a stop's index ("stop k") or a
// table's index where it is not 0 ("x=k"). Variables are v0 on, literals their value,
// intermediate results t0 on.
void showCompiledPrograms(std::string* into);
// Called where a program is made; nothing unless a place was given above.
void noteCompiledProgram(ScalarProgram* p);
