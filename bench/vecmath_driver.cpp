// Maps the doubles of a file through one vector math kernel on one path, for
// bench/vecmath_accuracy.py: vecmath_driver PATH FUNCTION IN OUT (atan2 reads pairs y, x;
// pow pairs of base and exponent, each run of one exponent mapped as one array).
#include <cstdio>
#include <cstring>
#include <vector>
#include "kernels/elements/vector_math.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const char* names[] = {"sin", "cos", "tan", "asin", "acos", "atan", "sinh", "cosh", "tanh", "asinh",
                         "acosh", "atanh", "exp", "log", "log10", "log2", "cbrt", "cot", "sec", "csc"};
  int path = -1;
  for (int p = 0; p < static_cast<int>(VecPath::Count); ++p)
    if (std::strcmp(argv[1], vecPathName(static_cast<VecPath>(p))) == 0) path = p;
  if (path < 0 || !setVecPath(static_cast<VecPath>(path))) return 3;
  std::FILE* in = std::fopen(argv[3], "rb");
  if (!in) return 4;
  std::vector<double> x;
  double buf[4096];
  for (size_t got; (got = std::fread(buf, sizeof(double), 4096, in)) > 0;) x.insert(x.end(), buf, buf + got);
  std::fclose(in);
  std::vector<double> r;
  if (std::strcmp(argv[2], "atan2") == 0) {
    std::vector<double> y(x.size() / 2), xs(x.size() / 2);
    for (size_t k = 0; k < y.size(); ++k) y[k] = x[2 * k], xs[k] = x[2 * k + 1];
    r.resize(y.size());
    vecAtan2(y.data(), xs.data(), r.data(), y.size());
  } else if (std::strcmp(argv[2], "pow") == 0) {
    r.resize(x.size() / 2);
    std::vector<double> b(r.size());
    for (size_t k = 0; k < b.size(); ++k) b[k] = x[2 * k];
    for (size_t k = 0, end; k < b.size(); k = end) {
      const double e = x[2 * k + 1];
      for (end = k; end < b.size() && x[2 * end + 1] == e; ++end) {
      }
      // The last three of each run alone, the rest as one array.
      const size_t n = end - k > 3 ? end - k - 3 : 0;
      vecPow(b.data() + k, e, r.data() + k, n);
      for (size_t j = k + n; j < end; ++j) r[j] = vecPow1(b[j], e);
    }
  } else {
    int f = -1;
    for (int k = 0; k < static_cast<int>(VecFn::Count); ++k)
      if (std::strcmp(argv[2], names[k]) == 0) f = k;
    if (f < 0) return 5;
    r.resize(x.size());
    // Odd lengths and offsets, so the padded tail and every lane position are exercised.
    for (size_t k = 0; k < x.size(); k += 1000) {
      size_t n = x.size() - k < 1000 ? x.size() - k : 1000;
      vecMap(static_cast<VecFn>(f), x.data() + k, r.data() + k, n - 3 > n ? n : n - 3);
      for (size_t j = (n > 3 ? n - 3 : 0); j < n; ++j) vecMap(static_cast<VecFn>(f), &x[k + j], &r[k + j], 1);
    }
  }
  std::FILE* out = std::fopen(argv[4], "wb");
  if (!out || std::fwrite(r.data(), sizeof(double), r.size(), out) != r.size()) return 6;
  std::fclose(out);
  return 0;
}
