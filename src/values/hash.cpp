// Hash tables and finite sets: hash codes, table operations and the set algebra.
#include "values/hash.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>
#include "values/equality.h"
#include "core/exits.h"
#include "core/symbols.h"
#include "values/bigint.h"
#include "values/kinds.h"
#include "values/memory.h"
#include "values/mpf.h"
#include "values/mpfconv.h"
#include "values/number_order.h"
#include "values/numcompare.h"
#include "values/counted_array.h"
#include "values/element.h"
#include "values/payload.h"
#include "values/construct.h"
#include "values/pools.h"
#include "values/records.h"
#include "values/walk_depth.h"

namespace {

constexpr uint32_t kNanCode = 7815;
constexpr uint32_t kBuiltinSeed = 97372;  // the Horner sum of "bf "

inline uint32_t horner(uint32_t h, uint32_t x) { return h * 31u + x; }

inline uint32_t withShape(uint32_t p, uint32_t nrows, uint32_t ncols) {
  return horner(horner(p, nrows), ncols);
}

// Truncation to a signed 64-bit integer, with the integer indefinite value for NaN,
// infinities and values beyond the range; only the low 32 bits enter a code.
uint32_t truncLow32(double x) {
  if (!(x > -9223372036854775808.0 && x < 9223372036854775808.0)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(x)));
}

// Numbers that compare equal must land in the same bucket whatever their kind, so every
// one-element number hashes as the real scalar of its value does: NaN by its own constant,
// the rest by the bytes of the double. Zero is read as +0, which equals -0.
// The Horner sum of the bytes is taken as the sum of each byte times its power of 31, the same
// number modulo 2^32, whose products do not wait on one another.
constexpr uint32_t power31(unsigned k) { return k == 0 ? 1u : 31u * power31(k - 1); }
uint32_t scalarCode(double x) {
  if (std::isnan(x)) return kNanCode;
  if (x == 0.0) x = 0.0;
  unsigned char bytes[sizeof(double)];
  memcpy(bytes, &x, sizeof bytes);
  uint32_t h = 0;
  for (unsigned i = 0; i < sizeof bytes; ++i) h += bytes[i] * power31(sizeof bytes - 1 - i);
  return h;
}

// The code a table files a number under. The public code above sums the double's bytes in
// base 31, so whole numbers, whose low bytes are zeros, share few codes: a million of them
// fall on about 200,000, and chains grew with the table. A whole number is its own code here,
// so that neighbours fill neighbouring buckets, which a walk in order finds in the cache. Any
// other finite number is its whole part plus a mix of its fraction's 64 bits: keys of one
// fraction a whole number apart (i + 0.5) still fill neighbouring buckets, and keys that share
// a whole part (k / 1024) spread as their fractions do. The rest are a mix of all 64 bits.
uint64_t mixedBits(uint64_t h) {
  h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
  h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
  h ^= h >> 31;
  return h ^ (h >> 32);
}
uint32_t tableNumberCode(double x) {
  if (x > -9223372036854775808.0 && x < 9223372036854775808.0) {
    auto whole = static_cast<int64_t>(x);
    const auto code = static_cast<uint32_t>(whole) ^ static_cast<uint32_t>(whole >> 32);
    if (static_cast<double>(whole) == x) return code;
    // Exact: a number with a fraction is below 2^52 in size.
    return code + static_cast<uint32_t>(mixedBits(std::bit_cast<uint64_t>(x - static_cast<double>(whole))));
  }
  if (std::isnan(x)) return kNanCode;
  return static_cast<uint32_t>(mixedBits(std::bit_cast<uint64_t>(x)));
}

using NumberCode = uint32_t (*)(double);
// A value's code with numbers coded by Number: the public code (hashcode) with scalarCode, a
// table's chains with tableNumberCode. Equal values get equal codes under either.
template <NumberCode Number>
uint32_t codeOf(Value* m);
uint32_t chainCode(Value* m) { return codeOf<tableNumberCode>(m); }

// Five words: a real key's code is made from its number, where a word of its own would take a
// sixth, and a node's position is its place in the blocks.
static_assert(sizeof(HashNode) == 40);

// The code a node's key is filed under: a real key's made from its number, any other's kept.
uint32_t nodeCode(const HashNode* n) {
  return holdsNumber(n) ? tableNumberCode(std::bit_cast<double>(n->number)) : static_cast<uint32_t>(n->number);
}

double sparseFirst(Value* m) {
  SparseMatrix* s = static_cast<SparseMatrix*>(m->xdata);
  return s && s->nlines > 0 && s->counts[0] > 0 ? s->values[0][0] : 0.0;
}

// The value of a value that is one number, for kinds that compare equal to a real scalar.
bool oneNumber(Value* m, double* x) {
  if (m->len != 1) return false;
  switch (m->l2type) {
    case L2_INT_MATRIX:
    case L2_INT_SCALAR: *x = intData(m)[0]; return true;
    case L2_RANGE: *x = m->rdata[0]; return true;
    case L2_REAL_MATRIX:
    case L2_REAL_SCALAR:
    case L2_UPPER:
    case L2_LOWER:
    case L2_SYMM:
    case L2_PROCESSED: *x = m->rdata[0]; return true;
    case L2_BAND: *x = m->rdata[static_cast<BandDescriptor*>(m->xdata)->upper]; return true;
    case L2_SPARSE: *x = sparseFirst(m); return true;
    case L2_BYTE_MATRIX:
    case L2_BINARY_MATRIX: *x = byteData(m)[0]; return true;
    case L2_BIGINT: *x = bigint_to_double(static_cast<BigInt**>(m->xdata)[0]); return true;
    case L2_MPF: *x = mpf_to_double(static_cast<Mpf**>(m->xdata)[0]); return true;
    case L2_COMPLEX_SCALAR: {
      CompParts* p = compParts(m);
      if (p->im->rdata[0] != 0.0) return false;
      *x = p->re->rdata[0];
      return true;
    }
    case L2_STRING: *x = static_cast<signed char>(strData(m)[0]); return true;
    default: return false;
  }
}

// Values of any size are hashed: the long walks poll the interrupt.

uint32_t realCode(const double* v, uint32_t n, uint32_t nrows, uint32_t ncols) {
  uint32_t h = 0;
  for (uint32_t i = 0; i < n; ++i) {
    pollEvery(i);
    h = horner(h, truncLow32(v[i]));
  }
  return withShape(h, nrows, ncols);
}

// Element k of a numeric value of many elements, as a double (big integers and
// multiprecision numbers rounded, which keeps equal elements equal).
double numberAt(Value* m, uint32_t k) {
  switch (m->l2type) {
    case L2_BIGINT: return bigint_to_double(static_cast<BigInt**>(m->xdata)[k]);
    case L2_MPF: return mpf_to_double(static_cast<Mpf**>(m->xdata)[k]);
    default: return mat_entry_fun[m->l2type](m, k);
  }
}

// A number of many elements equals one number when every element does, so one whose
// elements are all the same hashes as that number; any other hashes by its elements, each
// truncated to an integer, and its shape, whatever its storage.
template <NumberCode Number>
uint32_t numericCode(Value* m) {
  if (m->len == 0) return withShape(0, m->nrows, m->ncols);
  double first = numberAt(m, 0);
  uint32_t h = truncLow32(first);
  bool same = true;
  for (uint32_t i = 1; i < m->len; ++i) {
    pollEvery(i);
    double x = numberAt(m, i);
    same = same && x == first;
    h = horner(h, truncLow32(x));
  }
  return same ? Number(first) : withShape(h, m->nrows, m->ncols);
}

// h after k more zero elements: h * 31^k, by squaring.
uint32_t hornerZeros(uint32_t h, uint64_t k) {
  uint32_t f = 31;
  for (; k; k >>= 1, f *= f)
    if (k & 1) h *= f;
  return h;
}

// A stored entry of a sparse value at its row-major position.
struct SparseEntry {
  uint64_t pos;
  double x;
};

