// Constructors of the plain kinds; each returns an unlinked temporary.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct FuncRec;
struct Bfunc;

Matrix* allocRealMat_ini(uint32_t len, uint32_t nrows, uint32_t ncols);
Matrix* newZerosMat(uint32_t nrows, uint32_t ncols);
Matrix* RS_TO_RM(Matrix* scalar, Matrix* shape);
Matrix* RS_TO_RM_NEG(Matrix* scalar, Matrix* shape);
Matrix* allocCompMat(uint32_t len, uint32_t nrows, uint32_t ncols);
Matrix* newCompMat(Matrix* re, Matrix* im);
Matrix* newCompScalarMat(double re, double im);
Matrix* newStrMat(uint32_t size);
Matrix* newStrMatCopy(const char* s);
// A string of the n characters at p; a NUL among them ends its text, as it ends any.
Matrix* newStrMatOf(const char* p, size_t n);
Matrix* newListMat(uint32_t n);
Matrix* newVListMat(uint32_t n);
Matrix* newIntMat(uint32_t nrows, uint32_t ncols);
Matrix* newIntScalarMat(int32_t x);
Matrix* newByteMat(uint32_t nrows, uint32_t ncols);
Matrix* newByteScalarMat(uint8_t x);
Matrix* newBinaryMat(uint32_t nrows, uint32_t ncols);
Matrix* newBinaryScalarMat(uint8_t x);
Matrix* newRngMat(uint32_t nrows, uint32_t ncols, double start, double step);
Matrix* allocItvMat(uint32_t n);
Matrix* newItvMat(double lo, double hi, double loClosed, double hiClosed);
Matrix* allocMpfMat(uint32_t nrows, uint32_t ncols);
Matrix* allocEmptyMpfMat(uint32_t nrows, uint32_t ncols);
Matrix* allocBigIntMat(uint32_t nrows, uint32_t ncols);
Matrix* allocEmptyBigIntMat(uint32_t nrows, uint32_t ncols);
Matrix* newUpperMat(uint32_t n);
Matrix* newLowerMat(uint32_t n);
Matrix* newSymmMat(uint32_t n);
Matrix* newUfMat(FuncRec* f);
Matrix* newBfMat(Bfunc* f);
Matrix* newGvMat(uint32_t globalIndex);
Matrix* newIdentityMat(uint32_t n);
// A bare record of a kind whose payload is its own record: no rows, no elements.
Matrix* newBareOf(L2Type l2, void* payload, uint32_t ncols = 1);
// Copy of a dense real value as a plain real matrix (real scalar for one element); its body
// is with the other copies in values/clone.cpp.
Matrix* cloneRM(Matrix* m);
