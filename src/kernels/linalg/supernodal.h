// Supernodal Cholesky factor of a sparse symmetric positive definite matrix, for the solves.
#pragma once
#include <cstdint>
#include <suitesparse/cs.h>

struct SupernodalFactor;

// A = L L' with a fill-reducing ordering, from the upper triangle of a square compressed
// matrix (entries below the diagonal are ignored); null when A is not positive definite.
SupernodalFactor* snCholesky(const cs_dl* a);
// A(p, p) = L L' in the order given (p[k] the index of A at position k; null the natural
// order) and no other: the one factor of that order, as a column-by-column factorization
// gives it, to rounding. Null when A is not positive definite.
// bytesPerEntryAfter: what the caller takes per entry of the factor once it is made (a copy of
// it), counted with the factor's own when the request is weighed against the memory free.
SupernodalFactor* snCholeskyInOrder(const cs_dl* a, const cs_long_t* p, uint64_t bytesPerEntryAfter = 0);
// L as a compressed-column matrix from CXSparse's allocator, each column's rows ascending from
// its diagonal, the zeros of the dense blocks left out.
cs_dl* snLowerFactor(const SupernodalFactor* f);
// The next three read a factor of snCholeskyInOrder only.
// Per column of L: the entries snLowerFactor keeps (the diagonal and those not zero).
const uint32_t* snColumnCounts(const SupernodalFactor* f);
// Column j's entries kept, rows ascending in the factor's order, into rows[j] and vals[j]
// (room for snColumnCounts(f)[j] each).
void snCopyColumns(const SupernodalFactor* f, int32_t* const* rows, double* const* vals);
// Solves A x = b in place.
void snSolve(const SupernodalFactor* f, double* b);
void snFree(SupernodalFactor* f);