// The entries the element reader sees, in row-major order and below len: a symmetric value
// stores the upper triangle, each entry off the diagonal standing for its mirror as well.
std::vector<SparseEntry> sparseEntries(Value* m) {
  std::vector<SparseEntry> out;
  const SparseMatrix* sp = static_cast<const SparseMatrix*>(m->xdata);
  if (!sp) return out;
  const bool byColumns = m->ncols < m->nrows;
  const uint32_t across = byColumns ? m->nrows : m->ncols;
  for (uint32_t line = 0; line < sp->nlines; ++line) {
    pollEvery(line);
    for (uint32_t p = 0; p < sp->counts[line]; ++p) {
      uint32_t at = static_cast<uint32_t>(sp->indices[line][p]);
      if (at >= across || (sp->symmetric && !byColumns && at < line)) continue;
      uint64_t i = byColumns ? at : line, j = byColumns ? line : at;
      double x = sp->values[line][p];
      out.push_back({i * m->ncols + j, x});
      if (sp->symmetric && !byColumns && at != line && at < m->nrows) out.push_back({j * m->ncols + i, x});
    }
  }
  // A position stored twice reads as its first entry.
  auto before = [](const SparseEntry& a, const SparseEntry& b) { return a.pos < b.pos; };
  if (!std::is_sorted(out.begin(), out.end(), before)) std::stable_sort(out.begin(), out.end(), before);
  out.erase(std::unique(out.begin(), out.end(), [](const SparseEntry& a, const SparseEntry& b) { return a.pos == b.pos; }),
            out.end());
  while (!out.empty() && out.back().pos >= m->len) out.pop_back();
  return out;
}

// numericCode of a sparse value from its stored entries: a run of unstored zeros multiplies
// the sum by a power of 31, so the walk is as long as the entries, not the positions.
template <NumberCode Number>
uint32_t sparseCode(Value* m) {
  std::vector<SparseEntry> e = sparseEntries(m);
  const double first = !e.empty() && e[0].pos == 0 ? e[0].x : 0.0;
  const uint64_t storedAfterFirst = e.size() - (!e.empty() && e[0].pos == 0);
  bool same = storedAfterFirst == uint64_t(m->len) - 1 || first == 0.0;
  uint32_t h = 0;
  uint64_t next = 0;
  for (const SparseEntry& s : e) {
    h = horner(hornerZeros(h, s.pos - next), truncLow32(s.x));
    next = s.pos + 1;
    if (s.pos > 0) same = same && s.x == first;
  }
  h = hornerZeros(h, m->len - next);
  return same ? Number(first) : withShape(h, m->nrows, m->ncols);
}

template <NumberCode Number>
uint32_t listCode(Value* m) {
  WalkDepthGuard inside;
  uint32_t h = 0;
  Value** items = listData(m);
  for (uint32_t i = 0; i < m->len; ++i) h = horner(h, codeOf<Number>(items[i]));
  return horner(h, m->len);
}

uint32_t stringCode(const char* s, uint32_t h) {
  for (; *s; ++s) h = horner(h, static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*s))));
  return h;
}

uint32_t bucketCount(const HashTable* t) { return t->headCount; }
HashNode*& chainHead(HashTable* t, uint32_t code) {
  // code % count, exact for every 32-bit code and count: the division sat on the path of
  // every lookup.
  uint64_t low = t->bucketMagic * code;
  auto at = static_cast<uint32_t>((static_cast<unsigned __int128>(low) * bucketCount(t)) >> 64);
  return t->heads[at];
}

void setHeads(HashTable* t, HashNode** heads, uint32_t count) {
  t->heads = heads;
  t->headCount = count;
  t->bucketMagic = UINT64_MAX / count + 1;
}

void setBuckets(HashTable* t, Vector* buckets) {
  t->buckets = buckets;
  setHeads(t, reinterpret_cast<HashNode**>(buckets->slots), buckets->count);
}

// The table's own heads, all empty.
void useOwnHeads(HashTable* t) {
  t->buckets = nullptr;
  std::fill_n(t->ownHeads, kOwnHeads, nullptr);
  setHeads(t, t->ownHeads, kOwnHeads);
}

// Bucket counts, each about twice the one before; primes, so that every bit of a code counts,
// each the largest below a power of two, which the vector of the buckets rounds its slots up
// to: a count just past one left half of them unused. A small table starts with a few.
constexpr uint32_t kBucketCounts[] = {
    3,        7,        13,       31,       61,        127,       251,       509,
    1021,     2039,     4093,     8191,     16381,     32749,     65521,     131071,
    262139,   524287,   1048573,  2097143,  4194301,   8388593,   16777213,  33554393,
    67108859, 134217689, 268435399, 536870909,
};
static_assert(kBucketCounts[0] == kOwnHeads, "the fewest buckets are the table's own heads");

// The bucket count for n entries: one at least per entry, as far as the counts go.
uint32_t bucketsFor(uint32_t n) {
  for (uint32_t b : kBucketCounts)
    if (b >= n) return b;
  return kBucketCounts[std::size(kBucketCounts) - 1];
}

Vector* newBuckets(uint32_t n) {
  Vector* b = newVector(n);
  memset(b->slots, 0, size_t(n) * sizeof(void*));
  b->count = n;
  return b;
}

// The bucket count after `have`, or `have` past the last.
uint32_t nextBucketCount(uint32_t have) {
  for (uint32_t b : kBucketCounts)
    if (b > have) return b;
  return have;
}

// Whether n chained nodes crowd into few buckets: a whole number is its own code, which fills
// a progression's buckets one by one, but runs of keys a power of two apart (n * 1024 + k)
// wrap onto one another in a count just past a power of two, and a random read then walked 1.7
// nodes of 101,000 (each a miss of its own) where keys that lie at random walk 1.4. More than
// two in five chained onto another node is more than keys at random leave at one per bucket;
// such a table takes the next count, up to four buckets a node.
constexpr uint32_t kCrowdedFrom = 256;
bool chainsCrowded(const HashTable* t, uint32_t n) {
  return n >= kCrowdedFrom && uint64_t{t->collided} * 5 > uint64_t{n} * 2 && bucketCount(t) < 4 * uint64_t{n};
}

// Once the chains would hold more nodes than there are buckets (n), they move to about twice
// as many, and to the next count when they crowd; the order of the entries, which is the
// table's order, stays as it is.
void growBuckets(HashTable* t, uint32_t n) {
  // Every chained append asks: the first test answers most.
  if (n <= bucketCount(t) && uint64_t{t->collided} * 5 <= uint64_t{n} * 2) [[likely]] return;
  uint32_t want;
  if (n > bucketCount(t)) want = bucketsFor(n);
  else if (chainsCrowded(t, n)) want = nextBucketCount(bucketCount(t));
  else return;
  if (want <= bucketCount(t)) return;
  Vector* old = t->buckets;
  setBuckets(t, newBuckets(want));
  if (old) freeVector(old, nullptr);
  t->collided = 0;
  // The nodes are read in order, their buckets anywhere: the bucket of a node some entries
  // ahead is fetched while this one is chained, or every one waits on its line. Each code is
  // made once, when its bucket is fetched.
  constexpr uint32_t kAhead = 16;
  const uint32_t count = hashEntryCount(t);
  uint32_t codes[kAhead];
  for (uint32_t i = 0; i < kAhead && i < count; ++i) codes[i] = nodeCode(hashEntryAt(t, i));
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t code = codes[i % kAhead];
    if (i + kAhead < count) {
      codes[i % kAhead] = nodeCode(hashEntryAt(t, i + kAhead));
      __builtin_prefetch(&chainHead(t, codes[i % kAhead]), 1);
    }
    HashNode* node = hashEntryAt(t, i);
    if (node->next == kUnchained) continue;
    HashNode*& head = chainHead(t, code);
    t->collided += head != nullptr;
    node->next = head;
    head = node;
  }
}

void chainNode(HashTable* t, HashNode* n) {
  HashNode*& head = chainHead(t, nodeCode(n));
  t->collided += head != nullptr;
  n->next = head;
  head = n;
  ++t->chained;
}

// Every node into its chain: the buckets grow first, so a failure leaves the table as it was.
void chainEveryNode(HashTable* t) {
  uint32_t n = hashEntryCount(t);
  if (t->chained == n) return;
  growBuckets(t, n);
  for (uint32_t i = 0; i < n; ++i) {
    HashNode* node = hashEntryAt(t, i);
    if (node->next != kUnchained) continue;
    chainNode(t, node);
  }
}

// A sparse value equals a real or integer scalar when each of its elements does, which its
// stored entries decide: the unstored ones are zeros. The element walk of the general
// equality would visit every position of a matrix of billions.
bool sparseEqualsScalar(Value* sparse, Value* scalar, bool* decided) {
  *decided = false;
  if (sparse->l2type != L2_SPARSE || sparse->len < 2) return false;
  double x;
  if (scalar->l2type == L2_REAL_SCALAR) x = scalar->rdata[0];
  else if (scalar->l2type == L2_INT_SCALAR) x = intData(scalar)[0];
  else return false;
  *decided = true;
  std::vector<SparseEntry> e = sparseEntries(sparse);
  if (e.size() < sparse->len && !(x == 0.0)) return false;
  for (const SparseEntry& s : e)
    if (!(s.x == x)) return false;
  return true;
}

