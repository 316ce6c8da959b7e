// The regular-expression engine behind pattern values, over PCRE.
#include "platform/regex_engine.h"
#include <pcre.h>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// The compiled pattern, and the pattern itself where it is plain text compared byte for byte:
// the leftmost match of such a pattern is the first place a byte search finds it, far faster
// than the engine stepping through every starting position (which the mark below makes it do).
struct RxPattern {
  pcre* re;
  std::string literal;  // empty: the engine searches
};

namespace {
inline const pcre* raw(const RxPattern* p) { return p->re; }

// Whether the pattern is non-empty plain text: no character the engine reads as anything but
// itself (an escape, an anchor, a class, a group, a quantifier or an alternative).
bool isPlainText(const char* pattern) {
  if (!*pattern) return false;
  for (const char* p = pattern; *p; ++p)
    if (strchr("\\^$.|?*+()[]{}", *p)) return false;
  return true;
}

// The byte search of a plain-text pattern from offset, the stop test asked before each stretch
// of text, as the engine asks it at each starting position.
RxResult findPlainText(const std::string& word, const char* subject, int len, int offset, int* ovec,
                       int pairs, RxStopTest stop) {
  constexpr size_t kStretch = size_t{1} << 16;  // starting positions searched between two asks
  const size_t n = static_cast<size_t>(len), w = word.size();
  for (size_t from = static_cast<size_t>(offset);; from += kStretch) {
    if (stop && stop()) return RX_STOPPED;
    if (n - from < w) return RX_NONE;
    size_t to = n - from - w < kStretch ? n : from + kStretch + w - 1;
    const void* at = memmem(subject + from, to - from, word.data(), w);
    if (at) {
      ovec[0] = static_cast<int>(static_cast<const char*>(at) - subject);
      ovec[1] = ovec[0] + static_cast<int>(w);
      for (int k = 1; k < pairs; ++k) ovec[2 * k] = ovec[2 * k + 1] = -1;
      return RX_MATCH;
    }
    if (to == n) return RX_NONE;
  }
}

// The engine calls this at the mark every pattern starts with, once per starting position:
// one match over a long text tries as many, and nothing else in it could be asked to stop.
int askStop(pcre_callout_block* block) {
  RxStopTest stop = reinterpret_cast<RxStopTest>(block->callout_data);
  return stop && stop() ? PCRE_ERROR_CALLOUT : 0;
}

// The pattern with the mark after the settings that must open it ("(*UTF8)" and the like).
std::string withStartMark(const char* pattern) {
  const char* p = pattern;
  while (p[0] == '(' && p[1] == '*') {
    const char* q = p + 2;
    while ((*q >= 'A' && *q <= 'Z') || (*q >= '0' && *q <= '9') || *q == '_' || *q == '=') ++q;
    if (*q != ')') break;
    p = q + 1;
  }
  return std::string(pattern, static_cast<size_t>(p - pattern)) + "(?C)" + p;
}
}  // namespace

RxPattern* rxCompileWith(const char* pattern, bool caseless, bool multiline) {
  const char* err = nullptr;
  int errOffset = 0;
  int options = (caseless ? PCRE_CASELESS : 0) | (multiline ? PCRE_MULTILINE : 0);
  pcre* re = pcre_compile(withStartMark(pattern).c_str(), options, &err, &errOffset, nullptr);
  if (!re) return nullptr;
  // Allocated as the engine allocates its part: a failure is a pattern not compiled.
  void* room = malloc(sizeof(RxPattern));
  if (!room) {
    pcre_free(re);
    return nullptr;
  }
  auto* p = new (room) RxPattern{re, {}};
  try {
    if (!caseless && isPlainText(pattern)) p->literal = pattern;
  } catch (const std::bad_alloc&) {  // the engine's search serves as well
  }
  return p;
}

void rxFree(RxPattern* pattern) {
  if (!pattern) return;
  pcre_free(pattern->re);
  pattern->~RxPattern();
  free(pattern);
}

int rxCaptureCount(const RxPattern* pattern) {
  int n = 0;
  if (pcre_fullinfo(raw(pattern), nullptr, PCRE_INFO_CAPTURECOUNT, &n) != 0) return 0;
  return n;
}

RxResult rxExec(const RxPattern* pattern, const char* subject, int len, int offset, int* ovec,
                int pairs, RxStopTest stop) {
  if (offset < 0 || offset > len) return RX_NONE;
  if (!pattern->literal.empty()) return findPlainText(pattern->literal, subject, len, offset, ovec, pairs, stop);
  pcre_callout = askStop;
  pcre_extra limits{};
  limits.flags = PCRE_EXTRA_MATCH_LIMIT | PCRE_EXTRA_MATCH_LIMIT_RECURSION | PCRE_EXTRA_CALLOUT_DATA;
  limits.match_limit = kRxStepLimit;
  limits.match_limit_recursion = kRxDepthLimit;
  limits.callout_data = reinterpret_cast<void*>(stop);
  int rc = pcre_exec(raw(pattern), &limits, subject, len, offset, 0, ovec, pairs * 3);
  if (rc == PCRE_ERROR_CALLOUT) return RX_STOPPED;
  if (rc == PCRE_ERROR_MATCHLIMIT || rc == PCRE_ERROR_RECURSIONLIMIT) return RX_TOO_COSTLY;
  if (rc <= 0) return RX_NONE;
  // Groups past the last one set are not touched by the engine.
  for (int k = rc; k < pairs; ++k) ovec[2 * k] = ovec[2 * k + 1] = -1;
  for (int k = 1; k < rc; ++k)
    if (ovec[2 * k] < 0) ovec[2 * k + 1] = -1;
  return RX_MATCH;
}
