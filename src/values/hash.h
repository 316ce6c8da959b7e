// Hash tables and finite sets: chains of buckets over the nodes, which lie in insertion order in
// blocks of the table's own; the buckets grow with the entries, so a chain stays short whatever
// the table's size.
#pragma once
#include <bit>
#include <cstdint>
#include "values/matrix.h"
#include "values/memory.h"
#include "values/vector.h"


struct HashNode {
  // Ordered for the walks: a lookup of a number reads the first three words, a chain walk the
  // first and the fourth.
  uint64_t number;  // the key's bits when it is a real scalar; any other key's code (equal keys
                    // have equal codes; a real key's is made again from its number) beside
                    // kKeyNotNumber's high word: a chain walk for a number reads no key record,
                    // which lies elsewhere in memory
  Value* value;    // linked; the true singleton in a set; null for a real number that a loop run
                   // in doubles stored, held in `real` until its record is asked for
  union {
    uint64_t text;  // a text key's first 8 bytes, zeros past its end, else kKeyNotText: a text
                    // of up to 7 characters is told by this alone, with no load of its record
    double real;    // for a key that is a number (only such a node has a null value): the value
                    // while value is null, read in the node's own line, so that a table of
                    // numbers holds no record for each
  };
  HashNode* next;   // same bucket chain; kUnchained for a node of the number part in none
  Value* key;      // linked; null for a real key (no NaN) until its record is asked for
};

// The high word of the number of a node whose key is not a real scalar, its code the low word:
// a NaN no real key has, since a NaN key is kept as the one quiet NaN.
constexpr uint64_t kKeyNotNumber = 0x7ff4'0000'0000'0000ull;
inline bool holdsNumber(const HashNode* n) { return (n->number >> 32) != (kKeyNotNumber >> 32); }
// The text of a node whose key is not a text: no text's first bytes have a zero then a one.
constexpr uint64_t kKeyNotText = 1ull << 56;

// The nodes of a table lie in its blocks, block k holding kFirstNodes << k of them, so that entry
// i is found by its position alone, a walk in order reads memory in order and a node takes no
// more room than its fields (one made alone would take the next size of the allocator's
// blocks); a block's pages that no node has reached yet are not touched. A node never moves
// while its table grows.
constexpr uint32_t kFirstNodesLog = 2;
constexpr uint32_t kFirstNodes = 1u << kFirstNodesLog;
constexpr uint32_t kNodeBlocks = 32 - kFirstNodesLog;  // room for 2^32 - 1 entries
// The block pointers a table holds at first: its first 60 nodes. Most tables stay that small,
// and the pointers of every block would take more room than their nodes.
constexpr uint32_t kFirstBlockSlots = 4;

// The chain heads a table holds itself, as many as the fewest buckets: a small table (most
// are) takes no vector for them.
constexpr uint32_t kOwnHeads = 3;

struct HashTable {
  HashNode** heads;  // the chain heads, one per bucket (headCount of them): ownHeads, or the
                     // slots of `buckets`; a key's bucket is its code modulo the count
  uint64_t bucketMagic;  // 2^64 / count rounded up: the modulo by a multiply, not a division
  HashNode** nodeBlocks;  // blockSlots of them, null until a node is put there; null at first
  uint32_t count;         // the entries, nodes 0..count-1 in insertion order
  uint32_t headCount;
  Value* dflt;     // answer for an absent key; linked
  // The number part, which finds a real key without a chain walk while every key is a real
  // scalar or a text of other than one character (nothing else equals a real number): the
  // node of each real key that is a whole number 1..count sits at slot key-1 (null: no such
  // key); `outside` counts the real keys elsewhere, so a number the part lacks is absent when
  // it is 0 or lies beyond outsideLow..outsideHigh, which hold those keys (a removal leaves the
  // bounds as they were: they only ever hold more). Null when unused.
  // A node the part holds is in no chain (next is kUnchained) until a key of another kind that
  // may equal a number is looked up, or the part is dropped: then every node is chained, and
  // chainsWhole keeps the nodes appended after that chained too.
  Vector* numbers;
  uint32_t numbersUsed;
  uint32_t outside;
  double outsideLow, outsideHigh;
  bool numbersLive;
  bool chainsWhole;
  bool numberKeysKept;  // a node of a real key has held a record of it (see removeSetNumber)
  uint8_t blockSlots;  // the length of nodeBlocks: a few at first, kNodeBlocks once past them
  uint32_t chained;    // the nodes in chains, which the bucket count follows
  uint32_t collided;   // of those, the ones chained where a node lay already since the buckets
                       // were made (a removal leaves it as it is: it only tells when to grow)
  HashNode* lastText;  // the node a text key last found, compared first by the next text
  Vector* buckets;     // whose slots are the heads of a table past kOwnHeads buckets; else null
  HashNode* ownHeads[kOwnHeads];
};
// One of the allocator's small blocks, its largest.
static_assert(sizeof(HashTable) <= MEMBLOCK_MAX, "a table's record outgrows the small blocks");

