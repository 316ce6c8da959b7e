// The names the builtin list registers, each once, in the list's order: the axis the generated
// tests of builtins walk, so that a builtin joins them by its line alone.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "values/builtin_record.h"

// The world column of a builtin's line, BF_PURE where the line names none.
inline BfWorld listedBuiltinWorld(const std::string& name) {
#define BUILTIN(listed, body, args, maintainer, ...) \
  if (name == #listed) return listedColumn(BF_PURE __VA_OPT__(, ) __VA_ARGS__);
#define BUILTIN_SHADOWED(listed, ...)
#include "library/builtins/builtin_list.h"
#undef BUILTIN
#undef BUILTIN_SHADOWED
  return BF_PURE;
}

// Builtins whose output is not a function of their arguments: those whose line says they act
// on the world, and these, each with its reason. The generated tests of builtins leave them out.
inline bool builtinAnswersFromElsewhere(const std::string& name) {
  static const std::set<std::string> elsewhere = {
      "matinfo",   // prints the record's address and its kind number, which are the record's own
      "objsizes",  // sizes of records, no argument read
      "panic",     // ends the session
  };
  return listedBuiltinWorld(name) == BF_ACTS_ON_WORLD || elsewhere.count(name) > 0;
}

// Builtins that draw random numbers (their line says so): their numbers differ on every call,
// so the generated tests compare only the shape of what they give.
inline bool builtinDrawsRandomNumbers(const std::string& name) {
  return listedBuiltinWorld(name) == BF_DRAWS_RANDOM;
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
