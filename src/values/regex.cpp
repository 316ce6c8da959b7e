// Regular-expression values: compiling, matching, substitution, splitting, and the string
// cutters that take a pattern literal apart.
#include "values/regex.h"
#include <climits>
#include <cstring>
#include <string>
#include "core/errors.h"
#include "core/exits.h"
#include "core/polled_copy.h"
#include "values/construct.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {

// The engine's offset vector for one pattern (3 ints per pair) and the row of match
// positions made from it, on the stack for the usual handful of groups.
class OffsetVector {
 public:
  explicit OffsetVector(RxPattern* re) : pairs_(rxCaptureCount(re) + 1) {
    size_t n = size_t(pairs_) * 5;  // 3 per pair for the engine, 2 per pair for the row
    buf_ = n <= kLocal ? local_ : static_cast<int*>(m_malloc(m_size_mul(n, sizeof(int))));
  }
  ~OffsetVector() {
    if (buf_ != local_) m_free(buf_, size_t(pairs_) * 5 * sizeof(int));
  }
  OffsetVector(const OffsetVector&) = delete;
  OffsetVector& operator=(const OffsetVector&) = delete;
  int* data() { return buf_; }
  int pairs() const { return pairs_; }
  int columns() const { return pairs_ * 2; }
  int start() const { return buf_[0]; }
  int end() const { return buf_[1]; }
  // One row of match positions: 1-based first and last characters, -1, -1 when unset.
  void toRow(int32_t* row) const {
    for (int k = 0; k < pairs_; ++k) {
      bool set = buf_[2 * k] >= 0;
      row[2 * k] = set ? buf_[2 * k] + 1 : -1;
      row[2 * k + 1] = set ? buf_[2 * k + 1] : -1;
    }
  }
  const int32_t* row() {
    int32_t* r = buf_ + size_t(pairs_) * 3;
    toRow(r);
    return r;
  }

 private:
  static constexpr size_t kLocal = 80;
  int pairs_;
  int* buf_;
  int local_[kLocal];
};

// A poll like the loops' own, counted as theirs are where a test asks for a counted poll.
bool interruptAsked() { return interruptDue(); }

// One search from offset. Ctrl-C reaches the engine at each starting position it tries; a
// starting position past the engine's limits ends the command with an error rather than
// passing for no match.
bool search(const RxPattern* pattern, const char* subject, int len, int offset, OffsetVector& ov) {
  switch (rxExec(pattern, subject, len, offset, ov.data(), ov.pairs(), interruptAsked)) {
    case RX_MATCH: return true;
    case RX_NONE: return false;
    case RX_STOPPED: takeInterrupt();
    case RX_TOO_COSTLY: break;
  }
  raiseAt(nullptr, "regular expression match too long: over %lu steps or %lu nested steps from one position",
          kRxStepLimit, kRxDepthLimit);
}

// Subjects past the engine's int lengths cannot be searched; they match nothing.
bool subjectLength(const char* s, int* len) {
  size_t n = strlen(s);
  if (n > static_cast<size_t>(INT_MAX)) return false;
  *len = static_cast<int>(n);
  return true;
}

// Appends the replacement with its references filled in; returns whether it held any.
// A reference is a backslash, a digit 1 to 9 and all the digits after it, read as one group
// number; the group's text takes its place, and a number naming no group of the pattern, or a
// group that took no part, leaves nothing.
bool expandReplacement(std::string& out, const int32_t* row, int columns, const char* subject,
                       size_t subjectLen, const char* repl) {
  const int groups = columns / 2 - 1;
  bool any = false;
  for (const char* p = repl; *p;) {
    if (p[0] != '\\' || p[1] < '1' || p[1] > '9') {
      out += *p++;
      continue;
    }
    const char* digits = p + 1;
    const char* q = digits;
    long n = 0;
    for (; *q >= '0' && *q <= '9'; ++q)
      if (n <= groups) n = n * 10 + (*q - '0');  // past the group count the value no longer matters
    any = true;
    if (n > groups) {
      p = q;
      continue;
    }
    int32_t first = row[2 * n], last = row[2 * n + 1];
    if (first >= 1 && last >= first && static_cast<size_t>(last) <= subjectLen)
      out.append(subject + first - 1, static_cast<size_t>(last - first + 1));
    p = q;
  }
  return any;
}

