// A timer that delivers the interrupt, as the handler records it, a while after a command starts.
#pragma once
#include <signal.h>
#include <sys/time.h>
#include "core/exits.h"

namespace interrupt_timer_detail {
inline void setInterruptFlag(int) { g_interruptPending = 1; }
}  // namespace interrupt_timer_detail

class InterruptTimer {
 public:
  explicit InterruptTimer(long usec) {
    struct sigaction sa {};
    sa.sa_handler = interrupt_timer_detail::setInterruptFlag;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, &old_);
    itimerval t{};
    t.it_value.tv_usec = usec;
    setitimer(ITIMER_REAL, &t, nullptr);
  }
  ~InterruptTimer() {
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &old_, nullptr);
    g_interruptPending = 0;
  }
  InterruptTimer(const InterruptTimer&) = delete;
  InterruptTimer& operator=(const InterruptTimer&) = delete;

 private:
  struct sigaction old_ {};
};
