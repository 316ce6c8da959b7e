// Command line, run-time directory, path globals and the start-up script.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "startup/startup.h"
#include "frontend/globals.h"
#include "frontend/input.h"
#include "support/console_harness.h"
#include "support/script_files.h"
#include "support/velmo_env.h"
#include "values/matrix.h"

namespace {
// Checks start-up from the command line to the first lines read. The tests call the start-up
// functions directly and compare return values, captured standard output, published globals or
// console buffer lines with literal expectations. Run-time directory lookups are tried in order:
// an option, then a configuration file, then the program's own path. The script tests change the
// HOME variable and the shared input queue, so the order of queueing, typing and reading matters
// there.
std::string startupTempDir() { return makeTempDir("velmo-startup"); }

std::string cwd() {
  char buf[4096];
  return getcwd(buf, sizeof buf);
}

std::string strGlobal(const char* name) { return strData(getGv(findGvByStr(name))); }

}  // namespace

TEST(StartupCommandLine, Verdicts) {
  struct Case { std::vector<const char*> args; bool proceed; std::string out; };
  // Three arguments alone don't decide the verdict: "-x y" is refused as an unknown parameter,
  // while "a b c" only draws a warning and start-up goes on.
  const Case cases[] = {
      {{"velmo"}, true, ""},
      {{"velmo", "-h"}, true, ""},
      {{"velmo", "-usage"}, true, ""},
      {{"velmo", "-x"}, false, "unrecognized parameter\n"},
      {{"velmo", "-x", "y"}, false, "unrecognized parameter\n"},
      {{"velmo", "a", "b", "c"}, true, "Wrong number of arguments; ignored\n"},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    testing::internal::CaptureStdout();
    CommandLine cl = checkCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.args.size();
    EXPECT_EQ(cl.proceed, c.proceed);
    // The exit status is checked only for a refusal, where start-up ends with 1.
    if (!c.proceed) {
      EXPECT_EQ(cl.status, 1);
    }
  }
  std::vector<char*> argv = {const_cast<char*>("velmo"), const_cast<char*>("-rtpath"),
                             const_cast<char*>("/opt/rt")};
  CommandLine cl = checkCommandLine(3, argv.data());
  EXPECT_TRUE(cl.proceed);
  EXPECT_STREQ(cl.rtpath, "/opt/rt");
}

TEST(StartupRuntimeDir, ConfigFileFirstLineLosesOneLineEnd) {
  std::string dir = startupTempDir();
  struct Case { std::string bytes; std::string want; };
  // CR LF counts as one line end, and text after it is ignored. With no line end, one trailing
  // blank still goes: two spaces after "/opt/rt" leave one.
  const Case cases[] = {
      {"/opt/rt\r\n/other\n", "/opt/rt"},
      {"/opt/rt  ", "/opt/rt "},
      {"/opt/rt\n", "/opt/rt"},
  };
  char prog[] = "/usr/local/bin/velmo";
  char* argv[] = {prog};
  for (const Case& c : cases) {
    writeFile(dir + "/rtpath", c.bytes);
    EXPECT_EQ(findRuntimeDir(argv[0], nullptr, (dir + "/rtpath").c_str()), c.want);
  }
  // The file still holds the last case's "/opt/rt", so this shows the option winning over a
  // readable file.
  EXPECT_EQ(findRuntimeDir(argv[0], "/from/option", (dir + "/rtpath").c_str()), "/from/option");
}

TEST(StartupRuntimeDir, FallsBackToTheProgramsOwnPath) {
  std::string here = cwd();
  // At the root the directory already ends in a slash; adding another would expect "//bin" instead
  // of "/bin".
  std::string sep = here == "/" ? "" : "/";
  struct Case { const char* prog; std::string want; };
  // A leading "./" is dropped, but ".." is kept unresolved: from /home/u, "../bin/velmo" gives
  // "/home/u/../bin".
  const Case cases[] = {
      {"/usr/local/bin/velmo", "/usr/local/bin"},
      {"velmo", here},
      {"./velmo", here},
      {"./a/b/velmo", here + sep + "a/b"},
      {"bin/velmo", here + sep + "bin"},
      {"../bin/velmo", here + sep + "../bin"},
  };
  for (const Case& c : cases) {
    char* argv[] = {const_cast<char*>(c.prog)};
    testing::internal::CaptureStdout();
    std::string got = findRuntimeDir(argv[0], nullptr, "/nonexistent/velmo/rtpath");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "cannot open configuration file\n");
    EXPECT_EQ(got, c.want) << c.prog;
  }
  std::string dir = startupTempDir();
  writeFile(dir + "/empty", "");
  char prog[] = "/usr/bin/velmo";
  char* argv[] = {prog};
  testing::internal::CaptureStdout();
  // An empty file opens but yields no line, so the message differs from the missing file's and
  // carries no system reason.
  EXPECT_EQ(findRuntimeDir(argv[0], nullptr, (dir + "/empty").c_str()), "/usr/bin");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "cannot read run-time library path from configuration file\n");
  // A configuration file that is there but cannot be opened or read says why.
  struct Refusal { std::string file, said; };
  // On Linux /proc/self/mem opens, but reading at offset 0 fails because nothing is mapped there,
  // which reaches the read error rather than the open error.
  const Refusal refusals[] = {
      {dir, "cannot open configuration file: Is a directory\n"},
      {"/proc/self/mem", "cannot read run-time library path from configuration file: Input/output error\n"},
  };
  for (const Refusal& r : refusals) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(findRuntimeDir(argv[0], nullptr, r.file.c_str()), "/usr/bin") << r.file;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), r.said);
  }
}

