// Compile-time scopes: one frame per definition being read, its variables, loop counters and pods.
#include "frontend/parse_errors.h"
#include "frontend/scopes.h"
#include <string>
#include <unordered_map>
#include "core/output.h"
#include "core/exits.h"
#include "frontend/parser_state.h"
#include "frontend/routines.h"
#include "frontend/index.h"
#include "frontend/input.h"
#include "frontend/parser.h"
#include "frontend/start_tables.h"
#include "frontend/statements.h"
#include "core/symbols.h"
#include "frontend/token.h"
#include "frontend/tree.h"
#include "values/objects.h"
#include "values/setmember.h"
#include "values/pools.h"

// The slot of each name of a frame's variables, for a frame with many (a command line or a script
// naming thousands). Names are only added at the end of the list, except when the command line's
// are forgotten; the index follows the list's new names at the next look-up, and starts again
// for a new list or a shorter one.
struct SlotIndex {
  // The list the slots were taken from, compared by address only; null once the index is
  // forgotten, which makes the next look-up start afresh.
  const Vector* of = nullptr;
  // Entries below this position are already in the map; a look-up adds the rest before it
  // searches.
  uint32_t upTo = 0;
  std::unordered_map<int, uint32_t> slots;
};

namespace {

// Up to this many variables a frame's list is searched in order, faster than hashing.
constexpr uint32_t kIndexedFrom = 32;

// Empties the index but keeps its block with the frame, so that a frame pushed again can refill
// it.
void forgetSlotIndex(ProgramFrame* f) {
  if (!f->slotIndex) return;
  f->slotIndex->of = nullptr;
  f->slotIndex->upTo = 0;
  f->slotIndex->slots.clear();
}

// Looks a symbol up by hash after bringing the map level with the list. With 40 names indexed and
// 3 added since, only slots 40 to 42 are entered before the search.
int slotByIndex(ProgramFrame* f, int symbol) {
  Vector* vars = f->variables;
  if (!f->slotIndex) f->slotIndex = new SlotIndex;
  SlotIndex& ix = *f->slotIndex;
  // A different list or one that has shrunk makes the stored slots meaningless. A list shortened
  // and refilled to its old length would pass this test, so whoever shortens it must call
  // forgetSlotIndex.
  if (ix.of != vars || ix.upTo > vars->count) {
    forgetSlotIndex(f);
    ix.of = vars;
  }
  for (; ix.upTo < vars->count; ++ix.upTo)
    ix.slots.emplace(static_cast<CtVar*>(elementAt(vars, ix.upTo))->symbol, ix.upTo);
  auto at = ix.slots.find(symbol);
  return at == ix.slots.end() ? NO_INDEX : static_cast<int>(at->second);
}

// The block comes raw from m_malloc, so a blank frame is assigned over it before any field is
// read.
ProgramFrame* allocFrame(ProgramFrame* parent, uint32_t protectedRoom) {
  ProgramFrame* f = static_cast<ProgramFrame*>(m_malloc(sizeof(ProgramFrame)));
  *f = ProgramFrame{};
  f->protectedSlots = newVector(protectedRoom);
  f->parent = parent;
  return f;
}

// Only drops the pointers; nodes, literals and pods must have been recycled or handed on before.
// Variables, parameters and protected slots are left to the caller.
void clearCode(ProgramFrame* f) {
  f->nodes = f->literals = f->returnNode = nullptr;
  f->pods = nullptr;
  f->writesParent = 0;
  f->loopDepth = f->blockDepth = 0;
  f->nin = f->nout = 0;
}

void freeCtVarEntry(void* v) { freeCtVar(static_cast<CtVar*>(v)); }

const char* symbolName(int symbol) { return getSymbolName(symbol); }

// A node whose value can be taken now: a literal, or a read of a global or builtin whose
// routine exists. NULL otherwise.
Value* constantOf(PcNode* node) {
  if (node->opcode == OP_LITERAL) return node->literal;
  if ((node->opcode == OP_GVAR || node->opcode == OP_BUILTIN) && hasOprnRoutine(node->opcode))
    return node->fn(node);
  return nullptr;
}

// Only names met at depth 0, in the bottom frame, are announced, and only once the service has
// been installed.
void addCommandLineVar(int symbol, Value* domain) {
  if (parserState().progstkdepth == 0 && parseServices.addVar) parseServices.addVar(symbol, domain);
}

// The run-time error of a declared default outside its declared domain.
[[noreturn]] void defaultOutsideDomain(PcNode* list, int symbol) {
  const char* file = list->file && list->file->l2type == L2_STRING ? strData(list->file) : "";
  saveErrorMesg("Error %s %d: default value of argument '%s' outside domain", file,
                static_cast<int>(list->line), symbolName(symbol));
  xAbort(nullptr);
}

// Runs both halves of a declaration, operand 0 for the default and operand 1 for the domain,
// checks one against the other and stores them in the slot that registerVar made earlier.
void fillDeclared(Vector* variables, uint32_t slot, PcNode* list, PcNode* declaration) {
  Value* dflt = declaration->operands[0]->fn(declaration->operands[0]);
  Value* domain = declaration->operands[1]->fn(declaration->operands[1]);
  // An empty default counts as no default and is accepted whatever the domain is.
  if (!ISEMPTY(dflt) && !memberNow(dflt, domain, declaration))
    defaultOutsideDomain(list, static_cast<int>(declaration->value));
  updateCtVar(static_cast<CtVar*>(elementAt(variables, slot)), dflt, domain);
  // updateCtVar has taken its own links, so the references from the evaluation are given up here.
  releaseMat(dflt);
  releaseMat(domain);
}
}  // namespace

