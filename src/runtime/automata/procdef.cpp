// The reader of automaton definitions: the state block, the body's code and the automaton's frame.
#include "frontend/parse_errors.h"
#include "frontend/parser_state.h"
#include "runtime/eval/field_lookup.h"
#include "runtime/automata/automaton.h"
#include "runtime/automata/proc_code.h"
#include "runtime/frames/funcstack.h"
#include "runtime/frames/variables.h"
#include "frontend/input.h"
#include "frontend/literals.h"
#include "frontend/parser.h"
#include "frontend/scopes.h"
#include "frontend/statements.h"
#include "frontend/tree.h"
#include "values/memory.h"
#include "values/objects.h"
#include "values/pools.h"
#include "values/stackqueue.h"
#include "values/vector.h"
#include <utility>
#include <vector>

namespace {
void freeCtVarEntry(void* v) { freeCtVar(static_cast<CtVar*>(v)); }

// States keep the order they are written in.
Vector* stateTable(PcNode* block) {
  Vector* table = newVector(block->noperands ? block->noperands : 1);
  for (uint32_t i = 0; i < block->noperands; ++i) {
    uint32_t v = block->operands[i]->value;
    addElement(table, newSfield(static_cast<int>(v / 5), static_cast<int>(v % 5), theCompleteMat(), theEmptyMat()));
  }
  return table;
}

// The state block of the header, or an empty block without a header.
PcNode* readStateBlock(InstNode* head, Vector** table) {
  *table = nullptr;
  Token* first = head->tokens ? head->tokens->next : nullptr;
  if (head->id == ST_NO_HEADER) {
    uint32_t line = static_cast<uint32_t>(head->tokens ? head->tokens->line : getCurrLineNum());
    return newPcNode(OP_STRUCT, 0, 0, line);
  }
  int line = first ? first->line : (head->tokens ? head->tokens->line : getCurrLineNum());
  if (head->id != ST_EXPR || !first || first->kind != TK_BRACKET_GROUP || first->next)
    parseFail(line, "automaton definition header invalid");
  Token* items = first->value.first;
  PcNode* block = parseParameters(items);
  int blockLine = items ? items->line : line;
  for (uint32_t i = 0; i < block->noperands; ++i) {
    int access = static_cast<int>(block->operands[i]->value % 5);
    if (access != ACC_PUBLIC && access != ACC_PRIVATE)
      parseFail(blockLine, "automaton parameter type can only be public or private");
  }
  *table = stateTable(block);
  return block;
}

// The automaton's own frame: one slot per variable of its code, each named and empty.
CallFrame* makeProcFrame(PcNode* code, Vector* table, std::vector<BlockPart>&& parts) {
  ProgramFrame* pf = parserState().topProgramFrame;
  uint32_t n = pf->variables->count;
  CallFrame* frame = newFunction(static_cast<int>(n));
  for (uint32_t i = 0; i < n; ++i)
    static_cast<Variable*>(frame->vars->slots[i])->symbol = static_cast<CtVar*>(elementAt(pf->variables, i))->symbol;
  frame->vars->count = n;
  Xproc* xp = newBlockOf<Xproc>();
  xp->resume = nullptr;
  xp->params = table;
  xp->ports = newVector(3);
  xp->port1 = newXport();
  addElement(xp->ports, xp->port1);
  xp->code = shareProcCode(code, pf->variables, table, pf->nodes, pf->literals, pf->pods, std::move(parts),
                           &xp->lineShift);
  code = xp->code->code;
  pf->nodes = pf->literals = nullptr;
  pf->pods = nullptr;
  pf->parameters = nullptr;
  frame->xproc = xp;
  frame->states = table ? table->slots : nullptr;
  frame->nstates = table ? table->count : 0;
  frame->pc = code;
  return frame;
}

Value* readproc(InstNode* definition, PcNode** parameters) {
  Vector* table;
  *parameters = readStateBlock(definition->parts[0], &table);
  // From here the compile-time frame owns the table, and an error frees it with the frame.
  pushProgramFrame(15, table, 'P');
  // The body's try bodies are noted apart from those of an automaton whose body this one
  // stands in, which are the outer one's again however this reading ends.
  struct OwnParts {
    std::vector<BlockPart> outer = std::exchange(parserState().procBlockParts, {});
    ~OwnParts() { parserState().procBlockParts = std::move(outer); }
  } own;
  InstNode* body = definition->parts[1];
  PcNode* code = body ? buildFuncCodeTree(transformInstructList(body)) : nullptr;
  CallFrame* frame = makeProcFrame(code, table, std::exchange(parserState().procBlockParts, {}));
  // The frame keeps the names of its slots; the compile-time records are no longer needed.
  freeVector(parserState().topProgramFrame->variables, freeCtVarEntry);
  parserState().topProgramFrame->variables = nullptr;
  popProgramFrame();
  return newProcMat(frame);
}
}  // namespace

void registerAutomata() {
  parseServices.readproc = readproc;
  fieldLookupHooks.automatonField = procStateField;
}
