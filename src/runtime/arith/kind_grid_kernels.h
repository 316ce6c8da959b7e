// Kernels of the kind grids' cells (kind_grid.h) for the kinds past the numbers; each takes
// (left, right, node) in the order of its cell.
#pragma once
#include <cstdint>
#include "runtime/arith/kinds_past_numbers.h"

namespace arith {

// ---- complex values with a number of any class, or with each other ----
Matrix* sumCX_XX(Matrix* x, Matrix* y, PcNode* node);  // the complex side first
Matrix* subCX_XX(Matrix* x, Matrix* y, PcNode* node);
Matrix* subXX_CX(Matrix* y, Matrix* x, PcNode* node);
Matrix* mpyCX_XX(Matrix* x, Matrix* y, PcNode* node);
Matrix* mpyXX_CX(Matrix* y, Matrix* x, PcNode* node);
Matrix* sumCX_PF(Matrix* a, Matrix* b, PcNode* node);  // either side complex, the other numeric
Matrix* subCX_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyCX_PF(Matrix* a, Matrix* b, PcNode* node);
Matrix* negCX(Matrix* x, PcNode* node);
Matrix* trsCX(Matrix* x, PcNode* node);

// ---- lists with the list on the other side ----
Matrix* sumXX_LS(Matrix* x, Matrix* b, PcNode* node);
Matrix* mpyXX_LSright(Matrix* x, Matrix* b, PcNode* node);  // items b[i] · x
Matrix* mpyLS_LSswap(Matrix* x, Matrix* y, PcNode* node);   // x * y as mpyLS_LS(y, x)

// ---- functions, objects, sets and hash tables on the left ----
Matrix* sumFN_XX(Matrix* f, Matrix* y, PcNode* node);
Matrix* subFN_XX(Matrix* f, Matrix* y, PcNode* node);
Matrix* subXX_FN(Matrix* y, Matrix* f, PcNode* node);
Matrix* applyFN(Matrix* f, Matrix* y, PcNode* node);
Matrix* negFN(Matrix* f, PcNode* node);
Matrix* memberOf(Matrix* set, Matrix* y, PcNode* node);
Matrix* universalMember(Matrix* set, Matrix* y, PcNode* node);
Matrix* hashLookup(Matrix* table, Matrix* key, PcNode* node);
Matrix* mpyREST_XX(Matrix* x, Matrix* y, PcNode* node);

// ---- strings with numbers ----
Matrix* sumTX_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* sumTX_RM(Matrix* x, Matrix* m, PcNode* node);
Matrix* sumTX_IS(Matrix* x, Matrix* n, PcNode* node);
Matrix* sumTX_IM(Matrix* x, Matrix* m, PcNode* node);
Matrix* subRS_TX(Matrix* s, Matrix* x, PcNode* node);
Matrix* subRM_TX(Matrix* m, Matrix* x, PcNode* node);
Matrix* subIScell_TX(Matrix* n, Matrix* x, PcNode* node);
Matrix* subTX_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* subTX_IS(Matrix* x, Matrix* n, PcNode* node);
Matrix* mpyTX_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* mpyTX_IS(Matrix* x, Matrix* n, PcNode* node);
Matrix* sumNUM_TX(Matrix* a, Matrix* b, PcNode* node);  // a number of the last class, a string
Matrix* subNUM_TX(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyNUM_TX(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumTX_NUM(Matrix* a, Matrix* b, PcNode* node);
Matrix* subTX_NUM(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyTX_NUM(Matrix* a, Matrix* b, PcNode* node);

// ---- intervals ----
Matrix* sumITV_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* subRS_ITV(Matrix* s, Matrix* x, PcNode* node);
Matrix* subITV_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* mpyITV_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* sumITV_ITV(Matrix* a, Matrix* b, PcNode* node);
Matrix* subITV_ITV(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyITV_ITV(Matrix* a, Matrix* b, PcNode* node);
Matrix* dvdITV_ITV(Matrix* a, Matrix* b, PcNode* node);
Matrix* dvdITV_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* dvdRS_ITV(Matrix* s, Matrix* x, PcNode* node);
// x ^ e for a whole e >= 0, which the caller has checked.
Matrix* powITV(Matrix* x, double e);

// ---- multidimensional arrays ----
Matrix* sumMD_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* mpyMD_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* mpyMD_IS(Matrix* x, Matrix* n, PcNode* node);
Matrix* negMD(Matrix* x, PcNode* node);
Matrix* sumNUM1_MD(Matrix* a, Matrix* b, PcNode* node);  // a one-element number, an array
Matrix* mpyNUM1_MD(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumMD_NUM1(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyMD_NUM1(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumCS_MD(Matrix* a, Matrix* b, PcNode* node);    // a complex scalar, an array
Matrix* subCS_MD(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumMD_CS(Matrix* a, Matrix* b, PcNode* node);
Matrix* subMD_CS(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyCSany_MD(Matrix* a, Matrix* b, PcNode* node);
Matrix* mpyMD_CS(Matrix* a, Matrix* b, PcNode* node);
Matrix* sumMD_MD(Matrix* a, Matrix* b, PcNode* node);
Matrix* subMD_MD(Matrix* a, Matrix* b, PcNode* node);
Matrix* ddvMD_MD(Matrix* a, Matrix* b, PcNode* node);
Matrix* dmuMD_MD(Matrix* a, Matrix* b, PcNode* node);
Matrix* dvdMD_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* dvdRS_MD(Matrix* s, Matrix* x, PcNode* node);
Matrix* dvdMD_CS(Matrix* x, Matrix* c, PcNode* node);
Matrix* modMD_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* dpwMD_RS(Matrix* x, Matrix* s, PcNode* node);
Matrix* dpwRS_MD(Matrix* s, Matrix* x, PcNode* node);
Matrix* dpwMD_CS(Matrix* x, Matrix* c, PcNode* node);
Matrix* dpwMD_MD(Matrix* x, Matrix* y, PcNode* node);

}  // namespace arith
