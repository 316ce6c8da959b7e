// Calls that touch files by name, each under the edges the system refuses: a directory given as
// a file, a file given as a directory, a missing name, a name past the system's length, a name
// with a zero byte inside, no file descriptor left, a file whose reads fail. Each failure is told
// at its call with the name and the system's reason; only a plain missing file keeps its plain
// words, and only a true end of a file reads as its end. A script of nothing but line ends or
// zero bytes holds no memory for them, and a long word read keeps none once it is a value.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>
#include <string>
#include <vector>
#include "frontend/globals.h"
#include "frontend/input.h"
#include "support/console_harness.h"
#include "support/script_files.h"
#include "support/session_reset.h"
#include "support/test_directory.h"
#include "support/velmo_env.h"
#include "core/exits.h"
#include "values/construct.h"
#include "values/matrix.h"
#include "values/memory.h"
#include "values/pools.h"

namespace {

class FileCallRefusals : public testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetConsole();
  }
  void TearDown() override { resetFileList(); }
};

// The line that tells a command's failure: its first output line, an error line reduced to its
// message (without "Error N "command": " before it and the note in parentheses after it).
std::string toldFailureLine(const std::string& command) {
  std::vector<std::string> lines = commandOutput(command, true);
  if (lines.empty()) return "(nothing shown)";
  std::string line = lines[0];
  size_t from = line.find("\": ");
  if (line.rfind("Error ", 0) == 0 && from != std::string::npos) {
    line = line.substr(from + 3);
    size_t note = line.rfind(" (");
    if (note != std::string::npos && line.back() == ')') line.resize(note);
  }
  return line;
}

std::string callerWorkingDir() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "";
}

// help_file_path names another directory for the life of the record.
struct HelpDirectoryFor {
  int gv = findGvByStr("help_file_path");
  Value* saved = linkMat(getGv(gv));
  explicit HelpDirectoryFor(const std::string& dir) { updGv(gv, newStrMatCopy(dir.c_str())); }
  ~HelpDirectoryFor() {
    updGv(gv, saved);
    ucReleaseMat(saved);
  }
  HelpDirectoryFor(const HelpDirectoryFor&) = delete;
  HelpDirectoryFor& operator=(const HelpDirectoryFor&) = delete;
};

struct RefusedNameCall {
  const char* edge;
  std::string command, told;
};

