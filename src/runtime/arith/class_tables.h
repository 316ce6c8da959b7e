// The operator tables, indexed by the storage classes of the operands, and their entries.
#pragma once
#include "runtime/arith/operator_entries.h"  // the entries of these tables
#include "values/matrix.h"

struct PcNode;

using OprFunc = Value* (*)(Value* left, Value* right, PcNode* node);
using UnaryOprFunc = Value* (*)(Value* x, PcNode* node);

// Binary tables by oprCell (values/matrix.h); unary tables by l1type alone.

extern const OprFunc sumfun[25];
extern const OprFunc subfun[25];
extern const OprFunc mpyfun[25];
extern const OprFunc dvdfun[25];
extern const OprFunc bslfun[25];  // row: class of the right operand of a \ b; called (b, a)
extern const OprFunc powfun[25];
extern const OprFunc modfun[25];
extern const OprFunc dmufun[25];
extern const OprFunc ddvfun[25];
extern const OprFunc dpwfun[25];
extern const OprFunc qsumfun[25];
extern const OprFunc qsubfun[25];
extern const OprFunc qmpyfun[25];
extern const UnaryOprFunc negfun[5];
extern const UnaryOprFunc trsfun[5];
