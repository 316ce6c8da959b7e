// The process's signals besides Ctrl-C: a broken pipe or a file-size limit is an error of the
// write, not the end of the program, and every signal that ends the program gives the terminal
// back first.
#pragma once
#include <csignal>

// A write to a pipe whose reader has gone fails (EPIPE), and one past the file-size limit
// (ulimit -f) fails (EFBIG), instead of ending the program. The children the program starts
// get the defaults back (see shell_process.cpp).
void ignoreWriteSignals();

// The terminal's modes as the shell left them, read from fd before the console changes them.
void keepTerminalModes(int fd);
// While the console holds the terminal: the bytes that undo its full-screen use (terminal
// capabilities: plain attributes, a visible cursor, the keypad's own codes, the main screen),
// written before the kept modes are set again when a signal or exit ends the program.
void holdTerminal(const char* undoBytes);
// The console gave the terminal back itself: nothing is left to undo.
void releaseTerminal();

// For every signal that ends the program by default and that nothing handles or ignores yet
// (an inherited ignore, as nohup's, stays; so does a sanitizer's handler): a handler that gives
// the terminal back and then ends the program by the same signal, so the status says which.
// Also gives it back at exit. Only the program installs these; the tests and the fuzzer don't.
// A hang-up (SIGHUP) or a termination (SIGTERM) only asks the program to end: the handler notes
// the signal and raises *stopFlag, the flag every loop polls, and the program ends where that
// flag is taken (endAsRequested), having written out what its files hold. A second one ends it
// at once, as the other signals do.
void installEndSignalHandlers(volatile std::sig_atomic_t* stopFlag);
// The signal that asked the program to end, or 0.
int endRequested();
// Ends the program by the signal that asked, the terminal given back; the caller has written
// out what must not be lost.
[[noreturn]] void endAsRequested();
