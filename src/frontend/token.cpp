// The token pool and the command's pods: records are recycled per command, never freed one by one.
#include "frontend/token.h"

#include "frontend/input.h"
#include "frontend/parser_state.h"
#include "frontend/scopes.h"
#include "values/memory.h"

void* newTlMem(uint32_t size) { return newMem(size, nullptr, &parserState().free_mem_pod, &parserState().busy_tl_mem_pod); }

namespace {
constexpr Token*& tokInUse = parserState().tokInUse;
constexpr Token*& tokInUseTail = parserState().tokInUseTail;
constexpr Token*& tokFree = parserState().tokFree;
constexpr Token*& tokFreeTail = parserState().tokFreeTail;
}  // namespace

Token* newToken() {
  Token* t = tokFree;
  if (t) tokFree = t->plink;
  else t = static_cast<Token*>(m_malloc(sizeof(Token)));
  t->kind = TK_EOF;
  t->value.inst = nullptr;
  t->line = getCurrLineNum();
  t->next = nullptr;
  t->plink = tokInUse;
  if (!tokInUse) tokInUseTail = t;
  tokInUse = t;
  return t;
}

// The in-use list goes behind the free records, so records long free are reused first.
void recycleTokLib() {
  if (!tokInUse) return;
  tokInUseTail->plink = nullptr;
  if (tokFree) tokFreeTail->plink = tokInUse;
  else tokFree = tokInUse;
  tokFreeTail = tokInUseTail;
  tokInUse = tokInUseTail = nullptr;
}
