// The calls the runtime makes up into the library: shell commands, the builtin bodies an
// operator borrows (x^0.5 is the square root, a negative matrix power the inverse), the
// built-in methods of values, and the builtin values that operators and indexing make of
// functions. Start-up sets them; the runtime never includes a library header.
#pragma once
#include "values/matrix.h"
#include "values/vector.h"

struct MethodCall;
struct PcNode;

struct LibraryHooks {
  Value* (*shellCommand)(PcNode* node);
  Value* (*squareRoot)(Value* x, Vector* attrs, PcNode* node);
  Value* (*inverse)(Value* x, Vector* attrs, PcNode* node);
  // The built-in method of the receiver's kind, name and argument count (builtin_method_call.h).
  Value* (*builtinMethod)(MethodCall& call);
};
extern LibraryHooks libraryHooks;

// Builtin values made of functions, each a new unlinked value holding one link on every
// operand: the function algebra of operators on functions, literals of functions, partial
// applications and matrix entries read as functions.
struct FunctionValueHooks {
  Value* (*sum)(Value* op1, Value* op2);        // "funcsum": op1(x) + op2(x)
  Value* (*difference)(Value* op1, Value* op2); // "funcsub": op1(x) - op2(x)
  Value* (*negation)(Value* op1);                // "funcneg": -op1(x)
  Value* (*composition)(Value* op1, Value* op2);// "funccomp": op1(op2(x))
  Value* (*product)(Value* op1, Value* op2);    // "funcamu": op1(x) * op2(x)
  Value* (*quotient)(Value* op1, Value* op2);   // "funcadv": op1(x) / op2(x)
  Value* (*intersection)(Value* op1, Value* op2);  // "intersect": x in op1 and in op2
  Value* (*setUnion)(Value* op1, Value* op2);   // "union": x in op1 or in op2
  Value* (*row)(Value* list);                    // "funcvec": a literal's row of functions
  Value* (*column)(Value* list);                 // "funcmat": a literal's column of functions
  // f(a, ., c): the function, its argument list (null at each hole) and the hole positions.
  Value* (*ufPartial)(Value* function, Value* args, Value* holes);
  Value* (*bfPartial)(Value* function, Value* args, Value* holes);
  // M[.], M[., .], the rows of M[:, j] and the columns of M[i, :]; null for a kind whose
  // entries cannot be read so.
  Value* (*entries1)(Value* m, PcNode* node);
  Value* (*entries2)(Value* m, PcNode* node);
  Value* (*entryRows)(Value* b, PcNode* node);
  Value* (*entryCols)(Value* b, PcNode* node);
};
extern FunctionValueHooks functionValueHooks;

// The routine of a shell-command node.
inline Value* runShellCommand(PcNode* node) { return libraryHooks.shellCommand(node); }
