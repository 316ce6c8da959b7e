// The opcode list names, beside each opcode, every faster routine the variant list lets the
// parser store into its nodes, so that one file shows every routine an opcode can run.
#include <gtest/gtest.h>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::string kCoreDir = std::string(VELMO_SCRIPT_TEST_DIR) + "/../../src/core/";

// Per opcode symbol, the comments beside its line: the comment lines just above it and the
// comment that ends it (the routine column itself holds the table routine).
std::map<std::string, std::string> opcodeTexts() {
  std::map<std::string, std::string> texts;
  const std::regex opcodeLine(R"(^OPCODE\((\w+),)");
  std::string above;
  for (const std::string& line : linesOf(kCoreDir + "opcode_list.h")) {
    std::smatch m;
    if (std::regex_search(line, m, opcodeLine)) {
      const size_t trailing = line.find("//");
      texts[m[1]] = above + (trailing == std::string::npos ? "" : line.substr(trailing));
      above.clear();
    } else if (line.rfind("// ", 0) == 0 || line.rfind("//   ", 0) == 0) {
      above += line + "\n";
    } else {
      above.clear();
    }
  }
  return texts;
}

// A routine named in the text as a whole word.
bool names(const std::string& text, const std::string& routine) {
  return std::regex_search(text, std::regex("\\b" + routine + "\\b"));
}

TEST(OpcodeRoutesTest, EveryVariantIsNamedBesideEachOpcodeItStandsFor) {
  const auto texts = opcodeTexts();
  ASSERT_GT(texts.size(), 200u);
  const std::regex variantLine(R"(^VARIANT\((\w+)((?:,\s*OP_\w+)+)\))");
  const std::regex opcodeName(R"(OP_(\w+))");
  int variants = 0;
  for (const std::string& line : linesOf(kCoreDir + "variant_list.h")) {
    std::smatch m;
    if (!std::regex_search(line, m, variantLine)) continue;
    ++variants;
    const std::string routine = m[1], opcodes = m[2];
    for (std::sregex_iterator it(opcodes.begin(), opcodes.end(), opcodeName), end; it != end; ++it) {
      const std::string symbol = (*it)[1];
      auto text = texts.find(symbol);
      ASSERT_NE(text, texts.end()) << symbol;
      EXPECT_TRUE(names(text->second, routine)) << routine << " is not named beside OP_" << symbol;
    }
  }
  EXPECT_GT(variants, 30);
}

}  // namespace
