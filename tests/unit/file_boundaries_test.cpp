// Files at the edge of the system: a pipe whose reader has gone is an error of the write and the
// session goes on; Ctrl-C inside a read takes nothing of the line, and inside a formatted write
// writes the whole text or none of it.
#include <unistd.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/interrupt_polls.h"
#include "support/recent_lines.h"
#include "support/script_files.h"
#include "support/test_directory.h"
#include "support/velmo_env.h"
#include "values/matrix.h"

namespace {

class FileBoundaryTest : public InterruptedConsoleTest {};

std::string fbText(const char* name) {
  const Value* v = topValue(name);
  if (!v || v->l2type != L2_STRING) return "<none>";
  return std::string(static_cast<const char*>(v->xdata));
}

bool anyLineHas(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// Whether a line is the text alone, blanks around it aside (a number shown).
bool anyLineIs(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines) {
    size_t from = l.find_first_not_of(' '), to = l.find_last_not_of(' ');
    if (from != std::string::npos && l.substr(from, to + 1 - from) == text) return true;
  }
  return false;
}

// A pipe the test makes: the interpreter opens it by the descriptor's name under /proc.
struct TestPipe {
  int fds[2] = {-1, -1};
  TestPipe() { EXPECT_EQ(pipe(fds), 0); }
  ~TestPipe() {
    closeEnd(0);
    closeEnd(1);
  }
  void closeEnd(int k) {
    if (fds[k] >= 0) close(fds[k]);
    fds[k] = -1;
  }
  std::string name(int k) const { return "/proc/self/fd/" + std::to_string(fds[k]); }
};

// Every way of writing meets a pipe whose reader has gone: the write fails as its help says (an
// error, or -1, or no items written), and the session goes on instead of ending.
TEST_F(FileBoundaryTest, AWriteToAPipeWithoutReaderFailsAndTheSessionGoesOn) {
  struct Writer {
    const char* command;
    const char* shows;  // what the failed write shows: an error, or the count it returns
    bool error;
  };
  const Writer kWriters[] = {
      {"fprintf(fb_p, \"%d\\n\", 7)", "writing failed", true},
      {"fb_p.printf(\"%s\\n\", \"x\")", "writing failed", true},
      {"writeline(fb_p, \"line\")", "-1", false},
      {"fb_p.writeline(\"line\")", "-1", false},
      {"fb_p.write([1, 2, 3])", "0", false},
  };
  for (const Writer& w : kWriters) {
    TestPipe p;
    runConsole("fb_p = fopen(\"" + p.name(1) + "\", \"w\");\n");
    p.closeEnd(0);  // the reader goes; the interpreter's own descriptor is still open
    p.closeEnd(1);
    std::vector<std::string> lines = runConsole(std::string(w.command) + "\n");
    EXPECT_TRUE(w.error ? anyLineHas(lines, w.shows) : anyLineIs(lines, w.shows))
        << w.command << ": " << ::testing::PrintToString(lines);
    runConsole("fb_after = 40 + 2; close(fb_p);\n");
    EXPECT_EQ(topNumber("fb_after"), 42) << w.command;
  }
}

// A loop of writes stops at the first that fails, with the file's error, and what it assigned
// before stays.
TEST_F(FileBoundaryTest, AWriteLoopStopsAtTheBrokenPipe) {
  TestPipe p;
  const std::string name = p.name(1);
  runConsole("fb_p = fopen(\"" + name + "\", \"w\"); fb_i = 0;\n");
  p.closeEnd(0);
  p.closeEnd(1);
  std::vector<std::string> lines = runConsole("for fb_i = 1:100000, fprintf(fb_p, \"%d\\n\", fb_i); end\n");
  EXPECT_TRUE(anyLineHas(lines, "file '" + name + "' writing failed")) << ::testing::PrintToString(lines);
  EXPECT_EQ(topNumber("fb_i"), 1);
  runConsole("close(fb_p);\n");
}

// The shell's children get the default action of a broken pipe back: a loop that writes into a
// pipe whose reader has gone ends (ignoring the signal, the shell's echo would fail and loop for
// ever).
TEST_F(FileBoundaryTest, AShellCommandWritingIntoAClosedPipeEnds) {
  std::vector<std::string> lines = runConsole("system(\"while :; do echo fb-x; done | head -n 1\"); fb_done = 1;\n");
  EXPECT_TRUE(anyLineHas(lines, "fb-x"));
  EXPECT_EQ(topNumber("fb_done"), 1);
}

// A line read, told short: its head up to the filler, its length and its last character.
std::string shortLine(const std::string& line) {
  return line.substr(0, line.find('x')) + " " + std::to_string(line.size()) + " " + line.substr(line.size() - 1);
}

// Lines longer than the stream's read-ahead, so that reading one polls several times: numbered,
// each "L<k>:" then the filler then "E".
std::string longLines(int count, size_t filler) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += "L" + std::to_string(k) + ":" + std::string(filler, 'x') + "E\n";
  return text;
}

