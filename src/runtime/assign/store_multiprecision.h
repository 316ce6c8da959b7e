// Indexed assignment into multiprecision and big-integer targets, by one index, two indices
// and paired indices.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// The target is an L2_MPF or L2_BIGINT value held in the slot; the value is converted to the
// target's kind (a conversion error for kinds that hold no numbers). Each assigned element is
// a copy written into the record the target owns for it, so no record is shared between
// values. Arguments and result as the other kernels of each statement form.
Value* refAsgnMP(Value* t, Value* index, uint32_t M, Value* v, Value** slot, PcNode* node);
Value* ref2AsgnMP(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                   Value** slot, PcNode* node);
Value* refMAsgnMP(Value* t, Value* rows, Value* cols, uint32_t R, uint32_t C, Value* v,
                   Value** slot, PcNode* node);

inline bool isMpTarget(const Value* t) { return t->l2type == L2_MPF || t->l2type == L2_BIGINT; }
