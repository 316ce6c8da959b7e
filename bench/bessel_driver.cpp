// Maps the doubles of a file through one of the Bessel or Airy routines, for
// bench/bessel_accuracy.py: bessel_driver FUNCTION IN OUT. FUNCTION is j0, j1, y0, y1, i0, i1, k0,
// k1, i0e, i1e, k0e, k1e, erf or erfc (the builtins' route: the fast forms over the whole array),
// the same with "one" after it (the accurate routine element by element, as before the fast
// forms), ai, aip, bi, bip, or jnN / ynN for the integer order N.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "kernels/numeric/gamma_bessel.h"
#include "kernels/numeric/special_fast.h"
#include "kernels/special/cephes.h"

namespace {

double airyPart(double x, int which) {
  double v[4];
  cephes::airy(x, &v[0], &v[1], &v[2], &v[3]);
  return v[which];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  std::string name = argv[1];
  double (*f)(double) = nullptr;
  const struct {
    const char* name;
    double (*fn)(double);
  } table[] = {{"j0one", bessel::j0}, {"j1one", bessel::j1}, {"y0one", bessel::y0}, {"y1one", bessel::y1},
               {"erfone", cephes::erf}, {"erfcone", cephes::erfc},
               {"i0one", cephes::i0},   {"i1one", cephes::i1},   {"k0one", cephes::k0},   {"k1one", cephes::k1},
               {"i0eone", cephes::i0e}, {"i1eone", cephes::i1e}, {"k0eone", cephes::k0e}, {"k1eone", cephes::k1e},
               {"ai", [](double x) { return airyPart(x, 0); }},
               {"aip", [](double x) { return airyPart(x, 1); }},
               {"bi", [](double x) { return airyPart(x, 2); }},
               {"bip", [](double x) { return airyPart(x, 3); }}};
  for (const auto& t : table)
    if (name == t.name) f = t.fn;
  const struct {
    const char* name;
    FastSpecial f;
  } fast[] = {{"j0", FastSpecial::J0}, {"j1", FastSpecial::J1}, {"y0", FastSpecial::Y0},
              {"y1", FastSpecial::Y1}, {"erf", FastSpecial::Erf}, {"erfc", FastSpecial::Erfc},
              {"i0", FastSpecial::I0}, {"i0e", FastSpecial::I0e}, {"i1", FastSpecial::I1},
              {"i1e", FastSpecial::I1e}, {"k0", FastSpecial::K0}, {"k0e", FastSpecial::K0e},
              {"k1", FastSpecial::K1}, {"k1e", FastSpecial::K1e}};
  const FastSpecial* fastForm = nullptr;
  // BESSEL_DRIVER_ELEMENTWISE builds a driver whose functions with fast forms are the accurate routine
  // element by element, a column beside the fast forms' on the same points.
#ifndef BESSEL_DRIVER_ELEMENTWISE
  for (const auto& t : fast)
    if (name == t.name) fastForm = &t.f;
#else
  for (const auto& t : table)
    if (name + "one" == t.name) f = t.fn;
#endif
  int order = 0;
  bool jn = name.rfind("jn", 0) == 0, yn = name.rfind("yn", 0) == 0;
  if (jn || yn) order = std::atoi(name.c_str() + 2);
  if (!f && !fastForm && !jn && !yn) return 3;
  std::FILE* in = std::fopen(argv[2], "rb");
  if (!in) return 4;
  std::vector<double> x;
  double buf[4096];
  for (size_t got; (got = std::fread(buf, sizeof(double), 4096, in)) > 0;) x.insert(x.end(), buf, buf + got);
  std::fclose(in);
  std::vector<double> r(x.size());
  if (fastForm) specialFastMap(*fastForm, x.data(), r.data(), x.size());
  else
    for (size_t k = 0; k < x.size(); ++k) r[k] = f ? f(x[k]) : jn ? jn_func(x[k], order) : yn_func(x[k], order);
  std::FILE* out = std::fopen(argv[3], "wb");
  if (!out) return 5;
  std::fwrite(r.data(), sizeof(double), r.size(), out);
  std::fclose(out);
  return 0;
}
