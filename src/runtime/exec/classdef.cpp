// Readers of class and conditional-class definitions, and the constructors of classes.
#include "runtime/exec/classdef.h"
#include <new>
#include <vector>
#include "core/symbols.h"
#include "frontend/parse_errors.h"
#include "frontend/parser_state.h"
#include "runtime/compile/call_entries.h"
#include "runtime/frames/funcrec.h"
#include "runtime/objects/objfields.h"
#include "frontend/atoms.h"
#include "frontend/funcdef.h"
#include "frontend/input.h"
#include "frontend/keywords.h"
#include "frontend/literals.h"
#include "frontend/parser.h"
#include "frontend/scopes.h"
#include "frontend/start_tables.h"
#include "frontend/statements.h"
#include "frontend/token.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {
// Shares one int with the special entries, whose role is their own field index, so an ordinary
// field is told apart only while none of those indices is 0.
constexpr int ROLE_FIELD = 0;

uint32_t uline(int line) { return static_cast<uint32_t>(line); }
const char* fieldNameOf(int field) { return getFieldName(field); }

PcNode* emptyListNode(uint32_t line) { return newPcNode(OP_LIST, NO_VALUE, 0, line); }

// Builds the one shape every field declaration takes: the node's value is the field index, operand
// 0 carries the access code in its value, operand 1 is the default and operand 2 the domain. A
// null default becomes the empty matrix and a null domain the complete one, so no operand is left
// null. checkDuplicate and classNodeValue rely on the index being in value.
PcNode* fieldDeclNode(int field, int access, PcNode* dflt, PcNode* domain, uint32_t line) {
  PcNode* n = newPcNode(OP_LIST, static_cast<uint32_t>(field), 3, line);
  n->operands[0] = newPcNode(OP_OPERAND, static_cast<uint32_t>(access), 0, line);
  n->operands[1] = dflt ? dflt : newMatPcNode(theEmptyMat(), line);
  n->operands[2] = domain ? domain : newMatPcNode(theCompleteMat(), line);
  return n;
}

// Valid only for an OP_FUNC_CLOSURE node, whose operand 3 is a literal holding the function
// record; nothing is checked here, so callers test the opcode first.
FuncRec* closureRecord(PcNode* closure) {
  return static_cast<FuncRec*>(closure->operands[3]->literal->xdata);
}

int closureInputs(PcNode* closure) { return closureRecord(closure)->code->nin; }

// The checks of a function written as a field's whole value.
void checkFieldFunction(PcNode* value, int field, int access, int line) {
  const char* kNotFunction = "common and auto class attributes must be functions without domains";
  bool shared = access == ACC_COMMON || access == ACC_AUTO;
  bool closure = value->opcode == OP_FUNC_CLOSURE;
  if (shared) {
    if (!closure) parseFail(line, "%s", kNotFunction);
    // Parameters are refused for both shared kinds, but only auto also refuses input arguments: a
    // common function may take them, unless it is 'validate'.
    if (value->operands[0]->noperands) parseFail(line, "common and auto functions cannot have parameters");
    if (access == ACC_AUTO && closureInputs(value)) parseFail(line, "auto function must have no input arg");
  }
  if (closure && field == startTables().FIELD_INDEX_VALIDATE && closureInputs(value))
    parseFail(line, "class field 'validate' cannot have input argument");
  // The flag is set on the function's own record, not on the declaration node. A function in a
  // public field is left unflagged and stays an ordinary function value.
  if (closure && (shared || access == ACC_PRIVATE)) closureRecord(value)->flag |= UF_METHOD;
}

