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
Value* mpOperator(MpOp op, Value* left, Value* right, PcNode* node);

// Both operands multiprecision (L2_MPF); a one-element side broadcasts where the operator
// allows it. Every result is a new unlinked value at the current precision.
Value* sumMPF_MPF(Value* a, Value* b, PcNode* node);
Value* subMPF_MPF(Value* a, Value* b, PcNode* node);
Value* mpyMPF_MPF(Value* a, Value* b, PcNode* node);
Value* dvdMPF_MPF(Value* a, Value* b, PcNode* node);
// The solution X of A X = B, called (B, A).
Value* bslMPF_MPF(Value* b, Value* a, PcNode* node);
Value* dmuMPF_MPF(Value* a, Value* b, PcNode* node);
Value* ddvMPF_MPF(Value* a, Value* b, PcNode* node);
Value* modMPF_MPF(Value* a, Value* b, PcNode* node);
Value* dpwMPF_MPF(Value* a, Value* b, PcNode* node);
Value* negMPF(Value* x, PcNode* node);
Value* trsMPF(Value* x);

// Both operands big integers (L2_BIGINT); exact. A zero divisor is an error.
Value* sumBIGINT_BIGINT(Value* a, Value* b, PcNode* node);
Value* subBIGINT_BIGINT(Value* a, Value* b, PcNode* node);
Value* mpyBIGINT_BIGINT(Value* a, Value* b, PcNode* node);
// Truncating quotients; two matrices solve X b = a as multiprecision floats.
Value* dvdBIGINT_BIGINT(Value* a, Value* b, PcNode* node);
Value* dmuBIGINT_BIGINT(Value* a, Value* b, PcNode* node);
Value* ddvBIGINT_BIGINT(Value* a, Value* b, PcNode* node);
// The remainder with the sign of the dividend, as for the other kinds.
Value* modBIGINT_BIGINT(Value* a, Value* b, PcNode* node);
Value* negBINT(Value* x, PcNode* node);
Value* trsBINT(Value* x);