// A string of n characters to be filled, its NUL in place.
Value* newTextOfLength(size_t n) {
  if (n >= UINT32_MAX) allocFailed(uint64_t(n) + 1);
  return newStrMat(static_cast<uint32_t>(n + 1));
}

Value* rowsToMatrix(Value* rows, uint32_t count, uint32_t columns) {
  if (count == 0) {
    releaseMat(rows);
    return theEmptyMat();
  }
  rows->nrows = count;
  rows->len = count * columns;
  return rows;
}

}  // namespace

Value* newRegexpMat(RxPattern* compiled) {
  Value* m = newPfMat();
  m->l2type = L2_REGEXP;
  m->nrows = 0;
  m->ncols = 1;
  m->len = 0;
  m->rdata = nullptr;
  m->xdata = compiled;
  return m;
}

Value* regexp_match_one(RxPattern* pattern, const char* subject) {
  int len;
  if (!subjectLength(subject, &len)) return theEmptyMat();
  OffsetVector ov(pattern);
  if (!search(pattern, subject, len, 0, ov)) return theEmptyMat();
  Value* m = newIntMat(1, static_cast<uint32_t>(ov.columns()));
  ov.toRow(intData(m));
  return m;
}

// Each search starts at an offset into the whole subject, so anchors and look-behind see the
// real text; an empty match moves the next search one character on, and a match that ends
// the subject ends the search.
Value* regexp_match_all(RxPattern* pattern, const char* subject) {
  int len;
  if (!subjectLength(subject, &len)) return theEmptyMat();
  OffsetVector ov(pattern);
  const uint32_t cols = static_cast<uint32_t>(ov.columns());
  uint32_t cap = 1, count = 0;
  Value* rows = nullptr;
  // The rows so far go if a search or the interrupt ends the command.
  struct Drop {
    Value*& rows;
    ~Drop() {
      if (rows) releaseMat(rows);
    }
  } drop{rows};
  int offset = 0;
  while (search(pattern, subject, len, offset, ov)) {
    pollEvery(count);
    if (!rows) {
      rows = newIntMat(cap, cols);
    } else if (count == cap) {
      if (cap > UINT32_MAX / 2) allocFailed(uint64_t(cap) * 2 * cols * sizeof(int32_t));
      Value* grown = newIntMat(cap * 2, cols);
      memcpy(intData(grown), intData(rows), size_t(count) * cols * sizeof(int32_t));
      releaseMat(rows);
      rows = grown;
      cap *= 2;
    }
    ov.toRow(intData(rows) + size_t(count) * cols);
    ++count;
    int e = ov.end();
    if (e >= len) break;
    offset = ov.start() == e ? e + 1 : e;
    if (offset >= len) break;
  }
  Value* found = rows;
  rows = nullptr;
  return found ? rowsToMatrix(found, count, cols) : theEmptyMat();
}

// The replacement is expanded first, so the new string is made at its size and the text
// around the match copied into it once.
Value* regexp_sub_one(RxPattern* pattern, const char* string, int* position,
                       const char* replacement) {
  int len = INT_MAX;
  OffsetVector ov(pattern);
  if (!subjectLength(string, &len) ||
      !search(pattern, string, len, *position, ov)) {
    int64_t past = int64_t(*position) + len;  // so that a loop over the string ends
    *position = past > INT_MAX ? INT_MAX : static_cast<int>(past);
    return nullptr;
  }
  std::string inserted;
  expandReplacement(inserted, ov.row(), ov.columns(), string, static_cast<size_t>(len), replacement);
  const size_t before = static_cast<size_t>(ov.start()), after = static_cast<size_t>(len - ov.end());
  Value* r = newTextOfLength(before + inserted.size() + after);
  char* out = strData(r);
  copyPolled(out, string, before);
  memcpy(out + before, inserted.data(), inserted.size());
  copyPolled(out + before + inserted.size(), string + ov.end(), after);
  int64_t next = int64_t(ov.start()) + int64_t(inserted.size()) + (ov.start() == ov.end() ? 1 : 0);
  *position = next > INT_MAX ? INT_MAX : static_cast<int>(next);
  return r;
}