TEST(StartupPaths, TrailingSlashGivesTheSameDirectories) {
  initVelmoForTests();
  for (const char* rt : {"/opt/rt", "/opt/rt/"}) {
    publishPaths(rt);
    EXPECT_EQ(strGlobal("help_file_path"), "/opt/rt/share/");
    Value* paths = getGv(findGvByStr("libpaths"));
    ASSERT_EQ(paths->l2type, L2_VLIST);
    ASSERT_EQ(paths->len, 2u);
    EXPECT_STREQ(strData(listData(paths)[0]), ".");
    EXPECT_STREQ(strData(listData(paths)[1]), "/opt/rt/test/");
    EXPECT_EQ(listData(paths)[1]->status, 3u);
  }
}

TEST(StartupScript, HomeUnsetIsSaidAndVelmorcRunsFirst) {
  initVelmoForTests();
  // The text is copied because changing the environment may invalidate getenv's pointer;
  // afterwards oldHome only tells whether HOME was set.
  const char* oldHome = getenv("HOME");
  std::string saved = oldHome ? oldHome : "";

  unsetenv("HOME");
  runConsole("");
  queueStartupScript();
  std::vector<std::string> lines = bufferLines();
  bool said = false;
  // The message may stand among other console lines, so one exact match anywhere is enough.
  for (const std::string& l : lines) said |= l == "   Home directory not found.";
  EXPECT_TRUE(said);

  std::string home = startupTempDir();
  writeFile(home + "/.velmorc", "from the start-up script\r\nsecond line");
  setenv("HOME", home.c_str(), 1);
  queueStartupScript();
  // A command already typed waits while the script's lines are read first, as the parser reads them.
  testTerminal().type("typed later\n");
  EXPECT_FALSE(readingConsole());
  EXPECT_EQ(readSourceCommandText(), "from the start-up script");
  EXPECT_EQ(readSourceCommandText(), "second line");  // the script ends without a line end
  // Reading the unterminated last line already uses up the script, so input is back at the console
  // before the next read.
  EXPECT_TRUE(readingConsole());
  EXPECT_EQ(readSourceCommandText(), "typed later");
  EXPECT_TRUE(readingConsole());
  resetFileList();  // whatever failed above, no script is left for later tests

  // No start-up script is said nothing of; one that is there but cannot be opened is said, its
  // path whole however long.
  struct Home { const char* kind; std::string dir, reason; };
  // An empty reason means no refusal is expected. The 4000-letter directory exceeds Linux's
  // 255-byte limit for one name, while the whole path, 4010 characters, stays below the 4096 path
  // limit.
  const Home homes[] = {
      {"missing", startupTempDir(), ""},
      {"directory", startupTempDir(), "Is a directory"},
      {"long name", "/" + std::string(4000, 'h'), "File name too long"},
  };
  // A directory named .velmorc exists but can't be read as a script, which sets this case apart
  // from the missing one.
  ASSERT_EQ(mkdir((homes[1].dir + "/.velmorc").c_str(), 0700), 0);
  for (const Home& h : homes) {
    setenv("HOME", h.dir.c_str(), 1);
    runConsole("");
    queueStartupScript();
    std::vector<std::string> told = bufferLines();
    const std::string refusal = "   Cannot open start-up script \"" + h.dir + "/.velmorc\": " + h.reason;
    bool refused = false;
    for (const std::string& l : told) refused |= l == refusal;
    EXPECT_EQ(refused, !h.reason.empty()) << h.kind;
    // Whether the script is absent or refused, nothing is queued and input stays with the console.
    EXPECT_TRUE(readingConsole()) << h.kind;
  }

  if (oldHome) setenv("HOME", saved.c_str(), 1);
}
