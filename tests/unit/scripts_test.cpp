// Every script test under tests/scripts, one test each, typed at the real console.
#include <gtest/gtest.h>
#include <string>
#include "support/console_harness.h"
#include "support/script_runner.h"
#include "support/velmo_env.h"

namespace {

class ScriptTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetConsole();
  }
};

TEST_P(ScriptTest, PrintsWhatItShould) {
  // An empty result is a pass. ADD_FAILURE does not stop the test, so one run reports every
  // mismatch of the script.
  for (const std::string& failure : runScriptTest(std::string(VELMO_SCRIPT_TEST_DIR) + "/" + GetParam()))
    ADD_FAILURE() << failure;
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, and no duplicates:
// "a-b" and "a_b" with the same three-character ending would clash.
std::string scriptTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string n;
  for (char c : info.param.substr(0, info.param.size() - 3)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

// The directory is listed while tests are registered, before any SetUp has run.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, ::testing::ValuesIn(listScriptTests(VELMO_SCRIPT_TEST_DIR)), scriptTestName);

TEST(ScriptRunnerTest, ReadsCommandsAndMatchesStars) {
  EXPECT_TRUE(scriptLineMatches("Error * \"1+a\": *", "Error 12 \"1+a\": undefined"));
  EXPECT_TRUE(scriptLineMatches("   a = 1", "   a = 1"));
  // The pattern is a prefix of the text here, yet must match the whole line.
  EXPECT_FALSE(scriptLineMatches("   a = 1", "   a = 12"));
  EXPECT_TRUE(scriptLineMatches("*", ""));
  EXPECT_FALSE(scriptLineMatches("a*c", "abd"));
}

}  // namespace
