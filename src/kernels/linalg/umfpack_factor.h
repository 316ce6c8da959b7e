// The LU factor of a square sparse matrix by UMFPACK, for the solves and determinants a held
// factor serves.
#pragma once
#include <suitesparse/cs.h>

struct UmfFactor;

// The factor of a (compressed columns, square), with UMFPACK's fill-reducing ordering and
// threshold partial pivoting; null when a is singular. Memory that runs out is the allocation
// error.
UmfFactor* umfFactor(const cs_dl* a);
// A x = b for one column, in place.
void umfSolve(const UmfFactor* f, double* b);
double umfDeterminant(const UmfFactor* f);
void umfFree(UmfFactor* f);
