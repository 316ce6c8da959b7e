// Function definitions: the full and one-line forms, their headers, formal arguments and slots.
#include "frontend/funcdef.h"
#include <new>
#include "frontend/funccode.h"
#include "frontend/atoms.h"
#include "frontend/input.h"
#include "frontend/keywords.h"
#include "frontend/literals.h"
#include "frontend/parse_errors.h"
#include "frontend/parser.h"
#include "frontend/parser_state.h"
#include "frontend/routines.h"
#include "frontend/scopes.h"
#include "frontend/statements.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/objects.h"
#include "values/pools.h"
#include "values/vector.h"

namespace {
// Turns function definitions, full or one-line, into function records. The header is split into
// parameter, input and output tokens, the formals become nodes, and a program frame is pushed in
// which the slots are registered and the body is compiled. takeCompiledFunction then moves what
// the frame holds into a reference-counted FuncCode, and the frame is popped. Parameter lookups
// read the table of the top frame, so they depend on which definition is being compiled. The
// expression parser reaches the readers and lookups through parseServices.
Value* sourceNameValue() {
  const char* name = getCurrentFileName();
  return *name ? newStrMatCopy(name) : theEmptyMat();
}
}  // namespace

// Call it while the definition's frame is still on top and its body is compiled: it empties that
// frame. The params passed here must be the table the frame was pushed with, which then belongs to
// the new record.
FuncRec* takeCompiledFunction(PcNode* code, int nin, int nout, Vector* params, uint32_t npublic) {
  ProgramFrame* f = parserState().topProgramFrame;
  // Placement new runs the member initialisers of FuncCode, so entries and flags not set below
  // start null or false; freeFuncRec calls the destructor by hand to match.
  FuncCode* c = new (m_malloc(sizeof(FuncCode))) FuncCode{};
  c->refs = 1;
  c->file = linkMat(sourceNameValue());
  c->nin = nin;
  c->nout = nout;
  c->ctvars = f->variables;
  c->code = code;
  c->nodes = f->nodes;
  c->literals = f->literals;
  c->pods = f->pods;
  // Ownership has passed to the code record, so the frame lets go of each pointer; otherwise the
  // same nodes and pods would have two owners when it is popped.
  f->variables = nullptr;
  f->nodes = f->literals = nullptr;
  f->pods = nullptr;
  f->parameters = nullptr;
  FuncRec* r = newBlockOf<FuncRec>();
  r->code = c;
  r->params = params;
  r->nparams = npublic;
  r->flag = 0;
  return r;
}

