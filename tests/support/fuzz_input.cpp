// What a fuzz input types at the console, and typing it through the command loop.
#include "support/fuzz_input.h"
#include <sys/time.h>
#include <csignal>
#include <cstring>
#include <iterator>
#include "core/exits.h"
#include "runtime/exec/repl.h"
#include "support/session_reset.h"
#include "support/velmo_env.h"

namespace {

// Shell commands, the file and script builtins, and whatever waits on time or keys.
const char* const kBlankedWords[] = {"system", "cd", "ls", "cat", "exit", "pause", "sleep",
                                     "readline", "run", "with", "fopen"};
const char kBlankedPrefix[] = "screen_";
// Not a builtin, keyword or shell word.
const char kBlank[] = "zz";

bool wordChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

bool fuzzBlankedWord(const std::string& word) {
  // A run that starts with a digit may be a number followed by a word: any blanked word in it counts.
  bool afterNumber = !word.empty() && word[0] >= '0' && word[0] <= '9';
  for (const char* w : kBlankedWords)
    if (afterNumber ? word.find(w) != std::string::npos : word == w) return true;
  return afterNumber ? word.find(kBlankedPrefix) != std::string::npos
                     : word.compare(0, std::size(kBlankedPrefix) - 1, kBlankedPrefix) == 0;
}

std::string fuzzConsoleText(const uint8_t* data, size_t size) {
  std::string plain;
  for (size_t i = 0; i < size && plain.size() < kFuzzTextMax; ++i) {
    unsigned char c = data[i];
    if (c == '\n' || c == '\r') plain += '\n';
    else if (c == '\t') plain += ' ';
    // The console drops bytes above 127 as keys, which would join the words around them.
    else if (c >= 32 && c < 127) plain += static_cast<char>(c);
  }
  std::string out;
  for (size_t i = 0; i < plain.size();) {
    if (!wordChar(static_cast<unsigned char>(plain[i]))) {
      out += plain[i++];
      continue;
    }
    size_t j = i;
    while (j < plain.size() && wordChar(static_cast<unsigned char>(plain[j]))) ++j;
    std::string word = plain.substr(i, j - i);
    out += fuzzBlankedWord(word) ? kBlank : word;
    i = j;
  }
  return out;
}

namespace {

void onBudgetSpent(int) { g_interruptPending = 1; }

// Raises the interrupt flag after firstMs of processor time, then every thenMs; zeros stop it.
void setBudgetTimer(long firstMs, long thenMs) {
  itimerval t{};
  t.it_value.tv_sec = firstMs / 1000;
  t.it_value.tv_usec = (firstMs % 1000) * 1000;
  t.it_interval.tv_sec = thenMs / 1000;
  t.it_interval.tv_usec = (thenMs % 1000) * 1000;
  setitimer(ITIMER_VIRTUAL, &t, nullptr);
}

// After the budget each command left in the input is interrupted soon too.
constexpr long kReinterruptMs = 20;

}  // namespace

void typeConsoleText(const std::string& text, long budgetMs) {
  initVelmoForTests();
  resetToCommandStart();
  testTerminal().type(text);
  std::signal(SIGVTALRM, onBudgetSpent);
  setBudgetTimer(budgetMs, kReinterruptMs);
  try {
    for (;;) serviceStep();
  } catch (const KeysExhausted&) {
  }
  setBudgetTimer(0, 0);
  g_interruptPending = 0;
}
