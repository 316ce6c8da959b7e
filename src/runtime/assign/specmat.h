// Stores into structured matrices (triangular, symmetric, band, sparse, processed) one element
// or one diagonal at a time, changing their kind where the store breaks their structure.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// Element (r, c), 0-based, of the matrix held in the slot receives x. A store that the kind's
// structure cannot hold turns it into a plain real matrix (grown when the position lies
// outside); caches made stale are dropped. The slot always holds the current target.
void ref2_asgn_specmat(Value** slot, uint32_t r, uint32_t c, double x, PcNode* node);

// Diagonal k (-(n-1) <= k <= n-1) of the square target in the slot, of a kind up to the
// processed one: every element x, or element i values[i]. Integer, byte and binary targets
// keep their kind; a range becomes a real matrix.
void diag_asgn_specmat_s(Value** slot, int k, double x);
void diag_asgn_specmat(Value** slot, int k, const double* values);
// Complex targets: real parts from re (or reList when given), imaginary parts likewise.
void diag_asgn_specmat_cplx(Value** slot, int k, double re, const double* reList, double im,
                            const double* imList);