namespace {
constexpr uint32_t kFormalListValue = 2147483647;

[[noreturn]] void notIdentifier(int line) { parseFail(line, "function formal argument not an identifier"); }

PcNode* emptyFormalList(uint32_t line) { return newPcNode(OP_LIST, kFormalListValue, 0, line); }

// Both operands are filled: a missing default becomes the empty value and a missing domain the
// complete one, so neither is null.
PcNode* formalArgNode(int symbol, PcNode* dflt, PcNode* domain, uint32_t line) {
  PcNode* n = newPcNode(OP_FORMAL_ARG, static_cast<uint32_t>(symbol), 2, line);
  n->operands[0] = dflt ? dflt : newMatPcNode(theEmptyMat(), line);
  n->operands[1] = domain ? domain : newMatPcNode(theCompleteMat(), line);
  return n;
}

// An empty "()" around the outputs means none.
Token* outputsOf(Token* t) {
  if (t && t->kind == TK_PAREN_GROUP && !t->next && !t->value.first) return nullptr;
  return stripPars(t);
}

// The parameter table: the public items first, then the others, each group in block order.
Vector* parameterTable(PcNode* block, uint32_t* npublic) {
  Vector* table = newVector(block->noperands ? block->noperands : 1);
  *npublic = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (uint32_t i = 0; i < block->noperands; ++i) {
      // An item's value packs symbol and access as symbol * 5 + access: 38 stands for symbol 7
      // with access 3.
      uint32_t v = block->operands[i]->value;
      int access = static_cast<int>(v % 5);
      // Pass 0 takes the public items and counts them, pass 1 the others. A block of private a,
      // public b, readonly c, public d gives b, d, a, c with a public count of 2, so public items
      // hold the indices below that count.
      if ((access == ACC_PUBLIC) != (pass == 0)) continue;
      if (pass == 0) ++*npublic;
      addElement(table, newSfield(static_cast<int>(v / 5), access, theCompleteMat(), theEmptyMat()));
    }
  return table;
}

// Until a frame takes the table, a failed definition must free it itself.
void freeParameterTable(Vector* table) {
  if (table) freeVector(table, freeSfieldEntry);
}

PcNode* readParameterBlock(Token* tokens, bool present, Vector** table, uint32_t* npublic,
                           uint32_t line) {
  *table = nullptr;
  *npublic = 0;
  // Without a "[]" block the table stays null and the node is an empty OP_STRUCT; an empty block
  // still gets a table.
  if (!present) return newPcNode(OP_STRUCT, 0, 0, line);
  PcNode* block = parseParameters(tokens);
  *table = parameterTable(block, npublic);
  return block;
}

// A function's record, marked when its code writes the parent's fields.
FuncRec* makeFuncRec(PcNode* code, int nin, int nout, Vector* params, uint32_t npublic) {
  // Read after the body is compiled. A function with two outputs that writes its parent is stored
  // as 10002, from which outputCount gets 2 back.
  const bool writesParent = parserState().topProgramFrame->writesParent;
  return takeCompiledFunction(code, nin, nout + (writesParent ? NOUT_WRITES_PARENT : 0), params, npublic);
}

// Returns an index into the top frame's table. With firstOnly, the first entry of that name
// decides alone, and a refused access ends the search; otherwise later entries of the same name
// are tried too.
int lookupParameter(Token* name, bool (*accept)(int access), bool firstOnly) {
  Vector* table = parserState().topProgramFrame->parameters;
  if (!table || !name || name->kind != TK_IDENT) return NO_INDEX;
  // Table entries carry field indices, so the identifier's symbol is converted before comparing.
  int field = findFieldIndex(name->value.symbol);
  for (uint32_t i = 0; i < table->count; ++i) {
    Sfield* s = static_cast<Sfield*>(elementAt(table, i));
    if (s->symbol != field) continue;
    if (accept(s->access)) return static_cast<int>(i);
    if (firstOnly) return NO_INDEX;
  }
  return NO_INDEX;
}

void freeCtVarEntry(void* v) { freeCtVar(static_cast<CtVar*>(v)); }
}  // namespace

// ---- headers ----

void getMapIOargs(Token* first, Token** inputs, Token** outputs, Token** parameters,
                  bool* hasParameters) {
  int line = first ? first->line : getCurrLineNum();
  if (!first || first->kind == TK_ARROW) notIdentifier(line);
  Token* before = nullptr;
  Token* arrow = first;
  while (arrow && arrow->kind != TK_ARROW) {
    before = arrow;
    arrow = arrow->next;
  }
  if (!arrow) parseFail(line, "'->' expected in argument list");
  // Cuts the caller's list in place, so that the call below sees only what stood before the arrow.
  // A leading arrow was refused above, hence before is not null here.
  before->next = nullptr;
  Token* out = outputsOf(arrow->next);
  if (out && out->kind != TK_IDENT) notIdentifier(line);
  *outputs = out;
  getOneLineMapIOargs(first, inputs, parameters, hasParameters);
}

// Reads an optional "[]" block and then the inputs, either one group in parentheses that must end
// the header, or a bare list starting with a name. For [k] (x, y) the parameters are k and the
// inputs x, y.
void getOneLineMapIOargs(Token* first, Token** inputs, Token** parameters, bool* hasParameters) {
  int line = first ? first->line : getCurrLineNum();
  if (!first || first->kind == TK_ARROW) notIdentifier(line);
  Token* t = first;
  *hasParameters = false;
  *parameters = nullptr;
  if (t->kind == TK_BRACKET_GROUP) {
    *hasParameters = true;
    *parameters = t->value.first;
    t = t->next;
    if (!t) parseFail(line, "function formal argument list missing");
  }
  if (t->kind == TK_PAREN_GROUP) {
    if (t->next) parseFail(line, "token '%s' unexpected after bracket", tok2str(t->next));
    *inputs = t->value.first;
  } else if (t->kind == TK_IDENT) {
    *inputs = t;
  } else {
    notIdentifier(line);
  }
}

