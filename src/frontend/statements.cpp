// The statement and block reader: statements with every block they open, read to their end.
#include "frontend/parse_errors.h"
#include "frontend/statements.h"

#include <cstdio>
#include <vector>

#include "core/output.h"
#include "core/exits.h"
#include "frontend/input.h"
#include "frontend/lexer.h"
#include "frontend/parser_state.h"
#include "frontend/scopes.h"
#include "frontend/tree.h"
#include "values/memory.h"

namespace {

// Turns the lexer's tokens into a tree of statement nodes by recursive descent. getInstNode reads
// one statement; a keyword that opens a block leads to a block reader, which calls getInstNode
// again for each statement inside until one comes back whose id ends the block. Closing keywords
// thus travel up as ordinary nodes, and the reader that asked decides whether they fit. Nodes come
// from a pool in persistent() and live until recycleInstLib, while block and loop depths are
// counted in parserState(). Errors leave through parseFail, which does not come back to its
// caller.
InstNode** newParts(int n) {
  return static_cast<InstNode**>(newTlMem(static_cast<uint32_t>(sizeof(InstNode*) * static_cast<size_t>(n))));
}

bool isKeywordToken(const Token* t, int code) { return t->kind == TK_KEYWORD && t->value.code == code; }

// Runs of simple statements become command lists before a body is built.
InstNode* groupBody(InstNode* body) { return body ? transformInstructList(body) : body; }

// Both pointers must be null before the first call: a null last is how an empty list is known. The
// new node's next is left alone, since newInstNode has already cleared it.
void append(InstNode** first, InstNode** last, InstNode* n) {
  if (*last) (*last)->next = n;
  else *first = n;
  *last = n;
}

// Counts the bodies open while a block is read (each body reads the blocks inside it by
// recursion); refuses past the limit, so that no script can run the stack out here or later,
// in the routines that build and run its tree. A script refused so goes unread from there:
// the inner part of its blocks is not read and run as statements of their own.
struct BlockDepthGuard {
  // The test comes before the count is raised, so a refusal leaves the count as it was. With a
  // limit of 3, bodies open at depths 0, 1 and 2, and the fourth is refused.
  BlockDepthGuard() {
    if (parserState().blockDepth >= nestingLimit()) {
      // Has to come first, because parseFail does not return.
      markSourceEnded();
      parseFail(getCurrLineNum(), "%s", BLOCKS_NESTED_TOO_DEEPLY);
    }
    ++parserState().blockDepth;
  }
  ~BlockDepthGuard() { --parserState().blockDepth; }
  // A copy would lower the count a second time for a single raise.
  BlockDepthGuard(const BlockDepthGuard&) = delete;
  BlockDepthGuard& operator=(const BlockDepthGuard&) = delete;
};

// Reads statements until one that `stops` accepts; that one is the terminator, not linked.
template <class Stop> InstNode* readUntil(InstNode** last, InstNode** terminator, Stop stops) {
  BlockDepthGuard guard;
  InstNode* first = nullptr;
  *last = nullptr;
  for (uint64_t step = 0;; ++step) {
    pollEvery(step);
    // A nested block is read whole here, its own end included, so `stops` sees only statements of
    // this level.
    InstNode* n = getInstNode();
    if (stops(n)) {
      *terminator = n;
      return first;
    }
    append(&first, last, n);
  }
}

// The arms of an if or a switch, gathered first: the node's parts are sized once.
InstNode* armsNode(int id, Token* tokens, const std::vector<InstNode*>& arms);

// The blocks a statement opens, each read to its end by the statements it holds.
InstNode* getIfBlock();
InstNode* getDoBlock();
InstNode* getSwitchBlock();
InstNode* getTryBlock();

// A plain statement's tokens field is its stop token, so this is the line where the statement
// ended. A do or try node with an empty body has no tokens and falls back to the reader's present
// line.
int lineOf(const InstNode* n) { return n && n->tokens ? n->tokens->line : getCurrLineNum(); }
}  // namespace

// ---- pool ----

