// Every help file's examples typed at the real console, so the help shown never drifts from the program.
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/script_files.h"
#include "support/script_runner.h"
#include "support/velmo_env.h"
#include "runtime/frames/builtin_descriptors.h"
#include "runtime/frames/bftable.h"
#include "values/kinds.h"

namespace fs = std::filesystem;

namespace {

fs::path shareDir() { return fs::path(VELMO_SCRIPT_TEST_DIR).parent_path().parent_path() / "share"; }

std::vector<std::string> helpFiles() {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(shareDir()))
    if (e.path().extension() == ".txt") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A help file's examples are the lines after its line "Examples", written as a script test
// (">> command", then the lines it shows). The lines above are blanked, not dropped, so a
// mismatch names the help file's own line number.
std::string examplesAsScript(const fs::path& file, bool& found) {
  std::ifstream in(file);
  std::string line, out;
  found = false;
  while (std::getline(in, line)) {
    if (found) out += line;
    else if (line == "Examples") found = true;
    out += '\n';
  }
  return out;
}

class HelpExamples : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetConsole();
  }
};

TEST_P(HelpExamples, ShowWhatTheHelpSays) {
  bool found = false;
  std::string script = examplesAsScript(shareDir() / GetParam(), found);
  if (!found) GTEST_SKIP() << GetParam() << " has no examples";
  // In a folder below the working directory, so no file an example writes meets it.
  std::string path = makeTempDir("examples") + "/" + GetParam();
  writeFile(path, script);
  for (const std::string& failure : runScriptTest(path, true)) ADD_FAILURE() << "share/" << GetParam() << ": " << failure;
}

std::string helpTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string n;
  for (char c : info.param.substr(0, info.param.size() - 4)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

// Every builtin a user can call by name has a help file with examples; the domain builtins
// (names beginning with "_") share the subject "domains".
TEST(HelpFiles, EveryBuiltinHasOneWithExamples) {
  initVelmoForTests();
  for (int i = 0; i < bfCount(); ++i) {
    Value* v = getBf(i);
    if (v->l2type != L2_BFUNC) continue;  // the constants
    std::string name = bfName(bfOf(v));
    if (name[0] == '_') name = "domains";
    bool found = false;
    examplesAsScript(shareDir() / (name + ".txt"), found);
    EXPECT_TRUE(found) << "share/" << name << ".txt is missing or has no Examples";
  }
}

// The words of share/index.txt between the heading line `from` and the heading line `to`.
std::vector<std::string> indexWords(const std::string& from, const std::string& to) {
  std::ifstream in(shareDir() / "index.txt");
  std::vector<std::string> words;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line == from) inside = true;
    else if (line == to) break;
    else if (inside) {
      std::string word;
      for (char c : line + ' ') {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') word += c;
        else if (!word.empty()) words.push_back(std::move(word)), word.clear();
      }
    }
  }
  return words;
}

// The index is where a user looks for a builtin by its group: every builtin is named in its
// builtin groups, and every constant under its own heading (the domain builtins, names
// beginning with "_", are under the subject "domains").
TEST(HelpFiles, EveryBuiltinIsListedInTheIndex) {
  initVelmoForTests();
  const std::vector<std::string> builtins = indexWords("Builtins", "Constants");
  const std::vector<std::string> constants = indexWords("Constants", "Shell commands (see help \"intro\")");
  ASSERT_FALSE(builtins.empty());
  ASSERT_FALSE(constants.empty());
  auto listed = [](const std::vector<std::string>& words, const std::string& name) {
    return std::find(words.begin(), words.end(), name) != words.end();
  };
  for (int i = 0; i < bfCount(); ++i) {
    Value* v = getBf(i);
    bool constant = v->l2type != L2_BFUNC;
    std::string name = constant ? builtinEntryName(static_cast<uint32_t>(i)) : bfName(bfOf(v));
    if (name[0] == '_') name = "domains";
    else if (constant) {
      EXPECT_TRUE(listed(constants, name)) << "the constant " << name << " is not under Constants in share/index.txt";
      continue;
    }
    EXPECT_TRUE(listed(builtins, name)) << name << " is not under Builtins in share/index.txt";
  }
}

INSTANTIATE_TEST_SUITE_P(Help, HelpExamples, ::testing::ValuesIn(helpFiles()), helpTestName);

}  // namespace
