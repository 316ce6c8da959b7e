// The one compiler of statements over doubles: loops at any level and function bodies.
#pragma once
#include "frontend/funccode.h"
#include "runtime/compile/scalar_program.h"

// The program of the loop whose head is `head` (a counting loop's, a while or until loop's, a
// do loop's test): the head and every statement its passes can reach, up to the statement after
// the loop. Statement groups of assignments, compound assignments, increments and element
// stores; if, elseif, else and unless; counting loops of any step, while, until and do loops
// nested inside; break and continue; calls of user functions with one to eight arguments, and
// member calls x.f(...) with none to three of an object x held in a variable and (x#i).f(...)
// with none to two of an object a list item holds, statements of their own too (their value
// going to ans or nowhere); [a, b, ...] = f(...) of local variables taking the outputs of a call
// of up to three arguments, or the items of a list written out; (x#i).f = e. Operands are
// variables holding real scalars, real-scalar literals, elements x[i] and x[i, j] of real
// matrices held in variables, `$` of such a matrix and length, nrows and ncols of it where their
// integer is read as a number, fields x.f and (x#i).f, calls, max(a, b) and min(a, b), and
// + - * / % of those; conditions compare them and combine comparisons with &&, || and !, and a
// comparison or combination taken as a value is the real number 1 or 0. Variables may also hold
// records moved between them and read for their fields and kinds (t = t.left, t in _obj) where
// nothing in the region changes a record in place.
// Anything else anywhere in the region refuses it: a program of no operations.
ScalarProgram* compileLoopProgram(PcNode* head);

// The program of a function body of no output, one, or up to eight (left in the registers after
// its inputs) and up to eight inputs made of the same statements over its locals (no elements),
// its calls of `this`, of globals by name and of inputs that hold functions (called and nothing
// else), every local set on every path before it is read and the outputs set at the end; a
// program of no operations, with the reason, otherwise (null for a function of no code). Inputs may hold records whose fields and kinds it reads and passes on.
// A method's body (none to three inputs) may also read and write its receiver's fields,
// parent.f and parent.f = e; one that writes them has no calls and nothing that may stop after
// its first write, so it never gives up once it has changed its receiver.
ScalarProgram* compileBodyProgram(const FuncCode* c);