InstNode* newInstNode(int id, Token* tokens, int nparts) {
  // Free nodes are chained through plink, the same link that later chains the nodes in use.
  InstNode* n = persistent().instFree;
  if (n) {
    persistent().instFree = n->plink;
  } else {
    n = static_cast<InstNode*>(m_malloc(sizeof(InstNode)));
  }
  // A node from the pool still holds its former contents, so each field is set again. The entries
  // of parts are not filled here; that is left to the caller.
  n->id = id;
  n->tokens = tokens;
  n->nparts = nparts;
  n->parts = nparts > 0 ? newParts(nparts) : nullptr;
  n->next = nullptr;
  n->plink = persistent().instInUse;
  // Nodes are pushed at the head, so the first one into an empty list stays its tail. Remembering
  // it lets recycleInstLib join the lists without walking them.
  if (!persistent().instInUse) persistent().instInUseTail = n;
  persistent().instInUse = n;
  return n;
}

// Hands every node in use back to the pool in constant time, by hanging the whole list on the tail
// of the free one. Pointers to nodes made before this call must not be used after it.
void recycleInstLib() {
  if (!persistent().instInUse) return;
  persistent().instInUseTail->plink = nullptr;
  // Tests the head, not the tail: when newInstNode has drained the free list, instFree is null but
  // instFreeTail still points at a node now in use.
  if (persistent().instFree) persistent().instFreeTail->plink = persistent().instInUse;
  else persistent().instFree = persistent().instInUse;
  persistent().instFreeTail = persistent().instInUseTail;
  persistent().instInUse = persistent().instInUseTail = nullptr;
}

namespace {
// Copies the pointers into the node's own parts, since the caller's vector is gone when the caller
// returns. Order is kept, so an else or default body pushed last stays last.
InstNode* armsNode(int id, Token* tokens, const std::vector<InstNode*>& arms) {
  InstNode* list = newInstNode(id, tokens, static_cast<int>(arms.size()));
  for (size_t i = 0; i < arms.size(); ++i) list->parts[i] = arms[i];
  return list;
}

void setInstID(InstNode* node, int id) { node->id = id; }
}  // namespace

void setInstCub(InstNode* node, int index, InstNode* part) { node->parts[index] = part; }

// ---- counters ----

namespace {
// The count sits in the top frame, so a definition being read has a count of its own.
void incLoopDepth() { ++parserState().topProgramFrame->loopDepth; }
void decLoopDepth() { --parserState().topProgramFrame->loopDepth; }
}  // namespace

int getLoopDepth() { return parserState().topProgramFrame->loopDepth; }

namespace {

// The ids that end a body read by readBlockBody. Which of them suits the block is settled
// afterwards, by checkBlockType or getElseBlock.
int isEmptyInst(const InstNode* node) {
  return !node || node->id == ST_ELSEIF || node->id == ST_ELSE || node->id == ST_END;
}

// ---- statements ----

InstNode* readInstLine(int id, Token* first) {
  Token* last = first;
  Token* t;
  // Starts at 1 because the caller has already read the first token.
  for (uint64_t step = 1;; ++step) {
    pollEvery(step);  // one statement may be millions of tokens
    // The lexer is told the category of the token before, which for the first round is the
    // caller's token.
    t = getToken(getTokCat(last->kind));
    if (isStopSignal(t)) break;
    last->next = t;
    last = t;
  }
  // The stop token is not linked behind the last token but put in front of the first, so one
  // pointer gives both how the statement ended and where it starts. For a + b and a line feed,
  // tokens is the newline, then a, +, b.
  t->next = first;
  return newInstNode(id, t, 0);
}

InstNode* readSingleInst(Token* first) { return readInstLine(ST_EXPR, first); }

}  // namespace