Value* loopCounterDomain() { return startTables().Class_D ? startTables().Class_D : theCompleteMat(); }

// Must run before any pushProgramFrame, which starts from the top frame. The bottom frame has no
// parent and stays in place when recycleCompileState unwinds the others.
void initProgramFrames() {
  persistent().bottomFrame = allocFrame(nullptr, 5);
  persistent().bottomFrame->variables = newVector(15);
  persistent().bottomFrame->kind = 'F';
  clearCode(persistent().bottomFrame);
  parserState().topProgramFrame = persistent().bottomFrame;
  parserState().progstkdepth = 0;
}

// Frames form a chain that is kept after popping, so a push at a depth reached before reuses the
// child frame. Its old variables and parameters are overwritten without being freed; they must
// have been taken over or released by then.
ProgramFrame* pushProgramFrame(uint32_t variableRoom, Vector* parameters, char kind) {
  auto& ps = parserState();
  ProgramFrame* f = ps.topProgramFrame->child;
  if (!f) f = ps.topProgramFrame->child = allocFrame(ps.topProgramFrame, 5);
  f->variables = newVector(variableRoom);
  // A new list may lie at the address of a freed one, which the address test in slotByIndex could
  // not tell apart.
  forgetSlotIndex(f);
  f->protectedSlots->count = 0;
  f->parameters = parameters;
  f->kind = kind;
  clearCode(f);
  ps.topProgramFrame = f;
  ++ps.progstkdepth;
  return f;
}

// Frees nothing: the popped frame stays linked as the child for the next push. The bottom frame
// must not be popped, as it has no parent to return to.
void popProgramFrame() {
  auto& ps = parserState();
  ps.topProgramFrame = ps.topProgramFrame->parent;
  --ps.progstkdepth;
}

// Keeps the first slots, as many as asked for, and frees the entries after them.
void forgetCommandLineNames(uint32_t keep) {
  Vector* vars = parserState().topProgramFrame->variables;
  for (uint32_t i = keep; i < vars->count; ++i) freeCtVar(static_cast<CtVar*>(elementAt(vars, i)));
  if (vars->count > keep) vars->count = keep;
  // Needed even though slotByIndex notices a shorter list: cut from 40 names to 35 and then given
  // 5 new ones, the list would have its old length and the map would answer with stale slots.
  forgetSlotIndex(parserState().topProgramFrame);
}

// Searches the top frame alone, never its parents. A list of 32 names is still searched in order;
// the 33rd switches to the index.
int findVarIndex(int symbol) {
  ProgramFrame* f = parserState().topProgramFrame;
  Vector* vars = f->variables;
  if (vars->count > kIndexedFrom) return slotByIndex(f, symbol);
  for (uint32_t i = 0; i < vars->count; ++i)
    if (static_cast<CtVar*>(elementAt(vars, i))->symbol == symbol) return static_cast<int>(i);
  return NO_INDEX;
}

