// The interpreter's life as one state: start, reset to what the start left, end.
#pragma once
#include <cstdint>
#include <string>

// How the interpreter starts: its run-time directory and the seeds of its random generators.
struct StartOptions {
  std::string rtdir;        // libpaths and the help files are found from it; empty: none
  bool clockSeeds = true;   // seed from the clock, else from `seed`
  uint32_t seed = 1;
};

// Builds every table, sets every hook, makes the start-up globals, seeds the generators, and
// keeps what a reset puts back. Once per process.
void startInterpreter(const StartOptions& options);
// Whether startInterpreter has run.
bool interpreterStarted();
// Back to the state the start left: no input source, compile state, frame, try protection or
// interrupt; no command-line variable (ans empty); the globals the start made hold their start
// values and domains (builtins, constants, settings, libpaths) and the later ones are gone;
// the settings' mirrors (display formats, multiprecision digits) and the generators' seeds as
// the start set them; the line editor's flags clear and the screen buffer one empty line.
// Values that held records (classes, objects, functions) are released with their holders.
void resetInterpreter();
// The console gives the terminal back; the process ends as its caller decides.
void endInterpreter();