InstNode* getInstNode() {
  Token* t;
  // The separators before a statement are dropped as they come, and Ctrl-C is looked at: an
  // input that never ends a line with a statement on it holds nothing and can be stopped.
  for (uint64_t step = 1;; ++step) {
    t = getToken(LEX_START_STMT);
    if (!isStopSignal(t)) break;
    dropNewestToken(t);
    pollEvery(step);
  }
  if (t->kind != TK_KEYWORD) return readSingleInst(t);
  int code = t->value.code;
  switch (code) {
    case KW_IF:
      return getIfBlock();
    case KW_FOR: case KW_WHILE: case KW_UNTIL: {
      // Raised before the block is read, so that a break or continue inside it finds a depth above
      // 0.
      incLoopDepth();
      InstNode* n = getInstBlock(code);
      decLoopDepth();
      return n;
    }
    case KW_DO: {
      incLoopDepth();
      InstNode* n = getDoBlock();
      decLoopDepth();
      return n;
    }
    case KW_UNLESS:
      return getInstBlock(code);
    case KW_SWITCH:
      return getSwitchBlock();
    case KW_TRY:
      return getTryBlock();
    case KW_BREAK:
      if (getLoopDepth() == 0) parseFail(getCurrLineNum(), "unexpected keyword 'break'");
      return newInstNode(code, t, 0);
    case KW_CONTINUE:
      if (getLoopDepth() == 0) parseFail({getCurrLineNum(), ParseHeading::ColonAfterError}, "unexpected keyword 'continue'");
      return newInstNode(code, t, 0);
    // Returned as bare nodes without parts. The enclosing block reader recognises its terminator
    // by the id, which is the keyword's code.
    case KW_RETURN: case KW_ELSEIF: case KW_ELSE: case KW_END: case KW_CASES: case KW_CASE:
    case KW_DEFAULT: case KW_CATCH:
      return newInstNode(code, t, 0);
    case KW_THROW: {
      // The node's tokens is the name itself, not a stop token; the separator after it is dropped
      // by the next getInstNode.
      Token* name = getToken(LEX_START_STMT);
      if (name->kind != TK_IDENT) parseFail(t->line, "identifier expected after 'throw'");
      return newInstNode(ST_THROW, name, 0);
    }
    case KW_YIELD: {
      Token* u = getToken(LEX_START_STMT);
      if (isStopSignal(u) || u->kind == TK_KEYWORD) parseFail(u->line, "expression expected after 'yield'");
      InstNode* n = newInstNode(ST_YIELD, u, 1);
      n->parts[0] = readInstLine(ST_EXPR, u);
      return n;
    }
    case KW_STOP: {
      Token* u = getToken(LEX_START_STMT);
      if (u->kind == TK_SEMICOLON || u->kind == TK_NEWLINE) return newInstNode(ST_STOP, u, 0);
      if (u->kind == TK_COMMA || u->kind == TK_KEYWORD)
        parseFail(getCurrLineNum(), "only newline is supposed to follow 'stop'");
      // Needs no break, since parseFail does not return and so control cannot run on into default.
      parseFail(getCurrLineNum(), "unexpected token after 'stop'");
    }
    default:
      return readSingleInst(t);
  }
}

namespace {

InstNode* getBlockHeadNode(int) {
  Token* t = getToken(LEX_START_STMT);
  // A head may not be empty: a separator or keyword straight after the opening keyword is refused.
  if (isStopSignal(t) || t->kind == TK_KEYWORD)
    parseFail(t->line, "unexpected token '%s' reading block header", tok2str(t));
  return readInstLine(ST_EXPR, t);
}

// ---- blocks ----

InstNode* readBlockBody(InstNode** last, InstNode** terminator, int singleLine) {
  BlockDepthGuard guard;
  InstNode* first = nullptr;
  *last = nullptr;
  for (uint64_t step = 0;; ++step) {
    pollEvery(step);
    InstNode* n = getInstNode();
    if (isEmptyInst(n)) {
      *terminator = n;
      return first;
    }
    // Set for class and club bodies, which may hold plain statements only; a loop or an if in them
    // is refused.
    if (singleLine && n->id != ST_EXPR) parseFail(getCurrLineNum(), "singlne line statement expected");
    append(&first, last, n);
  }
}

// Checks the terminator and returns the id for the block's node. An if or elseif gets the
// terminator's id, which tells getIfBlock what follows; any other block gets its own code. So an
// if ended by else gives ST_ELSE, and a while ended by end gives KW_WHILE.
int checkBlockType(int code, InstNode* terminator) {
  int tid = terminator ? terminator->id : -1;
  int line = lineOf(terminator);
  switch (code) {
    case KW_IF: case KW_ELSEIF:
      if (tid == ST_ELSEIF || tid == ST_ELSE || tid == ST_END) return tid;
      parseFail(line, "'end', 'else', or 'elseif' expected to match 'if'.");
    case KW_ELSE:
      if (tid == ST_END) return code;
      parseFail({line, ParseHeading::ColonAfterError}, "'end' expected to match 'else'");
    default:
      if (tid == ST_END) return code;
      parseFail(line, "'end' expected");
  }
}

}  // namespace