TEST_F(FileCallRefusals, EachCallNamesTheFileAndTheReason) {
  const std::string dir = testDir();  // also the working directory, the first entry of libpaths
  writeFile(dir + "/plain.txt", "text\n");
  // A line holding a zero byte; the file its first part names is there, so that opening it
  // would pass for success.
  writeFile(dir + "/zero.txt", std::string("plain.txt\0.vm\n", 14));
  runConsole("fcZ = fopen(\"zero.txt\"); fcName = fcZ.readline(); fcZ.close();\n");
  ASSERT_EQ(commandOutput("length(fcName)", true), std::vector<std::string>{"13"});
  writeFile(dir + "/script.vm", "fcRan = 1\n");
  ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dir + "/topic.txt").c_str(), 0700), 0);  // a help subject that is a directory
  HelpDirectoryFor help(dir);
  Libpaths scripts({"."});
  const std::string longName = std::string(5000, 'n');
  const std::string zero = "name holds a zero byte";
  const std::string memRefused = "file '/proc/self/mem' reading failed: Input/output error";
  // The same file by a path of 4,000 characters, said whole in the message of its failed read.
  std::string longMem = "/proc/self/";
  while (longMem.size() < 3997) longMem += "./";
  longMem += "mem";

  const RefusedNameCall cases[] = {
      // ls: never silent when it lists nothing.
      {"file as directory", "ls \"plain.txt\"", "Cannot open directory \"plain.txt\": Not a directory"},
      {"missing", "ls \"none\"", "Cannot open directory \"none\": No such file or directory"},
      {"long name", "ls \"" + longName + "\"", "Cannot open directory \"" + longName + "\": File name too long"},
      {"zero byte", "ls fcName", "Cannot open directory \"plain.txt\": " + zero},
      // cat: a missing file keeps its words, any other refusal adds why.
      {"missing", "cat \"none\"", "Cannot open file \"none\""},
      {"directory as file", "cat \"sub\"", "Cannot open file \"sub\": Is a directory"},
      {"long name", "cat \"" + longName + "\"", "Cannot open file \"" + longName + "\": File name too long"},
      {"zero byte", "cat fcName", "Cannot open file \"plain.txt\": " + zero},
      {"reads fail", "cat \"/proc/self/mem\"", "Cannot read file \"/proc/self/mem\": Input/output error"},
      // help: "not found" is for a missing file only.
      {"missing", "help \"none\"", "Help file \"none.txt\" not found"},
      {"directory as file", "help \"topic\"", "Cannot open help file \"topic.txt\": Is a directory"},
      {"long name", "help \"" + longName + "\"", "Cannot open help file \"" + longName + ".txt\": File name too long"},
      {"zero byte", "help fcName", "Cannot open help file \"plain.txt.txt\": " + zero},
      // cd
      {"file as directory", "cd \"plain.txt\"", "Invalid path: Not a directory"},
      {"long name", "cd \"" + longName + "\"", "Invalid path: File name too long"},
      {"zero byte", "cd fcName", "Invalid path: " + zero},
      // run along libpaths: missing under every entry is plain, another refusal says why.
      {"missing", "run(\"none.vm\")", "opening file 'none.vm' failed"},
      {"missing", "run(\"plain.txt/none.vm\")", "opening file 'plain.txt/none.vm' failed"},
      {"directory as file", "run(\"sub\")", "opening file 'sub' failed: Is a directory"},
      {"long name", "run(\"" + longName + "\")", "opening file '" + longName + "' failed: File name too long"},
      {"zero byte", "run(fcName)", "opening file 'plain.txt' failed: " + zero},
      {"reads fail", "run(\"/proc/self/mem\")", "Error /proc/self/mem 1: reading failed: Input/output error"},
      {"reads fail", "run(\"" + longMem + "\")", "Error " + longMem + " 1: reading failed: Input/output error"},
      {"zero byte", "with(fcName)", "opening file 'plain.txt' failed: " + zero},
      {"zero byte", "fcF = fopen(fcName)", "opening file 'plain.txt' failed: " + zero},
      {"zero byte", "fcF = fopen(fcName, \"w\")", "opening file 'plain.txt' failed: " + zero},
      {"zero byte", "fcF = fopen(\"script.vm\"); fcF.open(fcName)", "opening file 'plain.txt' failed: " + zero},
      // The shell would be given the text before the zero byte, another command; none runs.
      {"zero byte", "system fcName", "Cannot open output: command holds a zero byte"},
      // Reads of an open file the system refuses are no end of the file.
      {"reads fail", "fcM = fopen(\"/proc/self/mem\"); fcM.readline()", memRefused},
      {"reads fail", "fcM.getc()", memRefused},
      {"reads fail", "fcM.read(4)", memRefused},
      {"reads fail", "fcM.scanf(\"%d\")", memRefused},
      {"reads fail", "fscanf(fcM, \"%s\")", memRefused},
  };
  for (const RefusedNameCall& c : cases) {
    EXPECT_EQ(toldFailureLine(c.command), c.told) << c.edge << ": " << c.command.substr(0, 60);
    EXPECT_EQ(callerWorkingDir(), dir) << c.edge << ": " << c.command.substr(0, 60);
  }
  // Nothing ran and nothing was written in place of the named file.
  EXPECT_EQ(commandOutput("fcRan", true).size(), 1u);
  EXPECT_NE(commandOutput("fcRan", true)[0].find("not defined"), std::string::npos);
  EXPECT_EQ(commandOutput("cat \"plain.txt\"", true), std::vector<std::string>{"text"});

  // The working directory removed under the session.
  ASSERT_EQ(mkdir((dir + "/gone").c_str(), 0700), 0);
  ASSERT_EQ(chdir((dir + "/gone").c_str()), 0);
  ASSERT_EQ(rmdir((dir + "/gone").c_str()), 0);
  EXPECT_EQ(toldFailureLine("pwd"), "cannot get current directory: No such file or directory");
  ASSERT_EQ(chdir(dir.c_str()), 0);
}

