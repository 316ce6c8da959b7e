// Constructors of the plain kinds; each returns an unlinked temporary.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct FuncRec;
struct Bfunc;

Value* allocRealMat_ini(uint32_t len, uint32_t nrows, uint32_t ncols);
Value* newZerosMat(uint32_t nrows, uint32_t ncols);
Value* allocCompMat(uint32_t len, uint32_t nrows, uint32_t ncols);
Value* newCompMat(Value* re, Value* im);
Value* newCompScalarMat(double re, double im);
Value* newStrMat(uint32_t size);
Value* newStrMatCopy(const char* s);
// A string of the n characters at p; a NUL among them ends its text, as it ends any.
Value* newStrMatOf(const char* p, size_t n);
Value* newListMat(uint32_t n);
Value* newVListMat(uint32_t n);
Value* newIntMat(uint32_t nrows, uint32_t ncols);
Value* newIntScalarMat(int32_t x);
Value* newByteMat(uint32_t nrows, uint32_t ncols);
Value* newByteScalarMat(uint8_t x);
Value* newBinaryMat(uint32_t nrows, uint32_t ncols);
Value* newBinaryScalarMat(uint8_t x);
Value* newRngMat(uint32_t nrows, uint32_t ncols, double start, double step);
Value* allocItvMat(uint32_t n);
Value* newItvMat(double lo, double hi, double loClosed, double hiClosed);
Value* allocMpfMat(uint32_t nrows, uint32_t ncols);
Value* allocEmptyMpfMat(uint32_t nrows, uint32_t ncols);
Value* allocBigIntMat(uint32_t nrows, uint32_t ncols);
Value* allocEmptyBigIntMat(uint32_t nrows, uint32_t ncols);
Value* newUpperMat(uint32_t n);
Value* newLowerMat(uint32_t n);
Value* newSymmMat(uint32_t n);
Value* newUfMat(FuncRec* f);
Value* newBfMat(Bfunc* f);
Value* newGvMat(uint32_t globalIndex);
Value* newIdentityMat(uint32_t n);
// A bare record of a kind whose payload is its own record: no rows, no elements.
Value* newBareOf(L2Type l2, void* payload, uint32_t ncols = 1);
// Copy of a dense real value as a plain real matrix (real scalar for one element); its body
// is with the other copies in values/clone.cpp.
Value* cloneRM(Value* m);