// Accepts a bare name, a name with a value, or a name with a default and a domain. The checks run
// from the shortest form to the longest, so each step may rely on the tokens the previous one
// proved present.
PcNode* fieldDeclaration(Token* name, int access) {
  int line = name->line;
  int field = findFieldIndex(name->value.symbol);
  const char* fname = fieldNameOf(field);
  Token* rest = name->next;
  bool shared = access == ACC_COMMON || access == ACC_AUTO;
  // A bare name suits public and private fields, which then get the empty default and the complete
  // domain. Common and auto fields need a function, and 'validate' must be common, so a bare
  // 'validate' fails on either path.
  if (!rest) {
    if (shared) parseFail(line, "class field '%s' has no value given", fname);
    if (field == startTables().FIELD_INDEX_VALIDATE) parseFail(line, "class field 'validate' access type is not 'common'");
    return fieldDeclNode(field, access, nullptr, nullptr, uline(line));
  }
  if (field == startTables().FIELD_INDEX_VALIDATE && access != ACC_COMMON)
    parseFail(line, "class field 'validate' access type is not 'common'");
  // A single token after the name is reported as unfinished whatever it is; past this test
  // rest->next, the start of the value, is not null.
  if (!rest->next) parseFail(line, "class field '%s' declaration unfinished", fname);
  if (rest->kind == TK_IN) parseFail(line, "default value not specified for field '%s'", fname);
  if (rest->kind != TK_ASSIGN)
    parseFail(line, "unexpected token '%s' while declaring class field '%s'", tok2str(rest), fname);
  Token* value = rest->next;
  int vline = value->line;
  // A value of one token is an atom and has no operator to split at. For common and auto the token
  // kind is tested before the atom is processed, so a plain name or number is refused at once.
  if (!value->next) {
    if (shared && value->kind != TK_FUNCDEF)
      parseFail(vline, "common and auto class attributes must be functions without domains");
    PcNode* v = processTokenAtom(value);
    checkFieldFunction(v, field, access, vline);
    return fieldDeclNode(field, access, v, nullptr, uline(line));
  }
  Token *left, *right;
  // The value has several tokens, so its top operator decides: OP_IN separates a default on the
  // left from a domain on the right, and with another operator the two halves make up one
  // expression.
  uint32_t op = splitTokenList(value, &left, &right);
  if (op == OP_IN) {
    if (access != ACC_PUBLIC) parseFail(vline, "only public attributes can have domain");
    if (!left || !right) parseFail(vline, "default value not specified for field '%s'", fname);
    PcNode* d = parseTokenList(left);
    return fieldDeclNode(field, access, d, parseTokenList(right), uline(line));
  }
  PcNode* v = makeNode(op, left, right);
  if (v->opcode == OP_FUNC_CLOSURE && (shared || access == ACC_PRIVATE))
    checkFieldFunction(v, field, access, vline);
  return fieldDeclNode(field, access, v, nullptr, uline(line));
}

// The value after "name =" of a special declaration, which must not be a function.
PcNode* specialValue(Token* name, const char* message) {
  // Only the first token after the assignment is tested for a function definition; the whole
  // remainder is then parsed as one expression.
  Token* eq = name->next;
  if (!eq || eq->kind != TK_ASSIGN || !eq->next || eq->next->kind == TK_FUNCDEF)
    parseFail(name->line, "%s", message);
  return parseTokenList(eq->next);
}

// Constructors, below: a full function, the one-line form, and the one a class without one gets.
PcNode* readconstructor(InstNode* definition);
PcNode* makeOneLineConstructor(Token* arguments);
PcNode* makeDfltConstructor();

// Chooses between the two written forms: a lone function-definition token goes to readconstructor,
// and a longer value must split at the one-line function operator.
PcNode* constructorDeclaration(Token* name) {
  Token* eq = name->next;
  if (!eq || eq->kind != TK_ASSIGN || !eq->next)
    parseFail(name->line, "constructor must be defined with 'new =' followed by function definition");
  Token* value = eq->next;
  if (value->kind == TK_FUNCDEF && !value->next) return readconstructor(value->value.inst);
  Token *left = nullptr, *right = nullptr;
  // N_OPCODES stands in for "no operator" when the value is a single token, so the test below
  // refuses it without calling the splitter. An empty left side passes that test, so
  // makeOneLineConstructor must accept null arguments.
  uint32_t op = value->next ? splitTokenList(value, &left, &right) : N_OPCODES;
  if (op != OP_ONE_LINE_FUNC || !right) parseFail(value->line, "constructor should be defined as a function");
  return makeOneLineConstructor(left);
}

