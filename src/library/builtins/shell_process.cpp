// A command line run by the system's shell in a process group of its own, its output and error
// lines handed on as they come, and Ctrl-C ending the whole group.
#include "library/builtins/shell_process.h"
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>
#include "core/exits.h"

extern char** environ;

namespace {

// How long the command's output may stay quiet before the idle call, and the steps of ending
// the group after Ctrl-C: an interrupt first, then a termination, then a kill.
constexpr int kIdleMs = 40;
struct EndStep {
  int signal;
  int graceMs;  // how long the group may take to end after it
};
constexpr EndStep kEndSteps[] = {{SIGINT, 250}, {SIGTERM, 350}, {SIGKILL, 0}};

void sleepMs(int ms) {
  timespec t{0, static_cast<long>(ms) * 1000000L};
  nanosleep(&t, nullptr);
}

// One of the command's two output streams and the part of a line read from it so far.
struct Stream {
  int fd = -1;
  bool error = false;
  std::string pending;

  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  // Reads what is there; every whole line goes on, the rest waits for its end. False at the end.
  // The bytes are read onto the end of the pending part, on the heap: a buffer of this size on
  // the stack would take a quarter of the smallest stack the console runs on.
  bool read(ShellLineSink onLine) {
    constexpr size_t kReadBytes = 65536;
    const size_t had = pending.size();
    pending.resize(had + kReadBytes);
    const ssize_t n = ::read(fd, pending.data() + had, kReadBytes);
    const int reason = errno;
    pending.resize(had + static_cast<size_t>(n > 0 ? n : 0));
    if (n < 0 && (reason == EINTR || reason == EAGAIN)) return true;
    if (n <= 0) {
      if (!pending.empty()) onLine(pending.data(), pending.size(), error);
      pending.clear();
      close();
      return false;
    }
    size_t from = 0;
    // The part held before this read has no line end: the search starts at the new bytes.
    for (size_t nl, look = had; (nl = pending.find('\n', look)) != std::string::npos; look = from = nl + 1)
      onLine(pending.data() + from, nl + 1 - from, error);
    pending.erase(0, from);
    return true;
  }
};

// The running command: its group ended and its process reaped however the run ends, an error
// or Ctrl-C included.
struct ChildRun {
  pid_t pid = -1;
  Stream out, err;

  ~ChildRun() {
    out.close();
    err.close();
    if (pid > 0) endGroup();
  }

  bool exited(int waitMs) {
    for (int waited = 0;; waited += 10) {
      pid_t r = waitpid(pid, nullptr, WNOHANG);
      if (r == pid || (r < 0 && errno == ECHILD)) return true;
      if (waited >= waitMs) return false;
      sleepMs(10);
    }
  }

  // The shell and whatever it started share the group, so one signal reaches them all.
  void endGroup() {
    for (const EndStep& step : kEndSteps) {
      kill(-pid, step.signal);
      kill(-pid, SIGCONT);  // a stopped process takes no signal but the kill
      if (step.signal == SIGKILL) {
        waitpid(pid, nullptr, 0);
        break;
      }
      if (exited(step.graceMs)) break;
    }
    pid = -1;
  }
};

bool openPipe(int fds[2]) { return pipe2(fds, O_CLOEXEC) == 0; }

// Starts sh -c command with its output and error on the pipes' write ends and the null device
// as its input: a process group of its own does not own the terminal, and a read of it would
// stop the command.
pid_t spawnShell(const char* command, int outFd, int errFd, int* reason) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  char sh[] = "sh", dashC[] = "-c";
  std::string text(command);
  char* argv[] = {sh, dashC, text.data(), nullptr};
  pid_t pid = -1;
  if (int refused = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ)) {
    *reason = refused;
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return pid;
}

}  // namespace

bool runShellCommand(const char* command, ShellLineSink onLine, ShellIdle onIdle, int* reason) {
  int outPipe[2], errPipe[2];
  if (!openPipe(outPipe)) {
    *reason = errno;
    return false;
  }
  if (!openPipe(errPipe)) {
    *reason = errno;
    close(outPipe[0]);
    close(outPipe[1]);
    return false;
  }
  ChildRun run;
  run.out.fd = outPipe[0];
  run.err.fd = errPipe[0];
  run.err.error = true;
  run.pid = spawnShell(command, outPipe[1], errPipe[1], reason);
  close(outPipe[1]);
  close(errPipe[1]);
  if (run.pid < 0) return false;
  while (run.out.fd >= 0 || run.err.fd >= 0) {
    pollfd fds[2];
    Stream* streams[2];
    nfds_t n = 0;
    for (Stream* s : {&run.out, &run.err}) {
      if (s->fd < 0) continue;
      fds[n] = {s->fd, POLLIN, 0};
      streams[n++] = s;
    }
    int ready = poll(fds, n, kIdleMs);
    // Ctrl-C breaks the wait off; the group ends before the interrupt unwinds.
    if (interruptDue()) {
      run.endGroup();
      takeInterrupt();
    }
    if (ready == 0) onIdle();
    if (ready <= 0) continue;
    for (nfds_t i = 0; i < n; ++i)
      if (fds[i].revents) streams[i]->read(onLine);
  }
  // Both streams ended; the shell may still run on (a command left in the background).
  while (!run.exited(kIdleMs)) {
    if (interruptDue()) {
      run.endGroup();
      takeInterrupt();
    }
  }
  run.pid = -1;
  return true;
}
