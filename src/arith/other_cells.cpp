// The cells of +, - and * and of the unary operators for the kinds past the numbers: one
// table by kind for a value of the last class beside a number of another class, one by
// kind-pair code for two values of the last class. An empty cell is an undefined operation.
#include <array>
#include <initializer_list>
#include "arith/elementwise.h"
#include "arith/kindpair.h"
#include "arith/other_kernels.h"

using namespace arith;

namespace {

using KindBits = uint64_t;

consteval KindBits kinds(std::initializer_list<L2Type> list) {
  KindBits s = 0;
  for (L2Type k : list) s |= KindBits(1) << k;
  return s;
}

constexpr KindBits CX = kinds({L2_COMPLEX_SCALAR, L2_COMPLEX_MATRIX}),
                   LIST = kinds({L2_LIST, L2_VLIST}), FN = kinds({L2_UFUNC, L2_BFUNC}),
                   OBJ = kinds({L2_OBJECT}), MD = kinds({L2_RMDM, L2_CMDM}),
                   TX = kinds({L2_STRING}), ITV = kinds({L2_INTERVAL}),
                   SETS = kinds({L2_FINITE_SET, L2_CLASS, L2_COND_CLASS}),
                   UNIVERSAL = kinds({L2_SET}), HASH = kinds({L2_HASH});

struct KindCellRule {
  KindBits kinds;
  OtherCell cell;
  OprFunc kernel;
};

// With a number on the other side. The number stands where the cell's name puts it; a list,
// function, object, set or hash table acts on it as each operator's rules for that kind tell.
constexpr KindCellRule kKindCellRules[] = {
    {CX, SUM_PF_RS, sumCX_XX}, {CX, SUM_PF_RM, sumCX_XX}, {CX, SUM_PF_IS, sumCX_XX}, {CX, SUM_PF_IM, sumCX_XX},
    {CX, SUB_RS_PF, subXX_CX}, {CX, SUB_RM_PF, subXX_CX}, {CX, SUB_IS_PF, subXX_CX}, {CX, SUB_IM_PF, subXX_CX},
    {CX, SUB_PF_RS, subCX_XX}, {CX, SUB_PF_RM, subCX_XX}, {CX, SUB_PF_IS, subCX_XX}, {CX, SUB_PF_IM, subCX_XX},
    {CX, MPY_PF_RS, mpyCX_XX}, {CX, MPY_PF_RM, mpyCX_XX}, {CX, MPY_PF_IS, mpyCX_XX}, {CX, MPY_PF_IM, mpyCX_XX},
    {CX, MPY_RM_PF, mpyXX_CX}, {CX, MPY_IM_PF, mpyXX_CX},

    {LIST, SUM_PF_RS, sumLS_XX}, {LIST, SUM_PF_RM, sumLS_XX}, {LIST, SUM_PF_IS, sumLS_XX}, {LIST, SUM_PF_IM, sumLS_XX},
    {LIST, SUB_RS_PF, subXX_LS}, {LIST, SUB_RM_PF, subXX_LS}, {LIST, SUB_IS_PF, subXX_LS}, {LIST, SUB_IM_PF, subXX_LS},
    {LIST, SUB_PF_RS, subLS_XX}, {LIST, SUB_PF_RM, subLS_XX}, {LIST, SUB_PF_IS, subLS_XX}, {LIST, SUB_PF_IM, subLS_XX},
    {LIST, MPY_PF_RS, mpyLS_XX}, {LIST, MPY_PF_RM, mpyLS_XX}, {LIST, MPY_PF_IS, mpyLS_XX}, {LIST, MPY_PF_IM, mpyLS_XX},
    {LIST, MPY_RM_PF, mpyXX_LS}, {LIST, MPY_IM_PF, mpyXX_LS},

    {FN, SUM_PF_RS, sumFN_XX}, {FN, SUM_PF_RM, sumFN_XX}, {FN, SUM_PF_IS, sumFN_XX}, {FN, SUM_PF_IM, sumFN_XX},
    {FN, SUB_RS_PF, subXX_FN}, {FN, SUB_RM_PF, subXX_FN}, {FN, SUB_IS_PF, subXX_FN}, {FN, SUB_IM_PF, subXX_FN},
    {FN, SUB_PF_RS, subFN_XX}, {FN, SUB_PF_RM, subFN_XX}, {FN, SUB_PF_IS, subFN_XX}, {FN, SUB_PF_IM, subFN_XX},
    {FN, MPY_PF_RS, applyFN}, {FN, MPY_PF_RM, applyFN}, {FN, MPY_PF_IS, applyFN}, {FN, MPY_PF_IM, applyFN},

    // An object on either side of + is the receiver of its "_sum"; - and * take it on the left.
    {OBJ, SUM_PF_RS, sumOBJ_XX}, {OBJ, SUM_PF_RM, sumOBJ_XX}, {OBJ, SUM_PF_IS, sumOBJ_XX}, {OBJ, SUM_PF_IM, sumOBJ_XX},
    {OBJ, SUB_PF_RS, subOBJ_XX}, {OBJ, SUB_PF_RM, subOBJ_XX}, {OBJ, SUB_PF_IS, subOBJ_XX}, {OBJ, SUB_PF_IM, subOBJ_XX},
    {OBJ, MPY_PF_RS, mpyOBJ_XX}, {OBJ, MPY_PF_RM, mpyOBJ_XX}, {OBJ, MPY_PF_IS, mpyOBJ_XX}, {OBJ, MPY_PF_IM, mpyOBJ_XX},

    // An array with a real matrix is left undefined, as it is with an integer matrix.
    {MD, SUM_PF_RS, sumMD_RS}, {MD, MPY_PF_RS, mpyMD_RS}, {MD, MPY_PF_IS, mpyMD_IS},

    {TX, SUM_PF_RS, sumTX_RS}, {TX, SUM_PF_RM, sumTX_RM}, {TX, SUM_PF_IS, sumTX_IS}, {TX, SUM_PF_IM, sumTX_IM},
    {TX, SUB_RS_PF, subRS_TX}, {TX, SUB_RM_PF, subRM_TX}, {TX, SUB_IS_PF, subIScell_TX}, {TX, SUB_IM_PF, subIM_TX},
    {TX, SUB_PF_RS, subTX_RS}, {TX, SUB_PF_IS, subTX_IS},
    {TX, MPY_PF_RS, mpyTX_RS}, {TX, MPY_PF_IS, mpyTX_IS},

    {ITV, SUM_PF_RS, sumITV_RS}, {ITV, SUB_RS_PF, subRS_ITV}, {ITV, SUB_PF_RS, subITV_RS}, {ITV, MPY_PF_RS, mpyITV_RS},

    {SETS, MPY_PF_RS, memberOf}, {SETS, MPY_PF_RM, memberOf}, {SETS, MPY_PF_IS, memberOf}, {SETS, MPY_PF_IM, memberOf},
    {UNIVERSAL, MPY_PF_RS, universalMember}, {UNIVERSAL, MPY_PF_RM, universalMember},
    {UNIVERSAL, MPY_PF_IS, universalMember}, {UNIVERSAL, MPY_PF_IM, universalMember},
    {HASH, MPY_PF_RS, hashLookup}, {HASH, MPY_PF_RM, hashLookup}, {HASH, MPY_PF_IS, hashLookup}, {HASH, MPY_PF_IM, hashLookup},
};

using KindCells = std::array<std::array<OprFunc, OTHER_CELL_COUNT>, L2_KIND_COUNT>;

consteval KindCells buildKindCells() {
  KindCells t{};
  for (const KindCellRule& r : kKindCellRules)
    for (unsigned k = 0; k < L2_KIND_COUNT; ++k)
      if (r.kinds >> k & 1) {
        if (t[k][r.cell]) throw "a kind has two kernels in one cell";
        t[k][r.cell] = r.kernel;
      }
  return t;
}

constexpr KindCells kOtherKindCells = buildKindCells();

// The codes of a rule, copied out of their list; -1 past the last one.
struct Codes {
  std::array<int, 8> v{};
  constexpr Codes(std::initializer_list<int> list) {
    v.fill(-1);
    size_t i = 0;
    for (int c : list) v[i++] = c;
  }
};
struct PairRule {
  Codes codes;
  OprFunc sum, sub, mpy;
};

// Two values of the last class, by kind-pair code.
constexpr int kPairCodes = KP_NONE + 1;
struct PairCells {
  OprFunc sum, sub, mpy;
};
using PairTable = std::array<PairCells, kPairCodes>;

consteval PairTable buildPairCells() {
  const PairRule rules[] = {
      {{KP_NUM_RMDM, KP_NUM_CMDM}, sumNUM1_MD, nullptr, mpyNUM1_MD},
      {{KP_RMDM_NUM, KP_CMDM_NUM}, sumMD_NUM1, nullptr, mpyMD_NUM1},
      {{KP_NUM_CS, KP_NUM_CM, KP_CS_NUM, KP_CS_CS, KP_CS_CM, KP_CM_NUM, KP_CM_CS, KP_CM_CM}, sumCX_PF, subCX_PF, mpyCX_PF},
      {{KP_ANY_LIST}, sumXX_LS, subXX_LS, mpyXX_LSright},
      {{KP_UF_LIST, KP_BF_LIST}, sumXX_LS, subXX_LS, applyFN},
      {{KP_LIST_ANY}, sumLS_XX, subLS_XX, mpyLS_XX},
      {{KP_LIST_LIST}, sumLS_LS, subLS_LS, mpyLS_LSswap},
      {{KP_UF_ANY, KP_BF_ANY}, sumFN_XX, subFN_XX, applyFN},
      {{KP_ANY_FUNC}, sumFN_XX, subFN_XX, nullptr},
      {{KP_OBJ_ANY}, sumOBJ_XX, subOBJ_XX, mpyOBJ_XX},
      {{KP_CS_RMDM, KP_CS_CMDM}, sumCS_MD, subCS_MD, mpyCSany_MD},
      {{KP_RMDM_CS, KP_CMDM_CS}, sumMD_CS, subMD_CS, mpyMD_CS},
      {{KP_RMDM_RMDM, KP_RMDM_CMDM, KP_CMDM_RMDM, KP_CMDM_CMDM}, sumMD_MD, subMD_MD, nullptr},
      {{KP_NUM_TX, KP_BYTES_TX}, sumNUM_TX, subNUM_TX, mpyNUM_TX},
      {{KP_TX_NUM}, sumTX_NUM, subTX_NUM, mpyTX_NUM},
      {{KP_TX_TX}, sumTX_TX, subTX_TX, mpyTX_TX},
      {{KP_ITV_ITV}, sumITV_ITV, subITV_ITV, mpyITV_ITV},
      {{KP_NONE}, nullptr, nullptr, mpyOther86},
  };
  PairTable t{};
  bool seen[kPairCodes] = {};
  for (const PairRule& r : rules)
    for (int c : r.codes.v) {
      if (c < 0) break;
      if (seen[c]) throw "a kind-pair code has two rules";
      seen[c] = true;
      t[c] = {r.sum, r.sub, r.mpy};
    }
  return t;
}

constexpr PairTable kOtherPairCells = buildPairCells();

int cellCode(OtherCell cell) {
  if (cell <= SUM_PF_IM) return OPR_SUM;
  if (cell <= SUB_PF_IM) return OPR_SUB;
  return OPR_MPY;
}

// The kind of the last-class operand of a cell: the right one in the cells named XX_PF.
Matrix* pfSide(OtherCell cell, Matrix* left, Matrix* right) {
  switch (cell) {
    case SUB_RS_PF: case SUB_RM_PF: case SUB_IS_PF: case SUB_IM_PF: case MPY_RM_PF: case MPY_IM_PF:
      return right;
    default:
      return left;
  }
}

}  // namespace

