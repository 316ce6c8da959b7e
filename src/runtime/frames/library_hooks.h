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
  Matrix* (*shellCommand)(PcNode* node);
  Matrix* (*squareRoot)(Matrix* x, Vector* attrs, PcNode* node);
  Matrix* (*inverse)(Matrix* x, Vector* attrs, PcNode* node);
  // The built-in method of the receiver's kind, name and argument count (builtin_method_call.h).
  Matrix* (*builtinMethod)(MethodCall& call);
};
extern LibraryHooks libraryHooks;

// Builtin values made of functions, each a new unlinked value holding one link on every
// operand: the function algebra of operators on functions, literals of functions, partial
// applications and matrix entries read as functions.
struct FunctionValueHooks {
  Matrix* (*sum)(Matrix* op1, Matrix* op2);        // "funcsum": op1(x) + op2(x)
  Matrix* (*difference)(Matrix* op1, Matrix* op2); // "funcsub": op1(x) - op2(x)
  Matrix* (*negation)(Matrix* op1);                // "funcneg": -op1(x)
  Matrix* (*composition)(Matrix* op1, Matrix* op2);// "funccomp": op1(op2(x))
  Matrix* (*product)(Matrix* op1, Matrix* op2);    // "funcamu": op1(x) * op2(x)
  Matrix* (*quotient)(Matrix* op1, Matrix* op2);   // "funcadv": op1(x) / op2(x)
  Matrix* (*intersection)(Matrix* op1, Matrix* op2);  // "intersect": x in op1 and in op2
  Matrix* (*setUnion)(Matrix* op1, Matrix* op2);   // "union": x in op1 or in op2
  Matrix* (*row)(Matrix* list);                    // "funcvec": a literal's row of functions
  Matrix* (*column)(Matrix* list);                 // "funcmat": a literal's column of functions
  // f(a, ., c): the function, its argument list (null at each hole) and the hole positions.
  Matrix* (*ufPartial)(Matrix* function, Matrix* args, Matrix* holes);
  Matrix* (*bfPartial)(Matrix* function, Matrix* args, Matrix* holes);
  // M[.], M[., .], the rows of M[:, j] and the columns of M[i, :]; null for a kind whose
  // entries cannot be read so.
  Matrix* (*entries1)(Matrix* m, PcNode* node);
  Matrix* (*entries2)(Matrix* m, PcNode* node);
  Matrix* (*entryRows)(Matrix* b, PcNode* node);
  Matrix* (*entryCols)(Matrix* b, PcNode* node);
};
extern FunctionValueHooks functionValueHooks;

// The routine of a shell-command node.
inline Matrix* runShellCommand(PcNode* node) { return libraryHooks.shellCommand(node); }