// A constructor's record: one output, no parameters.
FuncRec* constructorRecord(PcNode* code, int nin) { return takeCompiledFunction(code, nin, 1, nullptr, 0); }

// One to three inputs have opcodes of their own, which must stay consecutive: nin = 2 gives
// OP_CHECK_INPUT_1 + 1. Other counts use OP_CHECK_INPUT_N, which finds the count in the node's
// value.
PcNode* inputCheckNode(int nin, uint32_t line) {
  uint32_t n = static_cast<uint32_t>(nin);
  uint32_t check = n >= 1 && n <= 3 ? OP_CHECK_INPUT_1 + n - 1 : OP_CHECK_INPUT_N;
  return newPcNode(check, n, 0, line);
}

// The first token of a statement's list is a head, and the text starts at its next. A statement
// without text takes the parser's current line.
int lineOfStatement(const InstNode* s) {
  return s->tokens && s->tokens->next ? s->tokens->next->line : getCurrLineNum();
}

// Whether the name of a declaration's first token is one of the class's special entries.
int roleOf(Token* name) {
  if (name->kind != TK_IDENT) return ROLE_FIELD;
  // An ordinary name gives its own index too, so the result means a special entry only after
  // comparison with the start table's indices.
  int field = findFieldIndex(name->value.symbol);
  return field;
}

// The fields declared so far, by field index: a search of the earlier declarations made a class
// of many fields cost the square of their count to read.
void checkDuplicate(std::vector<bool>& declared, PcNode* item) {
  const uint32_t field = item->value;
  // Grows only as far as needed, with the new entries false: index 9 on a vector of 4 makes it 10
  // long.
  if (field >= declared.size()) declared.resize(size_t(field) + 1);
  if (declared[field])
    parseFail(static_cast<int>(item->line), "duplicate field '%s'", getFieldName(static_cast<int>(field)));
  declared[field] = true;
}

// Each statement yields at most one field, so this count bounds the operands the field list can
// need.
uint32_t countLines(InstNode* body) {
  uint32_t n = 0;
  for (InstNode* s = body; s; s = s->next) ++n;
  return n;
}

// One more than the largest of the line count and the listed field indices: 3 lines with fields 12
// and 40 give 41, and 5 lines with no listed field give 6.
uint32_t classNodeValue(uint32_t lines, PcNode* fields, uint32_t n) {
  uint32_t largest = lines;
  for (uint32_t k = 0; k < n; ++k)
    if (fields->operands[k]->value > largest) largest = fields->operands[k]->value;
  return largest + 1;
}

// One declaration; *role is the field index of new, base, title or database, else 0.
PcNode* parseClassItem(Token* first, int* role) {
  auto& st = startTables();
  *role = ROLE_FIELD;
  if (!first) parseFail(getCurrLineNum(), "token expected");
  if (first->kind == TK_KEYWORD) {
    int access = accessOfKeyword(first->value.code);
    if (access < 0)
      parseFail(first->line, "invalid class field access type -- unexpected keyword '%s'",
                getKeywordName(first->value.code));
    // After an access keyword the name goes straight to fieldDeclaration, so the special handling
    // of new, base and title below applies only to names written without one.
    if (!first->next || first->next->kind != TK_IDENT)
      parseFail(first->line, "class field declaration not starting with identifier");
    return fieldDeclaration(first->next, access);
  }
  if (first->kind != TK_IDENT) parseFail(first->line, "unexpected token '%s' in class definition", tok2str(first));
  int field = roleOf(first);
  if (field == st.FIELD_INDEX_NEW) {
    *role = st.FIELD_INDEX_NEW;
    return constructorDeclaration(first);
  }
  if (field == st.FIELD_INDEX_SUPER) {
    *role = st.FIELD_INDEX_SUPER;
    return specialValue(first, "'base' should be assigned a value, or a list of values");
  }
  if (field == st.FIELD_INDEX_TITLE) {
    *role = st.FIELD_INDEX_TITLE;
    return specialValue(first, "title should be assigned a string");
  }
  // No keyword means public, which is why 'validate' written without 'common' is refused in
  // fieldDeclaration.
  return fieldDeclaration(first, ACC_PUBLIC);
}