Matrix* otherKindCell(OtherCell cell, Matrix* left, Matrix* right, PcNode* node) {
  const Matrix* pf = pfSide(cell, left, right);
  OprFunc k = pf->l2type < L2_KIND_COUNT ? kOtherKindCells[pf->l2type][cell] : nullptr;
  if (!k) error_undef_opr2(node, left, right, cellCode(cell));
  return k(left, right, node);
}

Matrix* sumOtherPF_PF(Matrix* a, Matrix* b, PcNode* node) {
  OprFunc k = kOtherPairCells[kindPairCode(a, b)].sum;
  if (!k) error_undef_opr2(node, a, b, OPR_SUM);
  return k(a, b, node);
}

Matrix* subOtherPF_PF(Matrix* a, Matrix* b, PcNode* node) {
  OprFunc k = kOtherPairCells[kindPairCode(a, b)].sub;
  if (!k) error_undef_opr2(node, a, b, OPR_SUB);
  return k(a, b, node);
}

Matrix* mpyOtherPF_PF(Matrix* a, Matrix* b, PcNode* node) {
  OprFunc k = kOtherPairCells[kindPairCode(a, b)].mpy;
  if (!k) error_undef_opr2(node, a, b, OPR_MPY);
  return k(a, b, node);
}

Matrix* negOtherPF(Matrix* x, PcNode* node) {
  switch (x->l2type) {
    case L2_COMPLEX_SCALAR: case L2_COMPLEX_MATRIX: return negCX(x, node);
    case L2_LIST: case L2_VLIST: return negLS(x, node);
    case L2_UFUNC: case L2_BFUNC: return negFN(x, node);
    case L2_RMDM: case L2_CMDM: return negMD(x, node);
    default: error_undef_opr(node, x, OPR_NEG);
  }
}

Matrix* trsOtherPF(Matrix* x, PcNode* node) {
  if (isComplex(x)) return trsCX(x, node);
  error_undef_opr(node, x, OPR_TRS);
}