// ---- formal arguments ----

namespace {

// Accepts x, x in D, x = v and x = v in D. The flags are set but not cleared here, so over a list
// they tell whether at least one argument had a domain or a default.
PcNode* parseFormalArg(Token* t, int* domainFlag, int* defaultFlag) {
  if (!t || t->kind != TK_IDENT)
    parseFail(t ? t->line : getCurrLineNum(), "function formal argument doesnot start with an identifier");
  int line = t->line;
  uint32_t uline = static_cast<uint32_t>(line);
  int symbol = t->value.symbol;
  if (!t->next) return formalArgNode(symbol, nullptr, nullptr, uline);
  Token *left, *right;
  uint32_t op = splitTokenList(t, &left, &right);
  if (op == OP_IN) {
    if (!left || left->kind != TK_IDENT || left->next)
      parseFail(line, "unexpected token4 '%s'", tok2str(left && left->next ? left->next : t));
    if (!right) parseFail(line, "tokens expected on both sides of 'in' keyword");
    *domainFlag = 1;
    return formalArgNode(symbol, nullptr, parseTokenList(right), uline);
  }
  if (op != OP_ASGN) parseFail(line, "unexpected token '%s' in function formal argument list", opr2str(static_cast<int>(op)));
  if (!left || left->kind != TK_IDENT || left->next) notIdentifier(line);
  if (!right) parseFail(line, "unexpected token '%s' in function formal argument list", "=");
  *defaultFlag = 1;
  // A single token has no operator to split at, so it goes straight to the atom reader.
  if (!right->next) return formalArgNode(symbol, processTokenAtom(right), nullptr, uline);
  Token *l2, *r2;
  uint32_t op2 = splitTokenList(right, &l2, &r2);
  // For x = 1 in D the first split, at '=', leaves "1 in D"; this second one makes 1 the default
  // and D the domain.
  if (op2 == OP_IN) {
    if (!l2 || !r2) parseFail(line, "tokens expected on both sides of 'in' keyword");
    *domainFlag = 1;
    return formalArgNode(symbol, parseTokenList(l2), parseTokenList(r2), uline);
  }
  // The default is already split at its operator, so the node is built from the two halves instead
  // of parsing them again.
  return formalArgNode(symbol, makeNode(op2, l2, r2), nullptr, uline);
}

}  // namespace

PcNode* procFormalArgList(Token* tokens, int* domainFlag, int* defaultFlag) {
  *domainFlag = 0;
  *defaultFlag = 0;
  if (!tokens) return emptyFormalList(0);
  uint32_t line = static_cast<uint32_t>(tokens->line);
  // The parts are counted before readHead starts moving tokens along, because the node's operand
  // count is fixed when it is made.
  int n = countParts(tokens, TK_COMMA);
  PcNode* list = newPcNode(OP_LIST, kFormalListValue, static_cast<uint32_t>(n), line);
  for (int i = 0; i < n; ++i) list->operands[i] = parseFormalArg(readHead(&tokens, TK_COMMA), domainFlag, defaultFlag);
  return list;
}

