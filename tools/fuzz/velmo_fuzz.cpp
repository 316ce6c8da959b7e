// The libFuzzer target: each input is typed at the console and run through the command loop.
#include <dlfcn.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "console/console_state.h"
#include "console/screen.h"
#include "core/exits.h"
#include "support/fuzz_input.h"
#include "support/velmo_env.h"

namespace {

// Set while an input runs: the guards below refuse then, and let libFuzzer's own calls through.
volatile bool inInput = false;

// Processor time an input may take before it is interrupted (see typeConsoleText).
long budgetMs = 1000;

template <typename F>
F realFunction(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool writes(const char* mode) { return std::strpbrk(mode, "wa+") != nullptr; }

// libFuzzer writes a crash, timeout or leak input while the input still runs: under
// VELMO_FUZZ_WRITABLE (tools/fuzz.sh sets its work folder), or as a bare artifact name.
bool fuzzerMayWrite(const char* path) {
  std::string p = path;
  auto under = [&](std::string dir) {
    if (dir.empty()) return false;
    if (dir.back() != '/') dir += '/';
    return p.compare(0, dir.size(), dir) == 0 && p.find("/../") == std::string::npos;
  };
  if (const char* w = std::getenv("VELMO_FUZZ_WRITABLE"); w && under(w)) return true;
  if (p.find('/') != std::string::npos) return false;
  for (const char* kind : {"crash-", "timeout-", "leak-", "oom-", "slow-unit-", "minimized-from-"})
    if (p.compare(0, std::strlen(kind), kind) == 0) return true;
  return false;
}

}  // namespace

// Guards over the C library, in case an input reaches the system by a way the word filter missed:
// no command runs, the working directory stays, and no file is written but libFuzzer's own.
extern "C" FILE* popen(const char* command, const char* mode) {
  if (inInput) {
    errno = EPERM;
    return nullptr;
  }
  return realFunction<FILE* (*)(const char*, const char*)>("popen")(command, mode);
}

extern "C" int chdir(const char* path) {
  if (inInput) {
    errno = EPERM;
    return -1;
  }
  return realFunction<int (*)(const char*)>("chdir")(path);
}

extern "C" FILE* fopen(const char* path, const char* mode) {
  if (inInput && writes(mode) && !fuzzerMayWrite(path)) {
    errno = EPERM;
    return nullptr;
  }
  return realFunction<FILE* (*)(const char*, const char*)>("fopen")(path, mode);
}

// Whether a line printed from `from` on says an allocation was refused. Such an input asked for more
// than the fuzz build's allocation cap, which elsewhere (the tests' replay) would be granted and take
// seconds and gigabytes: it is kept out of the corpus.
bool refusedAllocation(vsline* from) {
  static const char kRefused[] = "Attempt to allocate";
  for (vsline* l = from; l; l = l->next)
    if (l->length > 0 && memmem(l->text, static_cast<size_t>(l->length), kRefused, sizeof kRefused - 1)) return true;
  return false;
}

// Inputs kept out of the corpus, one line of hex each, for tools/fuzz/pick_corpus.py: a merge
// takes no notice of the target's refusal.
void logRefused(const uint8_t* data, size_t size) {
  const char* path = std::getenv("VELMO_FUZZ_REFUSED_LOG");
  if (!path) return;
  FILE* f = fopen(path, "a");
  if (!f) return;
  for (size_t i = 0; i < size; ++i) std::fprintf(f, "%02x", data[i]);
  std::fputc('\n', f);
  std::fclose(f);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* ms = std::getenv("VELMO_FUZZ_BUDGET_MS")) budgetMs = std::atol(ms) > 0 ? std::atol(ms) : budgetMs;
  initVelmoForTests();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = fuzzConsoleText(data, size);
  if (text.empty()) return 0;
  if (text.back() != '\n') text += '\n';
  vsline* before = persistent().vscr.lastLine;
  inInput = true;
  typeConsoleText(text, budgetMs);
  inInput = false;
  if (refusedAllocation(before)) {
    logRefused(data, size);
    return -1;
  }
  return 0;
}
