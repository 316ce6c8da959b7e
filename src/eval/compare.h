// The order tables over pairs of storage classes: less-than and less-or-equal. Equality is in
// values/equality.h; > and >= are these tables with the operands exchanged, != the negated
// equality.
#pragma once
#include "values/equality.h"

struct PcNode;

// Cell l1type(a) * 5 + l1type(b); 1 when the order holds between a and b. Kernels read their
// operands only. Two matrices of different shapes under an order raise " sizes don't match"
// with the node; every other pair that cannot be ordered gives 0.
using OrdKernel = int (*)(Matrix* a, Matrix* b, PcNode* node);
extern const OrdKernel lesfun[25];
extern const OrdKernel leqfun[25];

int lesRS_RS(Matrix* a, Matrix* b, PcNode* node);
int lesRS_RM(Matrix* a, Matrix* b, PcNode* node);
int lesRS_IS(Matrix* a, Matrix* b, PcNode* node);
int lesRS_IM(Matrix* a, Matrix* b, PcNode* node);
int lesRS_PF(Matrix* a, Matrix* b, PcNode* node);
int lesRM_RS(Matrix* a, Matrix* b, PcNode* node);
int lesRM_RM(Matrix* a, Matrix* b, PcNode* node);
int lesRM_IS(Matrix* a, Matrix* b, PcNode* node);
int lesRM_IM(Matrix* a, Matrix* b, PcNode* node);
int lesRM_PF(Matrix* a, Matrix* b, PcNode* node);
int lesIS_RS(Matrix* a, Matrix* b, PcNode* node);
int lesIS_RM(Matrix* a, Matrix* b, PcNode* node);
int lesIS_IS(Matrix* a, Matrix* b, PcNode* node);
int lesIS_IM(Matrix* a, Matrix* b, PcNode* node);
int lesIS_PF(Matrix* a, Matrix* b, PcNode* node);
int lesIM_RS(Matrix* a, Matrix* b, PcNode* node);
int lesIM_RM(Matrix* a, Matrix* b, PcNode* node);
int lesIM_IS(Matrix* a, Matrix* b, PcNode* node);
int lesIM_IM(Matrix* a, Matrix* b, PcNode* node);
int lesIM_PF(Matrix* a, Matrix* b, PcNode* node);
int lesPF_RS(Matrix* a, Matrix* b, PcNode* node);
int lesPF_RM(Matrix* a, Matrix* b, PcNode* node);
int lesPF_IS(Matrix* a, Matrix* b, PcNode* node);
int lesPF_IM(Matrix* a, Matrix* b, PcNode* node);
int lesPF_PF(Matrix* a, Matrix* b, PcNode* node);
int leqRS_RS(Matrix* a, Matrix* b, PcNode* node);
int leqRS_RM(Matrix* a, Matrix* b, PcNode* node);
int leqRS_IS(Matrix* a, Matrix* b, PcNode* node);
int leqRS_IM(Matrix* a, Matrix* b, PcNode* node);
int leqRS_PF(Matrix* a, Matrix* b, PcNode* node);
int leqRM_RS(Matrix* a, Matrix* b, PcNode* node);
int leqRM_RM(Matrix* a, Matrix* b, PcNode* node);
int leqRM_IS(Matrix* a, Matrix* b, PcNode* node);
int leqRM_IM(Matrix* a, Matrix* b, PcNode* node);
int leqRM_PF(Matrix* a, Matrix* b, PcNode* node);
int leqIS_RS(Matrix* a, Matrix* b, PcNode* node);
int leqIS_RM(Matrix* a, Matrix* b, PcNode* node);
int leqIS_IS(Matrix* a, Matrix* b, PcNode* node);
int leqIS_IM(Matrix* a, Matrix* b, PcNode* node);
int leqIS_PF(Matrix* a, Matrix* b, PcNode* node);
int leqIM_RS(Matrix* a, Matrix* b, PcNode* node);
int leqIM_RM(Matrix* a, Matrix* b, PcNode* node);
int leqIM_IS(Matrix* a, Matrix* b, PcNode* node);
int leqIM_IM(Matrix* a, Matrix* b, PcNode* node);
int leqIM_PF(Matrix* a, Matrix* b, PcNode* node);
int leqPF_RS(Matrix* a, Matrix* b, PcNode* node);
int leqPF_RM(Matrix* a, Matrix* b, PcNode* node);
int leqPF_IS(Matrix* a, Matrix* b, PcNode* node);
int leqPF_IM(Matrix* a, Matrix* b, PcNode* node);
int leqPF_PF(Matrix* a, Matrix* b, PcNode* node);