// Line ends between statements, and zero bytes, which read as line ends, are dropped as they
// are read, and so are those inside a group and the tokens of a group refused: a script of
// hundreds of thousands of them holds no memory for them once it has run (one that never ends,
// the device of zero bytes, runs in the same room until Ctrl-C).
TEST_F(FileCallRefusals, LineEndsAndZeroBytesOfAScriptHoldNoMemory) {
  Libpaths scripts({testDir()});
  const std::string ends(100000, '\n'), zeros(100000, '\0');
  std::string items;
  for (int k = 0; k < 50000; ++k) items += ",1";
  struct EmptyLines {
    const char* edge;
    std::string text;
    std::vector<std::string> shown;
  };
  const EmptyLines cases[] = {
      {"line ends", ends + "fcE = 1\n", {"1"}},
      {"zero bytes", "fcE = 2" + zeros + "fcE + 1\n", {"2", "3"}},
      {"line ends in a group", "fcE = (\n" + ends + "4)\n", {"4"}},
      {"zero bytes in a group", "fcE = (5" + zeros + ")\n", {"5"}},
      {"a group the script's end leaves open", "fcE = (1" + items,
       {"Error empty.vm 1: unexpected EOF while reading token -- '(' opened on line 1 is not closed"}},
  };
  writeFile(testDir() + "/nothing.vm", "fcE = 0\n");
  runConsole("run(\"nothing.vm\")\n");  // the run's own records made once
  // Each case against the room before all: what one kept would serve the next one's records.
  const int64_t before = get_total_mem_allocated();
  for (const EmptyLines& c : cases) {
    writeFile(testDir() + "/empty.vm", c.text);
    EXPECT_EQ(commandOutput("run(\"empty.vm\")", true), c.shown) << c.edge;
    EXPECT_LT(get_total_mem_allocated() - before, int64_t{1} << 20) << c.edge;
  }
}

// A word of millions of characters that fscanf reads takes a buffer as long; its room goes back
// once the word is a value, as a long line's does, and the next word is read as before.
TEST_F(FileCallRefusals, ALongWordReadGivesItsRoomBack) {
  writeFile(testDir() + "/word.txt", std::string(size_t{2} << 20, 'w') + " next\n");
  const std::string open = "fcW = fopen(\"" + testDir() + "/word.txt\"); ";
  runConsole(open + "fcW.close();\n");  // the file value's own records made once
  const int64_t before = get_total_mem_allocated();
  EXPECT_EQ(commandOutput(open + "fcL = length(fscanf(fcW, \"%s\")); [fcL, length(fscanf(fcW, \"%s\"))]", true),
            std::vector<std::string>{"2097152 4"});
  runConsole("fcW = 0;\n");
  EXPECT_LT(get_total_mem_allocated() - before, int64_t{1} << 20);
}

// Every file descriptor below a lowered limit taken, for the life of the record: the next open
// of any kind fails with EMFILE.
class NoFileDescriptorLeft {
 public:
  NoFileDescriptorLeft() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lower = saved_;
    lower.rlim_cur = saved_.rlim_cur < 256 ? saved_.rlim_cur : 256;
    setrlimit(RLIMIT_NOFILE, &lower);
    for (int i = 0; i < 4096; ++i) {
      int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd < 0) break;
      taken_.push_back(fd);
    }
  }
  ~NoFileDescriptorLeft() {
    for (int fd : taken_) close(fd);
    setrlimit(RLIMIT_NOFILE, &saved_);
  }
  NoFileDescriptorLeft(const NoFileDescriptorLeft&) = delete;
  NoFileDescriptorLeft& operator=(const NoFileDescriptorLeft&) = delete;

 private:
  rlimit saved_{};
  std::vector<int> taken_;
};

