// Maps quadruples of doubles (x, y, u, v) through one complex kernel, for
// bench/complex_accuracy.py: complex_driver FUNCTION IN OUT writes the pairs (re, im). The
// functions of one argument read x + yi; "pow" is (x + yi)^(u + vi), "rpow" x^(u + vi) and
// "mul" (x + yi)(u + vi).
#include <cstdio>
#include <cstring>
#include <vector>
#include "kernels/elements/complex_fn.h"

namespace {

using Unary = void (*)(const double*, const double*, double*, double*);

struct Named {
  const char* name;
  Unary fn;
};

const Named kUnary[] = {{"asin", cmpl_asin},   {"acos", cmpl_acos},   {"atan", cmpl_atan}, {"asinh", cmpl_asinh},
                        {"acosh", cmpl_acosh}, {"atanh", cmpl_atanh}, {"ln", cmpl_log},    {"sqrt", cmpl_sqrt}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  std::FILE* in = std::fopen(argv[2], "rb");
  if (!in) return 4;
  std::vector<double> q;
  double buf[4096];
  for (size_t got; (got = std::fread(buf, sizeof(double), 4096, in)) > 0;) q.insert(q.end(), buf, buf + got);
  std::fclose(in);
  const size_t n = q.size() / 4;
  std::vector<double> out(2 * n);
  Unary unary = nullptr;
  for (const Named& u : kUnary)
    if (std::strcmp(argv[1], u.name) == 0) unary = u.fn;
  for (size_t k = 0; k < n; ++k) {
    const double* p = &q[4 * k];
    double* r = &out[2 * k];
    if (unary) unary(&p[0], &p[1], &r[0], &r[1]);
    else if (std::strcmp(argv[1], "pow") == 0) cmpl_cmpl_pow(&p[0], &p[1], &p[2], &p[3], &r[0], &r[1]);
    else if (std::strcmp(argv[1], "rpow") == 0) real_cmpl_pow(&p[0], &p[2], &p[3], &r[0], &r[1]);
    else if (std::strcmp(argv[1], "mul") == 0) cmpl_mul(&p[0], &p[1], &p[2], &p[3], &r[0], &r[1]);
    else return 3;
  }
  std::FILE* o = std::fopen(argv[3], "wb");
  if (!o) return 5;
  std::fwrite(out.data(), sizeof(double), out.size(), o);
  std::fclose(o);
  return 0;
}
