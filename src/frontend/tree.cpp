// Executable nodes, their pool, and the building of statement code from statement nodes.
#include "frontend/parse_errors.h"
#include "frontend/tree.h"
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>
#include "core/output.h"
#include "core/exits.h"
#include "frontend/atoms.h"
#include "frontend/block_parts.h"
#include "frontend/input.h"
#include "frontend/keywords.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "frontend/parser_state.h"
#include "frontend/routines.h"
#include "frontend/scopes.h"
#include "frontend/statements.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {

// Notes a try body while an automaton's body is built (nothing elsewhere).
void noteTryBody(PcNode* statement, PcNode* body, PcNode* bound) {
  auto& ps = parserState();
  if (ps.topProgramFrame->kind != 'P') return;
  // Built as part of ST_TRY, where the bound is the node that the body and the handler both go on
  // to; the body's own nodes end there.
  ps.procBlockParts.push_back(BlockPart{statement, body, bound});
}

// Keeps the last file name as one string value, so that nodes made from the same file share it.
// The cache holds its own link, and the result comes back without one for the caller: newPcNode
// and newMatPcNode link it before storing it. An empty name gives the shared empty matrix and
// leaves the cache alone.
Value* currentSourceName() {
  SourceNameCache& sourceName = parserState().sourceName;
  Value*& cached = sourceName.cached;
  const char*& cachedText = sourceName.cachedText;
  const char* name = getCurrentFileName();
  if (!*name) return theEmptyMat();
  // The address alone proves nothing, since the same buffer may hold another name later; the text
  // is compared only when the address matches.
  if (cached && cachedText == name && !strcmp(strData(cached), name)) return cached;
  if (cached) ucReleaseMat(cached);
  cached = linkMat(newStrMatCopy(name));
  cachedText = name;
  return cached;
}

#ifndef VELMO_CHECKED_BLOCKS
// Nodes are carved from slabs on cache-line bounds, in the order they are taken: a node then
// lies in one line (its routine and its compiled form are read at its two ends), and the nodes
// of one tree lie together. A body run in turn with many others (a thousand automata, each with
// a tree of its own) touches half as many lines. Nodes are never given back, only reused.
constexpr size_t kNodeLine = 64;
constexpr uint32_t kNodeSlab = 64;

// Called when the free list is empty. The extra 63 bytes leave room to round up to a line bound: a
// raw address of 0x1010 gives 0x1040. The first node goes to the caller and the other 63 go on the
// free list.
PcNode* carveNodes() {
  auto raw = reinterpret_cast<uintptr_t>(m_malloc(kNodeSlab * sizeof(PcNode) + kNodeLine - 1));
  auto* first = reinterpret_cast<PcNode*>((raw + kNodeLine - 1) & ~uintptr_t{kNodeLine - 1});
  // Pushing from index 63 down to 1 leaves node 1 on top of the list, so that later takes go up
  // through the slab in address order.
  for (uint32_t i = kNodeSlab; i-- > 1;) {
    first[i].plink = persistent().freepclibhead;
    persistent().freepclibhead = &first[i];
  }
  persistent().nodesMade += kNodeSlab;
  return first;
}
#else
// The checked build takes each node on its own, so that the sanitizers see a node overrun.
PcNode* carveNodes() {
  ++persistent().nodesMade;
  return static_cast<PcNode*>(m_malloc(sizeof(PcNode)));
}
#endif

// Only scalarCode is reset here; a reused node still carries the other fields of its last use, so
// the caller has to set them all. A stale scalarCode would make recyclePcLib free blocks that are
// already gone.
PcNode* takeNode() {
  PcNode* node = persistent().freepclibhead;
  if (node) persistent().freepclibhead = node->plink;
  else node = carveNodes();
  node->scalarCode = nullptr;
  return node;
}

// The array belongs to the pods of the top program frame and not to the node, which is why the
// recycling functions leave it alone. The caller fills the entries.
PcNode** newOperands(uint32_t n) {
  if (!n) return nullptr;
  return static_cast<PcNode**>(newMem(static_cast<uint32_t>(m_size_mul(n, sizeof(PcNode*))),
                                      nullptr, &persistent().free_mem_pod, &parserState().topProgramFrame->pods));
}

