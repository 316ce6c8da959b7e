// The factorial table, filled once at start-up.
#include "kernels/numeric/factorial.h"

double factorial[FACTORIAL_ENTRIES];

// Rounded at each step, so entry 171 overflows to +infinity.
void fillFactorialTable() {
  factorial[0] = factorial[1] = 1.0;
  for (int k = 2; k < FACTORIAL_ENTRIES; ++k) factorial[k] = k * factorial[k - 1];
}