// The next of a node in no chain.
inline HashNode* const kUnchained = reinterpret_cast<HashNode*>(uintptr_t{1});

// A finite set: a table whose members are its keys, in entry order.
using Xset = HashTable;

uint32_t getMatHashCode(Value* value);

HashTable* newHashTable(uint32_t n);
void freeHashTable(HashTable* table);
HashTable* copyHashTable(HashTable* table);
void addHashData(HashTable* table, Value* key, Value* value);
Value* findHashData(HashTable* table, Value* key);
Value** findHashDataAddr(HashTable* table, Value* key);
// The record under the key as it stands (the default when none), without making one: null where
// the entry holds a number as its double.
const Value* peekHashEntry(HashTable* table, Value* key);
Value** findDfltHashDataAddr(HashTable* table);
// A text key of other than one character (which equals no number) is filed under the code
// textKeyCode gives. A key written in the program makes it once, and these lookups by it,
// findHashData, peekHashEntry and readHashEntryNumber of that text, hash nothing.
inline bool hasTextKeyCode(const Value* key) { return key->l2type == L2_STRING && key->len != 1; }
uint32_t textKeyCode(Value* text);
Value* findHashText(HashTable* table, Value* key, uint32_t code);
const Value* peekHashText(HashTable* table, Value* key, uint32_t code);
bool readHashTextNumber(HashTable* table, Value* key, uint32_t code, double* d);
// The value under a key that is the real scalar `key` (the default when none), and the store of
// a real scalar there, as findHashData and addHashData do with records of those numbers; a value
// of the table's own that is a real scalar takes the number where it lies.
HashNode* findHashNumberInChains(HashTable* table, double key);
// Whether x is a whole number 1..cap, and which.
inline bool wholeIn(double x, uint32_t cap, uint32_t* k) {
  if (!(x >= 1.0 && x <= static_cast<double>(cap))) return false;
  *k = static_cast<uint32_t>(x);
  return static_cast<double>(*k) == x;
}
// Whether the number part tells whether x is a key: *n is then its node, or null for none.
inline bool partAnswers(const HashTable* t, double x, HashNode** n) {
  if (!t->numbersLive) return false;
  uint32_t k;
  if (t->numbers && wholeIn(x, t->numbers->count, &k)) {
    *n = static_cast<HashNode*>(t->numbers->slots[k - 1]);
    return true;
  }
  *n = nullptr;
  return t->outside == 0 || x < t->outsideLow || x > t->outsideHigh;
}
// The value under the real key `key` (or the default) when it is a real scalar: true, with its
// double; false for a value of any other kind.
inline bool readHashNumber(HashTable* table, double key, double* d) {
  // A key the number part answers for takes no call: loops look numbers up by the million.
  HashNode* n;
  if (!partAnswers(table, key, &n)) n = findHashNumberInChains(table, key);
  const Value* v = table->dflt;
  if (n) {
    if (!n->value) {
      *d = n->real;
      return true;
    }
    v = n->value;
  }
  if (v->l2type != L2_REAL_SCALAR) return false;
  *d = v->rdata[0];
  return true;
}
// readHashNumber for a key of any kind.
bool readHashEntryNumber(HashTable* table, Value* key, double* d);
// Asks the cache for the bucket a number's chain starts at, or (node) for the chain's first
// node: a build that knows its next keys looks up one while the others' lines arrive.
void prefetchNumberChain(HashTable* table, double key, bool node);
void putHashNumber(HashTable* table, double key, double value);
// A putHashNumber that can be taken back: a run that gives up after it leaves the table as it
// found it, as though the store had never run.
struct HashNumberUndo {
  enum Kind : uint8_t { kAppended, kNodeNumber, kRecordNumber, kRecordReplaced } kind;
  HashNode* node;   // the node written (kAppended: the table's last, which a take-back drops)
  Value* oldValue;  // kRecordReplaced: the record the node held, still linked until kept
  double oldNumber; // kNodeNumber, kRecordNumber: the number the node or its record held
};
HashNumberUndo putHashNumberUndoable(HashTable* table, double key, double value);
// Takes a put back, the puts after it on the same table taken back first.
void undoHashNumberPut(HashTable* table, const HashNumberUndo& u);
// The put stays: what it replaced is let go.
void keepHashNumberPut(const HashNumberUndo& u);
void setDfltHashVal(HashTable* table, Value* value);
Value* getDfltHashVal(HashTable* table);

