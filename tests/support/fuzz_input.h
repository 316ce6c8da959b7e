// What a fuzz input types at the console, and typing it through the command loop.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The console text of a fuzz input: printable characters as they are, line ends as Enter, tabs
// as blanks, other bytes dropped, at most kFuzzTextMax characters.
// Words that would reach outside the process or wait on the user (shell commands, files, scripts,
// sleeping, pausing, the full-screen builtins) are blanked to a harmless name, inside strings too.
std::string fuzzConsoleText(const uint8_t* data, size_t size);
inline constexpr size_t kFuzzTextMax = 4096;
// Whether a run of word characters is one that fuzzConsoleText blanks.
bool fuzzBlankedWord(const std::string& word);

// Types the text at a fresh prompt (the session reset as between tests) and runs the command
// loop until the keys are used up. Failures of commands are the loop's to report; anything else
// thrown (and any crash) is a fault found. After budgetMs of processor time the interrupt flag is
// raised as Ctrl-C raises it, so a slow but legal input ends: a loop that never looks at the flag
// is a fault too.
void typeConsoleText(const std::string& text, long budgetMs = 1000);
