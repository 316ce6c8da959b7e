// Atoms: single tokens as nodes (literals, names, groups, definitions), shell-command lines and loop heads.
#include "frontend/atoms.h"
#include <cmath>
#include <cstring>
#include <string>
#include "frontend/globals.h"
#include "frontend/index.h"
#include "frontend/input.h"
#include "frontend/keywords.h"
#include "frontend/literals.h"
#include "frontend/parse_errors.h"
#include "frontend/parser.h"
#include "frontend/scopes.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/mpfconv.h"
#include "values/pools.h"
#include "values/regex.h"
#include "values/vector.h"

namespace {
// Turns single tokens into tree nodes, with processTokenAtom choosing the builder by token kind.
// Literals become nodes around a value, names become nodes holding an index, and groups go back to
// the list, matrix and structure parsers. Definitions and regular expressions are handed to hooks
// in parseServices, any of which may be null. Shell-command lines and loop heads are built on top
// of the same atoms. Errors leave through parseFail, which does not return, so no caller checks
// for a failed node.
uint32_t lineOf(const Token* t) { return static_cast<uint32_t>(t->line); }

// Being noreturn, it can end a switch branch or guard a missing hook without a return statement
// after it.
[[noreturn]] void unexpectedToken(const Token* t) {
  parseFail(t->line, "unexpected token1 '%s', type=%d, NA=%d", tok2str(t), static_cast<int>(t->kind),
            2147483647);
}

// A null f stands for a missing compile hook as well as for a pattern the hook refused; both end
// in the same error.
PcNode* builtinValueNode(Bfunc* f, const Token* t) {
  if (!f) parseFail(t->line, "regular expression compile failed");
  return newMatPcNode(newBfMat(f), lineOf(t));
}

// "pattern/options", or "pattern/" without options.
PcNode* regexpAtom(const Token* t) {
  std::string text = t->value.text;
  std::string pattern = text, options;
  // Searching from the end lets the pattern itself contain slashes: "a/b/i" gives pattern "a/b"
  // and options "i".
  size_t slash = text.rfind('/');
  if (slash != std::string::npos) {
    pattern = text.substr(0, slash);
    options = text.substr(slash + 1);
  }
  Bfunc* f = parseServices.regexpMaintainer
                 ? parseServices.regexpMaintainer(pattern.c_str(), options.c_str())
                 : nullptr;
  return builtinValueNode(f, t);
}

// "pattern/replacement/options": the first slash is the first one not escaped, the last
// slash the last one; escaped slashes of the replacement lose their backslash.
PcNode* regsubAtom(const Token* t) {
  const char* text = t->value.text;
  int first = flocateSlash(text);
  int last = blocateSlash(text);
  std::string all = text;
  // Two distinct slashes are required. In "a/b/g" they are at 1 and 3, giving pattern "a",
  // replacement "b" and options "g"; with a single slash both searches meet at one index and the
  // token is refused.
  if (first >= static_cast<int>(all.size()) || last <= first)
    parseFail(t->line, "regular expression compile failed");
  std::string pattern = all.substr(0, static_cast<size_t>(first));
  std::string options = all.substr(static_cast<size_t>(last) + 1);
  Value* replacement = xstringCut_rexsub_substr(text, first + 1, last - 1);
  Bfunc* f = parseServices.regsubMaintainer
                 ? parseServices.regsubMaintainer(pattern.c_str(), strData(replacement), options.c_str())
                 : nullptr;
  // Released only after the compile call, which reads the replacement's characters through
  // strData.
  releaseMat(replacement);
  return builtinValueNode(f, t);
}

// The 1 by 1 value is allocated first and the digits are converted straight into its only element,
// so the number does not pass through a double and lose digits.
PcNode* bigIntAtom(const Token* t) {
  Value* m = allocBigIntMat(1, 1);
  string_to_long_int(t->value.text, static_cast<BigInt**>(m->xdata)[0]);
  return newMatPcNode(m, lineOf(t));
}

PcNode* mpfAtom(const Token* t) {
  Value* m = allocMpfMat(1, 1);
  string_to_mpf(t->value.text, static_cast<Mpf**>(m->xdata)[0]);
  return newMatPcNode(m, lineOf(t));
}

// The order of the lookups is the shadowing rule: frame variable, parameter, global, builtin, then
// shell command, and the first match wins. A missing hook counts as no match. Each node carries
// the index found, which has meaning only together with its opcode.
PcNode* nameAtom(Token* t) {
  int symbol = t->value.symbol;
  uint32_t line = lineOf(t);
  int slot = findVarIndex(symbol);
  if (slot != NO_INDEX) return newPcNode(OP_VAR, static_cast<uint32_t>(slot), 0, line);
  int p = parseServices.findParameter ? parseServices.findParameter(t) : NO_INDEX;
  if (p != NO_INDEX) return newPcNode(OP_PARAM, static_cast<uint32_t>(p), 0, line);
  int g = findGv(symbol);
  if (g != NO_INDEX) return newPcNode(OP_GVAR, static_cast<uint32_t>(g), 0, line);
  int b = parseServices.findBuiltin ? parseServices.findBuiltin(symbol) : NO_INDEX;
  if (b != NO_INDEX) return newPcNode(OP_BUILTIN, static_cast<uint32_t>(b), 0, line);
  int command = parseServices.findSyscmd ? parseServices.findSyscmd(getSymbolName(symbol)) : NO_INDEX;
  if (command != NO_INDEX) return newPcNode(OP_SYSCMD, static_cast<uint32_t>(command), 0, line);
  parseFail(t->line, "symbol \"%s\" not defined", getSymbolName(symbol));
}

// The reader returns the record and hands back up to three trees through the pointers, which stay
// null where it sets none.
PcNode* functionAtom(Token* t) {
  if (!parseServices.readmap) unexpectedToken(t);
  PcNode *params = nullptr, *outputs = nullptr, *inputs = nullptr;
  FuncRec* rec = parseServices.readmap(t->value.inst, &params, &outputs, &inputs);
  return closureNode(rec, params, outputs, inputs, lineOf(t));
}

PcNode* automatonAtom(Token* t) {
  if (!parseServices.readproc) unexpectedToken(t);
  PcNode* stateUpdate = nullptr;
  Value* automaton = parseServices.readproc(t->value.inst, &stateUpdate);
  uint32_t line = lineOf(t);
  PcNode* n = newPcNode(OP_PROC_CLOSURE, NO_VALUE, 2, line);
  // Stays null when the reader supplies no state update.
  n->operands[0] = stateUpdate;
  n->operands[1] = newMatPcNode(automaton, line);
  return n;
}

PcNode* classAtom(PcNode* (*reader)(InstNode*), Token* t) {
  if (!reader) unexpectedToken(t);
  return reader(t->value.inst);
}

// Fractions are cut toward zero, so 3.9 gives 3 and -3.9 gives -3. The range is tested before the
// cast because converting an out-of-range double is undefined; such values, and NaN, which fails
// both comparisons, become INT32_MIN.
PcNode* newZNumNode(double x, uint32_t line) {
  double t = std::trunc(x);
  int32_t v = (t >= -2147483648.0 && t <= 2147483647.0) ? static_cast<int32_t>(t) : INT32_MIN;
  return newMatPcNode(newIntScalarMat(v), line);
}

// Goes through 16 bits and keeps the low byte, so values wrap: 300 gives 44 and -1 gives 255.
// Outside the 16-bit range the substitute INT16_MIN has a zero low byte, so 40000 gives 0.
PcNode* newBNumNode(double x, uint32_t line) {
  double t = std::trunc(x);
  int16_t v = (t >= -32768.0 && t <= 32767.0) ? static_cast<int16_t>(t) : INT16_MIN;
  return newMatPcNode(newByteScalarMat(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xff)), line);
}
}  // namespace

