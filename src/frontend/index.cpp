// Index lists, list and hash entries, assignment and increment targets, argument lists.
#include "frontend/index.h"
#include <string>
#include "values/builtin_record.h"
#include "frontend/parse_errors.h"
#include "frontend/routines.h"
#include "frontend/atoms.h"
#include "frontend/globals.h"
#include "frontend/input.h"
#include "frontend/keywords.h"
#include "frontend/operators.h"
#include "frontend/parser.h"
#include "frontend/parser_state.h"
#include "frontend/scopes.h"
#include "core/fold_guard.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/vector.h"

namespace {

// The stack is empty at -1, so the last usable slot is REFSTACK_DEPTH - 1 and the test has to come
// before the write. A parse that fails inside an index list leaves without reaching popRef;
// resetRefStackPtr clears what such a parse left behind.
void pushRef(PcNode* limit, uint32_t line) {
  if (parserState().refstackptr + 1 >= REFSTACK_DEPTH)
    parseFail(static_cast<int>(line), "index expressions nested more than %d deep", REFSTACK_DEPTH);
  parserState().refstack[++parserState().refstackptr] = limit;
}
void popRef() { --parserState().refstackptr; }

// The limit node takes the very object node that the finished access also gets as an operand, so
// the two share it and a change to the object shows in both.
PcNode* limitNode(uint32_t opcode, PcNode* object, uint32_t line) {
  PcNode* n = newPcNode(opcode, NO_VALUE, 1, line);
  n->operands[0] = object;
  return n;
}

PcNode* pair(uint32_t opcode, uint32_t value, PcNode* a, PcNode* b, uint32_t line) {
  PcNode* n = newPcNode(opcode, value, 2, line);
  n->operands[0] = a;
  n->operands[1] = b;
  return n;
}

// This node and the next are marks without operands, not values: makeMatRefNode looks for them to
// choose the opcode.
bool isHole(const PcNode* n) { return n->opcode == OP_OPERAND; }
bool isDiagMark(const PcNode* n) { return n->opcode == OP_NO_OPR; }
// The index shapes for which makeMatRefNode puts in a variant routine: a variable node that
// is_ds_var_node accepts, or a real scalar literal.
bool isVdsOrMds(const PcNode* n) {
  return is_ds_var_node(n) || (n->opcode == OP_LITERAL && n->literal->l2type == L2_REAL_SCALAR);
}

// One index item: a lone "." is a hole, a lone "\" the diagonal mark, when the mode allows.
PcNode* indexItem(Token* tokens, int holesMode, bool diagAllowed, uint32_t line) {
  // A holesMode of 1 accepts both marks, another nonzero value (lvTarget passes -1) accepts just
  // "\", and 0 accepts neither. A mark that is not accepted goes to parseTokenList like any other
  // expression.
  if (holesMode == 1 && isLoneToken(tokens, TK_DOT)) return newPcNode(OP_OPERAND, NO_VALUE, 0, line);
  if (diagAllowed && holesMode != 0 && isLoneToken(tokens, TK_BSL))
    return newPcNode(OP_NO_OPR, NO_VALUE, 0, line);
  return parseTokenList(tokens);
}

// Takes the place of a hole once the opcode has recorded it, so a two-index node still has an
// index for both dimensions.
PcNode* wholeDimension(uint32_t line) { return newMatPcNode(theRng0Mat(), line); }

// The inner tokens of a "[]" group, or the tokens themselves.
Token* keyTokens(Token* token) {
  return isLoneToken(token, TK_BRACKET_GROUP) ? token->value.first : token;
}

// The null test matters for keys: an empty bracket group leaves keyTokens with no token to return.
bool isKeywordToken(const Token* t, int code) { return t && t->kind == TK_KEYWORD && t->value.code == code; }

// ---- targets ----

// What a target is parsed for: an increment (variables must exist), an assignment (variables
// are made), or the object of an assigned field (it must exist and may not be a counter).
enum LvMode { LV_INC, LV_ASGN, LV_ASGN_EXISTING };

// Both tables below are indexed by LvMode, so their rows must stay in the order of that enum:
// increment, assignment, existing object.
struct LvMessages {
  const char* notIdentifier;  // a single token that is no name
  const char* noLeft;
  const char* badPostfix;
  const char* badOperator;
};
const LvMessages kTargetMessages[] = {
    {"lvalue '%s' is not identifier", "invalid lvalue1 '%s'", "invalid lvalue2 '%s'", "invalid lvalue3 '%s'"},
    {"invalid lvalue8 '%s'", "invalid lvalue9 '%s'", "invalid lvalue10 '%s'", "invalid lvalue11 '%s'"},
    {"lvalue '%s' is not identifier", "invalid lvalue1 '%s'", "invalid lvalue2 '%s'", "invalid lvalue3 '%s'"},
};
const LvMessages kPrimMessages[] = {
    {"invalid lvalue4 '%s'", "invalid lvalue5 '%s'", "invalid lvalue6, '%s'", "invalid lvalue7 '%s'"},
    {"invalid lvalue12 '%s'", "invalid lvalue13 '%s'", "invalid lvalue14 '%s'", "invalid lvalue15 '%s'"},
    {"invalid lvalue4 '%s'", "invalid lvalue5 '%s'", "invalid lvalue6, '%s'", "invalid lvalue7 '%s'"},
};

// Targets are taken apart from the outside in. For "x@k#2", lvTarget splits off "#2" and hands
// "x@k" to lvPrim, which splits off "@k" and calls itself through accessTarget for "x".
PcNode* lvPrim(Token* tokens, LvMode mode);

// "((x))" gives the tokens of x, and "()" gives null, so callers test the result before they read
// it.
Token* unwrapParens(Token* t) {
  while (isLoneToken(t, TK_PAREN_GROUP)) t = t->value.first;
  return t;
}

[[noreturn]] void protectedVar(int line, int symbol) {
  parseFail(line, "attempt to change protected variable '%s'", getSymbolName(symbol));
}

// A variable named by a target: made when assigning, else it must exist. A running loop
// counter is never changed through a target; only the bare variable of an increment is
// refused with the increment's own message.
PcNode* targetVar(Token* t, LvMode mode, const char* missing, bool counterAsMissing) {
  int symbol = t->value.symbol;
  // The lookup that makes nothing comes first, so that a protected or missing variable is refused
  // before cFindVarIndex can add a slot.
  int slot = findVarIndex(symbol);
  if (slot != NO_INDEX && isprotected(slot)) {
    if (counterAsMissing) parseFail(t->line, missing, getSymbolName(symbol));
    protectedVar(t->line, symbol);
  }
  if (slot == NO_INDEX) {
    if (mode != LV_ASGN) parseFail(t->line, missing, getSymbolName(symbol));
    slot = cFindVarIndex(symbol);
  }
  return newPcNode(OP_VAR, static_cast<uint32_t>(slot), 0, static_cast<uint32_t>(t->line));
}

// The object of "x.f" and "x::f" targets must already exist.
LvMode fieldObjectMode(LvMode mode) { return mode == LV_INC ? LV_INC : LV_ASGN_EXISTING; }

// "." in a target: a global, an internal parameter, or a field of an object part.
PcNode* fieldTarget(Token* left, Token* right, LvMode mode, bool inPrim) {
  int line = left->line;
  if (!right || right->next || right->kind != TK_IDENT) {
    const char* text = right ? tok2str(right) : "";
    if (mode == LV_ASGN) parseFail(line, "invalid field name '%s'", text);
    if (inPrim) parseFail(line, "invalid lvalue -- identifier expected");
    parseFail({line, ParseHeading::ParseWord}, "identifier expected");
  }
  int symbol = right->value.symbol;
  if (isLoneToken(left, TK_GLOBAL)) {
    // An assignment makes a global when the global is itself the whole target. As an object part,
    // or in an increment, it must already be known.
    int g = mode == LV_ASGN && !inPrim ? cFindGv(symbol) : findGv(symbol);
    if (g != NO_INDEX) return newPcNode(OP_GVAR, static_cast<uint32_t>(g), 0, static_cast<uint32_t>(line));
    // Within an object part an unknown global is not reported here: control falls through to
    // lvPrim, which refuses the lone global token as no identifier.
    if (!inPrim) parseFail(line, "\"%s\" not defined", getSymbolName(symbol));
  }
  if (isLoneToken(left, TK_THIS)) {
    int p = parseServices.findIntParameter ? parseServices.findIntParameter(right) : NO_INDEX;
    if (p == NO_INDEX) parseFail(line, "no internal parameter '%s'", getSymbolName(symbol));
    return newPcNode(OP_PARAM, static_cast<uint32_t>(p), 0, static_cast<uint32_t>(line));
  }
  // A field that is the whole target tightens the mode for its object; a field inside an object
  // part passes on the mode it was given.
  PcNode* object = lvPrim(left, inPrim ? mode : fieldObjectMode(mode));
  PcNode* n = newPcNode(OP_FIELD, static_cast<uint32_t>(findFieldIndex(symbol)), 1, static_cast<uint32_t>(line));
  n->operands[0] = object;
  return n;
}

// The common part of targets and object parts once the list is split at opcode.
PcNode* accessTarget(uint32_t opcode, Token* left, Token* right, LvMode mode, bool inPrim) {
  LvMode objectMode = mode == LV_ASGN_EXISTING ? LV_ASGN_EXISTING : mode;
  switch (opcode) {
    case OP_HASH_ENTRY: return makeHashEntryNode(lvPrim(left, objectMode), right);
    case OP_LIST_ENTRY: return makeListEntryNode(lvPrim(left, objectMode), right);
    case OP_DCOLON: {
      PcNode* object = lvPrim(left, fieldObjectMode(mode));
      return pair(OP_DCOLON, NO_VALUE, object, parseTokenList(right), static_cast<uint32_t>(left->line));
    }
    case OP_FIELD: return fieldTarget(left, right, mode, inPrim);
    // Null leaves the error to the caller, which holds the text of the whole target and the
    // message for its mode. A matrix index coming from lvPrim ends here too, so "x[2]@k" is
    // refused as a target, while "x@k[2]" passes because lvTarget handles the index group itself.
    default: return nullptr;
  }
}

PcNode* lvTarget(Token* tokens, LvMode mode) {
  const LvMessages& msg = kTargetMessages[mode];
  if (!tokens) parseFail(getCurrLineNum(), "invalid lvalue");
  tokens = unwrapParens(tokens);
  if (!tokens) parseFail(getCurrLineNum(), "invalid lvalue '()'");
  if (!tokens->next) {
    if (tokens->kind != TK_IDENT) parseFail(tokens->line, msg.notIdentifier, tok2str(tokens));
    return targetVar(tokens, mode, "variable '%s' cannot be defined", mode == LV_INC);
  }
  // The text is copied while the list is still whole, because the messages after the split quote
  // the complete target and not one side of it.
  std::string text = tokenListText(tokens);
  int line = tokens->line;
  Token *left, *right;
  uint32_t opcode = splitTokenList(tokens, &left, &right);
  if (!left) parseFail(line, msg.noLeft, text.c_str());
  // With a left side and no right side the operator is a postfix one. OP_TAKE_ADDR in that
  // position means a dereference; other postfix operators cannot be assigned to.
  if (!right) {
    if (opcode != OP_TAKE_ADDR) parseFail(line, msg.badPostfix, text.c_str());
    PcNode* n = newPcNode(OP_DEREF, NO_VALUE, 1, static_cast<uint32_t>(line));
    n->operands[0] = lvPrim(left, mode);
    return n;
  }
  // The object is resolved before the index list is parsed: the limit nodes need it as their
  // operand, and a variable made by this assignment already has its slot when the index items are
  // read. The -1 keeps "\" as the diagonal mark but gives "." no special meaning.
  if (opcode == OP_INDEX_GROUP) return makeMatRefNode(lvPrim(left, mode), right, -1);
  if (PcNode* n = accessTarget(opcode, left, right, mode, false)) return n;
  parseFail(line, msg.badOperator, text.c_str());
}

PcNode* lvPrim(Token* tokens, LvMode mode) {
  const LvMessages& msg = kPrimMessages[mode];
  tokens = unwrapParens(tokens);
  if (!tokens) parseFail(getCurrLineNum(), "invalid lvalue '()'");
  uint32_t line = static_cast<uint32_t>(tokens->line);
  if (!tokens->next) {
    // These two words are accepted as the object of an access, as in a field of the parent.
    // Standing alone as a whole target they are refused by lvTarget, which takes just an
    // identifier there.
    if (tokens->kind == TK_PARENT) return newPcNode(OP_PARENT, NO_VALUE, 0, line);
    if (tokens->kind == TK_THIS) return newPcNode(OP_THIS, NO_VALUE, 0, line);
    if (tokens->kind != TK_IDENT) parseFail(tokens->line, msg.notIdentifier, tok2str(tokens));
    return targetVar(tokens, mode, "variable not defined", false);
  }
  std::string text = tokenListText(tokens);
  Token *left, *right;
  uint32_t opcode = splitTokenList(tokens, &left, &right);
  if (!left) parseFail(static_cast<int>(line), msg.noLeft, text.c_str());
  if (!right) {
    if (opcode != OP_TAKE_ADDR) parseFail(static_cast<int>(line), msg.badPostfix, text.c_str());
    PcNode* n = newPcNode(OP_DEREF, NO_VALUE, 1, line);
    n->operands[0] = lvPrim(left, mode);
    return n;
  }
  if (PcNode* n = accessTarget(opcode, left, right, mode, true)) return n;
  parseFail(static_cast<int>(line), msg.badOperator, text.c_str());
}

PcNode* cGetLValueNodeAtom(Token* tokens) { return lvTarget(tokens, LV_ASGN); }

// Which variable a bracketed target list belongs to, decided by its first item.
enum ListKind { LIST_VARS, LIST_FIELDS_OF_VAR, LIST_FIELDS_OF_PARENT };

PcNode* bracketedTargets(Token* group) {
  Token* inner = group->value.first;
  uint32_t line = static_cast<uint32_t>(group->line);
  int n = countParts(inner, TK_COMMA);
  if (n == 0) parseFail(group->line, "invalid lvalue '()'");
  // A group around a single target is transparent. Going back to cGetLValueNode rather than to the
  // atom lets nested groups open in turn, so "((a, b))" still becomes a list.
  if (n == 1) return cGetLValueNode(inner);
  PcNode* list = newPcNode(OP_LVALUE_LIST, NO_VALUE, static_cast<uint32_t>(n), line);
  ListKind kind = LIST_VARS;
  uint32_t owner = NO_VALUE;
  for (int i = 0; i < n; ++i) {
    // Items are parsed as atoms, so no item becomes a target list of its own.
    PcNode* item = cGetLValueNodeAtom(readHead(&inner, TK_COMMA));
    list->operands[i] = item;
    bool field = item->opcode == OP_FIELD;
    uint32_t objectOp = field ? item->operands[0]->opcode : OP_OPERAND;
    // The first item fixes what later fields are measured against: "x" gives a list of variables,
    // "x.a" a list of fields of x with the slot of x as owner, and a field of the parent a list of
    // parent fields. Anything else in first place is refused.
    if (i == 0) {
      if (item->opcode == OP_VAR) kind = LIST_VARS;
      else if (field && objectOp == OP_VAR) {
        kind = LIST_FIELDS_OF_VAR;
        owner = item->operands[0]->value;
      } else if (field && objectOp == OP_PARENT) {
        kind = LIST_FIELDS_OF_PARENT;
        // In the list's value this number marks the parent as owner, where a list of fields of a
        // variable holds the slot of that variable.
        owner = 2147483646;
      } else {
        parseFail(group->line, "lvalue item inside bracket not a variable");
      }
      continue;
    }
    // The owner check concerns fields alone. After "x.a", the item "x.b" fits, "y.b" is refused,
    // and a plain "z" is accepted. After a plain variable in first place, any field is refused.
    if (!field) continue;
    bool fits = (kind == LIST_FIELDS_OF_VAR && objectOp == OP_VAR && item->operands[0]->value == owner) ||
                (kind == LIST_FIELDS_OF_PARENT && objectOp == OP_PARENT);
    if (!fits) parseFail(group->line, "lvalue item inside bracket not a variable");
  }
  // Stays NO_VALUE for a list that began with a variable, which tells it apart from the two field
  // lists.
  list->value = owner;
  return list;
}

}  // namespace