// One pass over the original text, stepping from match to match as the search for all
// matches does, so later matches see the real subject and not earlier replacements.
Value* regexp_sub_all(RxPattern* pattern, const char* string, const char* replacement) {
  int len;
  if (!subjectLength(string, &len) || len == 0) return nullptr;
  OffsetVector ov(pattern);
  std::string out;
  int copied = 0, offset = 0;
  bool matched = false;
  for (uint64_t count = 0; search(pattern, string, len, offset, ov); ++count) {
    pollEvery(count);
    if (!matched) out.reserve(static_cast<size_t>(len) + 1);  // room enough for most substitutions
    matched = true;
    out.append(string + copied, static_cast<size_t>(ov.start() - copied));
    expandReplacement(out, ov.row(), ov.columns(), string, static_cast<size_t>(len), replacement);
    copied = ov.end();
    int e = ov.end();
    if (e >= len) break;
    offset = ov.start() == e ? e + 1 : e;
    if (offset >= len) break;
  }
  if (!matched) return nullptr;
  out.append(string + copied, static_cast<size_t>(len - copied));
  return newStrMatOf(out.data(), out.size());
}

static int chrOccurCount(const char* text, char c) {
  if (c == '\0') return 0;
  int n = 0;
  for (const char* p = strchr(text, c); p; p = strchr(p + 1, c)) ++n;
  return n;
}

// An empty separator occurs nowhere: counting it would never move on.
static int strOccurCount(const char* text, const char* separator) {
  size_t w = strlen(separator);
  if (w == 0) return 0;
  if (w == 1) return chrOccurCount(text, separator[0]);
  int n = 0;
  for (const char* p = strstr(text, separator); p; p = strstr(p + w, separator)) ++n;
  return n;
}

Value* splitXstringByStr(Value* string, const char* separator) {
  const char* text = strData(string);
  int count = strOccurCount(text, separator);
  if (count == 0) return string;
  size_t w = strlen(separator);
  Value* list = newListMat(static_cast<uint32_t>(count) + 1);
  Value** items = listData(list);
  const char* from = text;
  for (int k = 0; k < count; ++k) {
    pollEvery(uint32_t(k));
    const char* at = w == 1 ? strchr(from, separator[0]) : strstr(from, separator);
    items[list->len++] = linkMat(newStrMatOf(from, static_cast<size_t>(at - from)));
    from = at + w;
  }
  items[list->len++] = linkMat(newStrMatCopy(from));
  return list;
}

Value* splitXstringByRegexp(Value* string, RxPattern* pattern) {
  const char* text = strData(string);
  Value* pos = regexp_match_all(pattern, text);
  if (ISEMPTY(pos)) return string;
  uint32_t rows = pos->nrows, cols = pos->ncols;
  Value* list = newListMat(rows + 1);
  Value** items = listData(list);
  const int32_t* p = intData(pos);
  size_t from = 0;
  for (uint32_t r = 0; r < rows; ++r) {
    pollEvery(r);
    size_t start = static_cast<size_t>(p[size_t(r) * cols] - 1);  // 0-based first character
    items[list->len++] = linkMat(newStrMatOf(text + from, start - from));
    from = static_cast<size_t>(p[size_t(r) * cols + 1]);  // just behind the match
  }
  items[list->len++] = linkMat(newStrMatCopy(text + from));
  releaseMat(pos);
  return list;
}

// An escaped slash of a literal becomes a plain slash; a backslash at b stays, since the
// slash after it lies outside the cut.
Value* xstringCut_rexsub_substr(const char* text, int a, int b) {
  int len = static_cast<int>(strnlen(text, INT_MAX));
  if (a < 0) a = 0;
  if (b >= len) b = len - 1;
  std::string out;
  for (int i = a; i <= b; ++i) {
    if (text[i] == '\\' && i != b && text[i + 1] == '/') continue;
    out += text[i];
  }
  return newStrMatOf(out.data(), out.size());
}

int blocateSlash(const char* text) {
  size_t len = strlen(text);
  if (len == 0) return -1;
  for (size_t i = len - 1; i >= 1; --i)
    if (text[i] == '/') return static_cast<int>(i);
  return 0;
}

int flocateSlash(const char* text) {
  int i = 0;
  while (text[i]) {
    if (text[i] == '\\') {
      if (!text[i + 1]) return i;
      i += 2;
      continue;
    }
    if (text[i] == '/') return i;
    ++i;
  }
  return i;
}
