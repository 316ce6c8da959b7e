// Shell commands typed like words of a shell at the console.
#include "console/shell.h"
#include <cstdlib>
#include <cstring>
#include "console/startup.h"

void exit_bf() {
  finalize();
  std::exit(0);
}

namespace {
// The command words, in the order of their indices.
const char* const kSyscmdWords[] = {"ws",  "help",   "buffstat", "pwd",   "cd",  "ls",
                                    "exit", "cat",   "system",   "clear", "mem", "chmode"};
}  // namespace

int findSyscmd(const char* word) {
  for (int i = 0; i < static_cast<int>(sizeof kSyscmdWords / sizeof *kSyscmdWords); ++i)
    if (!strcmp(word, kSyscmdWords[i])) return i;
  return 2147483647;
}