// Turns a placeholder that is already linked and pooled into its real statement; line, file and
// plink stay as newPcNode set them. It clears next and puts back the opcode's default routine, so
// a follower or a variant routine has to be set after this call.
void setPcNode(PcNode* node, uint32_t opcode, uint32_t value, uint32_t noperands) {
  node->operands = newOperands(noperands);
  node->opcode = opcode;
  node->value = value;
  node->noperands = noperands;
  node->fn = pcOprn[opcode];
  node->next = nullptr;
}

// The pool list runs through plink and has nothing to do with next, the order of execution.
void putPcToLib(PcNode* node) {
  node->plink = parserState().topProgramFrame->nodes;
  parserState().topProgramFrame->nodes = node;
}

// Literal nodes have a list of their own because each holds a link to its value, which
// recycleSMPcLib gives back and recyclePcLib does not.
void putPcToSMPLib(PcNode* node) {
  node->plink = parserState().topProgramFrame->literals;
  parserState().topProgramFrame->literals = node;
}

// A statement list as a chain of nodes from head, and one statement into its node; each
// builds the blocks inside by the other.
PcNode* buildPcList(InstNode* list, PcNode* head, PcNode* next, PcNode* continueTarget,
                    PcNode* breakTarget);
void buildPcNode(InstNode* statement, PcNode* node, PcNode* next, PcNode* continueTarget,
                 PcNode* breakTarget);

uint32_t currLine() { return static_cast<uint32_t>(getCurrLineNum()); }

// The tokens of an expression statement follow its stop token.
Token* exprTokens(const InstNode* s) { return s && s->tokens ? s->tokens->next : nullptr; }

// Statements without tokens take the line the reader has reached.
uint32_t stmtLine(const InstNode* s) {
  return s && s->tokens ? static_cast<uint32_t>(s->tokens->line) : currLine();
}

PcNode* condition(const InstNode* head) { return parseTokenList(exprTokens(head)); }

PcNode* node2(PcNode* node, uint32_t opcode, uint32_t value, PcNode* a, PcNode* b) {
  setPcNode(node, opcode, value, 2);
  node->operands[0] = a;
  node->operands[1] = b;
  return node;
}

// A jump over a condition; one that compares a variable with a real-scalar literal or with
// another variable, or a variable's item count with a real-scalar literal (#p == 0, the end of a
// walk down a chain of pairs), gets the routine that reads them in place.
PcNode* conditionalJump(PcNode* node, uint32_t opcode, PcNode* condition, PcNode* target) {
  // The node is complete with the default routine from here on, so each early return below leaves
  // a working jump. A comparison with the literal as its first operand matches no shape and keeps
  // that routine.
  node2(node, opcode, NO_VALUE, condition, target);
  static_assert(kComparisonCount == kCompareOpcodes);
  if (!isComparison(condition->opcode) || condition->noperands != 2)
    return node;
  const PcNode* a = condition->operands[0];
  const PcNode* b = condition->operands[1];
  // The literal field is read only after the opcode has shown that b is a literal node.
  bool realLiteral = b->opcode == OP_LITERAL && b->literal->l2type == L2_REAL_SCALAR;
  CompareJumpShape shape;
  if (a->opcode == OP_VAR && b->opcode == OP_VAR) shape = kJumpVarVar;
  else if (a->opcode == OP_VAR && realLiteral) shape = kJumpVarLiteral;
  else if (a->opcode == OP_LIST_LENGTH && a->noperands == 1 && a->operands[0]->opcode == OP_VAR && realLiteral)
    shape = kJumpCountLiteral;
  else
    return node;
  // The first index is 1 for OP_TGOTO and 0 otherwise, the last is the comparison's distance from
  // OP_EQ. An empty table entry keeps the default routine.
  if (PcOprn r = pcCompareJumps[opcode == OP_TGOTO][shape][condition->opcode - OP_EQ]) node->fn = r;
  return node;
}

// The token has to be one that carries a symbol index, since value is a union.
int exceptionId(const Token* name) { return findXexId(name->value.symbol); }

