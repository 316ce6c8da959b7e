// The bounds of the calling thread's stack, as the system reports them.
#include "platform/stack_room.h"
#include <pthread.h>

uintptr_t threadStackLow() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* low = nullptr;
  size_t size = 0;
  int got = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  return got == 0 ? reinterpret_cast<uintptr_t>(low) : 0;
}
