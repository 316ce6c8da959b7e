// The regular-expression engine behind pattern values, over PCRE.
#include "platform/regex_engine.h"
#include <pcre.h>
#include <string>

namespace {
inline const pcre* raw(const RxPattern* p) { return reinterpret_cast<const pcre*>(p); }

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
  return reinterpret_cast<RxPattern*>(re);
}

int rxCaptureCount(const RxPattern* pattern) {
  int n = 0;
  if (pcre_fullinfo(raw(pattern), nullptr, PCRE_INFO_CAPTURECOUNT, &n) != 0) return 0;
  return n;
}

RxResult rxExec(const RxPattern* pattern, const char* subject, int len, int offset, int* ovec,
                int pairs, RxStopTest stop) {
  if (offset < 0 || offset > len) return RX_NONE;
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
