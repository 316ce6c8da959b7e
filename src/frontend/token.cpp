// The token pool and the command's pods: records are recycled per command, never freed one by one.
#include "frontend/token.h"

#include "frontend/input.h"
#include "frontend/parser_state.h"
#include "frontend/scopes.h"
#include "values/memory.h"

void* newTlMem(uint32_t size) { return newMem(size, nullptr, &persistent().free_mem_pod, &persistent().busy_tl_mem_pod); }

Token* newToken() {
  Token* t = persistent().tokFree;
  if (t) persistent().tokFree = t->plink;
  else t = static_cast<Token*>(m_malloc(sizeof(Token)));
  t->kind = TK_EOF;
  t->value.inst = nullptr;
  t->line = getCurrLineNum();
  t->next = nullptr;
  t->plink = persistent().tokInUse;
  if (!persistent().tokInUse) persistent().tokInUseTail = t;
  persistent().tokInUse = t;
  return t;
}

// The in-use list goes behind the free records, so records long free are reused first.
void recycleTokLib() {
  if (!persistent().tokInUse) return;
  persistent().tokInUseTail->plink = nullptr;
  if (persistent().tokFree) persistent().tokFreeTail->plink = persistent().tokInUse;
  else persistent().tokFree = persistent().tokInUse;
  persistent().tokFreeTail = persistent().tokInUseTail;
  persistent().tokInUse = persistent().tokInUseTail = nullptr;
}
