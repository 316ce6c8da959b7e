// The token pool and the command's pods: records are recycled per command, free ones past a bound freed.
#include "frontend/token.h"

#include "frontend/input.h"
#include "frontend/parser_state.h"
#include "frontend/scopes.h"
#include "values/memory.h"

void* newTlMem(uint32_t size) { return newMem(size, nullptr, &persistent().free_mem_pod, &persistent().busy_tl_mem_pod); }

Token* newToken() {
  Persistent& p = persistent();
  Token* t = p.tokFree;
  if (t) {
    p.tokFree = t->plink;
    --p.tokFreeCount;
  } else {
    t = static_cast<Token*>(m_malloc(sizeof(Token)));
  }
  t->kind = TK_EOF;
  t->value.inst = nullptr;
  t->line = getCurrLineNum();
  t->next = nullptr;
  t->plink = p.tokInUse;
  if (!p.tokInUse) p.tokInUseTail = t;
  p.tokInUse = t;
  ++p.tokInUseCount;
  return t;
}

// A script of endless empty lines (a device of zero bytes, which read as line ends) would
// otherwise hold a record for every one until its statement came.
void dropNewestToken(Token* t) {
  Persistent& p = persistent();
  if (p.tokInUse != t) return;
  p.tokInUse = t->plink;
  if (!p.tokInUse) p.tokInUseTail = nullptr;
  --p.tokInUseCount;
  t->plink = p.tokFree;
  if (!p.tokFree) p.tokFreeTail = t;
  p.tokFree = t;
  ++p.tokFreeCount;
}

namespace {
// The free token records kept for the commands to come; those of a command of millions of tokens
// (a literal of a script, a line of a million numbers) beyond it go back to the system as it ends.
constexpr size_t kKeptFreeTokens = size_t{1} << 14;
}  // namespace

// The in-use list goes behind the free records, so records long free are reused first.
void recycleTokLib() {
  Persistent& p = persistent();
  if (!p.tokInUse) return;
  p.tokInUseTail->plink = nullptr;
  if (p.tokFree) p.tokFreeTail->plink = p.tokInUse;
  else p.tokFree = p.tokInUse;
  p.tokFreeTail = p.tokInUseTail;
  p.tokFreeCount += p.tokInUseCount;
  p.tokInUse = p.tokInUseTail = nullptr;
  p.tokInUseCount = 0;
  while (p.tokFreeCount > kKeptFreeTokens) {
    Token* t = p.tokFree;
    p.tokFree = t->plink;
    m_free(t, sizeof(Token));
    --p.tokFreeCount;
  }
  if (!p.tokFree) p.tokFreeTail = nullptr;
}