// if / elseif arms: each arm's jump node follows the previous one; the last goes on to tail.
void buildArms(InstNode* const* arms, int count, PcNode* node, PcNode* tail, PcNode* next,
               PcNode* cont, PcNode* brk) {
  // For arms A, B and C the given node tests A, a new one tests B and a third tests C, whose next
  // is tail. Each body goes on to next, past the remaining tests. Without an else part the caller
  // passes next as tail too.
  for (int i = 0; i < count; ++i) {
    pollEvery(static_cast<uint64_t>(i));
    InstNode* arm = arms[i];
    PcNode* body = buildPcList(arm->parts[1], nullptr, next, cont, brk);
    conditionalJump(node, OP_TGOTO, condition(arm->parts[0]), body);
    PcNode* follower = i + 1 < count ? newPcNode(OP_ASGN, NO_VALUE, 0, currLine()) : tail;
    // This link has to follow conditionalJump, which clears next through setPcNode.
    node->next = follower;
    node = follower;
  }
}

// Operand 0 is the value switched on, operand 1 a list with one node per case, holding the case's
// condition and its body. When there is a default it is the last part: of three parts, two become
// cases and parts[2] is built as the node's next.
void buildSwitch(InstNode* s, PcNode* node, PcNode* next, PcNode* cont, PcNode* brk,
                 bool withDefault) {
  InstNode* list = s->parts[1];
  int ncases = withDefault ? list->nparts - 1 : list->nparts;
  PcNode* cases = newPcNode(OP_LIST, NO_VALUE, static_cast<uint32_t>(ncases), stmtLine(s->parts[0]));
  for (int i = 0; i < ncases; ++i) {
    pollEvery(static_cast<uint64_t>(i));
    InstNode* c = list->parts[i];
    // The value field keeps the statement id of the case. Its next stays null, as a case is
    // reached through the list and not by a chain.
    PcNode* head = newPcNode(OP_TGOTO, static_cast<uint32_t>(c->id), 2, stmtLine(c));
    head->operands[0] = condition(c->parts[0]);
    head->operands[1] = buildPcList(c->parts[1], nullptr, next, cont, brk);
    cases->operands[i] = head;
  }
  node2(node, OP_SWITCH, NO_VALUE, condition(s->parts[0]), cases);
  node->next = withDefault ? buildPcList(list->parts[ncases], nullptr, next, cont, brk) : next;
}

// do ... until / while: the body runs first and ends in the test, which jumps back.
void buildDoLoop(InstNode* s, PcNode* node, PcNode* next, uint32_t testOpcode) {
  InstNode* ending = s->parts[1];
  Token* cond = exprTokens(ending);
  // The test is made before the body because the body needs it twice, as its follower and as the
  // target of continue. Its jump goes back to node, the first node of the body, and break goes to
  // next.
  PcNode* test = newPcNode(testOpcode, NO_VALUE, 2, cond ? static_cast<uint32_t>(cond->line) : currLine());
  test->operands[0] = parseTokenList(cond);
  test->operands[1] = node;
  test->fn = pcVariantOprn[testOpcode == OP_TGOTO ? VR_execDoWhileTest : VR_execDoUntilTest];
  buildPcList(s->parts[0], node, test, test, next);
  test->next = next;
}

// Node prepares the loop once and goes on to a separate test node, to which the body and continue
// return. A head that is not an assignment is walked with a hidden variable; an assignment must
// have a range on its right and counts in the named variable.
void buildForLoop(InstNode* s, PcNode* node, PcNode* next) {
  Token* headTokens = exprTokens(s->parts[0]);
  if (!headTokens) parseFail(static_cast<int>(stmtLine(s)), "expression expected after 'for'");
  ++parserState().topProgramFrame->loopDepth;
  PcNode* head = parseForLoopHead(headTokens);
  uint32_t line = head->line;
  if (head->opcode != OP_ASGN) {
    // The preparing node and the test node carry the same hidden index, which is how they share
    // the loop's state.
    uint32_t hidden = static_cast<uint32_t>(newVarIndex());
    setPcNode(node, OP_PREP_FOR_3, hidden, 1);
    node->operands[0] = head;
    PcNode* test = newPcNode(OP_FOR_3, hidden, 1, line);
    node->next = test;
    // Here the body is operand 0, while the counting forms below keep it in operand 1;
    // collectBlockRegion depends on this difference.
    test->operands[0] = buildPcList(s->parts[1], nullptr, test, test, next);
    test->next = next;
  } else {
    PcNode* range = head->operands[0];
    if (range->opcode != OP_RANGE && range->opcode != OP_RANGE_STEP)
      parseFail({static_cast<int>(line), ParseHeading::CommaAfterLine}, "loop counter expression missing ':'");
    bool stepped = range->opcode == OP_RANGE_STEP;
    uint32_t counter = head->value;
    // One node for the hidden variable serves as operand 0 of both the preparing node and the
    // test.
    PcNode* hidden = newPcNode(OP_VAR, static_cast<uint32_t>(newVarIndex()), 0, line);
    node2(node, stepped ? OP_PREP_FOR_1B : OP_PREP_FOR_1A, counter, hidden, range);
    PcNode* test = newPcNode(stepped ? OP_FOR_1B : OP_FOR_1A, counter, 2, line);
    node->next = test;
    test->operands[0] = hidden;
    // The loop changes the counter in place while the body runs.
    protectvar(static_cast<int>(counter));
    test->operands[1] = buildPcList(s->parts[1], nullptr, test, test, next);
    unprotectvar(static_cast<int>(counter));
    test->next = next;
  }
  --parserState().topProgramFrame->loopDepth;
}