// What the k-th read should give, as shortLine tells it.
std::string expectedLine(int k, size_t filler) {
  return shortLine("L" + std::to_string(k) + ":" + std::string(filler, 'x') + "E");
}

// Ctrl-C lands at each poll of a readline in turn: a read it stops assigns nothing and takes
// nothing, so the next read gets the whole line; the reads it did not stop got whole lines. For a
// file, which seeks back, and for a pipe, which cannot.
TEST_F(FileBoundaryTest, AStoppedReadlineTakesNothingOfTheLine) {
  constexpr size_t kFiller = 9000;  // three fills of the read-ahead
  constexpr int kLines = 6;  // some 54 kB, which a pipe holds without a reader
  const std::string text = longLines(kLines, kFiller);
  const std::string path = testDir() + "/fb_lines.txt";
  writeFile(path, text);
  for (bool pipeSource : {false, true}) {
    TestPipe p;
    std::string name = path;
    if (pipeSource) {
      ASSERT_EQ(write(p.fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
      p.closeEnd(1);
      name = p.name(0);
    }
    runConsole("fb_f = fopen(\"" + name + "\");\n");
    int next = 1, stops = 0, stopsInside = 0;
    // From 1: an interrupt at the last key would leave the command typed but not entered.
    for (uint64_t polls = 1; polls < 16 && next <= kLines; ++polls) {
      runConsole("fb_l = -1; fb_begun = 0;\n");
      {
        InterruptAfterLastKey interrupt(polls);
        runConsole("fb_begun = 1; fb_l = fb_f.readline();\n");
      }
      if (fbText("fb_l") == "<none>") {
        EXPECT_EQ(topNumber("fb_l"), -1) << polls << ": a stopped read assigned";
        ++stops;
        if (topNumber("fb_begun") == 1) ++stopsInside;
      } else {
        EXPECT_EQ(shortLine(fbText("fb_l")), expectedLine(next, kFiller)) << "pipe " << pipeSource << ", poll " << polls;
        ++next;
      }
    }
    EXPECT_GT(stopsInside, 1) << "pipe " << pipeSource << ": too few stops fell inside the read";
    EXPECT_GT(stops, 0);
    runConsole("fb_l = fb_f.readline();\n");
    EXPECT_EQ(shortLine(fbText("fb_l")), expectedLine(next, kFiller)) << "pipe " << pipeSource;
    runConsole("close(fb_f);\n");
  }
}

// Ctrl-C lands at each poll of a formatted write in turn (one poll a value): the file holds whole
// records and nothing of the ones stopped.
TEST_F(FileBoundaryTest, AStoppedFprintfWritesTheWholeTextOrNone) {
  const std::string path = testDir() + "/fb_records.txt";
  runConsole("fb_g = fopen(\"" + path + "\", \"w\"); fb_pad = 30 * \"p\";\n");
  int stops = 0;
  for (uint64_t polls = 1; polls < 12; ++polls) {
    InterruptAfterLastKey interrupt(polls);
    runConsole("fb_g.printf(\"%09d %s %s %s\\n\", " + std::to_string(polls) + ", fb_pad, fb_pad, fb_pad);\n");
    if (interrupt.taken()) ++stops;
    runConsole("fprintf(fb_g, \"%09d %s %s\\n\", " + std::to_string(100 + polls) + ", fb_pad, fb_pad);\n");
  }
  runConsole("close(fb_g);\n");
  EXPECT_GT(stops, 2);
  std::ifstream in(path);
  std::string line, pad(30, 'p');
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    bool wide = line.size() == 9 + 3 * 31, narrow = line.size() == 9 + 2 * 31;
    EXPECT_TRUE(wide || narrow) << "a cut record: " << line;
    EXPECT_EQ(line.substr(line.size() - 30), pad) << line;
  }
  EXPECT_GE(lines, 10);
}

}  // namespace
