// The expression parser: splits token lists at their loosest operator and builds node trees.
#pragma once
#include <cstdint>
#include "frontend/token.h"
#include "values/matrix.h"

struct PcNode;
struct InstNode;
struct FuncRec;
struct Bfunc;

// The tree of an expression; NULL for an empty list.
PcNode* parseTokenList(Token* tokens);
// The opcode at the split point of a list of two or more tokens, and the two parts.
uint32_t splitTokenList(Token* tokens, Token** left, Token** right);
PcNode* makeNode(uint32_t opcode, Token* left, Token* right);
// Cuts the first item off *tokens (up to a token of the separator kind, exclusive).
Token* readHead(Token** tokens, uint32_t separator);
// Number of separated items; refuses empty items.
int countParts(Token* tokens, uint32_t separator);
void resetTokenReadingDepth();

// Helpers over token lists.
// The source-like text of a token list, for messages (valid until the next call).
const char* tokenListText(const Token* t);
bool isLoneToken(const Token* t, uint32_t kind);
// True for a literal node holding a numeric value (kinds up to complex matrix).
bool isFoldableLiteral(const PcNode* node);
// A protected loop counter read directly becomes a copy of its value (OP_COPY_VAR).
PcNode* copyIfCounter(PcNode* node);
// The node that makes a function value with its parameters when it runs.
PcNode* closureNode(FuncRec* rec, PcNode* params, PcNode* outputs, PcNode* inputs, uint32_t line);
// Runs the node's routine now when it exists and makes its result a literal node; else the node.
PcNode* foldNode(PcNode* node);

// Services of later layers that the front end calls while it compiles. Each is empty until
// the layer that provides it sets it at start-up; an empty one answers "none".
struct ParseServices {
  int (*findBuiltin)(int symbol);           // builtin-table index of a name read as a value
  int (*findParameter)(Token* name);        // data parameter (public, private, readonly) being read
  int (*findIntParameter)(Token* name);     // private parameter
  int (*findAnyParameter)(Token* name);     // any parameter
  void (*addVar)(int symbol, Value* domain);  // a run-time variable of the command line
  FuncRec* (*readmap)(InstNode* definition, PcNode** parameters, PcNode** outputs,
                      PcNode** inputs);
  FuncRec* (*readOneLineMap)(Token* arguments, Token* body, PcNode** parameters,
                             PcNode** outputs, PcNode** inputs);
  // The readers of class, conditional-class and automaton definitions, which the runtime sets.
  PcNode* (*readClass)(InstNode* body);
  PcNode* (*readConditional)(InstNode* body);
  Value* (*readproc)(InstNode* definition, PcNode** parameters);  // the automaton value
  Bfunc* (*regexpMaintainer)(const char* pattern, const char* options);
  Bfunc* (*regsubMaintainer)(const char* pattern, const char* replacement, const char* options);
  int (*findSyscmd)(const char* word);      // shell-command index of a word; NO_INDEX for none
  // The operators that fold literal operands now; while one is empty its nodes stay unfolded.
  struct {
    Value* (*sum)(Value* a, Value* b, PcNode* node);
    Value* (*sub)(Value* a, Value* b, PcNode* node);
    Value* (*product)(Value* a, Value* b, PcNode* node);
    Value* (*slash)(Value* a, Value* b, PcNode* node);
    Value* (*power)(Value* a, Value* b, PcNode* node);
  } fold;
};
extern ParseServices parseServices;

// Whether a value lies in a domain, decided now.
bool memberNow(Value* value, Value* domain, PcNode* node);