PcNode* wrapStatement(uint32_t opcode, PcNode* expr, uint32_t line) {
  PcNode* w = newPcNode(opcode, 0, 1, line);
  w->operands[0] = expr;
  return w;
}

// The statement's value is shown unless it ends in ";", and kept in ans at the command line
// unless it is an assignment or a plain read.
PcNode* expressionStatement(InstNode* s) {
  // The list starts with the token that ended the statement, so its kind tells whether a semicolon
  // was there.
  Token* stop = s->tokens;
  uint32_t line = static_cast<uint32_t>(stop->line);
  PcNode* e = parseTokenList(stop->next);
  if (!e) return newPcNode(OP_OPERAND, NO_VALUE, 0, line);
  // Depth 0 is the command line. There a plain sum gets OP_SET_DISP_ANS, or OP_SET_ANS with a
  // semicolon; inside a definition it gets OP_DISP_DISCARD or OP_DISCARD.
  bool top = parserState().progstkdepth == 0;
  if (standsUnwrapped(e->opcode)) return e;
  // The tests below look at the routine as well as the opcode, so a node that was given some other
  // special routine keeps it.
  if (stop->kind == TK_SEMICOLON) {
    // Nothing reads the value of x.f = e; or T@k = e; as a statement.
    if (e->fn == pcVariantOprn[VR_doFieldAsgnScalarExpr]) e->fn = pcVariantOprn[VR_doFieldAsgnScalarStmt];
    else if (e->fn == pcVariantOprn[VR_doHashAsgnScalarExpr]) e->fn = pcVariantOprn[VR_doHashAsgnScalarStmt];
    else if (e->fn == pcOprn[OP_HASH_ASGN]) e->fn = pcVariantOprn[VR_doHashAsgnStmt];
    else if (e->opcode == OP_FIELD_ASGN && e->fn == pcOprn[OP_FIELD_ASGN] && isVariableField(e->operands[0]) &&
             e->operands[1]->opcode != OP_IN)
      e->fn = pcVariantOprn[VR_doFieldAsgnStmt];
    if (isStoringStatement(e->opcode)) return e;
    return wrapStatement(top ? OP_SET_ANS : OP_DISCARD, e, line);
  }
  if (isStoringStatement(e->opcode)) return wrapStatement(OP_DISP_ANS, e, line);
  return wrapStatement(top ? OP_SET_DISP_ANS : OP_DISP_DISCARD, e, line);
}

// Needs four opcodes in a row from base: those for one, two and three, then the general one. A
// count of 2 gives base + 1; 0 and 5 both give base + 3.
uint32_t countedOpcode(uint32_t base, int n) {
  return n >= 1 && n <= 3 ? base + static_cast<uint32_t>(n) - 1 : base + 3;
}