PcNode* processTokenAtom(Token* t) {
  uint32_t line = lineOf(t);
  switch (t->kind) {
    case TK_NUMBER: return newNumNode(t->value.num, line);
    case TK_INTNUM: return newZNumNode(t->value.num, line);
    case TK_BYTENUM: return newBNumNode(t->value.num, line);
    case TK_IMAG: return newMatPcNode(newCompScalarMat(0, t->value.num), line);
    case TK_BIGINT: return bigIntAtom(t);
    case TK_MPF: return mpfAtom(t);
    case TK_STRING: return newMatPcNode(newStrMatCopy(t->value.text), line);
    case TK_COLON: return newMatPcNode(theRng0Mat(), line);
    case TK_REGEX: return regexpAtom(t);
    case TK_SUBST: return regsubAtom(t);
    case TK_DOLLAR: {
      // '$' has a meaning only while an enclosing reference has put its limit on the stack.
      PcNode* limit = topRefStack();
      if (!limit) parseFail(t->line, "unexpected token '$'");
      return limit;
    }
    case TK_IDENT: return nameAtom(t);
    case TK_PAREN_GROUP: return parseList(t->value.first, line);
    case TK_BRACKET_GROUP: return parseMat(t->value.first, line);
    case TK_BRACE_GROUP: return parseStruct(t->value.first, line);
    case TK_FUNCDEF: return functionAtom(t);
    case TK_CLASSDEF: return classAtom(parseServices.readClass, t);
    case TK_CLUBDEF: return classAtom(parseServices.readConditional, t);
    case TK_PROCDEF: return automatonAtom(t);
    case TK_PARENT: return newPcNode(OP_PARENT, NO_VALUE, 0, line);
    case TK_THIS: return newPcNode(OP_THIS, NO_VALUE, 0, line);
    case TK_GLOBAL: parseFail(t->line, "unexpected keyword 'global'");
    case TK_BUILTIN: parseFail(t->line, "unexpected keyword 'builtin'");
    default: unexpectedToken(t);
  }
}

