// Supernodal Cholesky factor of a sparse symmetric positive definite matrix, for the solves.
#pragma once
#include <cstdint>
#include <suitesparse/cs.h>

struct SupernodalFactor;

// A = L L' with a fill-reducing ordering, from the upper triangle of a square compressed
// matrix (entries below the diagonal are ignored); null when A is not positive definite.
SupernodalFactor* snCholesky(const cs_dl* a);
// Solves A x = b in place.
void snSolve(const SupernodalFactor* f, double* b);
void snFree(SupernodalFactor* f);
