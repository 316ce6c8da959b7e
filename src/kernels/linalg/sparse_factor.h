// Sparse factorizations over CXSparse held with the matrix, and the sparse solves.
#pragma once
#include <cstdint>
#include <suitesparse/cs.h>
#include "values/matrix.h"

struct PcNode;

struct SupernodalFactor;
struct UmfFactor;

// The solves' own Cholesky factor is supernodal, and their LU factor (that lu holds too) is
// UMFPACK's; the factors handed out are CXSparse's.
enum : uint32_t { SPF_LU = 0, SPF_QR = 1, SPF_CHOL = 2, SPF_SUPERNODAL = 3, SPF_UMFPACK = 4 };

struct SparseFactor {
  uint32_t kind;      // SPF_LU, SPF_QR, SPF_CHOL, SPF_SUPERNODAL or SPF_UMFPACK
  uint32_t ordering;  // the ordering code given to the analysis (0 natural)
  uint32_t own;       // 1: made by a solve for itself (fill-reducing), not handed out as is
  uint32_t reserved;
  cs_dls* symbolic;
  cs_dln* numeric;
  SupernodalFactor* supernodal;  // SPF_SUPERNODAL only
  // SPF_UMFPACK only: the factor, and the pivot tolerance lu was given, with which the
  // factors handed out are made (in the ordering above).
  UmfFactor* umfpack;
  double tol;
};

void free_cs_fact(SparseFactor* f);

cs_dl* sparse_to_ccs(Value* s);

int lu_sparse(Value* s, int order, double tol);
// S X = B: a new value, or B itself when it is an unlinked temporary that takes the result.
Value* sp_solve(Value* rhs, Value* s, PcNode* node);
// det(S) of a square S: through a held LU or Cholesky factor, else one made and dropped; a
// singular S gives 0.
double sp_det(Value* s);
// The dense inverse of a square S, a column at a time through the factor solves hold; null
// when S cannot be factored (singular).
Value* sp_inverse(Value* s);
// X S = B through the transposes.
Value* dvdRM_SPARSE(Value* rhs, Value* s, PcNode* node);

Value* get_sparse_chol(Value* s, int order);
Value* get_sparse_lu(Value* s, int order, double tol);
int qr_sparse(Value* s, int order);
Value* get_sparse_qr(Value* s, int order);