TEST_F(FileCallRefusals, NoFileDescriptorLeftIsSaidAsSuch) {
  const std::string dir = testDir();
  writeFile(dir + "/plain.txt", "text\n");
  writeFile(dir + "/script.vm", "fcRan = 1\n");
  writeFile(dir + "/intro.txt", "welcome\n");
  HelpDirectoryFor help(dir);
  Libpaths scripts({"."});
  const std::string why = "Too many open files";
  const RefusedNameCall cases[] = {
      {"no descriptor", "ls", "Cannot open directory \".\": " + why},
      {"no descriptor", "cat \"plain.txt\"", "Cannot open file \"plain.txt\": " + why},
      {"no descriptor", "help", "Cannot open help file \"intro.txt\": " + why},
      {"no descriptor", "help \"intro\"", "Cannot open help file \"intro.txt\": " + why},
      {"no descriptor", "run(\"script.vm\")", "opening file 'script.vm' failed: " + why},
      {"no descriptor", "run(\"" + dir + "/script.vm\")", "opening file '" + dir + "/script.vm' failed: " + why},
      {"no descriptor", "with(\"script.vm\")", "opening file 'script.vm' failed: " + why},
      {"no descriptor", "fcF = fopen(\"plain.txt\")", "opening file 'plain.txt' failed: " + why},
      {"no descriptor", "system \"echo out\"", "Cannot open output: " + why},
  };
  std::vector<std::string> told;
  {
    NoFileDescriptorLeft none;
    for (const RefusedNameCall& c : cases) told.push_back(toldFailureLine(c.command));
  }
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(told[i], cases[i].told) << cases[i].command;
  // With descriptors back, the same calls work.
  EXPECT_EQ(commandOutput("cat \"plain.txt\"", true), std::vector<std::string>{"text"});
  runConsole("run(\"script.vm\")\n");
  EXPECT_EQ(commandOutput("fcRan", true), std::vector<std::string>{"1"});
}

// A FIFO keeps its reader waiting: in the open until a writer comes, in a read until it
// writes. A signal breaks a wait off: Ctrl-C stops the command there as anywhere else (never a
// failed open or read, which a try would catch, after which a script would go on, or which
// cat would show as a refusal), and another signal (a window resized) lets the wait go on.
std::atomic<int> fcSignalsTaken{0};
std::atomic<bool> fcSignalIsCtrlC{false};
void fcBreakWait(int) {
  if (fcSignalIsCtrlC) g_interruptPending = 1;  // as the Ctrl-C handler raises it
  ++fcSignalsTaken;
}

// Whether the thread waits in the system call: its number as the system shows it ("running"
// while it runs).
bool fcWaitsIn(pid_t tid, long call) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long now = -1;
  return (in >> now) && now == call;
}

// The other end of a FIFO, played by a thread for the life of the record: it opens the FIFO to
// write once this thread waits to read it, writes `before`, and sends this thread one signal
// (its handler taking no restart) once it waits in `waitCall` (the open or a read); then,
// unless the signal stands for Ctrl-C, it writes `after`. It gives up when the record goes.
class FifoWriter {
 public:
  FifoWriter(const std::string& fifo, long waitCall, bool ctrlC, std::string before, std::string after)
      : tid_(static_cast<pid_t>(syscall(SYS_gettid))) {
    fcSignalsTaken = 0;
    fcSignalIsCtrlC = ctrlC;
    struct sigaction sa {};
    sa.sa_handler = fcBreakWait;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGURG, &sa, &saved_);
    helper_ = std::thread([this, fifo, waitCall, ctrlC, before, after] {
      auto breakWait = [&] {
        while (!done_ && !fcWaitsIn(tid_, waitCall)) sched_yield();
        if (done_) return;
        syscall(SYS_tgkill, getpid(), tid_, SIGURG);
        while (!done_ && fcSignalsTaken == 0) sched_yield();
      };
      if (waitCall == SYS_openat) breakWait();
      int fd = -1;
      while (!done_ && (fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) sched_yield();
      if (fd < 0) return;
      bool wrote = write(fd, before.data(), before.size()) == static_cast<ssize_t>(before.size());
      if (waitCall != SYS_openat) breakWait();
      if (!ctrlC) wrote = wrote && write(fd, after.data(), after.size()) == static_cast<ssize_t>(after.size());
      close(fd);
      if (!wrote) ADD_FAILURE() << "the FIFO took less than was written";
    });
  }
  ~FifoWriter() {
    done_ = true;
    helper_.join();
    sigaction(SIGURG, &saved_, nullptr);
    fcSignalIsCtrlC = false;
  }
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;

