// Console output functions, through which every subsystem writes to the screen buffer.
#pragma once
#include <cstdarg>

// Declares printf-style console output and a separate save and print pair for error messages; the
// format attributes let the compiler check arguments against the format string.
int xPrint(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void xMesg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The format follows level here, so the attribute's indices are 2 and 3 and must move if a
// parameter is added before it.
void xOpenLine(int level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void xContinueLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void xFinishLine(int level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void xCloseLine(int level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
int xPrintLineBrk(int redraw, int lineType);
int saveErrorMesg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void printErrorMesg();
