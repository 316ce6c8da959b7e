// Cloning, copying and truth of values . Every copy is a new unlinked temporary;
// containers in a copy hold new links to their items.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct FuncRec;
struct PcNode;

// Deep copy by kind; values of the kinds that are never copied come back themselves.
Matrix* cloneMatrix(Matrix* value);
// The copy a holder takes of a shared value to change its own: as cloneMatrix, but a
// triangular or symmetric matrix stays of its kind, which decides what later stores do.
Matrix* cloneKeepingKind(Matrix* value);
// A dense real kind as a plain real matrix (a real scalar for one element).
Matrix* cloneRM(Matrix* value);
Matrix* cloneMpfMat(Matrix* value);
Matrix* cloneBigIntMat(Matrix* value);
// The buffer of the copy fits the text (ncols = len + 1).
Matrix* cloneStrMat(Matrix* value);
Matrix* cloneListMat(Matrix* value);
Matrix* cloneVListMat(Matrix* value);
Matrix* cloneSetMat(Matrix* value);
Matrix* cloneUfMat(Matrix* value);
Matrix* cloneBfMat(Matrix* value);
Matrix* cloneRM_rowreverse(Matrix* value);
// The n x n real identity (a real scalar 1 for n = 1).
Matrix* theEleMat(uint32_t n);
// Row pointers into the value's rdata (m_malloc'd, freed by the caller); null when ncols is 0.
double** get2Darray(Matrix* value);

// Block copies into a larger matrix: each row of src to the same row of dst from column 0.
Matrix* copyRealMat(Matrix* dst, Matrix* src);
Matrix* copyIM(Matrix* dst, Matrix* src);
Matrix* copyBM(Matrix* dst, Matrix* src);
Matrix* copyCompMat(Matrix* dst, Matrix* src);
// src's len doubles into dst's rdata from its start.
Matrix* mcCopyRealMat(Matrix* dst, Matrix* src);
Matrix* copy_rm_lower(Matrix* value);
Matrix* copy_rm_upper_to_lower(Matrix* value);
// In place: the upper triangle takes the transposed lower one; the strict lower becomes 0.
void lower_to_upper(Matrix* value);

// The truth of a value: 1 or 0.
int getMatLogVal(Matrix* value);
// 1 when every element of the real matrix equals its floor.
int isIntMat(Matrix* value);
// The negated value: in place when unlinked and of a kind negated in place, else a new value.
Matrix* negateMat(Matrix* value, PcNode* node);
