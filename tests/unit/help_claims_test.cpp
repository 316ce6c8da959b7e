// What the help pages' Forms, Kinds and Errors say, typed at the console as their Examples are:
// a form with ordinary arguments answers, and with an extreme one answers or refuses; a kind of
// argument a page says is refused is refused (with the page's message where it gives one), and
// one it says gives a kind gives that kind; a message a page gives for a cause is the message
// the cause brings. The rows are written by tools/help_claims.py from the pages' words; the
// entries it cannot call carry their reason there. A shard of rows is typed as one run of the
// command loop.
#include <gtest/gtest.h>
#include <algorithm>
#include <regex>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/velmo_env.h"

namespace {

struct HelpClaim {
  const char* page;
  int line;
  const char* claim;
  const char* call;
  const char* expect;  // value, either, kind, error or unchecked
  const char* text;    // kind: the kind numbers allowed; error: the message's pattern (empty: any)
};

const char* const kHelpClaimsSetup[] = {
#define HELP_CLAIMS_SETUP
#include "help_claims_rows.inc"
#undef HELP_CLAIMS_SETUP
};

const HelpClaim kHelpClaims[] = {
#include "help_claims_rows.inc"
};

constexpr size_t kRowCount = sizeof kHelpClaims / sizeof kHelpClaims[0];
constexpr size_t kShards = 8;
// Rows typed in one run of the command loop.
constexpr size_t kBatch = 20;

std::string commandOf(const HelpClaim& row) {
  if (std::string(row.expect) == "kind") return std::string("matinfo(") + row.call + ")";
  return std::string("hc_r = ") + row.call + ";";
}

// What is wrong with a row's output, or empty when it keeps the page's word.
std::string faultOf(const HelpClaim& row, const std::vector<std::string>& out) {
  std::string error;
  for (const std::string& line : out) {
    if (line.find("(null)") != std::string::npos) return "a null text: " + line;
    if (error.empty() && line.find("Error") != std::string::npos) error = line;
  }
  const std::string expect = row.expect;
  if (expect == "either") return std::string();
  if (expect == "value") return error.empty() ? std::string() : "refused: " + error;
  if (expect == "error") {
    if (error.empty()) return "not refused";
    if (*row.text && !std::regex_search(error, std::regex(row.text)))
      return "refused with another message: " + error;
    return std::string();
  }
  if (!error.empty()) return "refused: " + error;
  static const std::regex kKind(R"(l2typenumval=(\d+))");
  for (const std::string& line : out) {
    std::smatch m;
    if (!std::regex_search(line, m, kKind)) continue;
    const std::string allowed = std::string(",") + row.text + ",";
    if (allowed.find("," + m[1].str() + ",") == std::string::npos)
      return "a result of kind " + m[1].str() + ": " + line;
    return std::string();
  }
  return "no result shown";
}

class HelpClaims : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override { initVelmoForTests(); }
};

TEST_P(HelpClaims, KeepThePagesWord) {
  std::string keys;
  for (const char* setup : kHelpClaimsSetup) keys += std::string(setup) + "\n";
  runConsole(keys);
  std::vector<const HelpClaim*> rows;
  for (size_t k = GetParam(); k < kRowCount; k += kShards)
    if (std::string(kHelpClaims[k].expect) != "unchecked") rows.push_back(&kHelpClaims[k]);
  for (size_t first = 0; first < rows.size(); first += kBatch) {
    const size_t end = std::min(rows.size(), first + kBatch);
    keys.clear();
    for (size_t i = first; i < end; ++i) keys += commandOf(*rows[i]) + "\n";
    // Each command's output runs from its own command line to the next one's.
    std::vector<std::vector<std::string>> outputs(end - first);
    size_t next = first;
    for (const std::string& line : runConsole(keys)) {
      if (next < end && line.rfind(">> " + commandOf(*rows[next]), 0) == 0) {
        ++next;
        continue;
      }
      if (next > first) outputs[next - first - 1].push_back(line);
    }
    ASSERT_EQ(next, end) << "the console did not show the command " << commandOf(*rows[next]);
    for (size_t i = first; i < end; ++i) {
      const std::string fault = faultOf(*rows[i], outputs[i - first]);
      EXPECT_TRUE(fault.empty()) << "share/" << rows[i]->page << ".txt:" << rows[i]->line << " (" << rows[i]->claim
                                 << ")\n  " << commandOf(*rows[i]) << "\n  " << fault;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, HelpClaims, ::testing::Range<size_t>(0, kShards));

}  // namespace
