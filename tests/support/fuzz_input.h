// What a fuzz input types at the console, and typing it through the command loop.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The console text of a fuzz input: printable characters and bytes above 127 as they are, line
// ends as Enter, tabs as blanks, other control bytes dropped, at most kFuzzTextMax characters.
// Words that would reach outside the process or wait on the user (shell commands, files, scripts,
// sleeping, pausing, the full-screen builtins) are blanked to a harmless name, inside strings too.
std::string fuzzConsoleText(const uint8_t* data, size_t size);
inline constexpr size_t kFuzzTextMax = 4096;
// Whether a run of word characters is one that fuzzConsoleText blanks.
bool fuzzBlankedWord(const std::string& word);

// Types the text at a fresh prompt (the session reset as between tests) and runs the command
// loop until the keys are used up. Failures of commands are the loop's to report; anything else
// thrown (and any crash) is a fault found.
void typeConsoleText(const std::string& text);