bool keysEqual(Value* a, Value* b) {
  // Texts and numbers are the common keys: two texts are equal by their characters alone, two
  // numbers by their values, as their comparison has it.
  if (a->l2type == L2_STRING && b->l2type == L2_STRING) return a == b || strcmp(strData(a), strData(b)) == 0;
  if (a->l2type == L2_REAL_SCALAR && b->l2type == L2_REAL_SCALAR) return realValuesEqual(a->rdata[0], b->rdata[0]);
  bool decided;
  bool eq = sparseEqualsScalar(a, b, &decided);
  if (!decided) eq = sparseEqualsScalar(b, a, &decided);
  return decided ? eq : are_equal(a, b) != 0;
}

// A text's first 8 bytes, zeros from its end on: two texts of up to 7 characters are equal
// when these are, and longer ones when these and the rest are.
uint64_t textHead(const char* s) {
  uint64_t h = 0;
  for (unsigned i = 0; i < 8 && s[i]; ++i) h |= uint64_t(static_cast<unsigned char>(s[i])) << (8 * i);
  return h;
}

// Whether a node's text key equals the text s whose head is given.
bool textMatches(const HashNode* n, uint64_t head, const char* s) {
  return n->text == head && ((head >> 56) == 0 || strcmp(strData(n->key) + 8, s + 8) == 0);
}

// The node of the chain of `code` whose key `equal` accepts, or null; prev gets its predecessor
// in the chain. Tables are built one lookup per member, and a chain is as long as the input
// allows: each lookup polls, so a build of any size stops on an interrupt.
// A node of another code holds no equal key: `equal` is asked only of nodes of this code,
// except with `numbersByValue`, where it compares a real key's number itself (equal numbers
// have equal codes), and a real key's code is not made again at every node.
template <bool numbersByValue = false, class Equal>
HashNode* findInChain(HashTable* t, uint32_t code, Equal equal, HashNode** prev = nullptr) {
  pollInterrupt();
  HashNode* before = nullptr;
  for (HashNode* n = chainHead(t, code); n; before = n, n = n->next) {
    const bool sameCode = (numbersByValue && holdsNumber(n)) || nodeCode(n) == code;
    if (sameCode && equal(n)) {
      if (prev) *prev = before;
      return n;
    }
  }
  return nullptr;
}

// Whether a key that is no real scalar may equal one: "a" is the number 97, and 3Z, [3] and
// the like are numbers; a text of other than one character is none.
bool mayEqualNumber(const Value* key) { return key->l2type != L2_STRING || key->len == 1; }

// A chain test for keys equal to the number x: a real key by its value in the node; a key of
// another kind that shares x's code by the general equality, through `other`.
template <class Other>
auto equalsNumber(double x, Other other) {
  return [x, other](const HashNode* n) {
    if (holdsNumber(n)) return realValuesEqual(std::bit_cast<double>(n->number), x);
    return other(n->key);
  };
}

HashNode* findNumberNode(HashTable* t, double x);
HashNode* numberInChains(HashTable* t, double x);
Value* nodeKey(HashTable* t, HashNode* n);

// The node of a text key of other than one character, its head and code given, in the chain of
// its code.
HashNode* textInChain(HashTable* t, Value* key, uint64_t head, uint32_t code) {
  const char* s = strData(key);
  HashNode* n = findInChain(t, code, [&](HashNode* n) {
    // A node of a number key holds its value where a text key's head lies.
    return !holdsNumber(n) && n->text != kKeyNotText ? textMatches(n, head, s) : keysEqual(nodeKey(t, n), key);
  });
  // Only a node of a text key: "a" finds the number 97's node, whose head word may hold a number.
  if (n && n->key && n->key->l2type == L2_STRING) t->lastText = n;
  return n;
}

// The node whose key equals the probe, by the chains (findNode first tries the node a text last
// found).
HashNode* findNodeByChains(HashTable* t, Value* key, HashNode** prev) {
  auto general = [key](Value* k) { return keysEqual(k, key); };
  if (key->l2type == L2_REAL_SCALAR) {
    if (!prev) return findNumberNode(t, key->rdata[0]);
    // A node in no chain is the part's: it has no predecessor, and the part finds it without
    // the chain's bucket, a line of memory a removal would wait on for nothing.
    HashNode* n;
    if (partAnswers(t, key->rdata[0], &n) && (!n || n->next == kUnchained)) {
      pollInterrupt();
      *prev = nullptr;
      return n;
    }
    n = findInChain<true>(t, chainCode(key), equalsNumber(key->rdata[0], general), prev);
    return n || !t->numbersLive ? n : findNumberNode(t, key->rdata[0]);
  }
  // Such a key may equal a number the part holds in no chain.
  if (mayEqualNumber(key) && t->chained != hashEntryCount(t)) {
    chainEveryNode(t);
    t->chainsWhole = true;
  }
  if (key->l2type != L2_STRING)
    return findInChain(t, chainCode(key), [t, general](HashNode* n) { return general(nodeKey(t, n)); }, prev);
  const char* s = strData(key);
  const uint64_t head = textHead(s);
  // A text is mostly looked up twice in a row (h@w = h@w + 1): the second finds the node by
  // one comparison, without hashing the text again.
  if (!prev && t->lastText && textMatches(t->lastText, head, s)) return t->lastText;
  // The chain walk of textInChain, written here again: through it the walk of every text key not
  // written as a literal (h@key) was no longer inlined and cost some 20 instructions more.
  HashNode* n = findInChain(t, chainCode(key), [&](HashNode* n) {
    // A node of a number key holds its value where a text key's head lies.
    return !holdsNumber(n) && n->text != kKeyNotText ? textMatches(n, head, s) : general(nodeKey(t, n));
  }, prev);
  // Only a node of a text key: "a" finds the number 97's node, whose head word may hold a number.
  if (n && n->key && n->key->l2type == L2_STRING) t->lastText = n;
  return n;
}

// A text record's first 8 bytes (all it has of them, zeros past its end) read by its length in
// one or two loads; false where the byte at its length is no zero.
[[gnu::always_inline]] inline bool firstTextBytes(Value* key, uint64_t* out) {
  const char* s = strData(key);
  const uint32_t len = key->len;
  uint64_t w;
  if (len >= 8) {
    memcpy(&w, s, 8);
  } else if (s[len] != '\0') {
    return false;
  } else if (len >= 4) {
    // Two words that overlap below 8 bytes, where they read the same bytes.
    uint32_t lo, hi;
    memcpy(&lo, s, 4);
    memcpy(&hi, s + len - 4, 4);
    w = lo | (uint64_t{hi} << (8 * (len - 4)));
  } else if (len >= 2) {
    uint16_t lo, hi;
    memcpy(&lo, s, 2);
    memcpy(&hi, s + len - 2, 2);
    w = lo | (uint64_t{hi} << (8 * (len - 2)));
  } else {
    w = len ? static_cast<unsigned char>(s[0]) : 0;
  }
  *out = w;
  return true;
}

// Whether the text record key is the key of the text node n, told from its first 8 bytes read by
// its length in one or two loads each way, where its head would take a load and a test per
// byte. Those bytes, zeros past its end, equal n's head only where they are the key's head (a
// head has nothing after its first zero byte); a key whose bytes differ from its head (a zero
// byte inside) answers no here and is looked up in full.
[[gnu::always_inline]] inline bool lastTextHolds(const HashNode* n, Value* key) {
  uint64_t w;
  if (!firstTextBytes(key, &w)) return false;
  return w == n->text && n->text != kKeyNotText && ((w >> 56) == 0 || strcmp(strData(n->key) + 8, strData(key) + 8) == 0);
}

