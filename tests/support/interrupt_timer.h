// Interrupts for the tests: a timer that delivers the interrupt, as the handler records it, a
// while after a command starts, and an interrupt taken at a counted poll.
#pragma once
#include <signal.h>
#include <time.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include "core/exits.h"
#include "support/session_reset.h"
#include "support/tree_text.h"
#include "support/velmo_env.h"

namespace interrupt_timer_detail {
inline void setInterruptFlag(int) { g_interruptPending = 1; }
}  // namespace interrupt_timer_detail

// The signal goes to the thread that made the timer, the one running the command: sent to the
// process, it may land on an idle library thread that a loaded machine wakes only much later.
class InterruptTimer {
 public:
  explicit InterruptTimer(long usec) {
    struct sigaction sa {};
    sa.sa_handler = interrupt_timer_detail::setInterruptFlag;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, &old_);
    sigevent ev{};
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = SIGALRM;
    ev._sigev_un._tid = gettid();  // sigev_notify_thread_id, which this C library leaves unnamed
    armed_ = timer_create(CLOCK_MONOTONIC, &ev, &timer_) == 0;
    itimerspec t{};
    t.it_value.tv_sec = usec / 1000000;
    t.it_value.tv_nsec = (usec % 1000000) * 1000;
    if (armed_) timer_settime(timer_, 0, &t, nullptr);
  }
  ~InterruptTimer() {
    if (armed_) timer_delete(timer_);
    sigaction(SIGALRM, &old_, nullptr);
    g_interruptPending = 0;
  }
  InterruptTimer(const InterruptTimer&) = delete;
  InterruptTimer& operator=(const InterruptTimer&) = delete;

 private:
  struct sigaction old_ {};
  timer_t timer_{};
  bool armed_ = false;
};

// The interrupt raised as the object is made and taken by the poll after `passed` polls, those of
// the key loop typing the command included: where a command stops is the same on any machine
// and at any speed. Gone, it lowers an interrupt no poll took.
class InterruptAtPoll {
 public:
  explicit InterruptAtPoll(uint64_t passed) { raiseInterruptAfterPolls(passed); }
  ~InterruptAtPoll() { clearInterrupt(); }
  InterruptAtPoll(const InterruptAtPoll&) = delete;
  InterruptAtPoll& operator=(const InterruptAtPoll&) = delete;
};

// Tests that interrupt commands at the console: the parse state and the console start clean, and
// no interrupt is left pending after.
class InterruptedConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initVelmoForTests();
    resetParseState();
    resetConsole();
  }
  void TearDown() override {
    clearInterrupt();
    resetParseState();
  }
};
