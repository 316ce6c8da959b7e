// The newest lines of the console's screen buffer, for tests that look for a message.
#pragma once
#include <string>
#include <vector>
#include "support/console_harness.h"

inline std::vector<std::string> recentLines(size_t n = 8) {
  std::vector<std::string> all = bufferLines();
  if (all.size() > n) all.erase(all.begin(), all.end() - static_cast<long>(n));
  return all;
}

// True when one of the newest lines holds the text.
inline bool recentLinesContain(const std::string& text, size_t n = 8) {
  for (const std::string& line : recentLines(n))
    if (line.find(text) != std::string::npos) return true;
  return false;
}