CtVar* getCtVar(int slot) { return static_cast<CtVar*>(elementAt(parserState().topProgramFrame->variables, slot)); }

int ctVarCount() { return static_cast<int>(parserState().topProgramFrame->variables->count); }

// The domain is compared by identity, not by content. The test for Class_D comes first because
// loopCounterDomain falls back to the complete set while the class is missing.
bool isDsSlot(uint32_t slot) {
  return startTables().Class_D && slot < parserState().topProgramFrame->variables->count &&
         getCtVar(static_cast<int>(slot))->domain == startTables().Class_D;
}

bool is_ds_var_node(const PcNode* node) { return node->opcode == OP_VAR && isDsSlot(node->value); }

// Finds the name or adds it, so a caller always gets a usable slot. A new variable starts empty
// with the complete domain, and is announced with a null domain.
int cFindVarIndex(int symbol) {
  int slot = findVarIndex(symbol);
  if (slot != NO_INDEX) return slot;
  CtVar* v = newCtVar(symbol, theEmptyMat(), theCompleteMat());
  v->kind = CTV_RUN_NO_DOMAIN;
  slot = static_cast<int>(addElement(parserState().topProgramFrame->variables, v));
  addCommandLineVar(symbol, nullptr);
  return slot;
}

namespace {
// Domains whose membership test runs no code of the user's: numbers, ranges, intervals, sets,
// classes and the builtins.
bool answersWithoutUserCode(const Value* domain) {
  switch (domain->l2type) {
    case L2_RANGE: case L2_INTERVAL: case L2_FINITE_SET: case L2_SET: case L2_CLASS: case L2_BFUNC:
      return true;
    default:
      // Relies on the order of the type codes: those up to L2_COMPLEX_MATRIX are the plain numeric
      // values.
      return domain->l2type <= L2_COMPLEX_MATRIX;
  }
}
}  // namespace

// Declares a new variable from a node whose operand 0 is the default and operand 1 the domain.
// What is constant is stored now; for the rest the kind records that it is left to run time.
int cFindVarIndexWithDomain(int symbol, PcNode* inNode) {
  if (findVarIndex(symbol) != NO_INDEX)
    parseFail(static_cast<int>(inNode->line), "resetting domain of '%s'", symbolName(symbol));
  PcNode* valueNode = inNode->operands[0];
  PcNode* domainNode = inNode->operands[1];
  Value* dflt = constantOf(valueNode);
  Value* domain = constantOf(domainNode);
  uint8_t kind;
  // A literal default with a computed domain gives CTV_CONST_DEFAULT; a computed default with a
  // literal domain gives CTV_CONST_DOMAIN.
  if (dflt) kind = domain ? CTV_CONST_BOTH : CTV_CONST_DEFAULT;
  else kind = domain ? CTV_CONST_DOMAIN : CTV_RUN_BOTH;
  // A constant default outside a constant domain is refused as it is read, where the domain
  // answers without running the user's code; a domain that runs it (a function, a conditional
  // class, a comparison that may call members) answers when the declaration runs.
  if (kind == CTV_CONST_BOTH && answersWithoutUserCode(domain) && !memberOfSet(dflt, domain, inNode))
    parseFail(static_cast<int>(inNode->line), "default of variable is not in domain");
  // A domain computed now may fail: it is computed before the variable exists, and the
  // variable joins the frame before anything else can fail, so neither is left unowned.
  const bool announce = parserState().progstkdepth == 0 && parseServices.addVar;
  Value* computed = announce && !domain ? domainNode->fn(domainNode) : nullptr;
  // The empty value and the complete domain hold the place of whatever is not constant; the kind
  // tells them from declared ones.
  CtVar* v = newCtVar(symbol, dflt ? dflt : theEmptyMat(), domain ? domain : theCompleteMat());
  v->kind = kind;
  int slot = static_cast<int>(addElement(parserState().topProgramFrame->variables, v));
  if (announce) {
    parseServices.addVar(symbol, domain ? v->domain : computed);
    if (computed) releaseMat(computed);
  }
  return slot;
}