// ---- arguments ----

bool defaultArgNumber(const Token* group, uint32_t* k) {
  // Exactly two tokens are wanted, the star and the number; on any refusal k is left unwritten.
  if (!group || group->kind != TK_MUL || !group->next || group->next->next) return false;
  const Token* t = group->next;
  if (t->kind != TK_NUMBER && t->kind != TK_INTNUM) return false;
  double x = t->value.num;
  // The range test must come before the cast, since converting a double that does not fit to
  // uint32_t is undefined; written as a negation it also refuses NaN. The comparison then drops
  // fractions: 3.0 passes as 3, while 2.5 becomes 2 and differs. NO_VALUE itself is excluded
  // because defaultArgNodeOf uses it for a number not known yet.
  if (!(x >= 0 && x < NO_VALUE) || x != static_cast<double>(static_cast<uint32_t>(x))) return false;
  *k = static_cast<uint32_t>(x);
  return true;
}

PcNode* defaultArgNode(PcNode* function, uint32_t k, uint32_t line) {
  PcNode* d = newPcNode(OP_DFLT_ARG, k, 1, line);
  d->operands[0] = function;
  return d;
}

// This also holds for "*3", so a caller that wants the written-out form must ask defaultArgNumber
// first. A star alone, or one followed by several comma-separated items, gives false.
bool isStarredGroup(Token* group) {
  return group && group->kind == TK_MUL && group->next && countParts(group, TK_COMMA) == 1;
}