InstNode* getInstBlock(int code) {
  InstNode* head = getBlockHeadNode(code);
  // The head's tokens is its stop token, so this tells "while c;" from a while whose body follows.
  if (head->tokens->kind == TK_SEMICOLON) {
    // "while c;" and "until c;" end a do loop; no other head may end that way.
    if (code == KW_WHILE) { setInstID(head, ST_WHILE_HEAD_END); return head; }
    if (code == KW_UNTIL) { setInstID(head, ST_UNTIL_HEAD_END); return head; }
    parseFail(head->tokens->line, "token ';' unexpected");
  }
  InstNode* last;
  InstNode* term;
  InstNode* body = readBlockBody(&last, &term, 0);
  int id = checkBlockType(code, term);
  InstNode* n = newInstNode(id, head->tokens, 2);
  n->parts[0] = head;
  // A function's body stays a plain statement list; for other blocks the grouping is done here. An
  // empty body is null either way.
  n->parts[1] = code == KW_FUNCTION ? body : groupBody(body);
  return n;
}

namespace {

InstNode* getElseBlock() {
  InstNode* last;
  InstNode* term;
  InstNode* body = readBlockBody(&last, &term, 0);
  if (!term || term->id != ST_END) {
    int line = body ? lineOf(body) : getCurrLineNum();
    parseFail(line, "'end' statement expected to match 'else'.");
  }
  return groupBody(body);
}

// Each arm arrives with its terminator's id, which is read and then replaced by ST_IF_ARM. For if,
// elseif, else, the first arm says ST_ELSEIF and the second ST_ELSE, so the list becomes
// ST_ARMS_ELSE with three parts: two arms and the else body.
InstNode* getIfBlock() {
  InstNode* arm = getInstBlock(KW_IF);
  if (arm->id == ST_END) {
    setInstID(arm, ST_IF_ARM);
    return arm;
  }
  if (arm->id == ST_ELSE) {
    setInstID(arm, ST_IF_ARM);
    InstNode* elseBody = getElseBlock();
    InstNode* n = newInstNode(ST_IF_ELSE, arm->tokens, 2);
    n->parts[0] = arm;
    n->parts[1] = elseBody;
    return n;
  }
  std::vector<InstNode*> arms;
  Token* first = arm->tokens;
  while (arm->id == ST_ELSEIF) {
    setInstID(arm, ST_IF_ARM);
    arms.push_back(arm);
    arm = getInstBlock(KW_ELSEIF);
  }
  // Taken before setInstID overwrites the id that holds the answer.
  bool withElse = arm->id == ST_ELSE;
  setInstID(arm, ST_IF_ARM);
  arms.push_back(arm);
  if (withElse) arms.push_back(getElseBlock());
  return armsNode(withElse ? ST_ARMS_ELSE : ST_ARMS, first, arms);
}

// An ordinary while loop inside the body has the id ST_WHILE, so it does not end the do loop; only
// the form closed by a semicolon does.
InstNode* readDoBlockBody(InstNode** last, InstNode** terminator) {
  return readUntil(last, terminator,
                   [](InstNode* n) { return n->id == ST_WHILE_HEAD_END || n->id == ST_UNTIL_HEAD_END; });
}

InstNode* getDoBlock() {
  InstNode* last;
  InstNode* term;
  InstNode* body = readDoBlockBody(&last, &term);
  InstNode* n = newInstNode(term->id == ST_WHILE_HEAD_END ? ST_DO_WHILE : ST_DO_UNTIL,
                            body ? body->tokens : nullptr, 2);
  n->parts[0] = groupBody(body);
  n->parts[1] = term;
  return n;
}

InstNode* readCaseBlock(int code, InstNode** terminator) {
  InstNode* head = getBlockHeadNode(code);
  InstNode* last;
  InstNode* body = readUntil(&last, terminator, [](InstNode* n) {
    return n->id == ST_CASE || n->id == ST_CASES || n->id == ST_DEFAULT || n->id == ST_END;
  });
  InstNode* n = newInstNode(code, head->tokens, 2);
  n->parts[0] = head;
  // No statements: the terminator stands as the body, and the code builder refuses it.
  n->parts[1] = body ? groupBody(body) : *terminator;
  return n;
}

InstNode* getSwitchBlock() {
  InstNode* subject = getBlockHeadNode(KW_SWITCH);
  Token* t = getToken(LEX_START_STMT);
  if (!isKeywordToken(t, KW_CASE) && !isKeywordToken(t, KW_CASES)) {
    parseFail(static_cast<int>(t->line), "keyword 'case' expected, but got %d", static_cast<int>(t->kind));
  }
  std::vector<InstNode*> arms;
  int code = t->value.code;
  InstNode* term;
  for (;;) {
    // The keyword that ends one case has already been read and is the one that opens the next, so
    // its id is carried over as the next code.
    arms.push_back(readCaseBlock(code, &term));
    if (term->id == ST_END || term->id == ST_DEFAULT) break;
    code = term->id;
  }
  bool withDefault = term->id == ST_DEFAULT;
  // A default body has the shape of an else body: statements up to end, without a head.
  if (withDefault) arms.push_back(getElseBlock());
  InstNode* list = armsNode(withDefault ? ST_ARMS_ELSE : ST_ARMS, t, arms);
  int id = withDefault ? ST_SWITCH_DEFAULT : ST_SWITCH;
  InstNode* n = newInstNode(id, t, 2);
  n->parts[0] = subject;
  n->parts[1] = list;
  return n;
}

InstNode* readTryBlockBody(InstNode** last, InstNode** terminator) {
  return readUntil(last, terminator, [](InstNode* n) { return n->id == ST_CATCH; });
}

InstNode* readCatchBlock(InstNode** name) {
  InstNode* n = getInstNode();
  Token* stop = n->id == ST_EXPR ? n->tokens : nullptr;
  // The stop token must be a newline, followed by one identifier and nothing else. Thus "catch e"
  // at a line's end passes, while "catch e;" and "catch e f" are refused.
  bool single = stop && stop->kind == TK_NEWLINE && stop->next && stop->next->kind == TK_IDENT &&
                !stop->next->next;
  if (!single) parseFail(stop ? stop->line : getCurrLineNum(), "single identifier following 'catch' expected");
  *name = n;
  InstNode* last;
  InstNode* term;
  InstNode* body = readUntil(&last, &term, [](InstNode* s) { return s->id == ST_END; });
  // With no statements the end node stands in as the body, so this part is never null.
  return body ? groupBody(body) : term;
}

InstNode* getTryBlock() {
  InstNode* last;
  InstNode* term;
  InstNode* body = readTryBlockBody(&last, &term);
  InstNode* name;
  InstNode* catchBody = readCatchBlock(&name);
  // The parts do not follow reading order: the name comes first, although the try body was read
  // before it.
  InstNode* n = newInstNode(ST_TRY, body ? body->tokens : nullptr, 3);
  n->parts[0] = name;
  n->parts[1] = groupBody(body);
  n->parts[2] = catchBody;
  return n;
}

}  // namespace

