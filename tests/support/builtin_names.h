// The names the builtin list registers, each once, in the list's order: the axis the generated
// tests of builtins walk, so that a builtin joins them by its line alone.
#pragma once
#include <set>
#include <string>
#include <vector>

// Builtins whose output is not a function of their arguments, with the reason: the generated
// tests of builtins leave them out.
inline bool builtinAnswersFromElsewhere(const std::string& name) {
  static const std::set<std::string> elsewhere = {
      "clock", "time", "etime", "sleep",                            // read or spend time
      "fopen", "close", "mode", "status", "readline", "writeline",  // open, read or write files
      "fscanf", "fprintf", "run", "with",                           // read, run or write files
      "pause", "screen_init", "screen_end", "screen_getch", "screen_erase", "screen_paint",
      "screen_putch", "screen_drawbox", "screen_size", "screen_resize", "screen_drawtext",
      "screen_moveto", "screen_getyx", "screen_setcolor", "screen_refresh",  // the terminal
      "matinfo",   // prints the record's address and its kind number, which are the record's own
      "objsizes",  // sizes of records, no argument read
      "panic",     // ends the session
  };
  return elsewhere.count(name) > 0;
}

// Builtins that draw random numbers: their numbers differ on every call, so the generated tests
// compare only the shape of what they give.
inline bool builtinDrawsRandomNumbers(const std::string& name) {
  static const std::set<std::string> random = {
      "rand", "gauss", "normal", "gammarv", "betarv", "binomial", "poisson", "chi", "frv",
      "student", "geometric", "hypergeom", "multinomial",
  };
  return random.count(name) > 0;
}

template <class Skip>
std::vector<std::string> listedBuiltinNames(Skip skipped) {
  std::vector<std::string> names;
#define BUILTIN(name, ...) names.push_back(#name);
#define BUILTIN_SHADOWED(name, ...) names.push_back(#name);
#include "library/builtins/builtin_list.h"
#undef BUILTIN
#undef BUILTIN_SHADOWED
  std::set<std::string> seen;
  std::vector<std::string> unique;
  for (const auto& n : names)
    if (!skipped(n) && seen.insert(n).second) unique.push_back(n);
  return unique;
}