// Same opcode as defaultArgNode, but told apart by NO_VALUE and a second operand, where the other
// form keeps the number in its value.
PcNode* defaultArgNodeOf(PcNode* function, PcNode* number, uint32_t line) {
  PcNode* d = newPcNode(OP_DFLT_ARG, NO_VALUE, 2, line);
  d->operands[0] = function;
  d->operands[1] = number;
  return d;
}

namespace {

PcNode* argumentItem(PcNode* function, Token* item, uint32_t position, uint32_t line) {
  if (isLoneToken(item, TK_DOT)) return newPcNode(OP_OPERAND, NO_VALUE, 0, line);
  // A lone "*" reads the default of the argument in its place.
  if (isLoneToken(item, TK_MUL)) return defaultArgNode(function, position, line);
  return copyIfCounter(parseTokenList(item));
}

// Reads the line of the first token, so the list may not be empty; parseArgList answers that case
// itself. Positions count from 1: in f(a, *) the star asks for default 2.
PcNode* parsePcSeq(PcNode* function, int count, Token* tokens) {
  uint32_t line = static_cast<uint32_t>(tokens->line);
  PcNode* seq = newPcNode(OP_SEQ, 1, static_cast<uint32_t>(count), line);
  for (int i = 0; i < count; ++i) {
    Token* item = readHead(&tokens, TK_COMMA);
    bool last = i == count - 1;
    if (last && isLoneToken(item, TK_TILDE)) {
      setOpr(seq, OP_VLIST);
      // The slot reserved for "~" was never filled, so it is cut off: f(a, b, ~) is counted as 3
      // items and keeps 2 operands. With "~" alone the one slot stays and gets a placeholder.
      if (count > 1) --seq->noperands;
      else seq->operands[0] = newPcNode(OP_OPERAND, NO_VALUE, 0, line);
      break;
    }
    seq->operands[i] = argumentItem(function, item, static_cast<uint32_t>(i + 1), line);
  }
  return seq;
}
}  // namespace