// textHead of a text record, from its first bytes as lastTextHolds reads them where no zero byte
// lies among them (a text written in the program), else byte by byte.
[[gnu::always_inline]] inline uint64_t recordTextHead(Value* key) {
  uint64_t w;
  if (firstTextBytes(key, &w)) {
    // The bytes past the text's end set, so that only a zero byte inside it shows.
    const uint64_t probe = key->len >= 8 ? w : w | (~uint64_t{0} << (8 * key->len));
    if (((probe - 0x0101'0101'0101'0101ull) & ~probe & 0x8080'8080'8080'8080ull) == 0) return w;
  }
  return textHead(strData(key));
}
static_assert(std::endian::native == std::endian::little, "a text's head holds its first byte lowest");

// The node whose key equals the probe. A text is mostly looked up as the one before it (t@"w" in
// a loop): that node is tried first, before the call that walks the chains, which saves and
// restores registers that this test does not need.
inline HashNode* findNode(HashTable* t, Value* key, HashNode** prev = nullptr) {
  if (!prev && key->l2type == L2_STRING && t->lastText && lastTextHolds(t->lastText, key)) return t->lastText;
  return findNodeByChains(t, key, prev);
}

// findNode of a text of other than one character whose code the caller made (textKeyCode): such
// a text equals no number, so the number part needs no chains for it.
inline HashNode* findCodedText(HashTable* t, Value* key, uint32_t code) {
  if (t->lastText && lastTextHolds(t->lastText, key)) return t->lastText;
  return textInChain(t, key, recordTextHead(key), code);
}

// ---- the number part ----

uint32_t numberSlots(const HashTable* t) { return t->numbers ? t->numbers->count : 0; }

void releaseNumbers(HashTable* t) {
  if (t->numbers) freeVector(t->numbers, nullptr);
  t->numbers = nullptr;
  t->numbersLive = false;
}

// For good: the nodes the part held are found by their chains from now on.
void dropNumbers(HashTable* t) {
  chainEveryNode(t);
  releaseNumbers(t);
}

// Puts a real key's node in the part when it is in range; counts it outside otherwise.
void placeNumber(HashTable* t, HashNode* n) {
  uint32_t k;
  if (wholeIn(std::bit_cast<double>(n->number), numberSlots(t), &k)) {
    t->numbers->slots[k - 1] = n;
    ++t->numbersUsed;
  } else {
    // A NaN makes both bounds NaN at first, or leaves them: no number is then beyond them.
    const double x = std::bit_cast<double>(n->number);
    if (t->outside++ == 0) {
      t->outsideLow = t->outsideHigh = x;
    } else {
      if (x < t->outsideLow) t->outsideLow = x;
      if (x > t->outsideHigh) t->outsideHigh = x;
    }
  }
}

constexpr uint32_t kMostNumberSlotsLog = 31;

// The longest part 1..2^j that the whole keys, the key k about to be appended among them, fill
// more than half; 0 when none does.
uint32_t fullestPartFor(const HashTable* t, uint32_t k) {
  // Slice j counts the keys in (2^(j-1), 2^j], slice 0 the key 1.
  uint64_t slices[kMostNumberSlotsLog + 1] = {};
  auto count = [&slices](uint32_t w) {
    const auto j = static_cast<uint32_t>(std::bit_width(w - 1u));
    if (j <= kMostNumberSlotsLog) ++slices[j];
  };
  count(k);
  for (uint32_t i = 0; i < hashEntryCount(t); ++i) {
    pollEvery(i);
    const HashNode* n = hashEntryAt(t, i);
    uint32_t w;
    if (holdsNumber(n) && wholeIn(std::bit_cast<double>(n->number), 1u << kMostNumberSlotsLog, &w)) count(w);
  }
  uint32_t best = 0;
  uint64_t upTo = 0;
  for (uint32_t j = 0; j <= kMostNumberSlotsLog; ++j) {
    upTo += slices[j];
    if (upTo > (uint64_t{1} << j) / 2) best = 1u << j;
  }
  return best;
}

uint64_t nodeBlockSize(uint32_t b) { return uint64_t(kFirstNodes) << b; }

constexpr uint32_t kPartFrom = 4;

// The part doubles when a key x appended falls past its end but within twice it and it is half
// full at least, as an array filled in order or nearly so is (numbers handed out from 2 on, keys
// that skip a few); the keys outside that now fall in range move in. Where there are such keys
// it grows at once as far as the keys fill it more than half, which one count over the entries
// finds: doubling would walk them at every step. It grows before the key's node is appended, so
// a failure to grow leaves the table as it was.
void growPartFor(HashTable* t, double x) {
  const uint32_t cap = numberSlots(t);
  uint32_t grownCap = cap < 8 ? 8 : cap * 2;
  uint32_t k;
  if (cap > (1u << 30) || !wholeIn(x, grownCap, &k) || k <= cap || t->numbersUsed < cap / 2) return;
  // A table of a few entries finds them in its chains as fast: the part waits for a fifth.
  if (cap == 0 && t->count < kPartFrom) return;
  // Keys outside that all lie at or below the part's end (below 1, or not whole: a whole key in
  // range is the part's) stay outside whatever it grows to, and tell nothing of how far to grow:
  // the part doubles with no walk over the entries, as a set of -1 and then 1, 2, 3 ... grows.
  // NaN bounds may hold any key.
  const bool walk = t->outside && !(t->outsideHigh <= static_cast<double>(cap));
  if (walk) grownCap = std::max(grownCap, fullestPartFor(t, k));
  // The slots it had are copied and only the rest cleared: each written once.
  Vector* grown = newVector(grownCap);
  if (cap) memcpy(grown->slots, t->numbers->slots, size_t(cap) * sizeof(void*));
  memset(grown->slots + cap, 0, size_t(grownCap - cap) * sizeof(void*));
  grown->count = grownCap;
  if (t->numbers) freeVector(t->numbers, nullptr);
  t->numbers = grown;
  if (!walk) return;
  t->outside = 0;
  // The nodes the part takes in leave their chains while the walk reads every node anyway (a
  // set's removal then moves the last node with no chain walked, and reads no node it takes
  // out): the chains are made again from the entries in order, each node that stays put at its
  // chain's head as an append puts it, where reading the chains would reach every node at a
  // line of memory anywhere. Nodes in the old range are the part's and in no chain already,
  // unless every node is chained (chainsWhole), which the part leaves as it is.
  const bool rechain = !t->chainsWhole;
  if (rechain) {
    std::fill_n(t->heads, bucketCount(t), nullptr);
    t->chained = t->collided = 0;
  }
  const uint32_t newCap = numberSlots(t);
  for (uint32_t i = 0; i < hashEntryCount(t); ++i) {
    HashNode* n = hashEntryAt(t, i);
    uint32_t k;
    const bool number = holdsNumber(n);
    if (number && wholeIn(std::bit_cast<double>(n->number), cap, &k)) continue;
    if (number) placeNumber(t, n);
    if (!rechain) continue;
    if (number && wholeIn(std::bit_cast<double>(n->number), newCap, &k)) n->next = kUnchained;
    else chainNode(t, n);
  }
}

// The part made ready for a key appended: grown for a number, dropped for a key of another kind
// that may equal one.
void growNumbersFor(HashTable* t, Value* key) {
  if (!t->numbersLive) return;
  if (key->l2type != L2_REAL_SCALAR) {
    if (mayEqualNumber(key)) dropNumbers(t);
    return;
  }
  growPartFor(t, key->rdata[0]);
}

// Takes a real key's node out of the part, or out of the count outside.
void unplaceNumber(HashTable* t, HashNode* n) {
  if (!t->numbersLive || !holdsNumber(n)) return;
  uint32_t k;
  if (wholeIn(std::bit_cast<double>(n->number), numberSlots(t), &k)) {
    t->numbers->slots[k - 1] = nullptr;
    --t->numbersUsed;
  } else {
    --t->outside;
  }
}

// The node of a key equal to the real scalar x, found as findNode finds that scalar's: a key of
// another kind is compared with a record of x, which few tables ever need.
HashNode* findNumberNode(HashTable* t, double x) {
  if (t->numbersLive) pollInterrupt();
  HashNode* n;
  if (partAnswers(t, x, &n)) return n;
  return numberInChains(t, x);
}

HashNode* numberInChains(HashTable* t, double x) {
  return findInChain<true>(t, tableNumberCode(x), equalsNumber(x, [x](Value* k) {
    Value* probe = newRealScalarMat(x);
    bool equal = keysEqual(k, probe);
    releaseMat(probe);
    return equal;
  }));
}

// The pointers to a table's first few blocks are one of the allocator's small blocks: most
// tables stay that small, and the C library's block would add its header to each. Past them,
// an array of their own, all null.
static_assert(kFirstBlockSlots != kNodeBlocks && kFirstBlockSlots * sizeof(HashNode*) <= MEMBLOCK_MAX);
HashNode** newBlockSlots(uint32_t n) {
  if (n != kFirstBlockSlots) return static_cast<HashNode**>(m_calloc(n * sizeof(HashNode*)));
  auto** slots = static_cast<HashNode**>(newMemBlock(n * sizeof(HashNode*)));
  std::fill_n(slots, n, nullptr);
  return slots;
}

void freeBlockSlots(HashNode** slots, uint32_t n) {
  if (n == kFirstBlockSlots) recycleMemBlock(slots, n * sizeof(HashNode*));
  else m_free(slots, n * sizeof(HashNode*));
}

// Block b made, and the block pointers first or grown past their first few: a failure leaves
// the table as it was.
[[gnu::noinline]] void makeNodeBlock(HashTable* t, uint32_t b) {
  if (!t->nodeBlocks) {
    t->nodeBlocks = newBlockSlots(kFirstBlockSlots);
    t->blockSlots = kFirstBlockSlots;
  }
  if (b >= t->blockSlots) {
    auto** all = newBlockSlots(kNodeBlocks);
    memcpy(all, t->nodeBlocks, t->blockSlots * sizeof(HashNode*));
    freeBlockSlots(t->nodeBlocks, t->blockSlots);
    t->nodeBlocks = all;
    t->blockSlots = kNodeBlocks;
  }
  if (!t->nodeBlocks[b]) t->nodeBlocks[b] = static_cast<HashNode*>(m_malloc(m_size_mul(nodeBlockSize(b), sizeof(HashNode))));
}

// The place of the next entry, its block made when it is the first there: a failure to make it
// leaves the table as it was. The block pointers are none (blockSlots 0) until the first node.
HashNode* nextNodePlace(HashTable* t) {
  if (t->count == UINT32_MAX) allocFailed(UINT64_MAX);
  const uint32_t b = nodeBlockOf(t->count);
  if (b >= t->blockSlots || !t->nodeBlocks[b]) [[unlikely]] makeNodeBlock(t, b);
  return t->nodeBlocks[b] + (uint64_t(t->count) + kFirstNodes - (uint64_t(kFirstNodes) << b));
}

void freeNodeBlocks(HashTable* t) {
  if (!t->nodeBlocks) return;
  for (uint32_t b = 0; b < t->blockSlots && t->nodeBlocks[b]; ++b) m_free(t->nodeBlocks[b], nodeBlockSize(b) * sizeof(HashNode));
  freeBlockSlots(t->nodeBlocks, t->blockSlots);
  t->nodeBlocks = nullptr;
  t->blockSlots = 0;
}

// The next entry's node holding value (null: a number the caller puts in real), with no key yet;
// it counts once enterNode puts it in.
[[gnu::always_inline]] inline HashNode* newKeylessNode(HashTable* t, Value* value) {
  HashNode* n = nextNodePlace(t);
  n->key = nullptr;
  n->value = value ? linkMat(value) : nullptr;
  n->next = nullptr;
  n->number = kKeyNotNumber;
  n->text = kKeyNotText;
  return n;
}

// Whether a key is kept by its number alone, with no record: a real scalar's value is all a
// lookup reads, and its record (a line of memory per entry) is made again when it is asked for
// (nodeKey). A NaN keeps its record, whose sign and payload the node's one quiet NaN would lose.
bool keptAsNumber(const Value* key) { return key->l2type == L2_REAL_SCALAR && !std::isnan(key->rdata[0]); }

HashNode* newHashNode(HashTable* t, Value* key, Value* value) {
  HashNode* n = newKeylessNode(t, value);
  n->key = linkMat(key);
  if (key->l2type == L2_STRING) n->text = textHead(strData(key));
  if (key->l2type == L2_REAL_SCALAR) n->number = std::bit_cast<uint64_t>(std::numeric_limits<double>::quiet_NaN());
  return n;
}

void releaseNodeRecords(HashNode* node) {
  ucReleaseMat(node->key);
  ucReleaseMat(node->value);
}

// Counts the node just made at the end of the entries and puts it in its chain unless inPart;
// returns its index.
uint32_t enterNode(HashTable* t, HashNode* n, bool inPart) {
  uint32_t at = t->count++;
  if (inPart) n->next = kUnchained;
  else chainNode(t, n);
  if (t->numbersLive && holdsNumber(n)) placeNumber(t, n);
  return at;
}

// Whether a real key x goes to the number part, which needs no chain: a table filled with the
// numbers 1..n touches no bucket.
bool partTakes(HashTable* t, double x) {
  uint32_t k;
  return t->numbersLive && !t->chainsWhole && wholeIn(x, numberSlots(t), &k);
}

// Appends the real key x (no NaN) with no record, without looking for an equal key.
uint32_t appendNumber(HashTable* t, double x, Value* value) {
  pollInterrupt();
  // The part grows only for a key past its end: a key within it (or below) takes no call.
  if (t->numbersLive && !(x <= static_cast<double>(numberSlots(t)))) growPartFor(t, x);
  bool inPart = partTakes(t, x);
  if (!inPart) growBuckets(t, t->chained + 1);
  HashNode* n = newKeylessNode(t, value);
  n->number = std::bit_cast<uint64_t>(x);
  return enterNode(t, n, inPart);
}

// Appends a node without looking for an equal key; returns its index.
uint32_t appendNode(HashTable* t, Value* key, Value* value) {
  if (keptAsNumber(key)) return appendNumber(t, key->rdata[0], value);
  pollInterrupt();
  // The code first: a long key's stops on an interrupt, before any change.
  const uint32_t code = chainCode(key);
  growNumbersFor(t, key);
  growBuckets(t, t->chained + 1);
  HashNode* n = newHashNode(t, key, value);
  // A real key's code is its number's (a NaN's, for the one quiet NaN the node holds).
  if (!holdsNumber(n)) n->number = kKeyNotNumber | code;
  return enterNode(t, n, false);
}

// Appends the key of a node of another table (its number when it keeps no record).
uint32_t appendKeyOf(HashTable* t, const HashNode* from, Value* value) {
  return from->key ? appendNode(t, from->key, value) : appendNumber(t, std::bit_cast<double>(from->number), value);
}

// Appends the key and the value of a node of another table, a number held in the node as such.
void appendEntryOf(HashTable* t, const HashNode* from) {
  uint32_t at = appendKeyOf(t, from, from->value);
  if (!from->value) hashEntryAt(t, at)->real = from->real;
}

// The node of t whose key equals that of a node of another table.
HashNode* findKeyOf(HashTable* t, const HashNode* from) {
  return from->key ? findNode(t, from->key) : findNumberNode(t, std::bit_cast<double>(from->number));
}

// A table being built: freed with what it holds if the build stops on an error or an
// interrupt, handed on when done.
class TableBuild {
 public:
  explicit TableBuild(HashTable* t) : t_(t) {}
  ~TableBuild() { freeHashTable(t_); }
  TableBuild(const TableBuild&) = delete;
  TableBuild& operator=(const TableBuild&) = delete;
  HashTable* get() const { return t_; }
  HashTable* done() { return std::exchange(t_, nullptr); }

 private:
  HashTable* t_;
};

// Every member of a found in b.
bool allMembersIn(Xset* a, Xset* b) {
  for (uint32_t i = 0; i < hashEntryCount(a); ++i)
    if (!findKeyOf(b, hashEntryAt(a, i))) return false;
  return true;
}

// Multidimensional values are equal to nothing but themselves; any code works for them.
uint32_t realMatCode(Value* m) { return realCode(m->rdata, m->len, m->nrows, m->ncols); }
uint32_t complexArrayCode(Value* m) { return realCode(m->rdata, m->len * 2, m->nrows, m->ncols); }
// With no imaginary part it equals the real numbers of its real part, and hashes as they do.
template <NumberCode Number>
uint32_t complexCode(Value* m) {
  CompParts* p = compParts(m);
  for (uint32_t k = 0; k < p->im->len; ++k)
    if (p->im->rdata[k] != 0.0) return horner(codeOf<Number>(p->re), codeOf<Number>(p->im));
  return codeOf<Number>(p->re);
}
uint32_t textCode(Value* m) { return stringCode(strData(m), 0); }
uint32_t builtinCode(Value* m) {
  return stringCode(getSymbolName(recordHooks.builtinName(static_cast<Bfunc*>(m->xdata))), kBuiltinSeed);
}
// All values of such a kind share a bucket and are told apart by equality alone.
uint32_t kindCode(Value* m) { return m->l2type; }

using CodeFn = uint32_t (*)(Value*);

// Codes of values that are neither one number nor numbers of another storage, by kind.
template <NumberCode Number>
constexpr auto kCodeByKind = kindTableOr<CodeFn>(kindCode, {
    {L2_RMDM, realMatCode},
    {L2_CMDM, complexArrayCode},
    {L2_COMPLEX_SCALAR, complexCode<Number>},
    {L2_COMPLEX_MATRIX, complexCode<Number>},
    {L2_LIST, listCode<Number>},
    {L2_VLIST, listCode<Number>},
    {L2_STRING, textCode},
    {L2_BFUNC, builtinCode},
});

// The code a table files an object under. An object equals only itself there, so its
// record's address tells it apart: the kind's one code (which hashcode keeps answering) put
// every object key in one chain, and a table of n objects took n^2/2 comparisons to fill.
uint32_t identityCode(Value* m) {
  uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(m));
  h = (h ^ (h >> 33)) * 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return static_cast<uint32_t>(h);
}

