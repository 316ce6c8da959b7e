// Operators on multiprecision floats and big integers: the kernels, and the one entry that the
// operator cells of the last storage class ask first.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// The operators that have multiprecision and big-integer kernels.
enum class MpOp : uint8_t { Sum, Sub, Mpy, Dvd, Bsl, Mod, Dmu, Ddv, Pow, Dpw };

// The result of op on (left, right) when one side is a multiprecision value and the other a
// number, or a big integer meets a big integer, integer, byte or binary value; null for every
// other pair, which the calling cell handles itself. Bsl is called as the \ cells are:
// (dividend, divisor). Operands are never changed, linked or released.
Matrix* mpOperator(MpOp op, Matrix* left, Matrix* right, PcNode* node);

// Both operands multiprecision (L2_MPF); a one-element side broadcasts where the operator
// allows it. Every result is a new unlinked value at the current precision.
Matrix* sumMPF_MPF(Matrix* a, Matrix* b, PcNode* node);
Matrix* subMPF_MPF(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyMPF_MPF(Matrix* a, Matrix* b, PcNode* node);
Matrix* dvdMPF_MPF(Matrix* a, Matrix* b, PcNode* node);
// The solution X of A X = B, called (B, A).
Matrix* bslMPF_MPF(Matrix* b, Matrix* a, PcNode* node);
Matrix* dmuMPF_MPF(Matrix* a, Matrix* b, PcNode* node);
Matrix* ddvMPF_MPF(Matrix* a, Matrix* b, PcNode* node);
Matrix* modMPF_MPF(Matrix* a, Matrix* b, PcNode* node);
Matrix* dpwMPF_MPF(Matrix* a, Matrix* b, PcNode* node);
Matrix* negMPF(Matrix* x, PcNode* node);
Matrix* trsMPF(Matrix* x);

// Both operands big integers (L2_BIGINT); exact. A zero divisor is an error.
Matrix* sumBIGINT_BIGINT(Matrix* a, Matrix* b, PcNode* node);
Matrix* subBIGINT_BIGINT(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyBIGINT_BIGINT(Matrix* a, Matrix* b, PcNode* node);
// Truncating quotients; two matrices solve X b = a as multiprecision floats.
Matrix* dvdBIGINT_BIGINT(Matrix* a, Matrix* b, PcNode* node);
Matrix* dmuBIGINT_BIGINT(Matrix* a, Matrix* b, PcNode* node);
Matrix* ddvBIGINT_BIGINT(Matrix* a, Matrix* b, PcNode* node);
// The remainder with the sign of the dividend, as for the other kinds.
Matrix* modBIGINT_BIGINT(Matrix* a, Matrix* b, PcNode* node);
Matrix* negBINT(Matrix* x, PcNode* node);
Matrix* trsBINT(Matrix* x);