// -1 is the empty stack, for which topRefStack returns null.
void resetRefStackPtr() { parserState().refstackptr = -1; }

PcNode* topRefStack() {
  const auto& ps = parserState();
  return ps.refstackptr >= 0 ? ps.refstack[ps.refstackptr] : nullptr;
}

namespace {

// Index kinds of parseRefArg.
constexpr int REF_MATRIX = 3;
// parseRefArg compares its kind with REF_MATRIX alone, so list and hash entries get the same limit
// node, OP_MAX_LIST_INDEX.
constexpr int REF_LIST = 17;
constexpr int REF_HASH = 36;

// The value of the returned node tells makeMatRefNode the form of the list: NO_VALUE for one item,
// 1 for two items split by a comma, 2 for two parts split by a semicolon, 3 for three or more
// comma items.
PcNode* parseRefArg(PcNode* object, Token* tokens, uint32_t line, int holesMode, int kind) {
  int rows = countParts(tokens, TK_SEMICOLON);
  if (rows == 0) parseFail(static_cast<int>(line), "empty index expression");
  if (rows > 2) parseFail(static_cast<int>(line), "indexing expression has too many items");
  if (rows == 2) {
    PcNode* seq = newPcNode(OP_SEQ, 2, 2, line);
    // The limit has to be on the stack before the item is parsed, because topRefStack is asked
    // during that parse. An index list nested in the item pushes its own limit above this one and
    // pops it again.
    pushRef(limitNode(OP_MAX_INDEX_ROW, object, line), line);
    seq->operands[0] = parseTokenList(readHead(&tokens, TK_SEMICOLON));
    // The top entry is replaced in place, so the two parts together need one push and one pop.
    parserState().refstack[parserState().refstackptr] = limitNode(OP_MAX_INDEX_COL, object, line);
    seq->operands[1] = parseTokenList(tokens);
    popRef();
    return seq;
  }
  int items = countParts(tokens, TK_COMMA);
  if (items == 1) {
    PcNode* seq = newPcNode(OP_SEQ, NO_VALUE, 1, line);
    pushRef(limitNode(kind == REF_MATRIX ? OP_MAX_INDEX : OP_MAX_LIST_INDEX, object, line), line);
    seq->operands[0] = indexItem(tokens, holesMode, true, line);
    popRef();
    return seq;
  }
  if (items == 2) {
    PcNode* seq = newPcNode(OP_SEQ, 1, 2, line);
    pushRef(limitNode(OP_MAX_INDEX_ROW, object, line), line);
    seq->operands[0] = indexItem(readHead(&tokens, TK_COMMA), holesMode, true, line);
    // After a diagonal mark the second item picks from the diagonal, so its limit is the
    // diagonal's and not the number of columns.
    uint32_t second = isDiagMark(seq->operands[0]) ? OP_MAX_INDEX_DIAG : OP_MAX_INDEX_COL;
    parserState().refstack[parserState().refstackptr] = limitNode(second, object, line);
    seq->operands[1] = indexItem(tokens, holesMode, false, line);
    popRef();
    return seq;
  }
  PcNode* seq = newPcNode(OP_SEQ, 3, static_cast<uint32_t>(items), line);
  // No limit is pushed for three or more items: while they are parsed, topRefStack still returns
  // the limit of an enclosing index list, or null if there is none.
  for (int i = 0; i < items; ++i) seq->operands[i] = parseTokenList(readHead(&tokens, TK_COMMA));
  return seq;
}

}  // namespace

