// Global variables: one namespace for commands, scripts and functions, hashed by name.
#include "frontend/globals.h"
#include <cstring>
#include "core/errors.h"
#include "core/opcodes.h"
#include "core/symbols.h"
#include "frontend/routines.h"
#include "frontend/start_tables.h"
#include "frontend/tree.h"
#include "values/builtin_record.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"
#include "values/setmember.h"
#include "values/vector.h"

namespace {
constexpr unsigned GV_BUCKETS = 1023;

struct GvTabNode {
  int symbol;
  int index;
  GvTabNode* next;
};

GvTabNode* GvTable[GV_BUCKETS];
Vector* glbvarvec = nullptr;

int addRecord(VLField* rec) {
  int index = static_cast<int>(addElement(glbvarvec, rec));
  unsigned b = getHashCode(getSymbolName(rec->field)) % GV_BUCKETS;
  GvTabNode* node = static_cast<GvTabNode*>(m_malloc(sizeof(GvTabNode)));
  *node = GvTabNode{rec->field, index, GvTable[b]};
  GvTable[b] = node;
  return index;
}
}  // namespace

void initGlobalTable() {
  for (auto& b : GvTable) b = nullptr;
  glbvarvec = newVector(512);
}

// Bytes count as signed so that names with high bytes hash as they always have.
unsigned getHashCode(const char* name) {
  uint32_t h = 0;
  for (const char* p = name; *p; ++p) h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
  return h;
}

void forgetGlobalsFrom(int count) {
  for (GvTabNode*& head : GvTable)
    for (GvTabNode** link = &head; *link;) {
      GvTabNode* n = *link;
      if (n->index < count) {
        link = &n->next;
        continue;
      }
      *link = n->next;
      m_free(n, sizeof(GvTabNode));
    }
  while (static_cast<int>(glbvarvec->count) > count)
    freeVLField(static_cast<VLField*>(elementAt(glbvarvec, --glbvarvec->count)));
}

int addGv(int symbol, Value* value) { return addRecord(createVLField(symbol, value)); }

int addGvWithDomain(int symbol, Value* value, Value* domain) {
  return addRecord(newVLField(symbol, value, domain));
}

int findGv(int symbol) {
  unsigned b = getHashCode(getSymbolName(symbol)) % GV_BUCKETS;
  for (GvTabNode* n = GvTable[b]; n; n = n->next)
    if (n->symbol == symbol) return n->index;
  return NO_INDEX;
}

int findGvByStr(const char* name) { return findGv(findSymbolIndex(name)); }

// A global named before it has a value holds a reference to itself as a placeholder.
int cFindGv(int symbol) {
  int index = findGv(symbol);
  if (index != NO_INDEX) return index;
  return addGv(symbol, newGvMat(glbvarvec->count));
}

Value* getGv(int index) { return getGlobalVariable(index)->value; }

VLField* getGlobalVariable(int index) {
  return static_cast<VLField*>(elementAt(glbvarvec, static_cast<uint32_t>(index)));
}

// The new value is linked before the old one is let go, so storing the same value is safe.
Value* updGv(int index, Value* value) {
  VLField* rec = getGlobalVariable(index);
  Value* old = rec->value;
  rec->value = linkMat(value);
  ucReleaseMat(old);
  return value;
}

int globalCount() { return static_cast<int>(glbvarvec->count); }

Value* getGvar(PcNode* node) { return getGv(static_cast<int>(node->value)); }

namespace {
// The new value is linked before the old one is let go.
void storeGlobal(VLField* rec, Value* value) {
  Value* old = rec->value;
  rec->value = linkMat(value);
  ucReleaseMat(old);
}

bool inDomain(Value* value, Value* domain, PcNode* node) {
  return domain == theCompleteMat() || memberOfSet(value, domain, node) != 0;
}
}  // namespace

// On a failure nothing evaluated here is released: the sweep after the error takes it.
Value* doGVarAsgn(PcNode* node) {
  PcNode* target = node->operands[0];
  PcNode* rhs = node->operands[1];
  VLField* rec = getGlobalVariable(static_cast<int>(target->value));
  const char* name = getSymbolName(rec->field);
  if (rhs->opcode == OP_IN) {
    // A domain may be declared only by the first assignment of a global without one.
    if (rec->value->l2type != L2_GV || rec->domain != theCompleteMat()) error_gvar_assign(node, name, 1);
    PcNode* v = rhs->operands[0];
    PcNode* d = rhs->operands[1];
    Value* value = v->fn(v);
    Value* domain = d->fn(d);
    if (!memberOfSet(value, domain, node)) error_gvar_assign(node, name, 0);
    storeGlobal(rec, value);
    // The record held the complete set, which records keep without a link.
    rec->domain = domain == theCompleteMat() ? domain : linkMat(domain);
    return value;
  }
  Value* value = rhs->fn(rhs);
  if (!inDomain(value, rec->domain, node)) error_gvar_assign(node, name, 0);
  storeGlobal(rec, value);
  return value;
}

const Bfunc* calledBuiltin(const PcNode* n) {
  if (n->opcode != OP_BF_CALL || n->fn != pcOprn[OP_BF_CALL] || n->noperands != 1) return nullptr;
  const Value* g = getGv(static_cast<int>(n->value));
  return g->l2type == L2_BFUNC ? static_cast<const Bfunc*>(g->xdata) : nullptr;
}

int builtinNamed(const PcNode* n, const char* const* names, uint32_t count) {
  const Bfunc* b = calledBuiltin(n);
  if (!b) return -1;
  const char* name = getSymbolName(b->name);
  for (uint32_t k = 0; k < count; ++k)
    if (std::strcmp(name, names[k]) == 0) return static_cast<int>(k);
  return -1;
}

int measureOf(const Bfunc* b) {
  // By the names' symbols: reads in doubles ask at every run, where comparing texts would cost
  // more than the read.
  const StartTables& t = startTables();
  return b->name == t.SYMBOL_INDEX_LENGTH ? 0 : b->name == t.SYMBOL_INDEX_NROWS ? 1 : b->name == t.SYMBOL_INDEX_NCOLS ? 2 : -1;
}

int entryMeasureCall(const PcNode* n) {
  while (n->opcode == OP_LIST && n->noperands == 1) n = n->operands[0];
  const Bfunc* b = calledBuiltin(n);
  const PcNode* e = b ? n->operands[0] : nullptr;
  if (!e || !isVariableEntry(e) || e->fn != pcOprn[OP_HASH_ENTRY]) return -1;
  return measureOf(b);
}

int measureCall(const PcNode* n) {
  while (n->opcode == OP_LIST && n->noperands == 1) n = n->operands[0];
  const Bfunc* b = calledBuiltin(n);
  if (!b || n->operands[0]->opcode != OP_VAR) return -1;
  return measureOf(b);
}
