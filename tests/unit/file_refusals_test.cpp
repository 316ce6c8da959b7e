// Writes the system refuses: a full device or disk and a file-size limit are told at the call
// that meets them, with the system's reason, and the call's result says it failed; and two
// writers appending to one file never cut each other's records.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "support/console_harness.h"
#include "support/interrupt_polls.h"
#include "support/test_directory.h"

namespace {

class FileRefusalTest : public InterruptedConsoleTest {};

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The output lines of a command, each ended by "|"; an error line is "Error: " and its message,
// without the place and the arguments it names.
std::string shown(const std::string& command) {
  std::string text;
  for (std::string line : outputsWithoutLineNumbers({command}, true)) {
    size_t from = line.find("\": "), to = line.rfind(" (");
    if (line.rfind("Error N", 0) == 0 && from != std::string::npos && to != std::string::npos && to > from)
      line = "Error: " + line.substr(from + 3, to - from - 3);
    text += line + "|";
  }
  return text;
}

std::string refusal(const std::string& name, int reason) {
  return "file '" + name + "' writing failed: " + strerror(reason);
}

// The text with its "@" made the message.
std::string withMessage(std::string text, const std::string& message) {
  for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + message.size()))
    text.replace(at, 1, message);
  return text;
}

// What one call shows on a device that refuses every write: before the call the file is
// opened in the mode (the text is written straight to a device opened "w" alone, else through
// the buffer, which the flush or the close then writes out).
struct RefusedCall {
  const char* mode;
  const char* command;  // rf is the file
  const char* shows;    // "@" stands for the message of the refusal
  bool closes = false;  // the command closes the file
};

constexpr RefusedCall kDeviceFull[] = {
    {"w", "fprintf(rf, \"abc\")", "Error: @|"},
    {"w", "rf.printf(\"%d\", 12)", "Error: @|"},
    {"w", "writeline(rf, \"abc\")", "@|-1|"},
    {"w", "rf.writeline(\"abc\")", "@|-1|"},
    {"w", "rf.write([1, 2])", "@|0|"},
    {"w", "rf.flush()", "1|"},
    {"w+", "fprintf(rf, \"abc\\n\")", "4|"},
    {"w+", "writeline(rf, \"abc\"); rf.flush()", "@|0|"},
    {"w+", "rf.write([1, 2]); rf.close()", "@|0|", true},
    {"r+", "fprintf(rf, \"x\"); close(rf)", "Error: @|", true},
    // A text longer than the buffer meets the refusal at its own call.
    {"w+", "fprintf(rf, \"%s\", 9000 * \"x\")", "Error: @|"},
    {"a", "writeline(rf, \"abc\")", "@|-1|"},
    // A move writes the buffer out first, and says so when it is refused: the text is lost.
    {"w+", "writeline(rf, \"abc\"); rf.rewind()", "@|0|"},
    {"w+", "writeline(rf, \"abc\"); rf.seek(0, \"end\")", "@|-1|"},
    {"w+", "rf_p = rf.getpos(); writeline(rf, \"abc\"); rf.setpos(rf_p)", "@|0|"},
    {"r+", "writeline(rf, \"abc\"); rf.read(1)", "@|0|"},
    {"w+", "(rf.rewind(), rf.seek(0, \"end\"))", "(1, 0)|"},  // nothing held, nothing said
    // The last holder letting go closes the file, and tells what no call is left to say.
    {"r+", "writeline(rf, \"abc\"); rf = 0", "@|0|"},
};

TEST_F(FileRefusalTest, EveryWayOfWritingToAFullDeviceSaysSo) {
  const std::string message = refusal("/dev/full", ENOSPC);
  for (const RefusedCall& c : kDeviceFull) {
    runConsole(std::string("rf = fopen(\"/dev/full\", \"") + c.mode + "\");\n");
    EXPECT_EQ(shown(c.command), withMessage(c.shows, message)) << c.mode << ": " << c.command;
    // Closed whatever the close met.
    if (c.closes) {
      EXPECT_EQ(shown("status(rf)"), "0|") << c.mode << ": " << c.command;
    }
    runConsole("rf = 0;\n");
  }
  // The device by a path of 4,000 characters: the message names it whole.
  std::string longName = "/dev/";
  while (longName.size() < 3996) longName += "./";
  longName += "full";
  runConsole("rf = fopen(\"" + longName + "\", \"w\");\n");
  EXPECT_EQ(shown("rf.writeline(\"abc\")"), refusal(longName, ENOSPC) + "|-1|");
  runConsole("rf = 0;\n");
}