// The code a table files an interval under: its pieces' ends and their flags. An interval
// equals only an interval of the same pieces; under the kind's one code (which hashcode keeps
// answering) a set of n intervals took n^2/2 comparisons to fill.
uint32_t intervalCode(Value* m) {
  uint32_t h = 0;
  for (uint32_t k = 0; k < m->len; ++k) {
    pollEvery(k);
    h = horner(h, tableNumberCode(m->rdata[k]));
  }
  return horner(h, m->nrows);
}

template <NumberCode Number>
uint32_t codeOf(Value* m) {
  // A text of one character is a number; any other goes by its characters.
  if (m->l2type == L2_STRING && m->len != 1) return textCode(m);
  if constexpr (Number == tableNumberCode) {
    if (m->l2type == L2_OBJECT) return identityCode(m);
    if (m->l2type == L2_INTERVAL) return intervalCode(m);
  }
  double x;
  if (oneNumber(m, &x)) return Number(x);
  if (m->l2type == L2_SPARSE) return m->len == 0 ? withShape(0, m->nrows, m->ncols) : sparseCode<Number>(m);
  if (numcmp::isNumeric(m)) return numericCode<Number>(m);
  return kCodeByKind<Number>[m->l2type](m);
}

}  // namespace

uint32_t getMatHashCode(Value* m) { return codeOf<scalarCode>(m); }