// slot 0 = the list of the outputs, which follow the inputs.
PcNode* assembleOutputs() {
  // Variables are numbered from 1 with the inputs first: with two inputs and two outputs the list
  // names variables 3 and 4.
  ProgramFrame* f = parserState().topProgramFrame;
  uint32_t line = currLine();
  PcNode* list = newPcNode(OP_LIST, static_cast<uint32_t>(f->nout), static_cast<uint32_t>(f->nout), line);
  for (int k = 0; k < f->nout; ++k)
    list->operands[k] = newPcNode(OP_VAR, static_cast<uint32_t>(f->nin + 1 + k), 0, line);
  // Return statements built earlier already point at this node, so its list is filled in place; a
  // new node would leave those jumps on the old one.
  if (PcNode* r = f->returnNode) {
    r->operands[0]->operands[0] = list;
    r->operands[0]->fn = pcVariantOprn[VR_doOutputsAsgn];
    return r;
  }
  PcNode* asgn = newPcNode(OP_ASGN, 0, 1, line);
  asgn->operands[0] = list;
  asgn->fn = pcVariantOprn[VR_doOutputsAsgn];
  return asgn;
}
}  // namespace

// Gives back only the cache's own link; nodes made earlier hold theirs until they are recycled.
void forgetSourceName() {
  SourceNameCache& sourceName = parserState().sourceName;
  if (sourceName.cached) ucReleaseMat(sourceName.cached);
  sourceName = SourceNameCache{};
}

// ---- node pool ----

PcNode* newPcNode(uint32_t opcode, uint32_t value, uint32_t noperands, uint32_t line) {
  // The node joins the top frame's list at once and is recycled with it, so callers never free it.
  // With noperands above 0 the caller must fill each operand.
  PcNode* node = takeNode();
  node->opcode = opcode;
  node->value = value;
  node->noperands = noperands;
  node->line = line;
  node->file = linkMat(currentSourceName());
  node->fn = pcOprn[opcode];
  node->operands = newOperands(noperands);
  node->next = nullptr;
  putPcToLib(node);
  return node;
}

PcNode* newMatPcNode(Value* value, uint32_t line) {
  PcNode* node = takeNode();
  node->opcode = OP_LITERAL;
  // A value that has a text key code carries it in the node, so that it need not be worked out
  // again from the literal.
  node->value = hasTextKeyCode(value) ? textKeyCode(value) : NO_VALUE;
  node->noperands = 0;
  node->line = line;
  node->file = linkMat(currentSourceName());
  node->fn = pcOprn[OP_LITERAL];
  node->literal = linkMat(value);
  node->next = nullptr;
  putPcToSMPLib(node);
  return node;
}

// Appends one operand. The array has no spare room, so each call moves it to a buffer one entry
// larger, and a copy of the old operands pointer goes stale. The node's array must come from the
// current top frame, as only that frame's pods are searched.
void addPcCub(PcNode* node, PcNode* child) {
  auto& ps = parserState();
  ProgramFrame* f = ps.topProgramFrame;
  uint32_t n = node->noperands;
  if (n == 0) {
    node->operands = newOperands(1);
    node->operands[0] = child;
    node->noperands = 1;
    return;
  }
  MemPod** link = &f->pods;
  while (*link && (*link)->buffer != node->operands) link = &(*link)->next;
  MemPod* pod = *link;
  // The size must fit exactly: three operands need a pod of 24 bytes where pointers take 8. The
  // lines below rely on parseFail not returning, since pod may be null here.
  if (!pod || pod->size != n * sizeof(PcNode*)) {
    parseFail({0, ParseHeading::None}, "Bug in addPcCub");
  }
  *link = pod->next;
  // Only entry n is stored below, so the first n have to come over through the old pod, which is
  // handed to newMem as its second argument.
  persistent().free_mem_pod = addPodToList(pod, persistent().free_mem_pod);
  node->operands = static_cast<PcNode**>(
      newMem(static_cast<uint32_t>((n + 1) * sizeof(PcNode*)), pod, &persistent().free_mem_pod, &f->pods));
  node->operands[n] = child;
  node->noperands = n + 1;
}

// Walks the list by plink, gives back what each node holds, then puts the whole list in front of
// the free nodes in one step. The frame's lists must not be used afterwards, as plink now runs on
// into the free list.
void recyclePcLib(PcNode* list) {
  if (!list) return;
  PcNode* last = list;
  for (PcNode* p = list; p; p = p->plink) {
    ucReleaseMat(p->file);
    for (auto* b = static_cast<CompiledBlock*>(p->scalarCode); b;) {
      // Read before the block is freed, since the link lies inside it.
      CompiledBlock* beside = b->beside;
      if (b->kind == kLiteralClass) ucReleaseMat(static_cast<LiteralClassBlock*>(b)->cls);
      m_free(b, b->bytes);
      b = beside;
    }
    p->scalarCode = nullptr;
    last = p;
  }
  last->plink = persistent().freepclibhead;
  persistent().freepclibhead = list;
}

