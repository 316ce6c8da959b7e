/* The floor of the defined orders of sum, var and norm: a chain of one million dependent steps
 * (the additions of sum, the running-mean update of var, the add of norm's scaled walk), each
 * step waiting on the one before, so no program keeping the order runs faster. Prints
 * milliseconds of processor time, best of five: "sum MS", "var MS", "norm MS".
 * Built and run by bench/library.py. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#define N 1000000

static double best(double (*chain)(const double*), const double* x, double* out) {
  double b = 1e300;
  for (int r = 0; r < 5; ++r) {
    clock_t t = clock();
    *out += chain(x);
    double ms = (double)(clock() - t) * 1e3 / CLOCKS_PER_SEC;
    if (ms < b) b = ms;
  }
  return b;
}

static double sumChain(const double* x) {
  double r = 0;
  for (int i = 0; i < N; ++i) r = x[i] + r;
  return r;
}

static double varChain(const double* x) {
  double r = x[0] * x[0] + x[1] * x[1];
  for (int i = 2; i < N; ++i) {
    double d = x[i] - 0.5;
    r = r + (d * d - r) / (double)i;
  }
  return r;
}

static double normChain(const double* x) {
  double s = 1.0;
  for (int i = 1; i < N; ++i) {
    double q = x[i] * 0.999; /* the quotient a/scale needs no earlier step */
    s = s + q * q;
  }
  return s;
}

int main(void) {
  double* x = malloc(sizeof(double) * N), sink = 0;
  if (!x) return 1;
  srand(1);
  for (int i = 0; i < N; ++i) x[i] = (double)rand() / RAND_MAX;
  printf("sum %.6f\n", best(sumChain, x, &sink));
  printf("var %.6f\n", best(varChain, x, &sink));
  printf("norm %.6f\n", best(normChain, x, &sink));
  fprintf(stderr, "%g\n", sink);
  free(x);
  return 0;
}
