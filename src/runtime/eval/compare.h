// The order tables over pairs of storage classes: less-than and less-or-equal. Equality is in
// values/equality.h; > and >= are these tables with the operands exchanged, != the negated
// equality.
#pragma once
#include "values/equality.h"

struct PcNode;

// Cell l1type(a) * 5 + l1type(b); 1 when the order holds between a and b. Kernels read their
// operands only. Two matrices of different shapes under an order raise " sizes don't match"
// with the node; every other pair that cannot be ordered gives 0.
using OrdKernel = int (*)(Value* a, Value* b, PcNode* node);
extern const OrdKernel lesfun[25];
extern const OrdKernel leqfun[25];

int lesRS_RS(Value* a, Value* b, PcNode* node);
int lesRS_RM(Value* a, Value* b, PcNode* node);
int lesRS_IS(Value* a, Value* b, PcNode* node);
int lesRS_IM(Value* a, Value* b, PcNode* node);
int lesRS_PF(Value* a, Value* b, PcNode* node);
int lesRM_RS(Value* a, Value* b, PcNode* node);
int lesRM_RM(Value* a, Value* b, PcNode* node);
int lesRM_IS(Value* a, Value* b, PcNode* node);
int lesRM_IM(Value* a, Value* b, PcNode* node);
int lesRM_PF(Value* a, Value* b, PcNode* node);
int lesIS_RS(Value* a, Value* b, PcNode* node);
int lesIS_RM(Value* a, Value* b, PcNode* node);
int lesIS_IS(Value* a, Value* b, PcNode* node);
int lesIS_IM(Value* a, Value* b, PcNode* node);
int lesIS_PF(Value* a, Value* b, PcNode* node);
int lesIM_RS(Value* a, Value* b, PcNode* node);
int lesIM_RM(Value* a, Value* b, PcNode* node);
int lesIM_IS(Value* a, Value* b, PcNode* node);
int lesIM_IM(Value* a, Value* b, PcNode* node);
int lesIM_PF(Value* a, Value* b, PcNode* node);
int lesPF_RS(Value* a, Value* b, PcNode* node);
int lesPF_RM(Value* a, Value* b, PcNode* node);
int lesPF_IS(Value* a, Value* b, PcNode* node);
int lesPF_IM(Value* a, Value* b, PcNode* node);
int lesPF_PF(Value* a, Value* b, PcNode* node);
int leqRS_RS(Value* a, Value* b, PcNode* node);
int leqRS_RM(Value* a, Value* b, PcNode* node);
int leqRS_IS(Value* a, Value* b, PcNode* node);
int leqRS_IM(Value* a, Value* b, PcNode* node);
int leqRS_PF(Value* a, Value* b, PcNode* node);
int leqRM_RS(Value* a, Value* b, PcNode* node);
int leqRM_RM(Value* a, Value* b, PcNode* node);
int leqRM_IS(Value* a, Value* b, PcNode* node);
int leqRM_IM(Value* a, Value* b, PcNode* node);
int leqRM_PF(Value* a, Value* b, PcNode* node);
int leqIS_RS(Value* a, Value* b, PcNode* node);
int leqIS_RM(Value* a, Value* b, PcNode* node);
int leqIS_IS(Value* a, Value* b, PcNode* node);
int leqIS_IM(Value* a, Value* b, PcNode* node);
int leqIS_PF(Value* a, Value* b, PcNode* node);
int leqIM_RS(Value* a, Value* b, PcNode* node);
int leqIM_RM(Value* a, Value* b, PcNode* node);
int leqIM_IS(Value* a, Value* b, PcNode* node);
int leqIM_IM(Value* a, Value* b, PcNode* node);
int leqIM_PF(Value* a, Value* b, PcNode* node);
int leqPF_RS(Value* a, Value* b, PcNode* node);
int leqPF_RM(Value* a, Value* b, PcNode* node);
int leqPF_IS(Value* a, Value* b, PcNode* node);
int leqPF_IM(Value* a, Value* b, PcNode* node);
int leqPF_PF(Value* a, Value* b, PcNode* node);
