// The builtin table and its name index, spawning builtins by name, and the names of entries.
#include "runtime/frames/bftable.h"
#include "frontend/globals.h"
#include "core/symbols.h"
#include "frontend/tree.h"
#include "values/hash.h"
#include "values/memory.h"
#include "values/pools.h"

// Registered values sit in a growable array, and the index addBf hands out stays valid until the
// next reset because entries are only appended. Beside the array, a chained hash over symbol names
// leads from a name to its newest index. resetBfTable must run before the first addBf, since
// growth doubles the capacity and cannot start from zero. Spawning goes from name to symbol to
// index to descriptor, whose maintainer then builds the copy.
constinit BuiltinIndexes g_builtinIndexes{};

namespace {
struct BfTabNode {
  int symbol;
  int index;
  BfTabNode* next;
};

// The table's entries in registration order; they live for the whole run.
struct BfEntry {
  int symbol;
  Value* value;  // linked
};
BfEntry* bfvec = nullptr;
uint32_t bfvecCount = 0;
uint32_t bfvecCapacity = 0;
BfTabNode* BfTable[BF_BUCKETS];

unsigned bucketOf(int symbol) { return getHashCode(getSymbolName(symbol)) % BF_BUCKETS; }

struct ConstantName {
  const int* index;
  const char* name;
};
// Holds addresses rather than values, because the indices are still NO_INDEX when this table is
// initialised and are set as each constant is registered.
const ConstantName kConstantNames[] = {
    {&builtinIndexes().bf_index_pi, "pi"},           {&builtinIndexes().bf_index_e, "e"},           {&builtinIndexes().bf_index_inf, "inf"},
    {&builtinIndexes().bf_index_nan, "nan"},         {&builtinIndexes().bf_index_eps, "eps"},       {&builtinIndexes().bf_index_realmin, "realmin"},
    {&builtinIndexes().bf_index_realmax, "realmax"}, {&builtinIndexes().bf_index_intmin, "intmin"}, {&builtinIndexes().bf_index_intmax, "intmax"},
    {&builtinIndexes().bf_index_true, "true"},       {&builtinIndexes().bf_index_false, "false"},   {&builtinIndexes().bf_index_null, "null"},
    {&builtinIndexes().bf_index__ALL, "_ALL"},       {&builtinIndexes().bf_index_i, "i"},           {&builtinIndexes().bf_index_j, "j"},
    {&builtinIndexes().bf_index_I, "I"},             {&builtinIndexes().bf_index_J, "J"},
};

struct DomainLetter {
  const int* name;
  char letter;
};
const DomainLetter kDomainLetters[] = {
    {&builtinIndexes().Z_BF_NAME, 'Z'}, {&builtinIndexes().B_BF_NAME, 'B'}, {&builtinIndexes().M_BF_NAME, 'M'}, {&builtinIndexes().D_BF_NAME, 'D'},
    {&builtinIndexes().L_BF_NAME, 'L'}, {&builtinIndexes().S_BF_NAME, 'S'}, {&builtinIndexes().C_BF_NAME, 'C'}, {&builtinIndexes().T_BF_NAME, 'T'},
};
}  // namespace

void resetBfTable() {
  for (BfTabNode*& head : BfTable) head = nullptr;
  // The array is allocated once; a later reset keeps it at whatever capacity it has grown to.
  if (!bfvec) {
    bfvecCapacity = 512;
    bfvec = static_cast<BfEntry*>(i_malloc(bfvecCapacity * sizeof(BfEntry)));
  }
  bfvecCount = 0;
}

int addBf(int symbol, Value* value) {
  if (bfvecCount == bfvecCapacity) {
    // Both sizes come from the old capacity (512 entries grow to 1024), so it is doubled only
    // afterwards. The array may move here: keep an index across addBf, not a pointer to an entry.
    bfvec = static_cast<BfEntry*>(m_realloc(bfvec, bfvecCapacity * sizeof(BfEntry),
                                            2 * bfvecCapacity * sizeof(BfEntry)));
    bfvecCapacity *= 2;
  }
  int index = static_cast<int>(bfvecCount);
  bfvec[bfvecCount++] = BfEntry{symbol, linkMat(value)};
  unsigned b = bucketOf(symbol);
  BfTabNode* node = static_cast<BfTabNode*>(i_malloc(sizeof(BfTabNode)));
  *node = BfTabNode{symbol, index, BfTable[b]};
  // Goes in at the head of its chain, so a name added at index 5 and again at 90 is found at 90,
  // while getBf(5) still gives the older value.
  BfTable[b] = node;
  return index;
}

int findBuiltin(int symbol) {
  if (!bfvec) return NO_INDEX;
  for (BfTabNode* n = BfTable[bucketOf(symbol)]; n; n = n->next)
    if (n->symbol == symbol) return n->index;
  return NO_INDEX;
}

Value* getBf(int index) { return bfvec[index].value; }

int bfCount() { return static_cast<int>(bfvecCount); }

Value* getBuiltinF(PcNode* node) { return getBf(static_cast<int>(node->value)); }

Bfunc* spawnBfByName(const char* name, Vector* parmvec) {
  int index = findBuiltin(findSymbolIndex(name));
  Bfunc* spawned = nullptr;
  if (index != NO_INDEX) {
    Bfunc* f = bfOf(getBf(index));
    if (f->maintainer) spawned = f->maintainer(BF_SPAWN, f, parmvec);
  }
  // An unknown name, a descriptor without a maintainer and a maintainer's refusal all end here, so
  // the caller gives up the vector in each case.
  if (!spawned) freeVector(parmvec, ucFreeMatrix);
  return spawned;
}

// Printed name of a constant's table index ("pi", "i", ...), else "?".
static const char* get_num_bf_name(int index) {
  // Constants not yet registered also hold NO_INDEX, so without this test the first of them would
  // match.
  if (index == NO_INDEX) return "?";
  for (const ConstantName& c : kConstantNames)
    if (*c.index == index) return c.name;
  return "?";
}

const char* builtinEntryName(uint32_t index) {
  if (index >= static_cast<uint32_t>(bfCount())) return "";
  Value* v = getBf(static_cast<int>(index));
  if (v && v->l2type == L2_BFUNC && v->xdata) {
    int name = bfOf(v)->name;
    return name >= 0 && name < symbolCount() ? getSymbolName(name) : "";
  }
  return get_num_bf_name(static_cast<int>(index));
}

char get_mat_val_domain_type(const Bfunc* f) {
  // Compares name symbols, not table indices, so a descriptor outside the table that carries the
  // same name gets the same letter.
  for (const DomainLetter& d : kDomainLetters)
    if (*d.name == f->name) return d.letter;
  return '0';
}