// ---- definition bodies ----

InstNode* getClassBlock() {
  InstNode* last;
  InstNode* term;
  InstNode* body = readBlockBody(&last, &term, 1);
  // Called for the check alone: anything but end is refused, and the id it returns is not needed.
  checkBlockType(KW_CLASS, term);
  return body;
}

InstNode* getClubBlock() {
  InstNode* last;
  InstNode* term;
  InstNode* body = readBlockBody(&last, &term, 1);
  checkBlockType(KW_CONDITIONAL, term);
  return body;
}

InstNode* getProcBlock(int code) {
  Token* t = getToken(LEX_START_STMT);
  InstNode* header;
  // The header is optional. A newline right after the keyword means there is none, and a node
  // without parts holds its place, so parts[0] is set in both cases.
  if (t->kind == TK_NEWLINE) {
    header = newInstNode(ST_NO_HEADER, t, 0);
  } else {
    if (isStopSignal(t) || t->kind == TK_KEYWORD)
      parseFail(t->line, "unexpected token '%s' reading block header", tok2str(t));
    header = readInstLine(ST_EXPR, t);
  }
  InstNode* last;
  InstNode* term;
  InstNode* body = readBlockBody(&last, &term, 0);
  checkBlockType(code, term);
  InstNode* n = newInstNode(ST_AUTOMATON, header->tokens, 2);
  n->parts[0] = header;
  n->parts[1] = groupBody(body);
  return n;
}
