// A command line run by the system's shell in a process group of its own, its output and error
// lines handed on as they come, and Ctrl-C ending the whole group.
#pragma once
#include <cstddef>

// Receives each line of the command's standard output (error false) or standard error (error
// true), its line end included when it had one.
using ShellLineSink = void (*)(const char* text, size_t n, bool error);
// Called while the command runs and nothing arrives, so that what came shows meanwhile.
using ShellIdle = void (*)();

// Runs command with `sh -c`, its standard input the null device; false when it could not start,
// *reason then the system's errno. A Ctrl-C ends the command's process group (an interrupt,
// then harder signals, all within a second) and is then taken as at any poll.
bool runShellCommand(const char* command, ShellLineSink onLine, ShellIdle onIdle, int* reason);