// The node that builds the class from the body's declarations, one a line.
PcNode* readClass(InstNode* body) {
  auto& st = startTables();
  uint32_t line = uline(getCurrLineNum());
  uint32_t lines = countLines(body);
  PcNode* node = newPcNode(OP_CLASS_DEF, 0, 4, line);
  // Room is taken for one field per line, and at least one, before the real number is known;
  // noperands is cut down to the fields stored once the loop ends.
  PcNode* fields = newPcNode(OP_LIST, NO_VALUE, lines ? lines : 1, line);
  // Operand 0 is the base, 1 the fields, 2 the constructor and 3 the title. Null means "not given
  // yet", which both the duplicate tests in the loop and the defaults after it depend on.
  node->operands[0] = node->operands[2] = node->operands[3] = nullptr;
  node->operands[1] = fields;
  uint32_t n = 0;
  std::vector<bool> declared;
  for (InstNode* s = body; s; s = s->next) {
    int role;
    PcNode* item = parseClassItem(s->tokens ? s->tokens->next : nullptr, &role);
    int l = lineOfStatement(s);
    if (role == st.FIELD_INDEX_SUPER) {
      if (node->operands[0]) parseFail(l, "class has two base lists");
      node->operands[0] = item;
    } else if (role == st.FIELD_INDEX_NEW) {
      if (node->operands[2]) parseFail(l, "class has two constructors");
      node->operands[2] = item;
    } else if (role == st.FIELD_INDEX_TITLE) {
      if (node->operands[3]) parseFail(l, "class has two titles");
      node->operands[3] = item;
    } else {
      checkDuplicate(declared, item);
      fields->operands[n++] = item;
    }
  }
  // Defaults are filled in only after the whole body is read; set earlier, they would make the
  // first written base, constructor or title look like a second one.
  if (!node->operands[0]) node->operands[0] = emptyListNode(line);
  if (!node->operands[2]) node->operands[2] = makeDfltConstructor();
  if (!node->operands[3]) node->operands[3] = newMatPcNode(theEmptyStrMat(), line);
  fields->noperands = n;
  node->value = classNodeValue(lines, fields, n);
  return node;
}

// Stricter than parseClassItem: an unmarked name may only be the database or the title, and every
// other entry must start with the common keyword.
PcNode* parseCondItem(Token* first, int* role) {
  auto& st = startTables();
  *role = ROLE_FIELD;
  if (!first) parseFail(getCurrLineNum(), "token expected");
  if (first->kind == TK_IDENT) {
    int field = findFieldIndex(first->value.symbol);
    if (field == st.FIELD_INDEX_DATABASE) {
      *role = st.FIELD_INDEX_DATABASE;
      return specialValue(first, "'database' should be assigned a value, or a list of values");
    }
    if (field == st.FIELD_INDEX_TITLE) {
      *role = st.FIELD_INDEX_TITLE;
      return specialValue(first, "title should be assigned a string");
    }
    parseFail(first->line, "class attribute name not allowed");
  }
  if (first->kind == TK_KEYWORD) {
    if (first->value.code != KW_COMMON)
      parseFail(first->line, "invalid class field access type -- unexpected keyword '%s'",
                getKeywordName(first->value.code));
    Token* name = first->next;
    if (!name || name->kind != TK_IDENT)
      parseFail(first->line, "class field declaration not starting with identifier");
    int line = name->line;
    int field = findFieldIndex(name->value.symbol);
    const char* fname = fieldNameOf(field);
    Token* rest = name->next;
    // Unlike in a class, a common attribute here may be a bare name, with the empty default and
    // the complete domain.
    if (!rest) return fieldDeclNode(field, ACC_COMMON, nullptr, nullptr, uline(line));
    if (!rest->next) parseFail(line, "class field '%s' declaration unfinished", fname);
    if (rest->kind == TK_IN) parseFail(line, "default value not specified for field '%s'", fname);
    if (rest->kind != TK_ASSIGN)
      parseFail(line, "unexpected token '%s' while declaring class field '%s'", tok2str(rest), fname);
    Token* value = rest->next;
    // checkFieldFunction is not called for conditional classes, so the value need not be a
    // function, and a domain is accepted below although the access is common.
    if (!value->next) return fieldDeclNode(field, ACC_COMMON, processTokenAtom(value), nullptr, uline(line));
    Token *left, *right;
    uint32_t op = splitTokenList(value, &left, &right);
    if (op == OP_IN)
      return fieldDeclNode(field, ACC_COMMON, parseTokenList(left), parseTokenList(right), uline(line));
    return fieldDeclNode(field, ACC_COMMON, makeNode(op, left, right), nullptr, uline(line));
  }
  parseFail(first->line, "unexpected token '%s' in class definition ", tok2str(first));
}