// Registration order sets the frame layout: result first, then inputs, then the outputs when there
// are several. With inputs x, y and one output r the order is r, x, y; with outputs a, b it is a
// result entry without a node, x, y, a, b.
int procIOArgs(PcNode* outputs, PcNode* inputs, int* nout, int* nin) {
  uint32_t nOut = outputs ? outputs->noperands : 0;
  uint32_t nIn = inputs ? inputs->noperands : 0;
  if (nOut == 1) registerVar(static_cast<int>(outputs->operands[0]->value), outputs->operands[0]);
  else registerVar(findSymbolIndex(""), nullptr);
  for (uint32_t i = 0; i < nIn; ++i) {
    PcNode* d = inputs->operands[i];
    // NO_INDEX means the name was refused, which is reported as a duplicate.
    if (registerVar(static_cast<int>(d->value), d) == NO_INDEX)
      parseFail(static_cast<int>(inputs->line), "duplicate input argument '%s'",
                getSymbolName(static_cast<int>(d->value)));
  }
  if (nOut >= 2)
    for (uint32_t i = 0; i < nOut; ++i) {
      PcNode* d = outputs->operands[i];
      if (registerVar(static_cast<int>(d->value), d) == NO_INDEX)
        parseFail(static_cast<int>(outputs->line), "duplicate output argument '%s'",
                  getSymbolName(static_cast<int>(d->value)));
    }
  *nout = static_cast<int>(nOut);
  *nin = static_cast<int>(nIn);
  return nOut >= 2 ? 1 : 0;
}

// ---- the two forms ----

