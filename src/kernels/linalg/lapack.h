// Prototypes of every BLAS and LAPACK routine the system calls (Fortran calling convention).
#pragma once
#include <cstddef>

// Every argument goes by address; each character argument adds a hidden length at the end,
// passed by value as gfortran expects (size_t). Matrices are column-major.
using lapack_int = int;
using fstrlen = size_t;

extern "C" {

// ---- BLAS level 1 ----
double dasum_(const lapack_int* n, const double* x, const lapack_int* incx);

// ---- BLAS level 2 ----
void dtrsv_(const char* uplo, const char* trans, const char* diag, const lapack_int* n,
            const double* a, const lapack_int* lda, double* x, const lapack_int* incx, fstrlen,
            fstrlen, fstrlen);

// m and n describe A as stored, so with trans "T" x has m entries and y has n.
void dgemv_(const char* trans, const lapack_int* m, const lapack_int* n, const double* alpha,
            const double* a, const lapack_int* lda, const double* x, const lapack_int* incx,
            const double* beta, double* y, const lapack_int* incy, fstrlen);

// ---- BLAS level 3 ----
void dgemm_(const char* transa, const char* transb, const lapack_int* m, const lapack_int* n,
            const lapack_int* k, const double* alpha, const double* a, const lapack_int* lda,
            const double* b, const lapack_int* ldb, const double* beta, double* c,
            const lapack_int* ldc, fstrlen, fstrlen);
// m and n are the shape of B, so the triangle has order m for side "L" and n for "R". Only the
// triangle named by uplo is read, and diag "U" skips its diagonal, which lets lu.cpp solve with
// both factors from one array.
void dtrsm_(const char* side, const char* uplo, const char* transa, const char* diag,
            const lapack_int* m, const lapack_int* n, const double* alpha, const double* a,
            const lapack_int* lda, double* b, const lapack_int* ldb, fstrlen, fstrlen, fstrlen,
            fstrlen);

// ---- LU ----
void dgetrf_(const lapack_int* m, const lapack_int* n, double* a, const lapack_int* lda,
             lapack_int* ipiv, lapack_int* info);
// ipiv is dgetrf_'s 1-based list of successive interchanges, not a permutation. The unit diagonal
// is taken to be L's, so the Crout factors of lu.cpp, with theirs on U, do not fit here.
void dgetrs_(const char* trans, const lapack_int* n, const lapack_int* nrhs, const double* a,
             const lapack_int* lda, const lapack_int* ipiv, double* b, const lapack_int* ldb,
             lapack_int* info, fstrlen);
// Complex LU: matrices of interleaved (re, im) pairs.
void zgetrf_(const lapack_int* m, const lapack_int* n, double* a, const lapack_int* lda,
             lapack_int* ipiv, lapack_int* info);
// lda and ldb count complex elements: a packed 3 x 3 matrix has lda 3 although a column spans 6
// doubles. Trans "C" conjugates, "T" does not.
void zgetrs_(const char* trans, const lapack_int* n, const lapack_int* nrhs, const double* a,
             const lapack_int* lda, const lapack_int* ipiv, double* b, const lapack_int* ldb,
             lapack_int* info, fstrlen);
// Overwrites zgetrf_'s factor with the inverse. lwork counts complex elements, so work holds 2 *
// lwork doubles, and even a size query (lwork -1) needs room for one pair.
void zgetri_(const lapack_int* n, double* a, const lapack_int* lda, const lapack_int* ipiv,
             double* work, const lapack_int* lwork, lapack_int* info);

// ---- QR ----
void dgeqrf_(const lapack_int* m, const lapack_int* n, double* a, const lapack_int* lda,
             double* tau, double* work, const lapack_int* lwork, lapack_int* info);
// Applies Q from its k stored reflectors without forming it. For side "L" lwork must be at least
// n, the columns of c, hence the floor of R in qr_solve.
void dormqr_(const char* side, const char* trans, const lapack_int* m, const lapack_int* n,
             const lapack_int* k, const double* a, const lapack_int* lda, const double* tau,
             double* c, const lapack_int* ldc, double* work, const lapack_int* lwork,
             lapack_int* info, fstrlen, fstrlen);
// The explicit columns of Q replace the reflectors and also R above them, so R must be copied out
// first if it is still needed. Requires m >= n >= k.
void dorgqr_(const lapack_int* m, const lapack_int* n, const lapack_int* k, double* a,
             const lapack_int* lda, const double* tau, double* work, const lapack_int* lwork,
             lapack_int* info);
// Unlike dtrsm_, this tests the diagonal and returns a positive info on an exact zero, leaving b
// unsolved. Tiny entries pass, which is why qr_solve runs rankDeficient first.
void dtrtrs_(const char* uplo, const char* trans, const char* diag, const lapack_int* n,
             const lapack_int* nrhs, const double* a, const lapack_int* lda, double* b,
             const lapack_int* ldb, lapack_int* info, fstrlen, fstrlen, fstrlen);

// ---- singular values and least squares ----
void dgesvd_(const char* jobu, const char* jobvt, const lapack_int* m, const lapack_int* n,
             double* a, const lapack_int* lda, double* s, double* u, const lapack_int* ldu,
             double* vt, const lapack_int* ldvt, double* work, const lapack_int* lwork,
             lapack_int* info, fstrlen, fstrlen);
// Divide and conquer: far faster for the singular vectors of a large matrix, at the price of
// a workspace of about 4 min(m, n)^2 doubles and 8 min(m, n) integers.
void dgesdd_(const char* jobz, const lapack_int* m, const lapack_int* n, double* a,
             const lapack_int* lda, double* s, double* u, const lapack_int* ldu, double* vt,
             const lapack_int* ldvt, double* work, const lapack_int* lwork, lapack_int* iwork,
             lapack_int* info, fstrlen);
// b enters with m rows and leaves with n, so ldb must cover the larger: m = 2, n = 5 needs ldb 5.
// A is destroyed, and a negative rcond selects machine precision as the rank cutoff.
void dgelss_(const lapack_int* m, const lapack_int* n, const lapack_int* nrhs, double* a,
             const lapack_int* lda, double* b, const lapack_int* ldb, double* s,
             const double* rcond, lapack_int* rank, double* work, const lapack_int* lwork,
             lapack_int* info);

// ---- symmetric factorizations (Cholesky, Bunch-Kaufman LDL') ----
void dpotrf_(const char* uplo, const lapack_int* n, double* a, const lapack_int* lda,
             lapack_int* info, fstrlen);
// uplo must match the dpotrf_ call, since the other triangle was never overwritten with factor
// entries.
void dpotrs_(const char* uplo, const lapack_int* n, const lapack_int* nrhs, const double* a,
             const lapack_int* lda, double* b, const lapack_int* ldb, lapack_int* info, fstrlen);
// A pair of negative ipiv entries marks a 2 x 2 diagonal block, so these pivots cannot be decoded
// like those of dgetrf_.
void dsytrf_(const char* uplo, const lapack_int* n, double* a, const lapack_int* lda,
             lapack_int* ipiv, double* work, const lapack_int* lwork, lapack_int* info, fstrlen);
// Needs the uplo and ipiv of the dsytrf_ call unchanged, because they determine the block
// structure of D.
void dsytrs_(const char* uplo, const lapack_int* n, const lapack_int* nrhs, const double* a,
             const lapack_int* lda, const lapack_int* ipiv, double* b, const lapack_int* ldb,
             lapack_int* info, fstrlen);

// ---- eigenproblems; complex arrays are interleaved (re, im) pairs ----
void dgeev_(const char* jobvl, const char* jobvr, const lapack_int* n, double* a,
            const lapack_int* lda, double* wr, double* wi, double* vl, const lapack_int* ldvl,
            double* vr, const lapack_int* ldvr, double* work, const lapack_int* lwork,
            lapack_int* info, fstrlen, fstrlen);
// Eigenvalues come back in ascending order. With jobz "V" the eigenvectors replace a, one per
// column, so they are rows when the array is read row-major; with "N" the chosen triangle is still
// destroyed.
void dsyev_(const char* jobz, const char* uplo, const lapack_int* n, double* a,
            const lapack_int* lda, double* w, double* work, const lapack_int* lwork,
            lapack_int* info, fstrlen, fstrlen);
// Divide and conquer for the symmetric problem: a workspace of 1 + 6n + 2n^2 doubles and
// 3 + 5n integers.
void dsyevd_(const char* jobz, const char* uplo, const lapack_int* n, double* a,
             const lapack_int* lda, double* w, double* work, const lapack_int* lwork,
             lapack_int* iwork, const lapack_int* liwork, lapack_int* info, fstrlen, fstrlen);
// w holds n complex pairs, 2n doubles, where dgeev_ splits them into wr and wi; rwork also takes
// 2n doubles.
void zgeev_(const char* jobvl, const char* jobvr, const lapack_int* n, double* a,
            const lapack_int* lda, double* w, double* vl, const lapack_int* ldvl, double* vr,
            const lapack_int* ldvr, double* work, const lapack_int* lwork, double* rwork,
            lapack_int* info, fstrlen, fstrlen);
// Here w is n plain doubles, as Hermitian eigenvalues are real. A row-major Hermitian array read
// column-major is its conjugate: same eigenvalues, conjugated eigenvectors.
void zheev_(const char* jobz, const char* uplo, const lapack_int* n, double* a,
            const lapack_int* lda, double* w, double* work, const lapack_int* lwork,
            double* rwork, lapack_int* info, fstrlen, fstrlen);

// ---- band and tridiagonal ----
void dgttrf_(const lapack_int* n, double* dl, double* d, double* du, double* du2,
             lapack_int* ipiv, lapack_int* info);
// du2 is the second superdiagonal (n - 2 entries) that row interchanges fill in, so it must come
// from dgttrf_ along with the other arrays.
void dgttrs_(const char* trans, const lapack_int* n, const lapack_int* nrhs, const double* dl,
             const double* d, const double* du, const double* du2, const lapack_int* ipiv,
             double* b, const lapack_int* ldb, lapack_int* info, fstrlen);
// Interchanges widen U by kl diagonals, so ab needs kl spare rows on top: ldab >= 2 kl + ku + 1.
// With kl = 1 and ku = 2 that is 5, the diagonal sitting in row 4.
void dgbtrf_(const lapack_int* m, const lapack_int* n, const lapack_int* kl, const lapack_int* ku,
             double* ab, const lapack_int* ldab, lapack_int* ipiv, lapack_int* info);
// ku is still the bandwidth of the original matrix, not the widened one of U.
void dgbtrs_(const char* trans, const lapack_int* n, const lapack_int* kl, const lapack_int* ku,
             const lapack_int* nrhs, const double* ab, const lapack_int* ldab,
             const lapack_int* ipiv, double* b, const lapack_int* ldb, lapack_int* info, fstrlen);
// Overwrites d and e (n - 1 entries) with the LDL' factors; a positive info means the matrix is
// not positive definite.
void dpttrf_(const lapack_int* n, double* d, double* e, lapack_int* info);
// Cholesky needs no interchanges, so ldab of kd + 1 is enough; the diagonal lies in the last of
// those rows for uplo "U" and the first for "L".
void dpbtrf_(const char* uplo, const lapack_int* n, const lapack_int* kd, double* ab,
             const lapack_int* ldab, lapack_int* info, fstrlen);

}  // extern "C"