void recycleSMPcLib(PcNode* list) {
  if (!list) return;
  PcNode* last = list;
  for (PcNode* p = list; p; p = p->plink) {
    ucReleaseMat(p->literal);
    ucReleaseMat(p->file);
    last = p;
  }
  last->plink = persistent().freepclibhead;
  persistent().freepclibhead = list;
}

// ---- the nodes of a try body ----

void collectBlockRegion(PcNode* start, PcNode* after, std::unordered_set<PcNode*>* region) {
  // Adds to region the nodes reachable from start without passing after, which itself stays out.
  // An explicit stack replaces recursion, so a long body cannot exhaust the call stack. Region
  // also marks visited nodes, which ends the walk on loops: a body's last node leads back to a
  // loop head already in the set.
  std::vector<PcNode*> todo{start};
  auto visit = [&](PcNode* n) {
    if (n && n != after && !region->count(n)) todo.push_back(n);
  };
  while (!todo.empty()) {
    PcNode* n = todo.back();
    todo.pop_back();
    // A node can be pushed twice before it is first taken, so the insertion decides whether it is
    // handled.
    if (!n || n == after || !region->insert(n).second) continue;
    switch (n->opcode) {
      // Break, continue and return become this jump. The jump is in the region, but its target is
      // not followed from here, as it may lie outside the body.
      case OP_UGOTO:
        break;
      case OP_TGOTO: case OP_FGOTO: case OP_FOR_1A: case OP_FOR_1B:
        visit(n->operands[1]);
        visit(n->next);
        break;
      case OP_FOR_3:
        visit(n->operands[0]);
        visit(n->next);
        break;
      case OP_SWITCH:
        // Only the case bodies are visited; the list and the case nodes are operands and do not
        // enter the region.
        for (uint32_t i = 0; i < n->operands[1]->noperands; ++i) visit(n->operands[1]->operands[i]->operands[1]);
        visit(n->next);
        break;
      case OP_TRY:
        visit(n->operands[0]);
        visit(n->operands[1]);
        visit(n->next);
        break;
      // OP_YIELD and OP_STOP keep their follower in an operand and have a null next, so the
      // default branch would lose the code after them.
      case OP_YIELD:
        visit(n->operands[1]);
        break;
      case OP_STOP:
        visit(n->operands[0]);
        break;
      default:
        visit(n->next);
        break;
    }
  }
}

// ---- statement code ----

PcNode* buildPcTree() {
  parserState().charcount = 0;
  resetTokenCount();
  InstNode* statement = getInstNode();
  PcNode* head = newPcNode(OP_ASGN, NO_VALUE, 0, currLine());
  buildPcList(statement, head, nullptr, nullptr, nullptr);
  return head;
}

// An empty definition gives null here, whereas buildPcList would make a node for an empty
// statement.
PcNode* buildFuncCodeTree(InstNode* list) {
  if (!list) return nullptr;
  PcNode* head = newPcNode(OP_ASGN, NO_VALUE, 0, currLine());
  return buildPcList(list, head, nullptr, nullptr, nullptr);
}

