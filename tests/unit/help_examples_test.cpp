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
  for (const std::string& failure : runScriptTest(path)) ADD_FAILURE() << "share/" << GetParam() << ": " << failure;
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

INSTANTIATE_TEST_SUITE_P(Help, HelpExamples, ::testing::ValuesIn(helpFiles()), helpTestName);

}  // namespace
