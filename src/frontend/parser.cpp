// The expression parser: splits token lists at their loosest operator and builds node trees.
#include "frontend/parse_errors.h"
#include "frontend/parser.h"
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include "frontend/parser_state.h"
#include "values/builtin_record.h"
#include "frontend/routines.h"
#include "frontend/atoms.h"
#include "frontend/globals.h"
#include "frontend/index.h"
#include "frontend/input.h"
#include "frontend/keywords.h"
#include "frontend/literals.h"
#include "frontend/operators.h"
#include "frontend/scopes.h"
#include "frontend/start_tables.h"
#include "core/fold_guard.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "core/exits.h"
#include "values/clone.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/records.h"
#include "values/setmember.h"
#include "values/vector.h"

ParseServices parseServices = {};

namespace {
int lineOf(const Token* t) { return t ? t->line : getCurrLineNum(); }
uint32_t uline(const Token* t) { return static_cast<uint32_t>(lineOf(t)); }

bool isGroup(uint32_t kind) {
  return kind == TK_PAREN_GROUP || kind == TK_BRACKET_GROUP || kind == TK_BRACE_GROUP;
}

int tokenCount(const Token* t) {
  int n = 0;
  for (; t; t = t->next) ++n;
  return n;
}

// The global index of the builtin function of that name, or NO_INDEX: builtins are globals
// holding their builtin-function value.
int builtinFunctionIndex(int symbol) {
  int g = findGv(symbol);
  if (g == NO_INDEX) return NO_INDEX;
  Value* v = getGv(g);
  if (v->l2type != L2_BFUNC || !v->xdata) return NO_INDEX;
  return static_cast<Bfunc*>(v->xdata)->name == symbol ? g : NO_INDEX;
}

bool isName(const Token* t) { return t && t->kind == TK_IDENT; }
bool isLoneName(const Token* t) { return isName(t) && !t->next; }
const char* nameOf(const Token* t) { return getSymbolName(t->value.symbol); }

// A "+" or "-" right after a token that cannot end an operand is a sign: it belongs to the
// operand after it and never splits the list. Tokens that can end an operand: operands,
// bracket groups and the operators that may stand after one (transpose, ++, --, >>).
bool endsOperand(const Token* t) {
  uint32_t op = getTokOpr(t->kind);
  return op == OP_OPERAND || op == OP_NO_OPR || isGroup(t->kind) || op == OP_TRANSPOSE ||
         op == OP_PRE_INC || op == OP_PRE_DEC || op == OP_TAKE_ADDR;
}

PcNode* binaryNode(uint32_t opcode, PcNode* a, PcNode* b, uint32_t line) {
  PcNode* n = newPcNode(opcode, NO_VALUE, 2, line);
  n->operands[0] = a;
  n->operands[1] = b;
  return n;
}

PcNode* unaryNode(uint32_t opcode, PcNode* a, uint32_t line) {
  PcNode* n = newPcNode(opcode, NO_VALUE, 1, line);
  n->operands[0] = a;
  return n;
}

bool isVarOn(const PcNode* n, uint32_t slot) { return n->opcode == OP_VAR && n->value == slot; }
bool isMds(const PcNode* n) { return n->opcode == OP_LITERAL && n->literal->l2type == L2_REAL_SCALAR; }
bool isFieldAccess(const PcNode* n) {
  return n->opcode == OP_FIELD || n->opcode == OP_FORCED_FIELD || n->opcode == OP_PAR_FIELD;
}

// The right operand of a written product, as the argument list of a call: calling a value
// that is no function multiplies it by its arguments, and a product applies a function on its
// left, so a * b is a applied to (b). The routines over a product find its right operand so
// (the scalar trees tell a written product by it) and messages and listings print it so,
// a*(b); a list of one item evaluates to that item, so the value is the same.
PcNode* asArgumentList(PcNode* b) {
  if (b->opcode == OP_LIST) return b;
  PcNode* list = unaryNode(OP_LIST, b, b->line);
  list->value = 1;  // one column, as the list literal (b) would have
  return list;
}

// Arithmetic on operands whose kinds are known now: fold, or pick the direct routine.
PcNode* arithmeticNode(uint32_t opcode, PcNode* a, PcNode* b, uint32_t line) {
  PcNode* n = binaryNode(opcode, a, b, line);
  setOpr(n, opcode);
  // Two real numbers multiply now; other literal products keep their runtime routine.
  if (opcode == OP_MUL && isMds(a) && isMds(b) && parseServices.fold.product)
    if (Value* v = foldOrNull([&] { return parseServices.fold.product(a->literal, b->literal, n); }))
      return newMatPcNode(v, line);
  if (opcode == OP_MUL) {
    n->operands[1] = asArgumentList(b);
    n->fn = pcVariantOprn[VR_getTreeQProd];
    return n;
  }
  if (opcode != OP_ADD && opcode != OP_SUB && opcode != OP_DIV) return n;
  auto* fold = opcode == OP_ADD   ? parseServices.fold.sum
               : opcode == OP_SUB ? parseServices.fold.sub
                                  : parseServices.fold.slash;
  if (a->opcode == OP_LITERAL && b->opcode == OP_LITERAL && fold)
    if (Value* v = foldOrNull([&] { return fold(a->literal, b->literal, n); })) return newMatPcNode(v, line);
  static const VariantOprn kVariants[3][3] = {
      {VR_getTreeSum_VDS_VDS, VR_getTreeSum_VDS_MDS, VR_getTreeSum_MDS_VDS},
      {VR_getTreeSub_VDS_VDS, VR_getTreeSub_VDS_MDS, VR_getTreeSub_MDS_VDS},
      {VR_getTreeSlash_VDS_VDS, VR_getTreeSlash_VDS_MDS, VR_getTreeSlash_MDS_VDS}};
  int row = opcode == OP_ADD ? 0 : opcode == OP_SUB ? 1 : 2;
  bool vdsA = is_ds_var_node(a), vdsB = is_ds_var_node(b);
  if (vdsA && vdsB) n->fn = pcVariantOprn[kVariants[row][0]];
  else if (vdsA && isMds(b)) n->fn = pcVariantOprn[kVariants[row][1]];
  else if (isMds(a) && vdsB) n->fn = pcVariantOprn[kVariants[row][2]];
  else if (opcode != OP_DIV && (!isStoringStatement(a->opcode) || !isStoringStatement(b->opcode)))
    n->fn = pcVariantOprn[opcode == OP_ADD ? VR_getTreeQSum : VR_getTreeQSub];
  return n;
}

bool isTextLiteral(const PcNode* n) { return n->opcode == OP_LITERAL && n->literal->l2type == L2_STRING; }

// A text as the sum of two texts reads it: up to its first NUL.
std::string_view literalText(const PcNode* n) {
  Value* m = n->literal;
  return m->len ? std::string_view(strData(m), std::strlen(strData(m))) : std::string_view();
}

bool isScalarTreeRoot(const PcNode* n) { return isScalarTreeRoutine(n->fn); }

// An operand a tree over real scalars may hold: a variable, a real-scalar literal, such a
// tree, an element of a variable read by such operands (x[i], x[i, j]), a field of a variable
// (x.f), an entry of a variable under a variable or a literal (T@k), a global (read as it stands
// at each run: a function's state kept between calls), or the one-item argument list a product
// puts around its right operand.
bool scalarTreeOperand(const PcNode* n) {
  if (n->opcode == OP_LIST) return n->noperands == 1 && scalarTreeOperand(n->operands[0]);
  if ((n->opcode == OP_REF || n->opcode == OP_REF2) && n->noperands == 2 &&
      n->operands[0]->opcode == OP_VAR) {
    const PcNode* index = n->operands[1];
    if (n->opcode == OP_REF) return scalarTreeOperand(index);
    return index->noperands == 2 && scalarTreeOperand(index->operands[0]) &&
           scalarTreeOperand(index->operands[1]);
  }
  return n->opcode == OP_VAR || isMds(n) || isScalarTreeRoot(n) || isVariableField(n) || isVariableEntry(n) ||
         (n->opcode == OP_GVAR && n->noperands == 0 && n->fn == pcOprn[OP_GVAR]);
}

// Arithmetic whose operands all stand for real scalars at run time is done in doubles by one
// routine; the inner nodes keep theirs (that one or a pair routine of the real-scalar class),
// so a part taken out of the tree still runs that way. One operand may be a call of length,
// nrows or ncols of a variable: its integer with a real number gives a real number (two
// integers stay integers).
PcNode* scalarArithmeticNode(uint32_t opcode, PcNode* a, PcNode* b, uint32_t line) {
  PcNode* n = arithmeticNode(opcode, a, b, line);
  if (n->opcode != opcode || n->noperands != 2 || isScalarTreeRoot(n)) return n;
  // length(T@k) reads the entry where it lies too (readMeasureCall).
  bool measureA = measureCall(n->operands[0]) >= 0 || entryMeasureCall(n->operands[0]) >= 0;
  bool measureB = measureCall(n->operands[1]) >= 0 || entryMeasureCall(n->operands[1]) >= 0;
  if ((measureA || scalarTreeOperand(n->operands[0])) && (measureB || scalarTreeOperand(n->operands[1])) &&
      !(measureA && measureB))
    n->fn = pcVariantOprn[VR_getTreeScalarExpr];
  return n;
}

PcNode* operatorOnNodes(uint32_t opcode, PcNode* a, PcNode* b, uint32_t line) {
  if (opcode == OP_ADD || opcode == OP_SUB || opcode == OP_DIV || opcode == OP_MUL || opcode == OP_MOD)
    return scalarArithmeticNode(opcode, a, b, line);
  PcNode* n = binaryNode(opcode, a, b, line);
  setOpr(n, opcode);
  return n;
}

// A literal's value negated now: in place when the node alone holds it, else replaced by a
// negated copy (the literals 1 and 0 are shared values that must not change).
void negateLiteral(PcNode* literal, PcNode* node) {
  Value* v = literal->literal;
  Value* negated;
  if (isShared(v)) {
    negated = recordHooks.negate(v, node);
    linkMat(negated);
    ucReleaseMat(v);
  } else {
    dropHold(v);  // held by this node only: negateMat may work in place
    try {
      negated = negateMat(v, node);
    } catch (...) {
      v->status += MAT_LINK;
      throw;
    }
    if (negated != v) releaseMat(v);
    linkMat(negated);
  }
  literal->literal = negated;
}

// ---- "." ----

// "builtin.name" and "builtin name": the registered builtin, whatever the name now holds.
PcNode* builtinByName(Token* keyword, Token* name) {
  int line = lineOf(keyword);
  int b = parseServices.findBuiltin ? parseServices.findBuiltin(name->value.symbol) : NO_INDEX;
  if (b == NO_INDEX) parseFail(line, "built-in name '%s' undefined", nameOf(name));
  return newPcNode(OP_BUILTIN, static_cast<uint32_t>(b), 0, uline(keyword));
}

PcNode* fieldNode(Token* left, Token* right) {
  int line = lineOf(left);
  if (right->next || !isName(right)) {
    if (right->kind == TK_PAREN_GROUP) parseFail(line, "field name %s is  par", tok2str(right));
    parseFail(line, "field name %s not an identifier", tok2str(right));
  }
  int symbol = right->value.symbol;
  if (isLoneToken(left, TK_GLOBAL)) {
    int g = findGv(symbol);
    if (g == NO_INDEX) parseFail(line, "global name '%s' undefined", nameOf(right));
    return newPcNode(OP_GVAR, static_cast<uint32_t>(g), 0, uline(left));
  }
  if (isLoneToken(left, TK_BUILTIN)) return builtinByName(left, right);
  PcNode* object = parseTokenList(left);
  if (object->opcode == OP_THIS) {
    int p = parseServices.findAnyParameter ? parseServices.findAnyParameter(right) : NO_INDEX;
    if (p == NO_INDEX) parseFail(line, "parameter not found");
    return newPcNode(OP_PARAM, static_cast<uint32_t>(p), 0, uline(left));
  }
  uint32_t opcode = object->opcode == OP_DCOLON   ? OP_FORCED_FIELD
                    : object->opcode == OP_PARENT ? OP_PAR_FIELD
                                                  : OP_FIELD;
  PcNode* n = newPcNode(opcode, static_cast<uint32_t>(findFieldIndex(symbol)), 1, uline(left));
  n->operands[0] = object;
  return n;
}

// ---- "to" ----

// One end of an interval; *open is set when the end carries its dangling open mark.
PcNode* intervalEnd(Token* part, uint32_t mark, bool* open) {
  *open = false;
  if (!part->next) return processTokenAtom(part);
  Token *l, *r;
  uint32_t op = splitTokenList(part, &l, &r);
  if (op == mark && l && !r) {
    *open = true;
    return parseTokenList(l);
  }
  return makeNode(op, l, r);
}

PcNode* intervalNode(Token* left, Token* right) {
  bool leftOpen, rightOpen;
  uint32_t line = uline(left);
  PcNode* lo = intervalEnd(left, OP_ADD, &leftOpen);
  PcNode* hi = intervalEnd(right, OP_SUB, &rightOpen);
  uint32_t value = leftOpen ? (rightOpen ? 0 : 1) : (rightOpen ? 2 : 3);
  PcNode* n = binaryNode(OP_INTERVAL, lo, hi, line);
  n->value = value;
  return n;
}

// ---- calls ----

uint32_t countedCall(uint32_t base, uint32_t n) { return base + (n < 4 ? n : 4); }

bool isPortCall(const Token* left, int symbol) {
  return left && left->kind == TK_THIS && left->next && left->next->kind == TK_DOT &&
         isName(left->next->next) && !left->next->next->next &&
         left->next->next->value.symbol == symbol;
}

PcNode* selfCall(PcNode* self, Token* inner, uint32_t line) {
  if (parserState().progstkdepth == 0) parseFail(static_cast<int>(line), "using keyword 'this' outside function");
  PcNode* args = parseArgList(self, inner, line);
  uint32_t n = args->noperands;
  int nin = parserState().topProgramFrame->nin;
  bool fits = n == 0   ? nin == 0
              : n == 1 ? nin != 0
              : n == 2 ? (nin == 2 || nin == 1)
              : n == 3 ? (nin == 3 || nin == 1)
                       : nin == static_cast<int>(n);
  if (!fits) parseFail(static_cast<int>(line), "wrong number of arguments calling 'this'");
  setOpr(args, countedCall(OP_SELF_CALL_0, n));
  return args;
}

PcNode* partialCall(Token* name, Token* inner, int holes, uint32_t line) {
  PcNode* f = processTokenAtom(name);
  PcNode* args = parseArgList(f, inner, line);
  uint32_t n = args->noperands;
  if (static_cast<uint32_t>(holes) >= n) return f;
  Value* positions = newIntMat(static_cast<uint32_t>(holes), 1);
  uint32_t k = 0;
  for (uint32_t i = 0; i < n; ++i)
    if (args->operands[i]->opcode == OP_OPERAND) intData(positions)[k++] = static_cast<int32_t>(i);
  PcNode* call = newPcNode(OP_PARTIAL_CALL, static_cast<uint32_t>(holes), 3, line);
  call->operands[0] = f;
  call->operands[1] = args;
  call->operands[2] = newMatPcNode(positions, line);
  return call;
}

PcNode* namedCall(Token* name, Token* group) {
  Token* inner = group->value.first;
  uint32_t line = uline(name);
  int symbol = name->value.symbol;
  int holes = countHoles(inner, TK_COMMA);
  if (holes > 0) return partialCall(name, inner, holes, line);
  int slot = findVarIndex(symbol);
  if (slot != NO_INDEX) {
    PcNode* f = newPcNode(OP_VAR, static_cast<uint32_t>(slot), 0, line);
    PcNode* args = parseArgList(f, inner, line);
    setOpr(args, countedCall(OP_VAR_CALL_0, args->noperands));
    args->value = static_cast<uint32_t>(slot);
    return args;
  }
  int bf = builtinFunctionIndex(symbol);
  if (bf != NO_INDEX) return getBFCallNode(bf, name, group);
  int g = findGv(symbol);
  if (g != NO_INDEX) {
    PcNode* f = newPcNode(OP_GVAR, static_cast<uint32_t>(g), 0, line);
    PcNode* args = parseArgList(f, inner, line);
    setOpr(args, countedCall(OP_GV_CALL_0, args->noperands));
    args->value = static_cast<uint32_t>(g);
    return args;
  }
  int p = parseServices.findParameter ? parseServices.findParameter(name) : NO_INDEX;
  if (p != NO_INDEX) {
    PcNode* param = newPcNode(OP_PARAM, static_cast<uint32_t>(p), 0, line);
    PcNode* product = binaryNode(OP_MUL, param, parseArgList(param, inner, line), line);
    return product;
  }
  parseFail(lineOf(name), "name '%s' undefined", nameOf(name));
}

// A call's argument group keeps a group it holds alone (the lexer does not fold ((x)) there);
// the calls other than member calls read it folded, as they always have.
Token* foldedArgs(Token* group) {
  Token* inner = group->value.first;
  return inner && inner->kind == TK_PAREN_GROUP && !inner->next ? inner : group;
}

PcNode* callNode(Token* left, Token* whole) {
  // A built-in method takes its arguments as written: st.push((1, 2)) pushes one list.
  Token* group = foldedArgs(whole);
  Token* inner = group->value.first;
  uint32_t line = uline(left);
  bool get = isPortCall(left, startTables().SYMBOL_INDEX_GET), put = isPortCall(left, startTables().SYMBOL_INDEX_PUT);
  if (get || put) {
    int n = countParts(inner, TK_COMMA);
    if ((get && n < 2) || (put && (n == 1 || n == 2))) {
      PcNode* self = newPcNode(OP_THIS, NO_VALUE, 0, line);
      return binaryNode(get ? OP_PROC_RECV : OP_PROC_SEND, self, parseArgList(self, inner, line), line);
    }
  }
  if (uint32_t k; defaultArgNumber(inner, &k)) return defaultArgNode(parseTokenList(left), k, line);
  if (isStarredGroup(inner)) {
    PcNode* function = parseTokenList(left);
    return defaultArgNodeOf(function, parseTokenList(inner->next), line);
  }
  if (isLoneName(left)) return namedCall(left, group);
  PcNode* object = parseTokenList(left);
  if (isFieldAccess(object)) {
    PcNode* args = parseArgList(object, whole->value.first, line);
    PcNode* call = binaryNode(countedCall(OP_MBF_CALL_0, args->noperands), object, args, line);
    // x.run() and x.output() of a variable: the step of an automaton and the item it put, each
    // pass of a loop that steps a list of them.
    if (args->noperands == 0 && object->opcode == OP_FIELD && object->noperands == 1 &&
        object->operands[0]->opcode == OP_VAR) {
      const int field = static_cast<int>(object->value);
      if (field == startTables().FIELD_INDEX_RUN) call->fn = pcVariantOprn[VR_doVarRunCall];
      else if (field == startTables().FIELD_INDEX_OUTPUT) call->fn = pcVariantOprn[VR_doVarOutputCall];
    }
    return call;
  }
  if (object->opcode == OP_THIS) return selfCall(object, inner, line);
  // An expression followed by a parenthesised group multiplies by it.
  return binaryNode(OP_MUL, object, processTokenAtom(group), line);
}

PcNode* namedArgCall(Token* left, Token* group) {
  Token* inner = group->value.first;
  uint32_t line = uline(left);
  if (isLoneName(left)) {
    PcNode* f = processTokenAtom(left);
    return binaryNode(OP_NP_CALL, f, parseNpArgs(inner, uline(group)), line);
  }
  std::string text = tokenListText(left);
  PcNode* object = parseTokenList(left);
  if (!isFieldAccess(object)) parseFail(lineOf(left), "unable to parse '%s{}'", text.c_str());
  return binaryNode(OP_MBF_CALL_NP, object, parseNpArgs(inner, uline(group)), line);
}

PcNode* oneLineFunction(Token* left, Token* right) {
  if (!parseServices.readOneLineMap) parseFail(lineOf(left), "'%s' undefined as binary operator", "->");
  PcNode *params = nullptr, *outputs = nullptr, *inputs = nullptr;
  FuncRec* rec = parseServices.readOneLineMap(left, right, &params, &outputs, &inputs);
  return closureNode(rec, params, outputs, inputs, uline(left));
}

// ---- assignments ----

// x = e on a plain variable: in place when no domain test is needed, else with the test.
PcNode* plainAssignment(int slot, PcNode* value, uint32_t line) {
  CtVar* target = getCtVar(slot);
  bool counter = value->opcode == OP_VAR && isprotected(static_cast<int>(value->value));
  bool noCheck = target->kind == CTV_NO_DOMAIN || target->kind == CTV_RUN_NO_DOMAIN;
  if (counter && getCtVar(static_cast<int>(value->value))->domain == target->domain) noCheck = true;
  if (value->opcode == OP_LITERAL &&
      (target->kind == CTV_CONST_BOTH || target->kind == CTV_CONST_DOMAIN) &&
      memberNow(value->literal, target->domain, value))
    noCheck = true;
  value = copyIfCounter(value);
  uint32_t s = static_cast<uint32_t>(slot);
  PcNode* n = newPcNode(OP_ASGN, s, 1, line);
  if (!noCheck) {
    n->operands[0] = value;
    // Every real scalar lies in the real-scalar class: no test is needed for one.
    bool realClass = isDsSlot(s) && isScalarTreeRoot(value);
    n->fn = pcVariantOprn[realClass ? VR_doVarAsgnScalarExpr_D : VR_doVarAsgnChkDomain];
    return n;
  }
  uint32_t opcode = OP_ASGN;
  PcNode* operand = value;
  // x = e + x stays an assignment: + joins texts and lists, where x += e would put e behind x.
  if (value->opcode == OP_ADD && isVarOn(value->operands[0], s)) {
    opcode = OP_ADD_ASGN;
    operand = value->operands[1];
  } else if (value->opcode == OP_MUL && isVarOn(value->operands[0], s)) {
    opcode = OP_MUL_ASGN;
    operand = value->operands[1];
  } else if (value->opcode == OP_SUB && isVarOn(value->operands[0], s)) {
    opcode = OP_SUB_ASGN;
    operand = value->operands[1];
  } else if (value->opcode == OP_DIV && isVarOn(value->operands[0], s)) {
    opcode = OP_DVD_ASGN;
    operand = value->operands[1];
  }
  n->operands[0] = operand;
  setOpr(n, opcode);
  if (opcode == OP_ASGN && isScalarTreeRoot(operand)) n->fn = pcVariantOprn[VR_doVarAsgnScalarExpr];
  else if (opcode == OP_ASGN && operand->opcode == OP_VAR && operand->fn == pcOprn[OP_VAR])
    n->fn = pcVariantOprn[VR_doVarAsgnVar];
  return n;
}

PcNode* declaration(int symbol, PcNode* inNode, uint32_t line) {
  int slot = cFindVarIndexWithDomain(symbol, inNode);
  PcNode* n = newPcNode(OP_ASGN, static_cast<uint32_t>(slot), 1, line);
  inNode->operands[0] = copyIfCounter(inNode->operands[0]);
  n->operands[0] = inNode;
  CtVar* v = getCtVar(slot);
  VariantOprn routine = VR_initVarDomain_VV;
  if (parserState().progstkdepth > 0 && parserState().topProgramFrame->kind != 'P') {
    switch (v->kind) {
      case CTV_CONST_BOTH:
        // The form without a test is only for a default already known to lie in the domain.
        if (memberNow(v->dflt, v->domain, inNode)) routine = VR_initVarDomain_CC;
        break;
      case CTV_CONST_DOMAIN: routine = VR_initVarDomain_VC; break;
      case CTV_CONST_DEFAULT: routine = VR_initVarDomain_CV; break;
      default: break;
    }
  }
  n->fn = pcVariantOprn[routine];
  return n;
}

[[noreturn]] void protectedTarget(int line, int symbol) {
  parseFail(line, "attempt to change protected variable '%s'", getSymbolName(symbol));
}

// The value of an increment or compound assignment of target: the operator on the target's
// value and the operand as written, done in doubles when the target is a field or an entry of
// a variable and the operand stands for a real scalar.
PcNode* updatedValue(uint32_t opcode, PcNode* target, PcNode* operand, uint32_t line) {
  PcNode* op = binaryNode(opcode, target, operand, line);
  setOpr(op, opcode);
  bool arithmetic = opcode == OP_ADD || opcode == OP_SUB || opcode == OP_MUL || opcode == OP_DIV;
  if (arithmetic && (isVariableField(target) || isVariableEntry(target)) && operand->opcode != OP_LIST &&
      scalarTreeOperand(operand))
    op->fn = pcVariantOprn[VR_getTreeScalarExpr];
  return op;
}

// A target's assignment node once its operands are in: x.f = e and T@k = e of a variable x or
// T and e an operand a tree over real scalars may hold (a variable, a literal, an element, a
// field, an entry, such a tree) write in place when they can.
PcNode* assignmentRoutine(PcNode* n) {
  setAsgnOpr(n);
  const PcNode* value = n->operands[1];
  if (value->opcode == OP_LIST || !scalarTreeOperand(value)) return n;
  if (n->opcode == OP_FIELD_ASGN && isVariableField(n->operands[0])) n->fn = pcVariantOprn[VR_doFieldAsgnScalarExpr];
  if (n->opcode == OP_HASH_ASGN && isEntryOfVariable(n->operands[0])) n->fn = pcVariantOprn[VR_doHashAsgnScalarExpr];
  return n;
}

PcNode* incrementOf(PcNode* target, uint32_t opcode, uint32_t line) {
  PcNode* one = newNumNode(1, line);
  PcNode* sum = updatedValue(opcode == OP_PRE_INC ? OP_ADD : OP_SUB, target, one, line);
  PcNode* asgn = newPcNode(target->opcode, target->value, 2, line);
  asgn->operands[0] = target;
  asgn->operands[1] = sum;
  return assignmentRoutine(asgn);
}

PcNode* multiAssignment(PcNode* targets, PcNode* value, uint32_t line) {
  PcNode* n = newPcNode(OP_LVALUE_LIST, targets->value, 2, line);
  n->operands[0] = targets;
  n->operands[1] = value;
  bool list = value->opcode == OP_LIST || value->opcode == OP_VLIST || value->opcode == OP_SEQ;
  if (list) {
    uint32_t items = value->opcode == OP_VLIST ? value->noperands - 1 : value->noperands;
    if (items != targets->noperands)
      parseFail(static_cast<int>(line), "lhs and rhs in assignment have unequal number of items");
  }
  setAsgnOpr(n);
  if (list && targets->value == NO_VALUE) n->fn = pcVariantOprn[VR_doMultiVarAsgn_rhs_list];
  return n;
}

PcNode* assignmentNode(uint32_t opcode, Token* left, Token* right) {
  uint32_t line = uline(left);
  if (opcode == OP_ASGN && isLoneName(left)) {
    int symbol = left->value.symbol;
    int existing = findVarIndex(symbol);
    if (existing != NO_INDEX && isprotected(existing)) protectedTarget(lineOf(left), symbol);
    PcNode* value = parseTokenList(right);
    if (value->opcode == OP_IN) return declaration(symbol, value, line);
    return plainAssignment(cFindVarIndex(symbol), value, line);
  }
  PcNode* target = cGetLValueNode(left);
  // A list of targets takes only a plain assignment of several values.
  if (target->opcode == OP_LVALUE_LIST && opcode != OP_ASGN)
    parseFail(lineOf(left), "'%s' undefined as binary operator", opr2str(static_cast<int>(opcode)));
  if (opcode == OP_STORE_ADDR) {
    std::string text = tokenListText(right);
    PcNode* var = parseTokenList(right);
    if (var->opcode != OP_VAR)
      parseFail(lineOf(right), "attempt to take address of non-variable '%s'", text.c_str());
    setOpr(var, OP_TAKE_ADDR);
    if (target->opcode == OP_VAR) {
      PcNode* n = newPcNode(OP_VAR, target->value, 1, line);
      n->operands[0] = var;
      return setAsgnOpr(n);
    }
    PcNode* n = newPcNode(target->opcode, target->value, 2, line);
    n->operands[0] = target;
    n->operands[1] = var;
    return setAsgnOpr(n);
  }
  if (opcode != OP_ASGN) {
    PcNode* value = parseTokenList(right);
    if (target->opcode == OP_VAR && isPlainOrCompoundAssign(opcode)) {
      addPcCub(target, value);
      setOpr(target, opcode);
      return target;
    }
    uint32_t binary = cmpasgn2opr(opcode);
    if (target->opcode == OP_VAR) {
      PcNode* var = newPcNode(OP_VAR, target->value, 0, line);
      PcNode* op = binaryNode(binary, var, value, line);
      setOpr(op, binary);
      CtVar* v = getCtVar(static_cast<int>(target->value));
      PcNode* n = newPcNode(OP_ASGN, target->value, 1, line);
      n->operands[0] = op;
      // The result of x op e must still lie in x's domain.
      if (v->kind != CTV_NO_DOMAIN && v->kind != CTV_RUN_NO_DOMAIN)
        n->fn = pcVariantOprn[VR_doVarAsgnChkDomain];
      return n;
    }
    PcNode* n = newPcNode(target->opcode, NO_VALUE, 2, line);
    n->operands[0] = target;
    n->operands[1] = updatedValue(binary, target, value, line);
    return assignmentRoutine(n);
  }
  PcNode* value = copyIfCounter(parseTokenList(right));
  if (target->opcode == OP_LVALUE_LIST) return multiAssignment(target, value, line);
  if (target->opcode == OP_VAR) return plainAssignment(static_cast<int>(target->value), value, line);
  PcNode* n = newPcNode(target->opcode, target->value, 2, line);
  n->operands[0] = target;
  n->operands[1] = value;
  return assignmentRoutine(n);
}

// ---- postfix and prefix operators ----

PcNode* postfixNode(uint32_t opcode, Token* left) {
  uint32_t line = uline(left);
  switch (opcode) {
    case OP_PRE_INC:
    case OP_PRE_DEC: {
      PcNode* target = getLValueNode(left);
      if (target->opcode == OP_VAR) {
        setOpr(target, opcode == OP_PRE_INC ? OP_POST_INC : OP_POST_DEC);
        return target;
      }
      return unaryNode(OP_POST_INCDEC, incrementOf(target, opcode, line), line);
    }
    case OP_TAKE_ADDR: return unaryNode(OP_DEREF, parseTokenList(left), line);
    case OP_ADD:
    case OP_SUB: return parseTokenList(left);
    case OP_TRANSPOSE: return unaryNode(OP_TRANSPOSE, parseTokenList(left), line);
    default:
      parseFail(lineOf(left), "'%s' not a postfix unary operator", opr2str(static_cast<int>(opcode)));
  }
}

PcNode* prefixNode(uint32_t opcode, Token* right) {
  uint32_t line = uline(right);
  switch (opcode) {
    case OP_PRE_INC:
    case OP_PRE_DEC: {
      PcNode* target = getLValueNode(right);
      if (target->opcode == OP_VAR) {
        setOpr(target, opcode);
        return target;
      }
      return incrementOf(target, opcode, line);
    }
    case OP_TAKE_ADDR: {
      PcNode* var = parseTokenList(right);
      if (var->opcode != OP_VAR) parseFail(lineOf(right), "attempt to take address of non-variable");
      setOpr(var, OP_TAKE_ADDR);
      return var;
    }
    case OP_NOT:
    case OP_LIST_LENGTH: return unaryNode(opcode, parseTokenList(right), line);
    case OP_NEG: {
      PcNode* operand = parseTokenList(right);
      PcNode* neg = unaryNode(OP_NEG, operand, line);
      if (!isFoldableLiteral(operand)) return neg;
      negateLiteral(operand, neg);
      return operand;
    }
    case OP_UNARY_PLUS: return parseTokenList(right);
    default:
      parseFail(lineOf(right), "'%s' not a prefix unary operator", opr2str(static_cast<int>(opcode)));
  }
}

PcNode* binaryOperatorNode(uint32_t opcode, Token* left, Token* right) {
  uint32_t line = uline(left);
  switch (opcode) {
    case OP_LIST_ENTRY: return makeListEntryNode(parseTokenList(left), right);
    case OP_HASH_ENTRY: return makeHashEntryNode(parseTokenList(left), right);
    case OP_INDEX_GROUP: return makeMatRefNode(parseTokenList(left), right, 1);
    case OP_FIELD: return fieldNode(left, right);
    case OP_POW: {
      uint32_t hint = NO_VALUE;
      if (right->kind == TK_NUMBER && !right->next) {
        double x = right->value.num;
        hint = x == 2 ? POW_SQUARE : x == 3 ? POW_CUBE : x == 0.5 ? POW_SQUARE_ROOT : NO_VALUE;
      }
      PcNode* a = parseTokenList(left);
      PcNode* n = binaryNode(OP_POW, a, parseTokenList(right), line);
      n->value = hint;
      // A power of two real numbers folds, unless the exponent is one the node shortcuts.
      if (hint == NO_VALUE && isMds(a) && isMds(n->operands[1]) && parseServices.fold.power) {
        setOpr(n, OP_POW);
        if (Value* v = foldOrNull([&] { return parseServices.fold.power(a->literal, n->operands[1]->literal, n); }))
          return newMatPcNode(v, line);
      }
      return n;
    }
    case OP_INTERVAL: return intervalNode(left, right);
    case OP_REV_MEMBER: {
      PcNode* a = parseTokenList(left);
      return binaryNode(OP_MEMBER, parseTokenList(right), a, line);
    }
    case OP_REV_CONNECT: {
      PcNode* a = parseTokenList(left);
      return binaryNode(OP_CONNECT, parseTokenList(right), a, line);
    }
    case OP_COLON: {
      PcNode* start = parseTokenList(left);
      PcNode* end = parseTokenList(right);
      if (start->opcode == OP_RANGE && start->noperands == 2) {
        addPcCub(start, end);
        setOpr(start, OP_RANGE_STEP);
        return start;
      }
      return binaryNode(OP_RANGE, start, end, line);
    }
    case OP_CALL_GROUP: return callNode(left, right);
    case OP_NP_GROUP: return namedArgCall(left, right);
    case OP_ONE_LINE_FUNC: return oneLineFunction(left, right);
    default: break;
  }
  if (!isBinary(opcode))
    parseFail(lineOf(left), "'%s' undefined as binary operator", opr2str(static_cast<int>(opcode)));
  PcNode* a = parseTokenList(left);
  PcNode* b = parseTokenList(right);
  return operatorOnNodes(opcode, a, b, line);
}

// Counts the parser's own nesting while a subexpression is read; refuses past the limit,
// so that no command can run the stack out here or later, in the routines of its tree.
struct DepthGuard {
  explicit DepthGuard(const Token* t, int extra = 1) : extra(extra) {
    if (parserState().parseDepth + extra > nestingLimit()) parseFail(lineOf(t), "%s", NESTED_TOO_DEEPLY);
    parserState().parseDepth += extra;
  }
  ~DepthGuard() { parserState().parseDepth -= extra; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  int extra;
};

// A binary operator whose operands are plain subexpressions: a run of them at one priority
// is built left to right in one pass.
bool isChainOperator(uint32_t opcode) {
  switch (opcode) {
    case OP_LIST_ENTRY: case OP_HASH_ENTRY: case OP_INDEX_GROUP: case OP_FIELD: case OP_POW:
    case OP_INTERVAL: case OP_REV_MEMBER: case OP_REV_CONNECT: case OP_COLON:
    case OP_CALL_GROUP: case OP_NP_GROUP: case OP_ONE_LINE_FUNC:
      return false;
    default:
      return isBinary(opcode) && thePriorityOf(opcode) != 0 && thePriorityOf(opcode) != thePriorityOf(OP_NOT);
  }
}

// The operators at the loosest priority of a list, in order, when they all join two
// nonempty operands; the list is then cut at each of them. False (list untouched) otherwise.
struct ChainLink {
  Token* before;  // the token before the operator
  uint32_t opcode;
};
bool findChain(Token* tokens, std::vector<ChainLink>* links);

// a op b op c ... built left to right: no rescans of the list and no recursion per term.
// Each link not folded away deepens the tree by one; that depth counts as nesting too.
PcNode* chainNode(Token* tokens, const std::vector<ChainLink>& links) {
  uint32_t line = uline(tokens);
  std::vector<Token*> starts;
  starts.reserve(links.size());
  for (const ChainLink& l : links) starts.push_back(l.before->next->next);
  for (const ChainLink& l : links) l.before->next = nullptr;
  PcNode* acc = parseTokenList(tokens);
  int spine = 0;
  // A run of literal texts joined by + is gathered here and made one value at its end: folded
  // a pair at a time, each sum copied all the text before it.
  std::string joined;
  bool joining = false;
  auto settle = [&] {
    if (!joining) return;
    acc = newMatPcNode(newStrMatOf(joined.data(), joined.size()), line);
    joining = false;
  };
  for (size_t i = 0; i < links.size(); ++i) {
    pollEvery(i);
    PcNode* b;
    {
      DepthGuard guard(starts[i], spine + 1);
      b = parseTokenList(starts[i]);
    }
    if (links[i].opcode == OP_ADD && (joining || isTextLiteral(acc)) && isTextLiteral(b) && parseServices.fold.sum) {
      if (!joining) joined.assign(literalText(acc));
      joining = true;
      std::string_view more = literalText(b);
      // The sum's own limit, as the pair folded one at a time would meet it.
      if (joined.size() + more.size() > size_t(INT32_MAX)) allocFailed(uint64_t(joined.size()) + more.size() + 1);
      joined.append(more);
      spine = 0;
      continue;
    }
    settle();
    acc = operatorOnNodes(links[i].opcode, acc, b, line);
    spine = acc->opcode == OP_LITERAL ? 0 : spine + 1;
    if (parserState().parseDepth + spine > nestingLimit()) parseFail(lineOf(tokens), "%s", NESTED_TOO_DEEPLY);
  }
  settle();
  return acc;
}

// The shell-command form: a command word, then only names, strings and numbers.
bool isShellCommandLine(Token* tokens, int* command) {
  if (!isName(tokens)) return false;
  for (Token* t = tokens->next; t; t = t->next)
    if (t->kind != TK_IDENT && t->kind != TK_STRING && t->kind != TK_NUMBER) return false;
  int symbol = tokens->value.symbol;
  if (findVarIndex(symbol) != NO_INDEX || findGv(symbol) != NO_INDEX) return false;
  if (parseServices.findParameter && parseServices.findParameter(tokens) != NO_INDEX) return false;
  *command = parseServices.findSyscmd ? parseServices.findSyscmd(nameOf(tokens)) : NO_INDEX;
  return *command != NO_INDEX;
}
}  // namespace

// ---- entry points ----

PcNode* parseTokenList(Token* tokens) {
  if (!tokens) return nullptr;
  DepthGuard guard(tokens);
  if (!tokens->next) return processTokenAtom(tokens);
  if (tokens->kind == TK_BUILTIN && !tokens->next->next && isName(tokens->next))
    return builtinByName(tokens, tokens->next);
  int command;
  if (isShellCommandLine(tokens, &command))
    return processSyscmd(command, tokenCount(tokens->next), tokens->next);
  // Shared scratch: the chain found is copied before anything below parses.
  static std::vector<ChainLink> scratch;
  if (findChain(tokens, &scratch)) return chainNode(tokens, std::vector<ChainLink>(scratch));
  Token *left, *right;
  uint32_t opcode = splitTokenList(tokens, &left, &right);
  return makeNode(opcode, left, right);
}

namespace {
// The operator token t stands for in the list that starts at tokens, and its priority against
// the loosest one so far: the first token's signs and # are prefix operators, a leading group
// is an operand, and a sign after an operator belongs to the operand that follows (skip).
struct ScannedOperator {
  uint32_t code;
  int priority;
  bool skip;
};
ScannedOperator scanOperator(Token* tokens, Token* t, Token* prev, uint32_t best, int bestPriority) {
  uint32_t c = getTokOpr(t->kind);
  if (t == tokens && t->kind == TK_PAREN_GROUP) c = OP_OPERAND;
  if (c == OP_NO_OPR) return {c, 0, true};
  if (t == tokens) {
    if (c == OP_ADD) c = OP_UNARY_PLUS;
    else if (c == OP_SUB) c = OP_NEG;
    else if (c == OP_LIST_ENTRY) c = OP_LIST_LENGTH;
  } else if ((c == OP_ADD || c == OP_SUB) && !endsOperand(prev)) {
    return {c, 0, true};
  }
  int p = thePriorityOf(c);
  if (best == OP_FIELD && t->kind == TK_PAREN_GROUP && prev && prev->kind == TK_DOT) p = bestPriority + 1;
  return {c, p, false};
}

bool findChain(Token* tokens, std::vector<ChainLink>* links) {
  const int bangPriority = thePriorityOf(OP_NOT);
  uint32_t best = OP_OPERAND;
  int bestPriority = thePriorityOf(OP_OPERAND);
  bool eligible = false;  // every operator seen at the loosest priority so far may chain
  links->clear();
  Token* prev = nullptr;
  for (Token* t = tokens; t; prev = t, t = t->next) {
    const ScannedOperator s = scanOperator(tokens, t, prev, best, bestPriority);
    if (s.code == OP_NO_OPR) return false;  // the splitter warns about it
    if (s.skip) continue;
    const uint32_t c = s.code;
    const int p = s.priority;
    if (p > bestPriority) continue;
    if (p < bestPriority) {
      if (p == 0 || p == bangPriority) return false;
      best = c;
      bestPriority = p;
      links->clear();
      eligible = true;
    }
    if (!eligible) continue;
    // Both operands of each link must be there: no operator first or last, none adjacent.
    bool joins = prev && isChainOperator(c) && !isGroup(t->kind) && t->next &&
                 (links->empty() || links->back().before->next != prev);
    if (joins) {
      links->push_back({prev, c});
    } else {
      eligible = false;
      links->clear();
    }
  }
  return eligible && links->size() >= 2;
}
}  // namespace

uint32_t splitTokenList(Token* tokens, Token** left, Token** right) {
  const int bangPriority = thePriorityOf(OP_NOT);
  uint32_t best = OP_OPERAND;
  int bestPriority = thePriorityOf(OP_OPERAND);
  Token* cut = nullptr;      // the token before the best operator
  Token* bangCut = nullptr;  // the token before the first operator of the prefix level
  bool bangRecorded = false;
  Token* prev = nullptr;
  for (Token* t = tokens; t; prev = t, t = t->next) {
    const ScannedOperator s = scanOperator(tokens, t, prev, best, bestPriority);
    if (s.code == OP_NO_OPR) {
      parseWarn(tokens->line, "token '%s' cannot be processed", tok2str(t));
      continue;
    }
    if (s.skip) continue;
    const uint32_t c = s.code;
    const int p = s.priority;
    if (p < bestPriority) {
      best = c;
      bestPriority = p;
      cut = prev;
      if (p == 0) break;
      if (p == bangPriority && !bangRecorded) {
        bangCut = prev;
        bangRecorded = true;
      }
    } else if (p == bestPriority) {
      cut = prev;
      if (p != bangPriority) best = c;
    }
  }
  if (best == OP_OPERAND) {
    Token* last = tokens;
    Token* beforeLast = nullptr;
    while (last->next) {
      beforeLast = last;
      last = last->next;
    }
    if (isGroup(last->kind)) {
      beforeLast->next = nullptr;
      *left = tokens;
      *right = last;
      return last->kind == TK_PAREN_GROUP ? OP_CALL_GROUP
             : last->kind == TK_BRACKET_GROUP ? OP_INDEX_GROUP
                                               : OP_NP_GROUP;
    }
    beforeLast->next = nullptr;
    parseWarn(tokens->line, "can't split token list3 '%s'", tokenListText(tokens));
    parseFail(tokens->line, "can't split token list3 '%s'", tokenListText(last));
  }
  if (bestPriority == bangPriority) cut = bangCut;
  Token* op = cut ? cut->next : tokens;
  if (!cut) {
    *left = nullptr;
    *right = op->next;
    return best;
  }
  if (isGroup(op->kind)) {
    if (op->next) parseFail(tokens->line, "can't split token list4 '%s'", tokenListText(tokens));
    cut->next = nullptr;
    *left = tokens;
    *right = op;
    return best;
  }
  cut->next = nullptr;
  *left = tokens;
  *right = op->next;
  return best;
}

PcNode* makeNode(uint32_t opcode, Token* left, Token* right) {
  if (!left && !right) parseFail(getCurrLineNum(), "can't split token list2 '%s'", "");
  if (left && right) {
    if (thePriorityOf(opcode) == 0) return assignmentNode(opcode, left, right);
    return binaryOperatorNode(opcode, left, right);
  }
  if (!right) return postfixNode(opcode, left);
  return prefixNode(opcode, right);
}

Token* readHead(Token** tokens, uint32_t separator) {
  Token* head = *tokens;
  Token* prev = nullptr;
  for (Token* t = head; t; prev = t, t = t->next) {
    if (t->kind != separator) continue;
    *tokens = t->next;
    if (!prev) return nullptr;
    prev->next = nullptr;
    return head;
  }
  *tokens = nullptr;
  return head;
}

int countParts(Token* tokens, uint32_t separator) {
  if (!tokens) return 0;
  char sep = separator == TK_SEMICOLON ? ';' : ',';
  int n = 1;
  bool itemEmpty = true;
  for (Token* t = tokens; t; t = t->next) {
    if (t->kind != separator) {
      itemEmpty = false;
      continue;
    }
    if (itemEmpty) parseFail(tokens->line, "token expected before '%c'", sep);
    if (!t->next) parseFail(tokens->line, "token expected after '%c'", sep);
    ++n;
    itemEmpty = true;
  }
  return n;
}

void resetTokenReadingDepth() { parserState().token_reading_depth = 0; }

// ---- helpers ----

// The text is the session's, read by the caller until the next call.
const char* tokenListText(const Token* t) {
  std::vector<char>& text = parserState().tokenListText;
  text.clear();
  for (; t; t = t->next) {
    if (!text.empty()) text.push_back(' ');
    const char* spelling = tok2str(t);
    text.insert(text.end(), spelling, spelling + std::strlen(spelling));
  }
  text.push_back('\0');
  return text.data();
}

bool isLoneToken(const Token* t, uint32_t kind) { return t && !t->next && t->kind == kind; }

bool isFoldableLiteral(const PcNode* node) {
  return node->opcode == OP_LITERAL && node->literal->l2type <= L2_COMPLEX_MATRIX;
}

PcNode* copyIfCounter(PcNode* node) {
  if (node->opcode == OP_VAR && isprotected(static_cast<int>(node->value))) {
    node->opcode = OP_COPY_VAR;
    node->fn = pcOprn[OP_COPY_VAR];
  }
  return node;
}

PcNode* foldNode(PcNode* node) {
  if (!hasOprnRoutine(node->opcode)) return node;
  Value* value = foldOrNull([node] { return node->fn(node); });
  return value ? newMatPcNode(value, node->line) : node;
}

PcNode* closureNode(FuncRec* rec, PcNode* params, PcNode* outputs, PcNode* inputs, uint32_t line) {
  PcNode* n = newPcNode(OP_FUNC_CLOSURE, NO_VALUE, 4, line);
  n->operands[0] = params;
  n->operands[1] = outputs;
  n->operands[2] = inputs;
  n->operands[3] = newMatPcNode(newUfMat(rec), line);
  return n;
}

bool memberNow(Value* value, Value* domain, PcNode* node) {
  return domain == theCompleteMat() || memberOfSet(value, domain, node) != 0;
}
