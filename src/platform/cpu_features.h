// What the processor can do, asked once: the vector widths the kernels choose among at run time.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
inline bool cpuHasAvx512() {
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f"));
  return has;
}
inline bool cpuHasAvx2Fma() {
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));
  return has;
}
#else
inline bool cpuHasAvx512() { return false; }
inline bool cpuHasAvx2Fma() { return false; }
#endif