PcNode* readConditional(InstNode* body) {
  auto& st = startTables();
  uint32_t line = uline(getCurrLineNum());
  uint32_t lines = countLines(body);
  PcNode* node = newPcNode(OP_COND_CLASS_DEF, 0, 6, line);
  PcNode* fields = newPcNode(OP_LIST, NO_VALUE, lines ? lines : 1, line);
  // Slots 0 to 4 hold database, title, apply, validate and withdraw, null until given; slot 5
  // holds the remaining attributes.
  for (uint32_t k = 0; k < 5; ++k) node->operands[k] = nullptr;
  node->operands[5] = fields;
  uint32_t n = 0;
  std::vector<bool> declared;
  for (InstNode* s = body; s; s = s->next) {
    int role;
    PcNode* item = parseCondItem(s->tokens ? s->tokens->next : nullptr, &role);
    int l = lineOfStatement(s);
    int slot = role == st.FIELD_INDEX_DATABASE ? 0 : role == st.FIELD_INDEX_TITLE ? 1 : -1;
    // Apply, validate and withdraw are parsed as ordinary common attributes and recognised only
    // here, by index. Their slots therefore hold whole declaration nodes, while database and title
    // hold bare value expressions.
    if (role == ROLE_FIELD) {
      int field = static_cast<int>(item->value);
      slot = field == st.FIELD_INDEX_APPLY ? 2 : field == st.FIELD_INDEX_VALIDATE ? 3
           : field == st.FIELD_INDEX_WITHDRAW ? 4 : -1;
    }
    // Indexed by slot, so its order must follow the operand order of the node.
    static const char* const kTwice[5] = {"class has two databases", "class has two titles",
                                          "class has two join attributes",
                                          "class has two validate attributes",
                                          "class has two withdraw attributes"};
    if (slot >= 0) {
      if (node->operands[slot]) parseFail(l, "%s", kTwice[slot]);
      node->operands[slot] = item;
    } else {
      checkDuplicate(declared, item);
      fields->operands[n++] = item;
    }
  }
  // An absent title becomes the empty string; the other four become empty lists, so no operand
  // stays null.
  for (uint32_t k = 0; k < 5; ++k)
    if (!node->operands[k])
      node->operands[k] = k == 1 ? newMatPcNode(theEmptyStrMat(), line) : emptyListNode(line);
  fields->noperands = n;
  // Only the attributes in the field list count here; the indices of apply, validate and withdraw,
  // kept in their own slots, do not raise the value.
  node->value = classNodeValue(lines, fields, n);
  return node;
}

// ---- constructors ----

