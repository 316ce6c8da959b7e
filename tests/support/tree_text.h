// Built node trees as text, and commands parsed from a script source, for the parser's tests.
#pragma once
#include <string>
#include <vector>

struct PcNode;
struct Token;

// A node as "<opcode symbol>[:<value>](<operands>)", e.g. "ADD(a, #1)". Literals read
// "#<value>"; variable nodes give their name instead of the slot, and so does the value of
// every node that holds a slot; field nodes and field assignments give the field's name.
// Operands are separated by ", ".
std::string treeText(const PcNode* node);

// The result of parsing one command.
struct ParseResult {
  PcNode* head = nullptr;  // the statement node; null after an error
  std::string error;       // the error message line without the console's mark, or ""
  std::string text() const;  // treeText of the statement's single expression, or the error
};

// Reads the text as a script named `source` and builds one command from it with buildPcTree,
// as the command loop does. The compile state of the previous command is recycled first
// unless `recycle` is false (a test that opened a definition's frame keeps it).
ParseResult parseCommand(const std::string& text, const char* source = "t.vm", bool recycle = true);
// The expression of a one-statement command: the operand of its command-list node, unwrapped
// from a display or ans wrapper.
const PcNode* commandExpr(const PcNode* head);

// The treeText of a one-statement command, or its error (ParseResult::text()).
std::string parsedTree(const std::string& text);
// A command and the tree text it is to parse to.
struct TreeCase {
  std::string text;
  std::string tree;
};
// Expects each command to parse to its tree text, naming the command on a mismatch.
void expectTrees(const std::vector<TreeCase>& cases);

// Pushes the text as a script source of the given name, to be read next.
void pushScript(const std::string& text, const char* name);

// The tokens of the text read from a script, up to the first statement end.
Token* lexTokens(const std::string& text);

// Pops every script pushed by the helpers and recycles the compile state.
void resetParseState();

// Real-valued stand-ins for the routines that parse-time folding of matrix literals runs (the
// literal and the two matrix builders); installed for the fixture's lifetime.
class FoldingKernels {
 public:
  FoldingKernels();
  ~FoldingKernels();
  FoldingKernels(const FoldingKernels&) = delete;
  FoldingKernels& operator=(const FoldingKernels&) = delete;

 private:
  struct Saved;
  Saved* saved_;
};

// Distinct stand-ins for the variant routines, so that a test can tell which one a node got.
class VariantMarks {
 public:
  VariantMarks();
  ~VariantMarks();
  VariantMarks(const VariantMarks&) = delete;
  VariantMarks& operator=(const VariantMarks&) = delete;
  // The variant index of a node's routine, or -1 when it is none of them; a test failure
  // when the variant list does not name the node's opcode for that routine.
  static int of(const PcNode* node);

 private:
  struct Saved;
  Saved* saved_;
};
