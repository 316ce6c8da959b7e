// Raisers of the run-time errors that the operator kernels report; none returns.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Operation codes that kernels pass to the raisers: they name the operator (the node's
// opcode when there is one).
enum OprCode : int {
  OPR_SUM = 62, OPR_SUB = 63, OPR_MPY = 64, OPR_BSL = 65, OPR_MOD = 66, OPR_DVD = 67,
  OPR_DMU = 68, OPR_DDV = 69, OPR_POW = 70, OPR_DPW = 71, OPR_NEG = 72, OPR_TRS = 113
};

[[noreturn]] void error_size_nomatch(PcNode* node, Matrix* left, Matrix* right, int code);
[[noreturn]] void error_undef_opr2(PcNode* node, Matrix* left, Matrix* right, int code);
[[noreturn]] void error_undef_opr(PcNode* node, Matrix* value, int code);
[[noreturn]] void error_divide_by_zero(PcNode* node);

// Printable name of an operator code, as the undefined-operation message shows it.
const char* oprCodeName(int code);