PcNode* readconstructor(InstNode* definition) {
  // Part 0 of the definition is the header with the argument lists, part 1 the body, which may be
  // absent.
  InstNode* head = definition->parts[0];
  Token* first = head->tokens ? head->tokens->next : nullptr;
  int line = first ? first->line : getCurrLineNum();
  Token *in = nullptr, *out = nullptr, *par = nullptr;
  bool hasPar = false;
  getMapIOargs(first, &in, &out, &par, &hasPar);
  if (hasPar) parseFail(line, "class constructor has parameters");
  int inDomain, inDefault, outDomain, outDefault;
  PcNode* inputs = procFormalArgList(in, &inDomain, &inDefault);
  PcNode* outputs = procFormalArgList(out, &outDomain, &outDefault);
  if (outDomain) parseFail(line, "constructor has output domain");
  // One named output is accepted, or none.
  if (outputs->noperands >= 2) parseFail(line, "constructor has mutiple output");

  ProgramFrame* f = pushProgramFrame(15, nullptr, 'F');
  procIOArgs(outputs, inputs, &f->nout, &f->nin);
  // Replaces the count procIOArgs took from the written outputs: a constructor returns one object
  // even where no output is named, in step with the single output constructorRecord gives.
  f->nout = 1;
  InstNode* list = nullptr;
  // The order of the list is the order of execution: inputs are checked before the body can use
  // them, and the object is made last, after the body has run. The check is added only where some
  // input has a domain.
  if (inDomain) list = appendInstNode(list, newInstNode(ST_CHECK_INPUTS, head->tokens, 0));
  if (definition->parts[1]) list = appendInstNode(list, definition->parts[1]);
  list = appendInstNode(list, newInstNode(ST_MAKE_OBJECT, head->tokens, 0));
  PcNode* code = buildFuncCodeTree(transformInstructList(list));
  // The input count is read from the frame, so the record is made before the frame is popped.
  FuncRec* rec = constructorRecord(code, f->nin);
  popProgramFrame();
  return closureNode(rec, newPcNode(OP_STRUCT, 0, 0, uline(line)), outputs, inputs, uline(line));
}

// Does by hand what readconstructor does through statements: with no body statements to transform,
// the code tree is just the object-making node, preceded by an input check where an input has a
// domain.
PcNode* makeOneLineConstructor(Token* arguments) {
  int line = arguments ? arguments->line : getCurrLineNum();
  Token *in = nullptr, *par = nullptr;
  bool hasPar = false;
  getOneLineMapIOargs(arguments, &in, &par, &hasPar);
  if (hasPar) parseFail(line, "constructor has parameters");
  int inDomain, inDefault;
  PcNode* inputs = procFormalArgList(in, &inDomain, &inDefault);
  PcNode* outputs = newPcNode(OP_LIST, 2147483647u, 0, 0);

  ProgramFrame* f = pushProgramFrame(5, nullptr, 'F');
  int nout;
  procIOArgs(outputs, inputs, &nout, &f->nin);
  f->nout = 1;
  PcNode* make = newPcNode(OP_MAKE_OBJECT, 0, 0, uline(line));
  PcNode* code;
  // The check must be operand 0 so that it runs before the object is made; without domains a list
  // of one command is enough.
  if (inDomain) {
    code = newPcNode(OP_CMDLIST_2, NO_VALUE, 2, uline(line));
    code->operands[0] = inputCheckNode(f->nin, uline(line));
    code->operands[1] = make;
  } else {
    code = newPcNode(OP_CMDLIST_1, NO_VALUE, 1, uline(line));
    code->operands[0] = make;
  }
  code->next = nullptr;
  FuncRec* rec = constructorRecord(code, f->nin);
  popProgramFrame();
  return closureNode(rec, newPcNode(OP_STRUCT, 0, 0, uline(line)), outputs, inputs, uline(line));
}

// Used by readClass when the body gives no constructor. It takes no inputs, so it needs no check
// and its code only makes the object.
PcNode* makeDfltConstructor() {
  uint32_t line = uline(getCurrLineNum());
  pushProgramFrame(1, nullptr, 'F');
  registerVar(findSymbolIndex(""), nullptr);
  PcNode* code = newPcNode(OP_CMDLIST_1, NO_VALUE, 1, line);
  code->operands[0] = newPcNode(OP_MAKE_OBJECT, 0, 0, line);
  code->next = nullptr;
  FuncRec* rec = constructorRecord(code, 0);
  setFuncExe(rec->code);
  popProgramFrame();
  // The function is placed in the tree as a ready constant, unlike the two written forms, which
  // return a closure node carrying their argument lists.
  return newMatPcNode(newUfMat(rec), line);
}
}  // namespace

// The readers have internal linkage, so the parser reaches them only through these two pointers;
// this must run before the first class definition is parsed.
void registerClassDefinitions() {
  parseServices.readClass = readClass;
  parseServices.readConditional = readConditional;
}
