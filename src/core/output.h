// Console output functions, through which every layer writes to the screen buffer. They
// forward to the sink the console installs at start-up; before that, text goes to stderr.
#pragma once
#include <cstdarg>
#include <string>

int xPrint(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void xMesg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void xOpenLine(int level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void xContinueLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void xFinishLine(int level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void xCloseLine(int level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
int xPrintLineBrk(int redraw, int lineType);
int saveErrorMesg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void printErrorMesg();

// Where the output functions write. Each entry receives the caller's format and arguments
// (fmt is never null: the forwarders drop a null format, as the console always did).
struct OutputSink {
  int (*print)(const char* fmt, va_list ap);
  void (*mesg)(const char* fmt, va_list ap);
  void (*openLine)(int level, const char* fmt, va_list ap);
  void (*continueLine)(const char* fmt, va_list ap);
  void (*finishLine)(int level, const char* fmt, va_list ap);
  void (*closeLine)(int level, const char* fmt, va_list ap);
  int (*lineBreak)(int redraw, int lineType);
  int (*saveError)(const char* fmt, va_list ap);
  void (*printError)();
};
void installOutputSink(const OutputSink& sink);

// The text printf would write for the format and arguments, as a string of its own.
std::string vformat(const char* fmt, va_list ap);