uint32_t textKeyCode(Value* text) { return textCode(text); }

// ---- tables ----

namespace {

// The key of a node, its record made when it is first asked for: the node keeps it from then on,
// and the table notes that a node of a number may hold one.
Value* nodeKey(HashTable* t, HashNode* n) {
  if (!n->key) {
    n->key = linkMat(newRealScalarMat(std::bit_cast<double>(n->number)));
    t->numberKeysKept = true;
  }
  return n->key;
}

}  // namespace

Value* entryKey(HashNode* n) { return n->key ? n->key : newRealScalarMat(std::bit_cast<double>(n->number)); }

// The value of a node, its record made when it is first asked for: the node keeps it from then on.
static Value* nodeValue(HashNode* n) {
  if (!n->value) n->value = linkMat(newRealScalarMat(n->real));
  return n->value;
}

Value* entryValue(HashNode* n) { return n->value ? n->value : newRealScalarMat(n->real); }

HashTable* newHashTable(uint32_t n) {
  // The buckets, sized by the caller, are the request that may fail; the nodes' blocks come
  // with the nodes.
  HashTable* t = newBlockOf<HashTable>();
  const uint32_t heads = bucketsFor(n);
  if (heads <= kOwnHeads) {
    useOwnHeads(t);
  } else {
    try {
      setBuckets(t, newBuckets(heads));
    } catch (...) {
      recycleBlockOf(t);
      throw;
    }
  }
  t->nodeBlocks = nullptr;
  t->blockSlots = 0;
  t->count = 0;
  t->numbers = nullptr;
  t->numbersUsed = t->outside = 0;
  t->outsideLow = t->outsideHigh = 0.0;
  t->numbersLive = true;
  t->chainsWhole = false;
  t->numberKeysKept = false;
  t->chained = t->collided = 0;
  t->lastText = nullptr;
  // The default holds a link like every other stored value, so replacing or freeing it
  // balances even on the singletons.
  t->dflt = linkMat(theEmptyMat());
  return t;
}

void freeHashTable(HashTable* table) {
  if (!table) return;
  // The records lie apart from the nodes: those a few entries ahead are fetched while this
  // one's go, or the walk waits on every one of them.
  constexpr uint32_t kAhead = 8;
  const uint32_t n = hashEntryCount(table);
  for (uint32_t i = 0; i < n; ++i) {
    if (i + kAhead < n) {
      const HashNode* ahead = hashEntryAt(table, i + kAhead);
      __builtin_prefetch(ahead->key);
      __builtin_prefetch(ahead->value);
    }
    releaseNodeRecords(hashEntryAt(table, i));
  }
  freeNodeBlocks(table);
  if (table->buckets) freeVector(table->buckets, nullptr);
  releaseNumbers(table);
  ucReleaseMat(table->dflt);
  recycleBlockOf(table);
}

// A copy stands in for the original when a shared table is changed in place, so it keeps
// the default as well as the entries.
HashTable* copyHashTable(HashTable* table) {
  TableBuild t(newHashTable(hashEntryCount(table)));
  for (uint32_t i = 0; i < hashEntryCount(table); ++i) {
    HashNode* n = hashEntryAt(table, i);
    appendEntryOf(t.get(), n);
  }
  setDfltHashVal(t.get(), table->dflt);
  return t.done();
}

void addHashData(HashTable* table, Value* key, Value* value) {
  // A real number under a real key stays in its node, as a loop run in doubles leaves it: a
  // table of numbers holds no record for each (one is made where the general route asks for
  // it). Any other key keeps its record: the node's number shares its place with a text's head.
  const bool number = value->l2type == L2_REAL_SCALAR && key->l2type == L2_REAL_SCALAR;
  if (HashNode* n = findNode(table, key)) {
    // The node found may hold a key of another kind equal to the number (3Z, "a" for 97).
    const bool inNode = number && holdsNumber(n);
    if (!inNode) linkMat(value);  // before the old one goes, so storing the same value is safe
    Value* old = n->value;
    if (inNode) n->real = value->rdata[0];
    n->value = inNode ? nullptr : value;
    ucReleaseMat(old);
    return;
  }
  if (!number) {
    appendNode(table, key, value);
    return;
  }
  const double x = value->rdata[0];
  hashEntryAt(table, appendNode(table, key, nullptr))->real = x;
}

Value* findHashData(HashTable* table, Value* key) {
  HashNode* n = findNode(table, key);
  return n ? nodeValue(n) : table->dflt;
}

const Value* peekHashEntry(HashTable* table, Value* key) {
  HashNode* n = findNode(table, key);
  return n ? n->value : table->dflt;
}

Value** findHashDataAddr(HashTable* table, Value* key) {
  HashNode* n = findNode(table, key);
  if (!n) return &table->dflt;
  nodeValue(n);
  return &n->value;
}

bool readHashEntryNumber(HashTable* table, Value* key, double* d) {
  if (key->l2type == L2_REAL_SCALAR) return readHashNumber(table, key->rdata[0], d);
  HashNode* n = findNode(table, key);
  if (n && !n->value) {
    *d = n->real;
    return true;
  }
  const Value* v = n ? n->value : table->dflt;
  if (v->l2type != L2_REAL_SCALAR) return false;
  *d = v->rdata[0];
  return true;
}

Value* findHashText(HashTable* table, Value* key, uint32_t code) {
  HashNode* n = findCodedText(table, key, code);
  return n ? nodeValue(n) : table->dflt;
}

const Value* peekHashText(HashTable* table, Value* key, uint32_t code) {
  HashNode* n = findCodedText(table, key, code);
  return n ? n->value : table->dflt;
}

bool readHashTextNumber(HashTable* table, Value* key, uint32_t code, double* d) {
  HashNode* n = findCodedText(table, key, code);
  if (n && !n->value) {
    *d = n->real;
    return true;
  }
  const Value* v = n ? n->value : table->dflt;
  if (v->l2type != L2_REAL_SCALAR) return false;
  *d = v->rdata[0];
  return true;
}

Value** findDfltHashDataAddr(HashTable* table) { return &table->dflt; }

namespace {
// Inlined where it is asked for: a function whose only effect is a prefetch reads to the
// compiler as one with no effect, and a call to it in this file was dropped as dead code (the
// builds of sets from sorted numbers waited on every bucket they wrote).
[[gnu::always_inline]] inline void prefetchChain(HashTable* table, double key, bool node) {
  HashNode*& head = chainHead(table, tableNumberCode(key));
  if (!node) __builtin_prefetch(&head);
  else if (head) __builtin_prefetch(head);
}
}  // namespace