// The operand layout depends on the form: OP_REF gets the index itself as second operand, while
// the other nodes built here get the whole OP_SEQ.
PcNode* makeMatRefNode(PcNode* object, Token* group, int holesMode) {
  uint32_t line = static_cast<uint32_t>(group->line);
  PcNode* seq = parseRefArg(object, group->value.first, line, holesMode, REF_MATRIX);
  if (seq->value == NO_VALUE) {
    PcNode* index = seq->operands[0];
    if (isHole(index)) return pair(OP_MAT_ENTRY1, NO_VALUE, object, seq, line);
    if (isDiagMark(index)) return pair(OP_DIAG, NO_VALUE, object, seq, line);
    PcNode* ref = pair(OP_REF, NO_VALUE, object, index, line);
    // The opcode stays OP_REF and just the routine differs. The variant is chosen from the shape
    // of both operands, so code that replaces either of them must choose the routine again.
    if (object->opcode == OP_VAR && isVdsOrMds(index)) ref->fn = pcVariantOprn[VR_getMatRef_v_vrs];
    return ref;
  }
  if (seq->value == 1) {
    // References into the operand slots: assigning to first or second below changes the sequence
    // that goes into the node.
    PcNode*& first = seq->operands[0];
    PcNode*& second = seq->operands[1];
    if (isHole(first)) {
      first = wholeDimension(line);
      if (isHole(second)) {
        second = wholeDimension(line);
        return pair(OP_MAT_ENTRY2, NO_VALUE, object, seq, line);
      }
      return pair(OP_MAT_ENTRY_ROWS, NO_VALUE, object, seq, line);
    }
    if (isDiagMark(first)) return pair(OP_DIAGM, NO_VALUE, object, seq, line);
    if (isHole(second)) {
      second = wholeDimension(line);
      return pair(OP_MAT_ENTRY_COLS, NO_VALUE, object, seq, line);
    }
    PcNode* ref = pair(OP_REF2, NO_VALUE, object, seq, line);
    if (object->opcode == OP_VAR && isVdsOrMds(first) && isVdsOrMds(second))
      ref->fn = pcVariantOprn[VR_getMatRef2_v_vrs];
    return ref;
  }
  if (seq->value == 2) return pair(OP_REFM, NO_VALUE, object, seq, line);
  return pair(seq->noperands == 3 ? OP_REF3 : OP_REFMD, NO_VALUE, object, seq, line);
}