namespace {

// Reads the full form: parts[0] is the head, whose first token is skipped, and parts[1] the body,
// which may be null.
FuncRec* readmap(InstNode* definition, PcNode** parameters, PcNode** outputs, PcNode** inputs) {
  InstNode* head = definition->parts[0];
  Token* first = head->tokens ? head->tokens->next : nullptr;
  int line = first ? first->line : getCurrLineNum();
  uint32_t uline = static_cast<uint32_t>(line);
  Token *in = nullptr, *out = nullptr, *par = nullptr;
  bool hasPar = false;
  getMapIOargs(first, &in, &out, &par, &hasPar);
  Vector* table;
  uint32_t npublic;
  *parameters = readParameterBlock(par, hasPar, &table, &npublic, uline);
  int inDomain, inDefault, outDomain, outDefault;
  try {
    *inputs = procFormalArgList(in, &inDomain, &inDefault);
    *outputs = procFormalArgList(out, &outDomain, &outDefault);
  } catch (...) {
    freeParameterTable(table);
    throw;
  }

  // The formals were parsed before this push, so parameter lookups in their defaults and domains
  // go to the enclosing frame's table, while those in the body go to this one.
  ProgramFrame* f = pushProgramFrame(20, table, 'F');
  int several = procIOArgs(*outputs, *inputs, &f->nout, &f->nin);
  InstNode* body = definition->parts[1];
  InstNode* list = nullptr;
  // The list is built in running order: default outputs, input check, output check, body, assembly
  // of several outputs. The flags leave out steps the header does not ask for.
  if (outDefault) list = appendInstNode(list, newInstNode(ST_DFLT_RETURN, head->tokens, 0));
  if (inDomain) list = appendInstNode(list, newInstNode(ST_CHECK_INPUTS, head->tokens, 0));
  if (outDomain) list = appendInstNode(list, newInstNode(ST_CHECK_OUTPUTS, head->tokens, 0));
  if (body) list = appendInstNode(list, body);
  if (several) {
    list = appendInstNode(list, newInstNode(ST_ASSEMBLE_OUTPUTS, head->tokens, 0));
    // With several outputs the frame gets a return node assigning to slot 0, its right side left
    // null here. It is set before the body is compiled below.
    PcNode* r = newPcNode(OP_CMDLIST_1, NO_VALUE, 1, uline);
    r->operands[0] = newPcNode(OP_ASGN, 0, 1, uline);
    r->operands[0]->operands[0] = nullptr;
    f->returnNode = r;
  }
  // With no body and no added steps the function has null code.
  PcNode* code = list ? buildFuncCodeTree(transformInstructList(list)) : nullptr;
  FuncRec* rec = makeFuncRec(code, f->nin, f->nout, table, npublic);
  popProgramFrame();
  return rec;
}

// Reads x -> expression as a body of one assignment to slot 0, preceded by an input check when an
// input has a domain.
FuncRec* readOneLineMap(Token* arguments, Token* body, PcNode** parameters, PcNode** outputs,
                        PcNode** inputs) {
  int line = arguments ? arguments->line : getCurrLineNum();
  uint32_t uline = static_cast<uint32_t>(line);
  Token *in = nullptr, *par = nullptr;
  bool hasPar = false;
  getOneLineMapIOargs(arguments, &in, &par, &hasPar);
  Vector* table;
  uint32_t npublic;
  *parameters = readParameterBlock(par, hasPar, &table, &npublic, uline);
  int inDomain, inDefault;
  try {
    *inputs = procFormalArgList(in, &inDomain, &inDefault);
  } catch (...) {
    freeParameterTable(table);
    throw;
  }
  *outputs = emptyFormalList(0);

  ProgramFrame* f = pushProgramFrame(5, table, 'F');
  int nout;
  procIOArgs(*outputs, *inputs, &nout, &f->nin);
  // The output list is empty, so procIOArgs counted none, yet a one-line map gives one value.
  f->nout = 1;
  PcNode* expr = parseTokenList(body);
  if (!expr) expr = newMatPcNode(theEmptyMat(), uline);
  PcNode* asgn = newPcNode(OP_ASGN, 0, 1, uline);
  asgn->operands[0] = expr;
  // Arithmetic over real scalars is stored as a double, as in any other assignment.
  if (isScalarTreeRoutine(expr->fn)) asgn->fn = pcVariantOprn[VR_doVarAsgnScalarExpr];
  PcNode* code;
  if (inDomain) {
    code = newPcNode(OP_CMDLIST_2, NO_VALUE, 2, uline);
    uint32_t nin = static_cast<uint32_t>(f->nin);
    // One to three inputs use consecutive opcodes: for two, OP_CHECK_INPUT_1 + 1. Larger counts
    // share OP_CHECK_INPUT_N. A domain flag implies at least one input, so nin is not 0 here.
    uint32_t check = nin >= 1 && nin <= 3 ? OP_CHECK_INPUT_1 + nin - 1 : OP_CHECK_INPUT_N;
    code->operands[0] = newPcNode(check, nin, 0, uline);
    code->operands[1] = asgn;
  } else {
    code = newPcNode(OP_CMDLIST_1, NO_VALUE, 1, uline);
    code->operands[0] = asgn;
  }
  code->next = nullptr;
  FuncRec* rec = makeFuncRec(code, f->nin, 1, table, npublic);
  popProgramFrame();
  return rec;
}

// ---- parameter lookups ----

// Parameters of the definition being read, by name; NO_INDEX when none matches.
// A body reads its own data parameters by name, the private and readonly ones too; the
// common and auto ones are functions reached through the function value.
int findParameter(Token* name) {
  return lookupParameter(
      name, [](int access) { return access == ACC_PUBLIC || access == ACC_PRIVATE || access == ACC_READONLY; },
      false);
}

// Since public items come first in the table, a public item of the same name is met first and
// makes this answer NO_INDEX.
int findIntParameter(Token* name) {
  return lookupParameter(name, [](int access) { return access == ACC_PRIVATE; }, true);
}

int findAnyParameter(Token* name) {
  return lookupParameter(name, [](int) { return true; }, true);
}

}  // namespace

// ---- release ----

void freeFuncRec(FuncRec* f) {
  if (!f) return;
  // Each record owns its parameter table, while the code is shared: with refs at 2 the table goes,
  // the count drops to 1 and the code stays.
  if (f->params) freeVector(f->params, freeSfieldEntry);
  FuncCode* c = f->code;
  recycleBlockOf(f);
  if (!c || --c->refs > 0) return;
  if (c->ctvars) freeVector(c->ctvars, freeCtVarEntry);
  recyclePcLib(c->nodes);
  recycleSMPcLib(c->literals);
  // The pods join the persistent free list, whose new head must be stored back.
  persistent().free_mem_pod = releaseMemPods(persistent().free_mem_pod, c->pods);
  if (c->file) ucReleaseMat(c->file);
  c->~FuncCode();
  // The size must match the m_malloc in takeCompiledFunction.
  m_free(c, sizeof(FuncCode));
}

// Has to run before the parser meets a function definition or looks up a parameter.
void registerFunctionDefinitions() {
  parseServices.readmap = readmap;
  parseServices.readOneLineMap = readOneLineMap;
  parseServices.findParameter = findParameter;
  parseServices.findIntParameter = findIntParameter;
  parseServices.findAnyParameter = findAnyParameter;
}
