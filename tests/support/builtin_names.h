// The names the builtin list registers, each once, in the list's order: the axis the generated
// tests of builtins walk, so that a builtin joins them by its line alone.
#pragma once
#include <set>
#include <string>
#include <vector>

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