PcNode* makeListEntryNode(PcNode* object, Token* token) {
  uint32_t line = static_cast<uint32_t>(token->line);
  PcNode* seq = parseRefArg(object, keyTokens(token), line, 0, REF_LIST);
  // One test refuses both the comma and the semicolon form, since each yields at least two
  // operands. The sequence was just a wrapper here, and the entry takes its single operand.
  if (seq->noperands != 1)
    parseFail(token->line, "too many items in list indexing expression");
  PcNode* entry = pair(OP_LIST_ENTRY, NO_VALUE, object, seq->operands[0], line);
  // L#i of a list in a variable, the read of a loop over the list's items.
  if (object->opcode == OP_VAR) entry->fn = pcVariantOprn[VR_getVariableListEntry];
  return entry;
}

PcNode* makeHashEntryNode(PcNode* object, Token* token) {
  uint32_t line = static_cast<uint32_t>(token->line);
  Token* key = keyTokens(token);
  // Tested before parseRefArg so that the keyword is not parsed as an expression. The node has no
  // key operand, and any token after the keyword is an error.
  if (isKeywordToken(key, KW_DEFAULT)) {
    if (key->next) parseFail(key->line, "unexpected token2 '%s'", tok2str(key->next));
    PcNode* n = newPcNode(OP_DFLT_HASH_ENTRY, NO_VALUE, 1, line);
    n->operands[0] = object;
    return n;
  }
  PcNode* seq = parseRefArg(object, key, line, 0, REF_HASH);
  if (seq->noperands != 1) parseFail(token->line, "comma unexpected");
  return pair(OP_HASH_ENTRY, NO_VALUE, object, seq->operands[0], line);
}

