// The newest lines of the console's screen buffer, for tests that look for a message.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "core/exits.h"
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

// The message of an error line: what follows the quoted text that names where it arose, or the
// whole line when there is none.
inline std::string errorMessage(const std::string& line) {
  size_t quote = line.find("\": ");
  return quote == std::string::npos ? line : line.substr(quote + 3);
}
// The message of the newest line, as errorMessage gives it.
inline std::string lastErrorMessage() {
  std::vector<std::string> lines = recentLines(1);
  return errorMessage(lines.empty() ? "" : lines.back());
}

// Runs f and tells whether it ended the command with an error (the command loop's non-local
// exit); the error's lines are then the newest ones.
inline bool endsWithError(const std::function<void()>& f) {
  try {
    f();
  } catch (const CommandLoopJump&) {
    return true;
  }
  return false;
}
