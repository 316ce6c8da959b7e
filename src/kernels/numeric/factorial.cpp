// The factorial table, filled once at start-up.
#include "kernels/numeric/factorial.h"
#include <gmp.h>
#include "values/mpfconv.h"

double factorial[FACTORIAL_ENTRIES];

// Each entry is n! formed exactly and rounded once: a product rounded at every step drifts
// by up to a few ulp. Entry 171 overflows to +infinity.
void fillFactorialTable() {
  mpz_t product;
  mpz_init_set_ui(product, 1);
  factorial[0] = 1.0;
  for (int k = 1; k < FACTORIAL_ENTRIES; ++k) {
    mpz_mul_ui(product, product, static_cast<unsigned long>(k));
    factorial[k] = bigint_to_double(product);
  }
  mpz_clear(product);
}
