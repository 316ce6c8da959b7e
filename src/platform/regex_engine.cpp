// The regular-expression engine behind pattern values, over PCRE.
#include "platform/regex_engine.h"
#include <pcre.h>

namespace {
inline pcre* raw(RxPattern* p) { return reinterpret_cast<pcre*>(p); }
inline const pcre* raw(const RxPattern* p) { return reinterpret_cast<const pcre*>(p); }
}  // namespace

RxPattern* rxCompile(const char* pattern, bool caseless) { return rxCompileWith(pattern, caseless, false); }

RxPattern* rxCompileWith(const char* pattern, bool caseless, bool multiline) {
  const char* err = nullptr;
  int errOffset = 0;
  int options = (caseless ? PCRE_CASELESS : 0) | (multiline ? PCRE_MULTILINE : 0);
  pcre* re = pcre_compile(pattern, options, &err, &errOffset, nullptr);
  return reinterpret_cast<RxPattern*>(re);
}

int rxCaptureCount(const RxPattern* pattern) {
  int n = 0;
  if (pcre_fullinfo(raw(pattern), nullptr, PCRE_INFO_CAPTURECOUNT, &n) != 0) return 0;
  return n;
}

bool rxExec(const RxPattern* pattern, const char* subject, int len, int offset, int* ovec,
            int pairs) {
  if (offset < 0 || offset > len) return false;
  int rc = pcre_exec(raw(pattern), nullptr, subject, len, offset, 0, ovec, pairs * 3);
  if (rc <= 0) return false;
  // Groups past the last one set are not touched by the engine.
  for (int k = rc; k < pairs; ++k) ovec[2 * k] = ovec[2 * k + 1] = -1;
  for (int k = 1; k < rc; ++k)
    if (ovec[2 * k] < 0) ovec[2 * k + 1] = -1;
  return true;
}

void rxFree(RxPattern* pattern) {
  if (pattern) pcre_free(raw(pattern));
}