// Sets the file-size limit of this process for the life of the record.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lower = saved_;
    lower.rlim_cur = bytes;
    set_ = setrlimit(RLIMIT_FSIZE, &lower) == 0;
  }
  ~FileSizeLimit() {
    if (set_) setrlimit(RLIMIT_FSIZE, &saved_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool set() const { return set_; }

 private:
  rlimit saved_{};
  bool set_ = false;
};

// A write past the file-size limit fails as a write to a full disk does, told at its call; the
// session goes on, and another file open meanwhile keeps what was written to it.
TEST_F(FileRefusalTest, AFileSizeLimitIsARefusedWrite) {
  struct sigaction now {};
  ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &now), 0);
  ASSERT_EQ(now.sa_handler, SIG_IGN) << "the interpreter leaves the file-size signal to end the process";
  const std::string kept = testDir() + "/kept.txt", big = testDir() + "/big.txt";
  runConsole("rk = fopen(\"" + kept + "\", \"w\"); writeline(rk, \"kept line\"); rb = fopen(\"" + big + "\", \"w\");\n");
  {
    FileSizeLimit limit(5000);  // inside the C library's first block
    ASSERT_TRUE(limit.set());
    const std::string message = refusal(big, EFBIG);
    EXPECT_EQ(shown("fprintf(rb, \"%s\", 10000 * \"b\")"),
              "Error: " + message + "|");
    EXPECT_EQ(shown("rb_after = 6 * 7"), "42|");
    // The next line finds the buffer empty; the close meets the limit when it writes it out.
    EXPECT_EQ(shown("writeline(rb, \"more\")"), "5|");
    runConsole("close(rk);\n");
    EXPECT_EQ(shown("close(rb)"), "Error: " + message + "|");
  }
  EXPECT_EQ(fileBytes(kept), "kept line\n");
  EXPECT_EQ(fileBytes(big), std::string(5000, 'b'));
}

// A filesystem of 64 KiB, filled: mounted where the test may mount (as root, with the right).
class FullDisk {
 public:
  explicit FullDisk(const std::string& dir) : dir_(dir) {
    mkdir(dir.c_str(), 0700);
    if (geteuid() != 0 || mount("velmo-test", dir.c_str(), "tmpfs", 0, "size=64k") != 0) return;
    mounted_ = true;
    std::ofstream fill(dir + "/fill", std::ios::binary);
    std::string block(4096, 'f');
    for (int k = 0; k < 64 && fill.write(block.data(), static_cast<std::streamsize>(block.size())); ++k) fill.flush();
  }
  ~FullDisk() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string dir_;
  bool mounted_ = false;
};

// On a full disk the text held in the buffer is lost, and the call that meets the refusal says
// so: the close, the flush, or a write whose text needs the room.
TEST_F(FileRefusalTest, AFullDiskIsToldByTheCallThatMeetsIt) {
  FullDisk disk(testDir() + "/full");
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a filesystem here";
  const std::string name = testDir() + "/full/a.txt", message = refusal(name, ENOSPC);
  runConsole("rd = fopen(\"" + name + "\", \"w\");\n");
  EXPECT_EQ(shown("(fprintf(rd, \"hello\\n\"), writeline(rd, \"world\"), rd.write([1.5]))"), "(6, 6, 1)|");
  EXPECT_EQ(shown("close(rd)"), "Error: " + message + "|");
  EXPECT_EQ(fileBytes(name), "");
  runConsole("rd = fopen(\"" + name + "\", \"a\");\n");
  EXPECT_EQ(shown("for rd_i = 1:100, fprintf(rd, \"%01000d\", rd_i); end"),
            "Error: " + message + "|");
  EXPECT_EQ(shown("rd_i"), "5|");
  EXPECT_EQ(shown("rd.close()"), "1|");
}

// Two file values appending to one file, in turn, as two sessions would: every write of the
// system ends where a call's text ends, so each line in the file is one whole record, those of
// a text longer than the buffer too.
TEST_F(FileRefusalTest, TwoWritersAppendingNeverCutARecord) {
  const std::string name = testDir() + "/log.txt";
  runConsole("ra = fopen(\"" + name + "\", \"a\"); rb = fopen(\"" + name + "\", \"a\"); rpad = 70 * \"p\";\n");
  runConsole("for ri = 1:2000, writeline(ra, sprintf(\"A %07d %s end\", ri, rpad)); rb.printf(\"B %07d %s end\\n\", ri, rpad);"
             " if ri == 1000, writeline(ra, 20000 * \"a\"); fprintf(rb, \"%s\\n\", 20000 * \"b\"); end; end\n");
  runConsole("close(ra); rb.close();\n");
  std::istringstream in(fileBytes(name));
  std::string line;
  int whole = 0, cut = 0;
  const std::string pad(70, 'p');
  while (std::getline(in, line)) {
    bool record = line.size() == 84 && (line[0] == 'A' || line[0] == 'B') && line.substr(10, 70) == pad &&
                  line.substr(80) == " end";
    bool longRecord = line == std::string(20000, 'a') || line == std::string(20000, 'b');
    if (record || longRecord) ++whole;
    else ++cut;
  }
  EXPECT_EQ(cut, 0);
  EXPECT_EQ(whole, 4002);
}

}  // namespace