// The value of a node to hand on: its record, or a temporary record of its number.
Value* entryValue(HashNode* n);
// The key of a node to hand on: its record, or a temporary record of its number that the node
// does not keep, so that a walk over the entries leaves no record behind in each.
Value* entryKey(HashNode* n);

inline uint32_t hashEntryCount(const HashTable* t) { return t->count; }
// The block of entry i and its place there.
inline uint32_t nodeBlockOf(uint32_t i) {
  return static_cast<uint32_t>(std::bit_width(uint64_t(i) + kFirstNodes)) - 1 - kFirstNodesLog;
}
inline HashNode* hashEntryAt(const HashTable* t, uint32_t i) {
  uint32_t b = nodeBlockOf(i);
  return t->nodeBlocks[b] + (uint64_t(i) + kFirstNodes - (uint64_t(kFirstNodes) << b));
}

// Member i (a whole number 1..count) of a set when it is a real number, its double in *x: a
// walk S[i] reads it where it lies, with no record. False for any other member or position.
inline bool readSetNumber(const Xset* set, double i, double* x) {
  uint32_t k;
  if (!wholeIn(i, hashEntryCount(set), &k)) return false;
  const HashNode* n = hashEntryAt(set, k - 1);
  if (!n->key) {  // only a real number is kept with no record
    *x = std::bit_cast<double>(n->number);
    return true;
  }
  if (n->key->l2type != L2_REAL_SCALAR) return false;
  *x = n->key->rdata[0];
  return true;
}

Xset* newXSet();
int is_empty_set(Xset* set);
Value* setMemberAt(Xset* set, uint32_t i);
void addSetMember(Xset* set, Value* member);
// addSetMember of a real number, with no record of it made on the way.
void addSetNumber(Xset* set, double x);
void removeSetMember(Xset* set, Value* member);
// removeSetMember of a real number, with no record of it made where the number part finds it.
void removeSetNumber(Xset* set, double x);
// Appends the real numbers xs[k] whose chosen[k] is set (k < n) as members, in order, without
// looking for them: the caller knows them distinct, none a NaN and none a member already (a
// set built by sorting).
void appendNewSetNumbers(Xset* set, const double* xs, const uint8_t* chosen, uint32_t n);
Xset* makeSetUnion(Xset* a, Xset* b);
Xset* makeSetIntersection(Xset* a, Xset* b);
Xset* makeSetDiff(Xset* a, Xset* b);
int set_equal(Xset* a, Xset* b);
int sub_set(Xset* a, Xset* b);
int true_sub_set(Xset* a, Xset* b);
Value* findSetMemberShip(Xset* set, Value* value);
// Whether the set holds a member equal to the real scalar x, as findSetMemberShip finds one.
bool setHoldsNumber(Xset* set, double x);

// Value records over the payloads; each returns an unlinked temporary that owns the payload.
Value* newHashMat(HashTable* table);
Value* newSetMat(Xset* set);
inline HashTable* hashTableOf(Value* m) { return static_cast<HashTable*>(m->xdata); }
inline Xset* xsetOf(Value* m) { return static_cast<Xset*>(m->xdata); }
