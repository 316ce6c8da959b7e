// Console output functions forwarding to the installed sink, and the stderr sink used
// until the console installs itself.
#include "core/output.h"
#include "core/fold_guard.h"
#include <cstdio>
#include <string>

namespace {
// Before start-up nothing must be lost: messages and errors go to stderr as lines.
std::string pendingError;

int errPrint(const char* fmt, va_list ap) { return vfprintf(stderr, fmt, ap); }
// Ends the line itself, so callers pass text without a newline; errOpen, errFinish and errClose
// share it and drop their level.
void errLine(const char* fmt, va_list ap) {
  vfprintf(stderr, fmt, ap);
  fputc('\n', stderr);
}
void errOpen(int, const char* fmt, va_list ap) { errLine(fmt, ap); }
// No newline here: the text stays on an unfinished line until a later call ends it.
void errContinue(const char* fmt, va_list ap) { vfprintf(stderr, fmt, ap); }
void errFinish(int, const char* fmt, va_list ap) { errLine(fmt, ap); }
void errClose(int, const char* fmt, va_list ap) { errLine(fmt, ap); }
int errBreak(int, int) {
  fputc('\n', stderr);
  return 0;
}
// A va_list can be walked only once, so the measuring pass takes a copy and the writing pass uses
// ap. A new message replaces the one held; a failed format (n < 0) leaves it empty.
int errSave(const char* fmt, va_list ap) {
  va_list copy;
  va_copy(copy, ap);
  int n = vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  pendingError.assign(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) vsnprintf(pendingError.data(), pendingError.size() + 1, fmt, ap);
  return n;
}
// Clearing after printing makes each saved message appear once; an empty one counts as none.
void errShow() {
  if (pendingError.empty()) return;
  fprintf(stderr, "%s\n", pendingError.c_str());
  pendingError.clear();
}

// Entries are matched by position, so they must follow the field order of OutputSink; mesg and
// continueLine share a signature, and swapping them would still compile.
OutputSink sink = {errPrint, errLine, errOpen, errContinue, errFinish, errClose, errBreak, errSave, errShow};
}  // namespace

void installOutputSink(const OutputSink& s) { sink = s; }

// The fold guard comes before the null test, so even a call that prints nothing passes through it.
int xPrint(const char* fmt, ...) {
  refuseFoldOutput();
  if (!fmt) return 0;
  va_list ap;
  va_start(ap, fmt);
  int r = sink.print(fmt, ap);
  va_end(ap);
  return r;
}

void xMesg(const char* fmt, ...) {
  refuseFoldOutput();
  if (!fmt) return;
  va_list ap;
  va_start(ap, fmt);
  sink.mesg(fmt, ap);
  va_end(ap);
}

void xOpenLine(int level, const char* fmt, ...) {
  refuseFoldOutput();
  if (!fmt) return;
  va_list ap;
  va_start(ap, fmt);
  sink.openLine(level, fmt, ap);
  va_end(ap);
}

void xContinueLine(const char* fmt, ...) {
  refuseFoldOutput();
  if (!fmt) return;
  va_list ap;
  va_start(ap, fmt);
  sink.continueLine(fmt, ap);
  va_end(ap);
}

void xFinishLine(int level, const char* fmt, ...) {
  refuseFoldOutput();
  if (!fmt) return;
  va_list ap;
  va_start(ap, fmt);
  sink.finishLine(level, fmt, ap);
  va_end(ap);
}

void xCloseLine(int level, const char* fmt, ...) {
  refuseFoldOutput();
  if (!fmt) return;
  va_list ap;
  va_start(ap, fmt);
  sink.closeLine(level, fmt, ap);
  va_end(ap);
}

int xPrintLineBrk(int redraw, int lineType) {
  refuseFoldOutput();
  return sink.lineBreak(redraw, lineType);
}

// A null format returns 0 without reaching the sink, so a message saved earlier stays.
int saveErrorMesg(const char* fmt, ...) {
  refuseFoldOutput();
  if (!fmt) return 0;
  va_list ap;
  va_start(ap, fmt);
  int r = sink.saveError(fmt, ap);
  va_end(ap);
  return r;
}

void printErrorMesg() {
  refuseFoldOutput();
  sink.printError();
}

// With "x=%d" and 12 the first pass gives n = 4; the second may write 5 bytes, the terminator
// landing on the string's own. It uses up ap, so the caller must not read it again.
std::string vformat(const char* fmt, va_list ap) {
  va_list copy;
  va_copy(copy, ap);
  int n = vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) vsnprintf(s.data(), s.size() + 1, fmt, ap);
  return s;
}
