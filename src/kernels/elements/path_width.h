// Runs a loop compiled for the instruction set the vector math runs on (the widest the processor
// has, unless VELMO_SIMD caps it or a test chooses another), told how many doubles one register
// of that set holds: eight on AVX-512, four on AVX2, two on the baseline. A loop over vectors of
// that width stays in registers; a vector wider than them is split through memory at every step.
#pragma once
#include <cstdint>
#include <type_traits>
#include "kernels/elements/vector_math.h"

namespace path_width {

template <int W>
using Width = std::integral_constant<int, W>;

// The vectors of a width: W doubles (V), the masks their lanes' comparisons give (M), and a pair
// of them holding each lane's value in two doubles (Pair: hi the value rounded, lo the rest).
template <int W>
struct Vectors {
  typedef double V __attribute__((vector_size(8 * W)));
  typedef int64_t M __attribute__((vector_size(8 * W)));
  struct Pair {
    V hi, lo;
  };
};

// work(Width<W>{}): work is a lambda marked always_inline, as is every routine it calls, so that
// inlined in full its loops are compiled for the set each copy below names. Each copy runs the
// same operations in the same order, so a loop that keeps its lanes' order gives the same bits
// on every path.
template <class Work>
void runBase(const Work& work) {
  work(Width<2>{});
}
#if defined(__x86_64__)
template <class Work>
__attribute__((target("avx2,fma"))) void runAvx2(const Work& work) {
  work(Width<4>{});
}
template <class Work>
__attribute__((target("avx512f,avx2,fma"))) void runAvx512(const Work& work) {
  work(Width<8>{});
}
#endif

template <class Work>
void onPathWidth(const Work& work) {
#if defined(__x86_64__)
  switch (vecPath()) {
    case VecPath::Avx512: return runAvx512(work);
    case VecPath::Avx2: return runAvx2(work);
    default: break;
  }
#endif
  runBase(work);
}

}  // namespace path_width
