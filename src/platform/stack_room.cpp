// The bounds of the calling thread's stack, as the system reports them.
#include "platform/stack_room.h"
#include <pthread.h>

ThreadStack threadStack() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return {};
  void* low = nullptr;
  size_t size = 0;
  int got = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  if (got != 0) return {};
  return {reinterpret_cast<uintptr_t>(low), size};
}
