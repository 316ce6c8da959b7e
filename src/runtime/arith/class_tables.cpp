// The operator tables, one routine per pair of storage classes, and the entry routines.
//
// Every cell is filled, so a table lookup never meets a hole.
#include "runtime/arith/class_tables.h"
#include "runtime/arith/numeric_kernels.h"
#include "runtime/arith/quotient_cells.h"
#include "runtime/arith/sum_product_cells.h"
#include "values/kinds.h"

// Rows: left class RS, RM, IS, IM, PF; columns the right class in the same order. The
// definitions are constexpr so that tables reusing cells of others are constant too.
constexpr OprFunc sumfun[25] = {ARITH_CLASS_CELLS(sumCell)};

constexpr OprFunc subfun[25] = {ARITH_CLASS_CELLS(subCell)};

constexpr OprFunc mpyfun[25] = {ARITH_CLASS_CELLS(mpyCell)};

constexpr OprFunc dvdfun[25] = {ARITH_CLASS_CELLS(dvdCell)};
constexpr OprFunc powfun[25] = {ARITH_CLASS_CELLS(powCell)};
constexpr OprFunc modfun[25] = {ARITH_CLASS_CELLS(modCell)};

// A scalar on either side makes .* the product.
constexpr OprFunc dmufun[25] = {
    mpyRS_RS, mpyRS_RM,               mpyRS_IS, mpyRS_IM,               mpyRS_PF,
    mpyRM_RS, dmuCell<L1_RM, L1_RM>, mpyRM_IS, dmuCell<L1_RM, L1_IM>, dmuCell<L1_RM, L1_PF>,
    mpyIS_RS, mpyIS_RM,               mpyIS_IS, mpyIS_IM,               mpyIS_PF,
    mpyIM_RS, dmuCell<L1_IM, L1_RM>, mpyIM_IS, dmuCell<L1_IM, L1_IM>, dmuCell<L1_IM, L1_PF>,
    mpyPF_RS, dmuCell<L1_PF, L1_RM>, mpyPF_IS, dmuCell<L1_PF, L1_IM>, dmuCell<L1_PF, L1_PF>,
};

// The scalar cells of ./, .^ and \ are those of / and ^.
constexpr OprFunc ddvfun[25] = {ARITH_CLASS_CELLS(ddvCell)};
constexpr OprFunc dpwfun[25] = {ARITH_CLASS_CELLS(dpwCell)};
// Row: class of b in a \ b, column: class of a.
constexpr OprFunc bslfun[25] = {ARITH_CLASS_CELLS(bslCell)};

constexpr OprFunc qsumfun[25] = {
    qsumRS_RS, qsumRS_RM, qsumRS_IS, sumRS_IM,  sumRS_PF,
    qsumRM_RS, qsumRM_RM, qsumRM_IS, qsumRM_IM, sumRM_PF,
    sumIS_RS,  sumIS_RM,  qsumIS_IS, qsumIS_IM, sumIS_PF,
    sumIM_RS,  sumIM_RM,  qsumIM_IS, qsumIM_IM, sumIM_PF,
    sumPF_RS,  sumPF_RM,  sumPF_IS,  sumPF_IM,  sumPF_PF,
};

constexpr OprFunc qsubfun[25] = {
    qsubRS_RS, qsubRS_RM, subRS_IS,  subRS_IM,  subRS_PF,
    qsubRM_RS, qsubRM_RM, subRM_IS,  subRM_IM,  subRM_PF,
    subIS_RS,  subIS_RM,  qsubIS_IS, subIS_IM,  subIS_PF,
    subIM_RS,  subIM_RM,  qsubIM_IS, qsubIM_IM, subIM_PF,
    subPF_RS,  subPF_RM,  subPF_IS,  subPF_IM,  subPF_PF,
};

constexpr OprFunc qmpyfun[25] = {
    qmpyRS_RS, qmpyRS_RM, mpyRS_IS,  mpyRS_IM, mpyRS_PF,
    qmpyRM_RS, qmpyRM_RM, mpyRM_IS,  mpyRM_IM, mpyRM_PF,
    mpyIS_RS,  mpyIS_RM,  qmpyIS_IS, mpyIS_IM, mpyIS_PF,
    mpyIM_RS,  mpyIM_RM,  qmpyIM_IS, mpyIM_IM, mpyIM_PF,
    mpyPF_RS,  mpyPF_RM,  mpyPF_IS,  mpyPF_IM, mpyPF_PF,
};

constexpr UnaryOprFunc negfun[5] = {negRS, negRM, negIS, negIM, negPF};
constexpr UnaryOprFunc trsfun[5] = {trsRS, trsRM, trsIS, trsIM, trsPF};

// The checked build's instrumentation keeps function addresses out of constant evaluation;
// the plain build, which every change also passes, does the check.
#ifndef VELMO_CHECKED_BLOCKS
static_assert(everyCellFilled(sumfun) && everyCellFilled(subfun) && everyCellFilled(mpyfun) &&
                  everyCellFilled(dvdfun) && everyCellFilled(powfun) && everyCellFilled(modfun) &&
                  everyCellFilled(dmufun) && everyCellFilled(ddvfun) && everyCellFilled(dpwfun) &&
                  everyCellFilled(bslfun) && everyCellFilled(qsumfun) &&
                  everyCellFilled(qsubfun) && everyCellFilled(qmpyfun) &&
                  everyCellFilled(negfun) && everyCellFilled(trsfun),
              "every operator table fills each of its cells");
#endif

Value* getMatSum(Value* a, Value* b, PcNode* n) { return sumfun[oprCell(a, b)](a, b, n); }
Value* getMatSub(Value* a, Value* b, PcNode* n) { return subfun[oprCell(a, b)](a, b, n); }
Value* getMatProduct(Value* a, Value* b, PcNode* n) { return mpyfun[oprCell(a, b)](a, b, n); }
Value* getMatSlash(Value* a, Value* b, PcNode* n) { return dvdfun[oprCell(a, b)](a, b, n); }
Value* getMatBsl(Value* a, Value* b, PcNode* n) { return bslfun[oprCell(b, a)](b, a, n); }
Value* getMatPow(Value* a, Value* b, PcNode* n) { return powfun[oprCell(a, b)](a, b, n); }
Value* getMatNeg(Value* x, PcNode* n) { return negfun[x->l1type](x, n); }
Value* getMatTrs(Value* x, PcNode* n) { return trsfun[x->l1type](x, n); }