namespace {

PcNode* makeTopPcNode(InstNode* s);

// Each follower is made as a placeholder before the statement in front of it is built, so jumps
// can point to it already: S1, S2, S3 become N1, N2, N3 and then next. A caller that needs the
// first node's address beforehand passes it as head. A null list still yields one node, the empty
// statement.
PcNode* buildPcList(InstNode* list, PcNode* head, PcNode* next, PcNode* continueTarget,
                    PcNode* breakTarget) {
  if (!head) head = newPcNode(OP_ASGN, NO_VALUE, 0, currLine());
  PcNode* node = head;
  uint64_t step = 0;
  for (InstNode* s = list;; s = s->next) {
    pollEvery(step++);
    bool last = !s || !s->next;
    PcNode* follower = last ? next : newPcNode(OP_ASGN, NO_VALUE, 0, currLine());
    buildPcNode(s, node, follower, continueTarget, breakTarget);
    if (last) break;
    node = follower;
  }
  return head;
}

void buildPcNode(InstNode* s, PcNode* node, PcNode* next, PcNode* cont, PcNode* brk) {
  if (!s) {
    setPcNode(node, OP_CMDLIST_1, NO_VALUE, 1);
    node->operands[0] = newPcNode(OP_OPERAND, NO_VALUE, 0, currLine());
    node->next = next;
    return;
  }
  switch (s->id) {
    case ST_IF_ARM:
    case ST_UNLESS:
      // A single arm without else: the body and the untaken jump both end at next. Unless differs
      // only in jumping on false.
      conditionalJump(node, s->id == ST_IF_ARM ? OP_TGOTO : OP_FGOTO, condition(s->parts[0]),
                      buildPcList(s->parts[1], nullptr, next, cont, brk));
      node->next = next;
      return;
    case ST_IF_ELSE: {
      InstNode* arm = s->parts[0];
      conditionalJump(node, OP_TGOTO, condition(arm->parts[0]),
                      buildPcList(arm->parts[1], nullptr, next, cont, brk));
      node->next = buildPcList(s->parts[1], nullptr, next, cont, brk);
      return;
    }
    case ST_ARMS:
      buildArms(s->parts, s->nparts, node, next, next, cont, brk);
      return;
    case ST_ARMS_ELSE:
      // The last part is the else body. It is built first because the last arm's node needs it as
      // its tail.
      buildArms(s->parts, s->nparts - 1, node,
                buildPcList(s->parts[s->nparts - 1], nullptr, next, cont, brk), next, cont, brk);
      return;
    case ST_WHILE:
    case ST_UNTIL:
      // The body's end and continue both return to this node, so the condition is tested again;
      // break goes to next.
      node2(node, s->id == ST_WHILE ? OP_TGOTO : OP_FGOTO, NO_VALUE, condition(s->parts[0]),
            buildPcList(s->parts[1], nullptr, node, node, next));
      node->next = next;
      // A jump that heads a loop runs the loop's passes itself.
      node->fn = pcVariantOprn[s->id == ST_WHILE ? VR_execWhileLoop : VR_execUntilLoop];
      return;
    case ST_DO_UNTIL:
      buildDoLoop(s, node, next, OP_FGOTO);
      return;
    case ST_DO_WHILE:
      buildDoLoop(s, node, next, OP_TGOTO);
      return;
    case ST_FOR:
      buildForLoop(s, node, next);
      return;
    case ST_SWITCH:
    case ST_SWITCH_DEFAULT:
      buildSwitch(s, node, next, cont, brk, s->id == ST_SWITCH_DEFAULT);
      return;
    case ST_BREAK:
      // The test is on cont because a null brk is valid: a loop that ends a command has no
      // follower. Inside a loop cont is always set.
      if (!cont) parseFail(static_cast<int>(stmtLine(s)), "keyword 'break' unexpected");
      setPcNode(node, OP_UGOTO, NO_VALUE, 0);
      node->next = brk;
      return;
    case ST_CONTINUE:
      setPcNode(node, OP_UGOTO, NO_VALUE, 0);
      node->next = cont;
      return;
    case ST_RETURN:
      if (parserState().progstkdepth == 0) parseFail(static_cast<int>(stmtLine(s)), "keyword 'return' unexpected");
      setPcNode(node, OP_UGOTO, NO_VALUE, 0);
      // The shared return node of the frame, the one assembleOutputs completes.
      node->next = parserState().topProgramFrame->returnNode;
      return;
    case ST_TRY:
      node2(node, OP_TRY, static_cast<uint32_t>(exceptionId(exprTokens(s->parts[0]))),
            buildPcList(s->parts[1], nullptr, next, cont, brk),
            buildPcList(s->parts[2], nullptr, next, cont, brk));
      node->next = next;
      // Has to come after node2, which puts the body into operand 0.
      noteTryBody(node, node->operands[0], next);
      return;
    case ST_THROW:
      setPcNode(node, OP_THROW, static_cast<uint32_t>(exceptionId(s->tokens)), 1);
      node->operands[0] = newMatPcNode(theEmptyMat(), stmtLine(s));
      node->next = next;
      return;
    case ST_YIELD:
      // The node to go on with is operand 1, and next is null, so following next alone stops here.
      node2(node, OP_YIELD, NO_VALUE, parseTokenList(exprTokens(s->parts[0])), next);
      node->next = nullptr;
      return;
    case ST_STOP:
      setPcNode(node, OP_STOP, NO_VALUE, 1);
      node->operands[0] = next;
      node->next = nullptr;
      return;
    case ST_CMDLIST: {
      int n = s->nparts;
      // Three statements give OP_CMDLIST_1 + 2; from nine on the general form is used.
      uint32_t opcode = n >= 1 && n <= 8 ? OP_CMDLIST_1 + static_cast<uint32_t>(n) - 1 : OP_CMDLIST_N;
      setPcNode(node, opcode, NO_VALUE, static_cast<uint32_t>(n));
      for (int i = 0; i < n; ++i) {
        pollEvery(static_cast<uint64_t>(i));
        node->operands[i] = makeTopPcNode(s->parts[i]);
      }
      node->next = next;
      return;
    }
    case ST_EXPR: case ST_CHECK_INPUTS: case ST_CHECK_OUTPUTS: case ST_ASSEMBLE_OUTPUTS: case ST_DFLT_RETURN: case ST_MAKE_OBJECT:
      // A statement that was not grouped becomes a command list of one.
      setPcNode(node, OP_CMDLIST_1, NO_VALUE, 1);
      node->operands[0] = makeTopPcNode(s);
      node->next = next;
      return;
    default:
      parseFail(static_cast<int>(stmtLine(s)), "unexpected keyword '%s'", getKeywordName(s->id));
  }
}

// One statement's code: an expression, or a statement a definition generated.
PcNode* makeTopPcNode(InstNode* s) {
  ProgramFrame* f = parserState().topProgramFrame;
  switch (s->id) {
    case ST_EXPR:
      return expressionStatement(s);
    case ST_CHECK_INPUTS:
      return newPcNode(countedOpcode(OP_CHECK_INPUT_1, f->nin), static_cast<uint32_t>(f->nin), 0, currLine());
    case ST_CHECK_OUTPUTS:
      return newPcNode(countedOpcode(OP_CHECK_OUTPUT_1, f->nout), static_cast<uint32_t>(f->nout), 0, currLine());
    case ST_ASSEMBLE_OUTPUTS:
      return assembleOutputs();
    case ST_DFLT_RETURN:
      return newPcNode(OP_DFLT_RETURN, 0, 0, currLine());
    case ST_MAKE_OBJECT:
      return newPcNode(OP_MAKE_OBJECT, 0, 0, currLine());
    default:
      parseFail(getCurrLineNum(),
                "Parse Error ... cannot make level 1 pseudo code, must be a bug, inst id = %d", s->id);
  }
}

}  // namespace