// Gives the slot of a loop's counter, adding the variable or narrowing its domain where needed. It
// does not reserve the slot; protectvar does that.
int getLoopCounterIndex(int symbol, int line) {
  int slot = findVarIndex(symbol);
  if (slot == NO_INDEX) {
    CtVar* v = newCtVar(symbol, theEmptyMat(), loopCounterDomain());
    v->kind = CTV_CONST_DOMAIN;
    slot = static_cast<int>(addElement(parserState().topProgramFrame->variables, v));
    addCommandLineVar(symbol, loopCounterDomain());
    return slot;
  }
  // A protected slot is the counter of a loop still open around this one.
  if (isprotected(slot)) parseFail(line, "loop counter reused");
  CtVar* v = getCtVar(slot);
  if ((v->kind == CTV_CONST_BOTH || v->kind == CTV_CONST_DOMAIN) && v->domain == loopCounterDomain())
    return slot;
  // A variable without a declared domain takes the counter's. The kind changes with it but keeps
  // whether the default is constant: CTV_NO_DOMAIN becomes CTV_CONST_BOTH, CTV_RUN_NO_DOMAIN
  // becomes CTV_CONST_DOMAIN.
  if (v->kind == CTV_NO_DOMAIN || v->kind == CTV_RUN_NO_DOMAIN) {
    v->kind = v->kind == CTV_NO_DOMAIN ? CTV_CONST_BOTH : CTV_CONST_DOMAIN;
    Value* old = v->domain;
    v->domain = linkMat(loopCounterDomain());
    ucReleaseMat(old);
    return slot;
  }
  // Reached by a variable whose domain is computed at run time or is a constant other than the
  // counter's.
  parseFail(line, "cannot use '%s' as loop counter", symbolName(symbol));
}

// Names a hidden variable by the loop depth, "**" at depth 2, so loops at the same depth in one
// frame share a slot while nested ones get their own.
int newVarIndex() {
  std::string name(static_cast<size_t>(parserState().topProgramFrame->loopDepth), '*');
  return cFindVarIndex(findSymbolIndex(name.c_str()));
}

// Unlike the finders, answers NO_INDEX when the name is already there, so the caller can tell a
// duplicate. Only the kind is worked out here; fillDeclared supplies the values later.
int registerVar(int symbol, PcNode* declaration) {
  if (findVarIndex(symbol) != NO_INDEX) return NO_INDEX;
  uint8_t kind = CTV_NO_DOMAIN;
  if (declaration) {
    PcNode* dflt = declaration->operands[0];
    PcNode* domain = declaration->operands[1];
    bool constDefault = dflt->opcode == OP_LITERAL;
    // The complete set as a literal domain stands for no declared domain, so a literal default
    // beside it gives CTV_NO_DOMAIN.
    bool hasDomain = !(domain->opcode == OP_LITERAL && domain->literal == theCompleteMat());
    bool constDomain = domain->opcode == OP_LITERAL;
    if (!hasDomain) kind = constDefault ? CTV_NO_DOMAIN : CTV_RUN_NO_DOMAIN;
    else if (constDefault) kind = constDomain ? CTV_CONST_BOTH : CTV_CONST_DEFAULT;
    else kind = constDomain ? CTV_CONST_DOMAIN : CTV_RUN_BOTH;
  }
  CtVar* v = newCtVar(symbol, theEmptyMat(), theCompleteMat());
  v->kind = kind;
  return static_cast<int>(addElement(parserState().topProgramFrame->variables, v));
}

// Links both values, so the caller keeps its own references. The kind set here is a starting value
// that callers change where it does not fit.
CtVar* newCtVar(int symbol, Value* dflt, Value* domain) {
  CtVar* v = newBlockOf<CtVar>();
  v->symbol = symbol;
  v->kind = CTV_CONST_BOTH;
  v->domain = linkMat(domain);
  v->dflt = linkMat(dflt);
  v->cls = nullptr;
  v->next = nullptr;
  v->owner = nullptr;
  return v;
}

