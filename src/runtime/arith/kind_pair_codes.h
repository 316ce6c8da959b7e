// Kind-pair codes: the case of an operator on two values of the last storage class (PF).
//
// Kinds in the names: RNG range, BY byte matrix, BI binary matrix, UPPER/LOWER triangular,
// SYMM symmetric, PROC processed (real matrix with a factor cache), BAND, SPARSE, BIGINT,
// MPF multiprecision, CS/CM complex scalar/matrix, LIST (lists and value lists), UF/BF user
// and builtin functions, OBJ object, RMDM/CMDM real/complex multidimensional arrays, TX
// string, ITV interval. NUM is the eleven numeric kinds RNG .. MPF (not complex); ANY and
// FUNC stand for the wider groups of kind_pair_codes.cpp.
#pragma once
#include <array>
#include <cstdint>
#include "values/matrix.h"

enum KindPairCode : uint8_t {
  KP_RNG_RNG = 0,
  KP_NUM_FULL = 1,     // {RNG, BY, BI, BIGINT} × {UPPER, LOWER, SYMM, PROC}
  KP_REAL_MIX = 2,     // RNG, BY, BI, BAND, SPARSE, BIGINT with one another, not listed elsewhere
  KP_NUM_RMDM = 3,     // {BY, BI, BIGINT, MPF} × RMDM
  KP_NUM_CMDM = 4,
  KP_FULL_NUM = 5,     // {UPPER, LOWER, SYMM, PROC} × {RNG, BY, BI, BIGINT}
  KP_BYTES_BIGINT = 6,
  KP_NUM_MPF = 7,      // NUM but MPF × MPF
  KP_NUM_CS = 8,
  KP_NUM_CM = 9,
  KP_ANY_LIST = 10,    // {NUM, CS, CM, RMDM, CMDM, TX} × LIST
  KP_NUM_TX = 11,      // {RNG, BIGINT, MPF} × TX
  KP_BY_BY = 12,       // BY × BY, BY × BI, BI × BY
  KP_BYTES_TX = 13,
  KP_BI_BI = 14,
  KP_STRUCTURED = 15,  // 15 + 6·left + right through 50, left in the order UPPER, LOWER, SYMM,
                       // PROC, BAND, SPARSE, right UPPER, LOWER, SYMM, BAND, SPARSE, PROC
  KP_BIGINT_BYTES = 51,
  KP_BIGINT_BIGINT = 52,
  KP_MPF_NUM = 53,
  KP_MPF_MPF = 54,
  KP_CS_NUM = 55,
  KP_CS_CS = 56,
  KP_CS_CM = 57,
  KP_CS_RMDM = 58,
  KP_CS_CMDM = 59,
  KP_CM_NUM = 60,
  KP_CM_CS = 61,
  KP_CM_CM = 62,
  KP_LIST_ANY = 63,    // LIST × {NUM, CS, CM, UF, BF, OBJ, RMDM, CMDM, TX}
  KP_LIST_LIST = 64,
  KP_UF_LIST = 65,
  KP_UF_ANY = 66,      // UF × {NUM, CS, CM, OBJ, RMDM, CMDM, TX}
  KP_BF_LIST = 67,
  KP_BF_ANY = 68,
  KP_OBJ_ANY = 69,     // OBJ × every kind up to TX of the last class
  KP_RMDM_NUM = 70,    // RMDM × {BY, BI, BIGINT, MPF}
  KP_RMDM_CS = 71,
  KP_RMDM_RMDM = 72,
  KP_RMDM_CMDM = 73,
  KP_CMDM_NUM = 74,
  KP_CMDM_CS = 75,
  KP_CMDM_RMDM = 76,
  KP_CMDM_CMDM = 77,
  KP_TX_NUM = 78,      // TX × {RNG, BY, BI, BIGINT, MPF}
  KP_TX_TX = 79,
  KP_ITV_ITV = 82,
  KP_ITV_NUM = 83,     // ITV × {BY, BI, BIGINT, MPF}
  KP_NUM_ITV = 84,
  KP_ANY_FUNC = 85,    // {NUM, CS, CM, RMDM, CMDM, TX, UF, BF} × {UF, BF}
  KP_NONE = 86,        // no case: every other pair, and every kind past ITV
};

// Kinds 0 .. 25 have codes; the rows and columns of the four kinds of the other classes are
// KP_NONE.
constexpr unsigned NUM_TYPE_MATCH_KINDS = 26;

// Row = the left operand's kind tag, column = the right operand's; built from the pairs of
// each code in kind_pair_codes.cpp, where the build checks that no pair has two codes.
extern const std::array<uint8_t, NUM_TYPE_MATCH_KINDS * NUM_TYPE_MATCH_KINDS> num_type_match_code;

// Kinds past the table (sets, hash tables, files ...) pair with nothing, unread.
inline int kindPairCode(const Matrix* a, const Matrix* b) {
  if (a->l2type >= NUM_TYPE_MATCH_KINDS || b->l2type >= NUM_TYPE_MATCH_KINDS) return KP_NONE;
  return num_type_match_code[a->l2type * NUM_TYPE_MATCH_KINDS + b->l2type];
}