// Joins each run of neighbouring statements with ids from ST_EXPR up into one ST_CMDLIST and
// leaves the others in place: E1, E2, IF, E3 becomes a list of E1 and E2, the IF, and a list of
// E3. The input is relinked, so only the returned head may be used afterwards.
InstNode* transformInstructList(InstNode* list) {
  InstNode* head = nullptr;
  InstNode** tail = &head;
  InstNode* s = list;
  while (s) {
    if (s->id < ST_EXPR) {
      *tail = s;
      // Tail is the address of the link to fill next, so the first element needs no special case.
      tail = &s->next;
      s = s->next;
      continue;
    }
    int n = 0;
    for (InstNode* r = s; r && r->id >= ST_EXPR; r = r->next) ++n;
    InstNode* group = newInstNode(ST_CMDLIST, s->tokens, n);
    // Stepping to s->next after the call relies on setInstCub leaving that link intact; the loop
    // ends with s at the first statement past the run.
    for (int i = 0; i < n; ++i, s = s->next) setInstCub(group, i, s);
    *tail = group;
    tail = &group->next;
  }
  *tail = nullptr;
  return head;
}

// The caller has to keep the result, since a null list is replaced by the statement. The walk to
// the end makes each append linear in the list's length.
InstNode* appendInstNode(InstNode* list, InstNode* statement) {
  if (!list) return statement;
  InstNode* last = list;
  while (last->next) last = last->next;
  last->next = statement;
  return list;
}