void prefetchNumberChain(HashTable* table, double key, bool node) { prefetchChain(table, key, node); }

HashNode* findHashNumberInChains(HashTable* table, double key) { return numberInChains(table, key); }

HashNumberUndo putHashNumberUndoable(HashTable* table, double key, double value) {
  HashNode* n = findNumberNode(table, key);
  if (!n) {
    if (std::isnan(key)) n = hashEntryAt(table, appendNode(table, newRealScalarMat(key), nullptr));
    else n = hashEntryAt(table, appendNumber(table, key, nullptr));
    n->real = value;
    return {HashNumberUndo::kAppended, n, nullptr, 0};
  }
  if (!n->value) {
    double was = n->real;
    n->real = value;
    return {HashNumberUndo::kNodeNumber, n, nullptr, was};
  }
  Value* old = n->value;
  if (old->l2type == L2_REAL_SCALAR && !isShared(old)) {
    double was = old->rdata[0];
    old->rdata[0] = value;
    return {HashNumberUndo::kRecordNumber, n, nullptr, was};
  }
  n->value = linkMat(newRealScalarMat(value));
  return {HashNumberUndo::kRecordReplaced, n, old, 0};
}

void putHashNumber(HashTable* table, double key, double value) {
  // The number stays in the node: no record is made for it until one is asked for.
  keepHashNumberPut(putHashNumberUndoable(table, key, value));
}

void keepHashNumberPut(const HashNumberUndo& u) {
  if (u.kind == HashNumberUndo::kRecordReplaced) ucReleaseMat(u.oldValue);
}

void setDfltHashVal(HashTable* table, Value* value) {
  linkMat(value);
  Value* old = table->dflt;
  table->dflt = value;
  ucReleaseMat(old);
}

Value* getDfltHashVal(HashTable* table) { return table->dflt; }

// ---- sets ----

Xset* newXSet() { return newHashTable(1); }

int is_empty_set(Xset* set) { return hashEntryCount(set) == 0; }

Value* setMemberAt(Xset* set, uint32_t i) { return nodeKey(set, hashEntryAt(set, i)); }

void addSetMember(Xset* set, Value* member) {
  if (!findNode(set, member)) appendNode(set, member, theTrueMat());
}

void addSetNumber(Xset* set, double x) {
  if (std::isnan(x)) {
    // A NaN keeps a record, whose sign and payload the node would lose.
    Value* m = newRealScalarMat(x);
    addSetMember(set, m);
    releaseMat(m);
    return;
  }
  // A whole number within the number part, which most adds are (a set filled in order or nearly
  // so): its slot answers whether it is a member, and a new node goes there with no chain, as
  // findNumberNode and appendNumber would put it (enterNode and placeNumber in one), polling
  // once as each of them does.
  uint32_t k;
  if (set->numbersLive && !set->chainsWhole && set->numbers && wholeIn(x, set->numbers->count, &k)) {
    pollInterrupt();
    auto** slot = reinterpret_cast<HashNode**>(&set->numbers->slots[k - 1]);
    if (*slot) return;
    HashNode* n = newKeylessNode(set, theTrueMat());
    n->number = std::bit_cast<uint64_t>(x);
    n->next = kUnchained;
    ++set->count;
    *slot = n;
    ++set->numbersUsed;
    return;
  }
  if (!findNumberNode(set, x)) appendNumber(set, x, theTrueMat());
}

namespace {
// The move of a last node that is the part's too, in no chain, keyless, the true singleton its
// value, into the unread node n (see removeSetNumber): the two differ in their numbers alone (a
// part node's code is made again when it is chained), and the last's number is a whole one
// within the part's range. False, with nothing done, for any other last node.
[[gnu::always_inline]] inline bool movePartLast(Xset* set, HashNode* n) {
  HashNode* last = hashEntryAt(set, set->count - 1);
  if (last == n || last->next != kUnchained) return false;
#ifdef VELMO_CHECKED_BLOCKS
  if (last->key || last->value != theTrueMat() || last->text != kKeyNotText)
    xAbort("Bug: a set's last member read wrong");
#endif
  n->number = last->number;
  set->numbers->slots[static_cast<uint32_t>(std::bit_cast<double>(last->number)) - 1] = n;
  --set->count;
  return true;
}

// The last entry takes the place of the node n, which has left its chain, the part and the
// text cache, as the set's order has it: the last node moves there, and its chain, the number
// part and the text cache follow it. `unread`: n is an unread node whose records the caller
// has let go of (see removeSetNumber).
void fillFromLast(Xset* set, HashNode* n, bool unread = false) {
  if (!unread) releaseNodeRecords(n);
  HashNode* last = hashEntryAt(set, set->count - 1);
  if (last != n) {
    if (last->next != kUnchained) {
      HashNode** at = &chainHead(set, nodeCode(last));
      while (*at != last) at = &(*at)->next;
      *at = n;
    }
    // A real key whole in the part's range is the part's (placeNumber): its slot is written
    // without being read first.
    uint32_t k;
    if (set->numbersLive && holdsNumber(last) &&
        wholeIn(std::bit_cast<double>(last->number), numberSlots(set), &k))
      set->numbers->slots[k - 1] = n;
    if (set->lastText == last) set->lastText = n;
    n->key = last->key;
    n->value = last->value;
    n->next = last->next;
    n->number = last->number;
    n->text = last->text;
  }
  --set->count;
}

// Takes out the node n, found after prev in its chain (none: first there, or in no chain).
void removeSetNode(Xset* set, HashNode* n, HashNode* prev) {
  if (n->next != kUnchained) {
    if (prev) prev->next = n->next;
    else chainHead(set, nodeCode(n)) = n->next;
    --set->chained;
  }
  unplaceNumber(set, n);
  if (set->lastText == n) set->lastText = nullptr;
  fillFromLast(set, n);
}
}  // namespace

namespace {
// Drops the last entry, as though it had never been appended: a removal of the last node, found
// after its predecessor in its chain (at the head, where the append put it, unless the buckets
// grew since). The buckets and the part keep their size: they only ever grow.
void dropLastEntry(HashTable* t) {
  HashNode* n = hashEntryAt(t, t->count - 1);
  HashNode* prev = nullptr;
  if (n->next != kUnchained)
    for (HashNode* c = chainHead(t, nodeCode(n)); c != n; c = c->next) prev = c;
  removeSetNode(t, n, prev);
}
}  // namespace

void undoHashNumberPut(HashTable* table, const HashNumberUndo& u) {
  switch (u.kind) {
    case HashNumberUndo::kAppended: dropLastEntry(table); break;
    case HashNumberUndo::kNodeNumber: u.node->real = u.oldNumber; break;
    case HashNumberUndo::kRecordNumber: u.node->value->rdata[0] = u.oldNumber; break;
    case HashNumberUndo::kRecordReplaced:
      ucReleaseMat(u.node->value);
      u.node->value = u.oldValue;
      break;
  }
}

void removeSetMember(Xset* set, Value* member) {
  HashNode* prev = nullptr;
  if (HashNode* n = findNode(set, member, &prev)) removeSetNode(set, n, prev);
}

void removeSetNumber(Xset* set, double x) {
  // A node the part holds in no chain has no predecessor, as findNode finds it; anything else
  // (a NaN, a number in the chains) is looked up with its record, as findNode looks it up.
  // The part's nodes are in no chain until a key that may equal a number chains them all
  // (chainsWhole), and keep no record of their keys until one is asked for (numberKeysKept):
  // until then the node the part finds is taken out without being read.
  const bool unread = !set->chainsWhole && !set->numberKeysKept;
  // That common removal, a whole number within the part, has a path of its own: the node is in
  // no chain, keyless, its value the true singleton (every set member's), and is written, never
  // read, so that a removal waits on the slot that found it alone, not on the node's line after.
  uint32_t k;
  if (unread && set->numbersLive && set->numbers && wholeIn(x, set->numbers->count, &k)) {
    pollInterrupt();
    auto** slot = reinterpret_cast<HashNode**>(&set->numbers->slots[k - 1]);
    HashNode* n = *slot;
    if (!n) return;
#ifdef VELMO_CHECKED_BLOCKS
    if (n->key || n->value != theTrueMat() || n->next != kUnchained) xAbort("Bug: a set's member read wrong");
#endif
    *slot = nullptr;
    --set->numbersUsed;
    theTrueMat()->status -= MAT_LINK;  // the member's link on the singleton: never its last
    if (!movePartLast(set, n)) fillFromLast(set, n, true);
    return;
  }
  // Otherwise a node the part holds in no chain is read and taken out as findNode finds it,
  // with no predecessor.
  HashNode* n;
  if (!std::isnan(x) && partAnswers(set, x, &n) && (!n || n->next == kUnchained)) {
    pollInterrupt();
    if (!n) return;
    // Its slot is known: x is the whole number the part found it at, and a number's node is
    // never the text cache's.
    set->numbers->slots[static_cast<uint32_t>(x) - 1] = nullptr;
    --set->numbersUsed;
    fillFromLast(set, n);
    return;
  }
  Value* m = newRealScalarMat(x);
  removeSetMember(set, m);
  releaseMat(m);
}

