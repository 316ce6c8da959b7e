// Reading a file line by line: the ends of lines, lines longer than the stream's read-ahead, lines
// of any bytes, and a reader that goes on past the end once another handle has written more.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/script_files.h"
#include "support/test_directory.h"
#include "support/velmo_env.h"
#include "values/matrix.h"

namespace {

// The text of a command-line variable, or "<none>" when it holds no string (the end of a file).
std::string lineOfVariable(const char* name) {
  const Value* v = topValue(name);
  if (!v || v->l2type != L2_STRING) return "<none>";
  return std::string(static_cast<const char*>(v->xdata), v->len);
}

// Reads lines with f.readline() until the end of the file, and one more read after it.
std::vector<std::string> readAllLines(const std::string& path, size_t most) {
  runConsole("fl_f = fopen(\"" + path + "\");\n");
  std::vector<std::string> lines;
  for (size_t k = 0; k <= most; ++k) {
    runConsole("fl_l = fl_f.readline();\n");
    lines.push_back(lineOfVariable("fl_l"));
    if (lines.back() == "<none>") break;
  }
  runConsole("close(fl_f); fl_l = 0;\n");
  return lines;
}

struct LineCase {
  std::string bytes;
  std::vector<std::string> lines;  // then the end of the file
};

TEST(FileLinesTest, LinesEndAtNewlinesAndCarriageReturnNewlines) {
  initVelmoForTests();
  resetConsole();
  const std::string w4095(4095, 'w'), w20000(20000, 'v');
  const LineCase cases[] = {
      {"a\nb\r\nc", {"a", "b", "c"}},
      {"\n\nz\n", {"", "", "z"}},
      {"x\ry\n", {"x\ry"}},     // a carriage return alone stays in the line
      {"\r\r\nq", {"\r\r", "q"}},  // the one before a newline ends it; the other stays
      {"end\r", {"end"}},       // one at the very end goes with the end of the file
      {"", {}},
      // The carriage return the last of the first read-ahead, its newline the first of the next.
      {w4095 + "\r\nnext", {w4095, "next"}},
      {w20000 + "\nq\n", {w20000, "q"}},
  };
  const std::string path = testDir() + "/fl_lines.txt";
  for (const LineCase& c : cases) {
    writeFile(path, c.bytes);
    std::vector<std::string> want = c.lines;
    want.push_back("<none>");
    EXPECT_EQ(readAllLines(path, want.size()), want) << "bytes: " << c.bytes.substr(0, 20);
  }
}

// A line holds every byte of the file up to its end, NULs and bytes that are no UTF-8 among
// them: the lines are those Python's binary readline finds, written by
// tools/line_bytes_reference.py.
TEST(FileLinesTest, LinesKeepEveryByteAsPythonReadsThem) {
  initVelmoForTests();
  resetConsole();
  struct BytesCase {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const BytesCase cases[] = {
#include "line_bytes_rows.inc"
  };
  const std::string path = testDir() + "/fl_bytes.bin";
  for (const BytesCase& c : cases) {
    writeFile(path, c.bytes);
    std::vector<std::string> want = c.lines;
    want.push_back("<none>");
    EXPECT_EQ(readAllLines(path, want.size()), want) << "file of " << c.bytes.size() << " bytes";
  }
}

// Lines written by another handle after the reader met the end are read, as a reader
// following a log expects; the end is reported again once they are read.
TEST(FileLinesTest, AReaderAtTheEndSeesWhatIsWrittenLater) {
  initVelmoForTests();
  resetConsole();
  const std::string path = testDir() + "/fl_log.txt";
  runConsole("fl_w = fopen(\"" + path + "\", \"w\"); fl_r = fopen(\"" + path + "\");\n");
  runConsole("fl_l = fl_r.readline(); fl_e = fl_r.eof;\n");
  EXPECT_EQ(lineOfVariable("fl_l"), "<none>");
  EXPECT_EQ(topNumber("fl_e"), 1);
  runConsole("writeline(fl_w, \"abc\"); fl_w.flush(); fl_l = fl_r.readline();\n");
  EXPECT_EQ(lineOfVariable("fl_l"), "abc");
  runConsole("fl_l = fl_r.readline();\n");
  EXPECT_EQ(lineOfVariable("fl_l"), "<none>");
  runConsole("close(fl_w); close(fl_r); fl_w = 0; fl_r = 0; fl_l = 0;\n");
}

}  // namespace