PcNode* getLValueNode(Token* tokens) { return lvTarget(tokens, LV_INC); }

PcNode* cGetLValueNode(Token* tokens) {
  // A group counts as a target list when it is the entire target; in "x[1]" the bracket follows a
  // name, so the atom parser gets it.
  if (tokens && !tokens->next && (tokens->kind == TK_PAREN_GROUP || tokens->kind == TK_BRACKET_GROUP))
    return bracketedTargets(tokens);
  return cGetLValueNodeAtom(tokens);
}

PcNode* parseArgList(PcNode* function, Token* tokens, uint32_t line) {
  if (!tokens) return newPcNode(OP_SEQ, 1, 0, static_cast<uint32_t>(getCurrLineNum()));
  return parsePcSeq(function, countParts(tokens, TK_COMMA), tokens);
}

// Counts the dots that fill an item by themselves: with commas, "., 2, ." gives 2, while a dot
// with another token beside it in the same item is not counted.
int countHoles(Token* tokens, uint32_t separator) {
  countParts(tokens, separator);
  int holes = 0;
  bool atItemStart = true;
  for (Token* t = tokens; t; t = t->next) {
    if (t->kind == separator) {
      atItemStart = true;
      continue;
    }
    if (atItemStart && t->kind == TK_DOT && (!t->next || t->next->kind == separator)) ++holes;
    atItemStart = false;
  }
  return holes;
}