void appendNewSetNumbers(Xset* set, const double* xs, const uint8_t* chosen, uint32_t n) {
  // The chains of numbers a few ahead are fetched meanwhile: in a table larger than the
  // caches, each append would wait on memory otherwise.
  constexpr uint32_t kAhead = 16;
  for (uint32_t k = 0; k < n; ++k) {
    if (k + kAhead < n && chosen[k + kAhead]) prefetchChain(set, xs[k + kAhead], false);
    if (chosen[k]) appendNumber(set, xs[k], theTrueMat());
  }
}

namespace {

// From this many members together the set operations find the members they keep by sorting.
constexpr uint64_t kSortedSetsMin = 4096;

// Whether every member of a set is a real number other than a NaN, its node's number.
bool allPlainNumbers(const Xset* s) {
  for (uint32_t i = 0; i < hashEntryCount(s); ++i) {
    const HashNode* n = hashEntryAt(s, i);
    if (!holdsNumber(n) || std::isnan(std::bit_cast<double>(n->number))) return false;
  }
  return true;
}

// The members of a and then of b, as numbers, ordered by value (orderByKey of their member
// keys): in each run of equal values a member of a, if any, comes first, and there is at most
// one of each set. keep(s, first, count) is called with each run of the keyed positions s
// (s[first].at < na: a member of a; b's are at na on).
template <class Keep>
void runsOfTwoSets(Xset* a, Xset* b, Keep keep) {
  const uint32_t na = hashEntryCount(a), nb = hashEntryCount(b), n = na + nb;
  CountedArray<KeyedPosition> keyed(n), room(n);
  KeyedPosition* z = keyed.data();
  for (uint32_t i = 0; i < na; ++i) z[i] = {memberKey(std::bit_cast<double>(hashEntryAt(a, i)->number)), i};
  for (uint32_t i = 0; i < nb; ++i) z[na + i] = {memberKey(std::bit_cast<double>(hashEntryAt(b, i)->number)), na + i};
  const KeyedPosition* s = orderByKey(z, room.data(), n);
  forEachEqualRun(s, n, [&](uint32_t first, uint32_t count) { keep(s, first, count); });
}

// The sorting forms of union and intersection: both sets of plain numbers, together past a
// few thousand. The members kept are found by ordering the two sets' numbers together, not
// by looking each member of one up in the other; the result is built in the same order as the
// lookups would build it.
bool sortsBoth(Xset* a, Xset* b) {
  return uint64_t(hashEntryCount(a)) + hashEntryCount(b) >= kSortedSetsMin &&
         uint64_t(hashEntryCount(a)) + hashEntryCount(b) <= UINT32_MAX && allPlainNumbers(a) && allPlainNumbers(b);
}

// Appends to t the keys of the nodes nodeAt(0 .. n-1) of other tables, skipping a null one,
// with no lookup; the chains of those a few ahead are fetched meanwhile, or each append would
// wait on memory in a table larger than the caches.
template <class NodeAt>
void appendKeysAhead(HashTable* t, uint32_t n, NodeAt nodeAt) {
  constexpr uint32_t kAhead = 16;
  for (uint32_t i = 0; i < n; ++i) {
    if (i + kAhead < n)
      if (const HashNode* ahead = nodeAt(i + kAhead)) prefetchChain(t, std::bit_cast<double>(ahead->number), false);
    if (const HashNode* node = nodeAt(i)) appendKeyOf(t, node, theTrueMat());
  }
}

Xset* unionBySorting(Xset* a, Xset* b) {
  const uint32_t na = hashEntryCount(a), nb = hashEntryCount(b);
  CountedArray<uint8_t> fromB(nb);  // the members of b that a lacks
  std::fill_n(fromB.data(), nb, uint8_t{0});
  uint32_t added = 0;
  runsOfTwoSets(a, b, [&](const KeyedPosition* s, uint32_t first, uint32_t) {
    if (s[first].at >= na) fromB.data()[s[first].at - na] = 1, ++added;
  });
  TableBuild s(newHashTable(na + added));
  appendKeysAhead(s.get(), na, [a](uint32_t i) { return hashEntryAt(a, i); });
  appendKeysAhead(s.get(), nb, [&](uint32_t i) { return fromB.data()[i] ? hashEntryAt(b, i) : nullptr; });
  return s.done();
}

// The members kept are b's nodes, in a's order, as the lookups find them (a zero keeps b's
// sign).
Xset* intersectionBySorting(Xset* a, Xset* b) {
  const uint32_t na = hashEntryCount(a);
  constexpr uint32_t kNone = UINT32_MAX;
  CountedArray<uint32_t> inB(na);  // for each member of a, the member of b equal to it
  std::fill_n(inB.data(), na, kNone);
  uint32_t kept = 0;
  runsOfTwoSets(a, b, [&](const KeyedPosition* s, uint32_t first, uint32_t count) {
    if (count > 1 && s[first].at < na) inB.data()[s[first].at] = s[first + 1].at - na, ++kept;
  });
  TableBuild s(newHashTable(kept));
  appendKeysAhead(s.get(), na, [&](uint32_t i) { return inB.data()[i] != kNone ? hashEntryAt(b, inB.data()[i]) : nullptr; });
  return s.done();
}

}  // namespace

// The set operations go node by node: a member kept by its number alone gets no record.
Xset* makeSetUnion(Xset* a, Xset* b) {
  if (sortsBoth(a, b)) return unionBySorting(a, b);
  // The sum of the counts may not fit: the entries grow as they must beyond the first guess.
  uint64_t both = uint64_t(hashEntryCount(a)) + hashEntryCount(b);
  TableBuild s(newHashTable(uint32_t(std::min<uint64_t>(both, UINT32_MAX))));
  for (uint32_t i = 0; i < hashEntryCount(a); ++i) appendKeyOf(s.get(), hashEntryAt(a, i), theTrueMat());
  for (uint32_t i = 0; i < hashEntryCount(b); ++i) {
    HashNode* n = hashEntryAt(b, i);
    if (!findKeyOf(s.get(), n)) appendKeyOf(s.get(), n, theTrueMat());
  }
  return s.done();
}

Xset* makeSetIntersection(Xset* a, Xset* b) {
  if (sortsBoth(a, b)) return intersectionBySorting(a, b);
  TableBuild s(newXSet());
  for (uint32_t i = 0; i < hashEntryCount(a); ++i)
    if (HashNode* n = findKeyOf(b, hashEntryAt(a, i)))
      if (!findKeyOf(s.get(), n)) appendKeyOf(s.get(), n, theTrueMat());
  return s.done();
}

Xset* makeSetDiff(Xset* a, Xset* b) {
  TableBuild s(newXSet());
  for (uint32_t i = 0; i < hashEntryCount(a); ++i) {
    HashNode* n = hashEntryAt(a, i);
    if (!findKeyOf(b, n)) appendKeyOf(s.get(), n, theTrueMat());
  }
  return s.done();
}

int set_equal(Xset* a, Xset* b) {
  return hashEntryCount(a) == hashEntryCount(b) && allMembersIn(a, b);
}

int sub_set(Xset* a, Xset* b) {
  return hashEntryCount(a) <= hashEntryCount(b) && allMembersIn(a, b);
}

int true_sub_set(Xset* a, Xset* b) {
  return hashEntryCount(a) < hashEntryCount(b) && allMembersIn(a, b);
}

Value* findSetMemberShip(Xset* set, Value* value) {
  return findNode(set, value) ? theTrueMat() : theFalseMat();
}

bool setHoldsNumber(Xset* set, double x) { return findNumberNode(set, x) != nullptr; }

Value* newHashMat(HashTable* table) { return newBareOf(L2_HASH, table); }
Value* newSetMat(Xset* set) { return newBareOf(L2_FINITE_SET, set); }