 private:
  pid_t tid_;
  struct sigaction saved_ {};
  std::atomic<bool> done_{false};
  std::thread helper_;
};

struct FifoWait {
  const char* edge;
  long waitCall;
  bool ctrlC;
  std::string command, before, after;
  std::vector<std::string> shown;
};

TEST_F(FileCallRefusals, AWaitForAFifoOutlastsASignalAndStopsAtCtrlC) {
  // Without the system's view of a thread's call the other end would never come.
  if (!std::ifstream("/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/syscall"))
    GTEST_SKIP() << "the system does not show what a thread waits in";
  const std::string fifo = testDir() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Libpaths scripts({"."});
  writeFile(testDir() + "/wait.vm",
            "try\n  fcQ = fopen(\"fifo\", \"w\")\ncatch anything\n  fcCaught = 1\nend\nfcAfter = 1\n");
  const FifoWait cases[] = {
      {"open", SYS_openat, false, "fcP = fopen(\"fifo\"); fcP.readline()", "first\n", "", {"first"}},
      {"read", SYS_read, false, "cat \"fifo\"", "first\n", "second\n", {"first", "second"}},
      {"read", SYS_read, false, "run(\"fifo\")", "fcS = 11\n", "fcS = 22\n", {"11", "22"}},
      {"read", SYS_read, false, "fcP = fopen(\"fifo\"); fcP.getc()", "", "x", {"x"}},
      {"read", SYS_read, false, "fcP = fopen(\"fifo\"); fcP.read(2)", "A", "B", {"65", "66"}},
      {"read", SYS_read, false, "fcP = fopen(\"fifo\"); fcP.scanf(\"%d\")", "", "42\n", {"42"}},
      {"read", SYS_read, false, "fcP = fopen(\"fifo\"); fscanf(fcP, \"%s\")", " ", "word\n", {"word"}},
      // Nothing catches Ctrl-C, and a script stops there.
      {"read", SYS_read, true, "fcP = fopen(\"fifo\"); fcP.getc()", "", "", {}},
      {"open", SYS_openat, true, "run(\"wait.vm\")", "", "", {}},
      {"read", SYS_read, true, "cat \"fifo\"", "first\n", "", {"first"}},
      {"read", SYS_read, true, "run(\"fifo\")", "fcS = 11\n", "", {"11"}},
  };
  for (const FifoWait& c : cases) {
    std::vector<std::string> shown;
    {
      FifoWriter other(fifo, c.waitCall, c.ctrlC, c.before, c.after);
      // After Ctrl-C nothing more of the typed line runs.
      shown = commandOutput(c.ctrlC ? c.command + "; fcAfter = 1;" : c.command, true);
    }
    EXPECT_EQ(shown, c.shown) << c.edge << ": " << c.command;
    EXPECT_EQ(fcSignalsTaken, 1) << c.edge << ": " << c.command;
    EXPECT_EQ(g_interruptPending, 0) << c.edge << ": " << c.command;
    runConsole("fcP = 0;\n");
  }
  for (const char* name : {"fcQ", "fcCaught", "fcAfter"}) {
    const Value* v = topValue(name);
    EXPECT_TRUE(!v || v->l2type == L2_NULL) << name << " was given a value";
  }
}

}  // namespace