namespace {

// Accepts the form "name = expression". A lone name gets its own message, and the side left of the
// assignment must be a single identifier, so "a.b = 1" is refused.
PcNode* parseNpItem(Token* tokens, uint32_t line) {
  if (!tokens) parseFail(static_cast<int>(line), "token expected");
  if (!tokens->next) {
    if (tokens->kind == TK_IDENT)
      parseFail(tokens->line, "field '%s' not initialized", getSymbolName(tokens->value.symbol));
    parseFail(tokens->line, "'%s' is not valid field; identifier expected", tok2str(tokens));
  }
  std::string text = tokenListText(tokens);
  int itemLine = tokens->line;
  Token *left, *right;
  uint32_t opcode = splitTokenList(tokens, &left, &right);
  if (!left || !right) parseFail(itemLine, "invalid struct field '%s'", text.c_str());
  if (opcode != OP_ASGN) parseFail(itemLine, "'%s...' not a valid field or not initialized", tokenListText(left));
  if (left->next || left->kind != TK_IDENT) parseFail(itemLine, "invalid lvalue'%s'", tokenListText(left));
  PcNode* item = newPcNode(OP_NAMED_ITEM, static_cast<uint32_t>(left->value.symbol), 1,
                           static_cast<uint32_t>(itemLine));
  item->operands[0] = copyIfCounter(parseTokenList(right));
  return item;
}

}  // namespace

PcNode* parseNpArgs(Token* tokens, uint32_t line) {
  int n = countParts(tokens, TK_COMMA);
  if (n == 0) parseFail(static_cast<int>(line), "empty argument list");
  PcNode* block = newPcNode(OP_STRUCT, NAMED_ARGS_BLOCK, static_cast<uint32_t>(n), line);
  for (int i = 0; i < n; ++i) {
    PcNode* item = parseNpItem(readHead(&tokens, TK_COMMA), line);
    // Compared with the items already stored, so for a=1, b=2, a=3 the third item meets the first
    // and the parse fails before it is stored.
    for (int j = 0; j < i; ++j)
      if (block->operands[j]->value == item->value)
        parseFail(static_cast<int>(line), "duplicate field '%s'", getSymbolName(static_cast<int>(item->value)));
    block->operands[i] = item;
  }
  return block;
}

// builtin must be the index of a global that holds a builtin record at this moment: its xdata is
// read as a Bfunc without a check of the type.
PcNode* getBFCallNode(int builtin, Token* name, Token* group) {
  uint32_t line = static_cast<uint32_t>(name->line);
  // Made for the arguments alone, where a "*" needs a function node to read its default from. The
  // call itself keeps the index in its value.
  PcNode* f = newPcNode(OP_BUILTIN, static_cast<uint32_t>(builtin), 0, line);
  PcNode* call = parseArgList(f, group->value.first, line);
  setOpr(call, OP_BF_CALL);
  call->value = static_cast<uint32_t>(builtin);
  Bfunc* b = static_cast<Bfunc*>(getGv(builtin)->xdata);
  // Folding runs the call once, at parse time, so a volatile builtin is left to run each time the
  // node is evaluated.
  if (b->nparams != 0 || b->is_volatile) return call;
  bool constant = call->noperands == 0;
  if (call->noperands == 1) {
    PcNode* a = call->operands[0];
    // A single placeholder operand is treated as constant as well as a literal is. With two or
    // more operands each must be a foldable literal, and a call without arguments is constant from
    // the start.
    constant = a->opcode == OP_OPERAND || isFoldableLiteral(a);
  } else if (call->noperands > 1) {
    constant = true;
    for (uint32_t i = 0; i < call->noperands; ++i) constant = constant && isFoldableLiteral(call->operands[i]);
  }
  // The routine must be known to exist before the next step calls through fn. If folding yields
  // null, the call node is returned unchanged and is evaluated at run time.
  if (!constant || !hasOprnRoutine(OP_BF_CALL)) return call;
  Value* value = foldOrNull([call] { return call->fn(call); });
  return value ? newMatPcNode(value, static_cast<uint32_t>(group->line)) : call;
}
