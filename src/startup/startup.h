// Program entry and exit: command line, run-time directory, start-up order, shutdown.
#pragma once
#include <string>

// The steps of a start and an end; a program starts through startInterpreter (session.h).
void initialize();
void finalize();

// The command line's verdict: go on, or end at once with the given status.
struct CommandLine {
  bool proceed = true;
  int status = 0;
  const char* rtpath = nullptr;  // the -rtpath argument, when given
};
CommandLine checkCommandLine(int argc, char** argv);
// The run-time directory from the option, the configuration file, the program's own
// path (`program`, null when unknown) or the working directory, first that gives one; empty
// when none does.
std::string findRuntimeDir(const char* program, const char* rtpathArg, const char* configFile);
// Creates the globals libpaths and help_file_path from the run-time directory.
void publishPaths(const std::string& rtdir);
// Queues the start-up script of the user's home directory as the first input.
void queueStartupScript();
int velmoMain(int argc, char** argv);

extern const char* const RTPATH_CONFIG_FILE;
