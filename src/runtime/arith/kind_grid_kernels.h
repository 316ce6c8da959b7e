// Kernels of the kind grids' cells (kind_grid.h) for the kinds past the numbers; each takes
// (left, right, node) in the order of its cell.
#pragma once
#include <cstdint>
#include "runtime/arith/kinds_past_numbers.h"

namespace arith {

// ---- complex values with a number of any class, or with each other ----
Value* sumCX_XX(Value* x, Value* y, PcNode* node);  // the complex side first
Value* subCX_XX(Value* x, Value* y, PcNode* node);
Value* subXX_CX(Value* y, Value* x, PcNode* node);
Value* mpyCX_XX(Value* x, Value* y, PcNode* node);
Value* mpyXX_CX(Value* y, Value* x, PcNode* node);
Value* sumCX_PF(Value* a, Value* b, PcNode* node);  // either side complex, the other numeric
Value* subCX_PF(Value* a, Value* b, PcNode* node);
Value* mpyCX_PF(Value* a, Value* b, PcNode* node);
Value* negCX(Value* x, PcNode* node);
Value* trsCX(Value* x, PcNode* node);

// ---- lists with the list on the other side ----
Value* sumXX_LS(Value* x, Value* b, PcNode* node);
Value* mpyXX_LSright(Value* x, Value* b, PcNode* node);  // items b[i] · x
Value* mpyLS_LSswap(Value* x, Value* y, PcNode* node);   // x * y as mpyLS_LS(y, x)

// ---- functions, objects, sets and hash tables on the left ----
Value* sumFN_XX(Value* f, Value* y, PcNode* node);
Value* subFN_XX(Value* f, Value* y, PcNode* node);
Value* subXX_FN(Value* y, Value* f, PcNode* node);
Value* applyFN(Value* f, Value* y, PcNode* node);
Value* negFN(Value* f, PcNode* node);
Value* memberOf(Value* set, Value* y, PcNode* node);
Value* universalMember(Value* set, Value* y, PcNode* node);
Value* hashLookup(Value* table, Value* key, PcNode* node);
Value* mpyREST_XX(Value* x, Value* y, PcNode* node);

// ---- strings with numbers ----
Value* sumTX_RS(Value* x, Value* s, PcNode* node);
Value* sumTX_RM(Value* x, Value* m, PcNode* node);
Value* sumTX_IS(Value* x, Value* n, PcNode* node);
Value* sumTX_IM(Value* x, Value* m, PcNode* node);
Value* subRS_TX(Value* s, Value* x, PcNode* node);
Value* subRM_TX(Value* m, Value* x, PcNode* node);
Value* subIScell_TX(Value* n, Value* x, PcNode* node);
Value* subTX_RS(Value* x, Value* s, PcNode* node);
Value* subTX_IS(Value* x, Value* n, PcNode* node);
Value* mpyTX_RS(Value* x, Value* s, PcNode* node);
Value* mpyTX_IS(Value* x, Value* n, PcNode* node);
Value* sumNUM_TX(Value* a, Value* b, PcNode* node);  // a number of the last class, a string
Value* subNUM_TX(Value* a, Value* b, PcNode* node);
Value* mpyNUM_TX(Value* a, Value* b, PcNode* node);
Value* sumTX_NUM(Value* a, Value* b, PcNode* node);
Value* subTX_NUM(Value* a, Value* b, PcNode* node);
Value* mpyTX_NUM(Value* a, Value* b, PcNode* node);

// ---- intervals ----
Value* sumITV_RS(Value* x, Value* s, PcNode* node);
Value* subRS_ITV(Value* s, Value* x, PcNode* node);
Value* subITV_RS(Value* x, Value* s, PcNode* node);
Value* mpyITV_RS(Value* x, Value* s, PcNode* node);
Value* sumITV_ITV(Value* a, Value* b, PcNode* node);
Value* subITV_ITV(Value* a, Value* b, PcNode* node);
Value* mpyITV_ITV(Value* a, Value* b, PcNode* node);
Value* dvdITV_ITV(Value* a, Value* b, PcNode* node);
Value* dvdITV_RS(Value* x, Value* s, PcNode* node);
Value* dvdRS_ITV(Value* s, Value* x, PcNode* node);
// x ^ e for a whole e >= 0, which the caller has checked.
Value* powITV(Value* x, double e);

// ---- multidimensional arrays ----
Value* sumMD_RS(Value* x, Value* s, PcNode* node);
Value* mpyMD_RS(Value* x, Value* s, PcNode* node);
Value* mpyMD_IS(Value* x, Value* n, PcNode* node);
Value* negMD(Value* x, PcNode* node);
Value* sumNUM1_MD(Value* a, Value* b, PcNode* node);  // a one-element number, an array
Value* mpyNUM1_MD(Value* a, Value* b, PcNode* node);
Value* sumMD_NUM1(Value* a, Value* b, PcNode* node);
Value* mpyMD_NUM1(Value* a, Value* b, PcNode* node);
Value* sumCS_MD(Value* a, Value* b, PcNode* node);    // a complex scalar, an array
Value* subCS_MD(Value* a, Value* b, PcNode* node);
Value* sumMD_CS(Value* a, Value* b, PcNode* node);
Value* subMD_CS(Value* a, Value* b, PcNode* node);
Value* mpyCSany_MD(Value* a, Value* b, PcNode* node);
Value* mpyMD_CS(Value* a, Value* b, PcNode* node);
Value* sumMD_MD(Value* a, Value* b, PcNode* node);
Value* subMD_MD(Value* a, Value* b, PcNode* node);
Value* ddvMD_MD(Value* a, Value* b, PcNode* node);
Value* dmuMD_MD(Value* a, Value* b, PcNode* node);
Value* dvdMD_RS(Value* x, Value* s, PcNode* node);
Value* dvdRS_MD(Value* s, Value* x, PcNode* node);
Value* dvdMD_CS(Value* x, Value* c, PcNode* node);
Value* modMD_RS(Value* x, Value* s, PcNode* node);
Value* dpwMD_RS(Value* x, Value* s, PcNode* node);
Value* dpwRS_MD(Value* s, Value* x, PcNode* node);
Value* dpwMD_CS(Value* x, Value* c, PcNode* node);
Value* dpwMD_MD(Value* x, Value* y, PcNode* node);

}  // namespace arith
