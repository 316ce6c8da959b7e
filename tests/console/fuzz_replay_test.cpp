// Every input of the fuzz corpus and every past finding, typed at the real console: none may end
// the program or leave the console unable to take the next command.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "support/checked_share.h"
#include "support/console_harness.h"
#include "support/fuzz_input.h"
#include "support/session_reset.h"

namespace {

namespace fs = std::filesystem;

fs::path fuzzDir() { return fs::path(VELMO_SCRIPT_TEST_DIR).parent_path() / "fuzz"; }

// Paths relative to the fuzz folder: corpus/NAME and findings/NAME (open/ holds reproducers of
// faults not yet mended, which are not replayed). The checked build replays every finding and a
// share of the corpus, whose inputs the fuzzer ran under the same sanitizers as it found them.
std::vector<std::string> replayedInputs() {
  std::vector<std::string> files;
  for (const char* sub : {"corpus", "findings"}) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(fuzzDir() / sub, ec))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.')
        found.push_back(std::string(sub) + "/" + e.path().filename().string());
    std::sort(found.begin(), found.end());
    if (std::string(sub) == "corpus") found = checkedSample(found);
    files.insert(files.end(), found.begin(), found.end());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, ConsoleStillAnswers) {
  std::ifstream in(fuzzDir() / GetParam(), std::ios::binary);
  ASSERT_TRUE(in) << GetParam();
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text = fuzzConsoleText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // In a process of its own: an input may define functions, domains and settings that no reset
  // takes back, and the tests after it must not see them.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(60);  // a hang fails the test instead of the suite
    typeConsoleText(text + "\n");
    resetToCommandStart();
    _exit(commandOutput("1+1", true) == std::vector<std::string>{"2"} ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << GetParam() << (WIFSIGNALED(status) ? ": ended by a signal" : ": the console did not show 1+1 as 2");
}

std::string fuzzTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string n;
  for (char c : info.param) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplay, ::testing::ValuesIn(replayedInputs()), fuzzTestName);

// The filter is what keeps a fuzz input from reaching the system; words that only contain a
// blanked one stay, except after a number, where the lexer may split them off.
TEST(FuzzInputTest, BlanksWordsThatReachOutside) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"system \"rm x\"", "zz \"rm x\""},
      {"cd /\nls\ncat \"f\"", "zz /\nzz\nzz \"f\""},
      {"f = fopen(\"out\", \"w\"); run(\"s\"); with(\"s\")", "f = zz(\"out\", \"w\"); zz(\"s\"); zz(\"s\")"},
      {"sleep(1e9); pause(); readline(); exit", "zz(1e9); zz(); zz(); zz"},
      {"screen_init(); x.screen_putch", "zz(); x.zz"},
      {"concat = cats + systems + 1 + run_", "concat = cats + systems + 1 + run_"},
      {"2cat + 1e5sleep + 3screen_end", "zz + zz + zz"},
      {"a\tb\r\x01\x1b" "c\x7f\xc3\xa9", "a b\nc"},
      // Bytes the console drops would join the words around them.
      {"sy\x8c\x01stem \"x\"", "zz \"x\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fuzzConsoleText(reinterpret_cast<const uint8_t*>(c.in.data()), c.in.size()), c.out) << c.in;
  std::string big(2 * kFuzzTextMax, 'x');
  EXPECT_EQ(fuzzConsoleText(reinterpret_cast<const uint8_t*>(big.data()), big.size()).size(), kFuzzTextMax);
}

}  // namespace