PcNode* newNumNode(double x, uint32_t line) {
  Value* m = x == 0 ? theFalseMat() : x == 1 ? theTrueMat() : newRealScalarMat(x);
  return newMatPcNode(m, line);
}

// Requires at least count tokens linked from first, since the walk does not test for the end of
// the list. A null first is valid only with count 0, and the line then comes from the reader's
// position.
PcNode* processSyscmd(int command, int count, Token* first) {
  PcNode* n = newPcNode(OP_SYSCMD, static_cast<uint32_t>(command), static_cast<uint32_t>(count),
                        first ? lineOf(first) : static_cast<uint32_t>(getCurrLineNum()));
  Token* t = first;
  for (int i = 0; i < count; ++i, t = t->next) n->operands[i] = processTokenAtom(t);
  return n;
}

// Accepts either a single token, taken as an ordinary atom, or the form "i = 1 : 10". The second
// yields an OP_ASGN node with the counter's slot as its value and the range as its one operand.
PcNode* parseForLoopHead(Token* tokens) {
  if (!tokens) parseFail(getCurrLineNum(), "empty loop header");
  int line = tokens->line;
  if (!tokens->next) return processTokenAtom(tokens);
  Token *left, *right;
  uint32_t opcode = splitTokenList(tokens, &left, &right);
  if (!left || !right) parseFail(line, "loop header not starting with identifier");
  if (opcode != OP_ASGN) parseFail(line, "loop counter expression missing '='");
  if (left->kind != TK_IDENT) parseFail(line, "loop counter not a variable");
  int slot = getLoopCounterIndex(left->value.symbol, line);
  // A range needs a colon and bounds, so a lone token after '=' is refused before any split is
  // tried.
  if (!right->next) parseFail(line, "loop counter range invalid");
  Token *from, *to;
  if (splitTokenList(right, &from, &to) != OP_COLON)
    parseFail(line, "loop counter expression missing ':'");
  PcNode* range = makeNode(OP_COLON, from, to);
  PcNode* head = newPcNode(OP_ASGN, static_cast<uint32_t>(slot), 1, static_cast<uint32_t>(line));
  head->operands[0] = range;
  return head;
}