// The new values are linked before the old ones are released, so passing a value the variable
// already holds does not free it midway.
void updateCtVar(CtVar* v, Value* dflt, Value* domain) {
  linkMat(dflt);
  linkMat(domain);
  ucReleaseMat(v->dflt);
  ucReleaseMat(v->domain);
  v->dflt = dflt;
  v->domain = domain;
  v->cls = nullptr;
  v->next = nullptr;
}

// Frees this entry alone; entries reached through next are left, and freeOwnFieldDefs walks those.
void freeCtVar(CtVar* v) {
  ucReleaseMat(v->domain);
  ucReleaseMat(v->dflt);
  recycleBlockOf(v);
}

// Stops at the first entry of another owner, so a tail shared with another class survives. The
// owner's entries must therefore stand together at the front.
void freeOwnFieldDefs(CtVar* v, const Xclass* owner) {
  while (v && v->owner == owner) {
    // Read before the entry is freed, since its block is recycled by the call.
    CtVar* next = v->next;
    freeCtVar(v);
    v = next;
  }
}

// Slot 0 belongs to a single output and input k goes to slot k + 1, so two inputs fill slots 1 and
// 2. The variables must have been registered in that order.
void setCtVarVector(Vector* variables, PcNode* outputs, PcNode* inputs) {
  if (outputs && outputs->noperands == 1) fillDeclared(variables, 0, outputs, outputs->operands[0]);
  if (!inputs) return;
  for (uint32_t k = 0; k < inputs->noperands; ++k)
    fillDeclared(variables, k + 1, inputs, inputs->operands[k]);
}

// Reserves a counter's slot while its loop is read; each call needs a matching unprotectvar.
void protectvar(int slot) {
  if (isprotected(slot)) parseFail(getCurrLineNum(), "loop counter reused");
  addIndexVectorElement(parserState().topProgramFrame->protectedSlots, slot);
}

void unprotectvar(int slot) {
  Vector* p = parserState().topProgramFrame->protectedSlots;
  for (uint32_t i = 0; i < p->count; ++i) {
    if (indexAt(p, i) != slot) continue;
    // The last entry fills the gap, so the order is not kept: removing 3 from 3, 5, 7 leaves 7, 5.
    setIndexAt(p, i, indexAt(p, p->count - 1));
    --p->count;
    return;
  }
  parseFail(getCurrLineNum(), "variable not protected");
}

bool isprotected(int slot) {
  const Vector* p = parserState().topProgramFrame->protectedSlots;
  for (uint32_t i = 0; i < p->count; ++i)
    if (indexAt(p, i) == slot) return true;
  return false;
}

// Returns the compiler to the command line's level after a definition is abandoned or finished,
// giving back what each open frame holds from the top down.
void recycleCompileState() {
  auto& ps = parserState();
  recycleInstLib();
  recycleTokLib();
  while (ps.progstkdepth > 0) {
    ProgramFrame* f = ps.topProgramFrame;
    freeVector(f->variables, freeCtVarEntry);
    f->variables = nullptr;
    recyclePcLib(f->nodes);
    recycleSMPcLib(f->literals);
    freeVector(f->parameters, freeSfieldEntry);
    f->parameters = nullptr;
    // The pods go back to the free list before clearCode drops the frame's pointer to them.
    persistent().free_mem_pod = releaseMemPods(persistent().free_mem_pod, f->pods);
    clearCode(f);
    f->protectedSlots->count = 0;
    popProgramFrame();
  }
  resetRefStackPtr();
  resetTokenReadingDepth();
  // The bottom frame loses its code and open loops but keeps its variables, so command-line names
  // outlive the reset.
  ProgramFrame* b = ps.topProgramFrame;
  recyclePcLib(b->nodes);
  recycleSMPcLib(b->literals);
  b->nodes = b->literals = nullptr;
  b->loopDepth = b->blockDepth = 0;
  b->protectedSlots->count = 0;
  // The busy pods and the frame's own are joined and returned together; both pointers are then
  // cleared so that no pod is returned twice.
  persistent().free_mem_pod = releaseMemPods(persistent().free_mem_pod, mergeMemPods(persistent().busy_tl_mem_pod, b->pods));
  persistent().busy_tl_mem_pod = nullptr;
  b->pods = nullptr;
}
