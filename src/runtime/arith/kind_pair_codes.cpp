// The kind-pair table, built at compile time from the pairs of kinds that each code covers.
#include "runtime/arith/kind_pair_codes.h"
#include <initializer_list>

namespace {

// A set of kinds below NUM_TYPE_MATCH_KINDS, one bit per kind.
using KindSet = uint32_t;

// Listing a kind twice is harmless, since its bit is merely set again. A tag of 32 or more would
// shift past the mask's width, which is an error in constant evaluation and so stops the build.
consteval KindSet kinds(std::initializer_list<L2Type> list) {
  KindSet s = 0;
  for (L2Type k : list) s |= KindSet(1) << k;
  return s;
}

// FULL and COMPACT are kept apart because their pairs with ranges, bytes and big integers take
// different codes: a range with a FULL kind is KP_NUM_FULL, with a COMPACT one KP_REAL_MIX.
constexpr KindSet RNG = kinds({L2_RANGE}), BY = kinds({L2_BYTE_MATRIX}),
                  BI = kinds({L2_BINARY_MATRIX}), BIGINT = kinds({L2_BIGINT}),
                  MPF = kinds({L2_MPF}), CS = kinds({L2_COMPLEX_SCALAR}),
                  CM = kinds({L2_COMPLEX_MATRIX}), LIST = kinds({L2_LIST, L2_VLIST}),
                  UF = kinds({L2_UFUNC}), BF = kinds({L2_BFUNC}), OBJ = kinds({L2_OBJECT}),
                  RMDM = kinds({L2_RMDM}), CMDM = kinds({L2_CMDM}), TX = kinds({L2_STRING}),
                  ITV = kinds({L2_INTERVAL}),
                  FULL = kinds({L2_UPPER, L2_LOWER, L2_SYMM, L2_PROCESSED}),
                  COMPACT = kinds({L2_BAND, L2_SPARSE});
constexpr KindSet BYTES = BY | BI;
// MPF is a member, so a rule pairing it with the other numbers must subtract it, as NUM & ~MPF
// does; otherwise MPF × MPF would get a second code beside KP_MPF_MPF.
constexpr KindSet NUM = RNG | BYTES | FULL | COMPACT | BIGINT | MPF;
// The kinds of the other four storage classes; no rule may name them.
constexpr KindSet OTHER_CLASSES =
    kinds({L2_INT_MATRIX, L2_INT_SCALAR, L2_REAL_MATRIX, L2_REAL_SCALAR});

// A rule covers the full product of its two sets. A code whose pairs form no such product needs
// several rules: KP_BY_BY takes two, because BYTES × BYTES would also claim BI × BI.
struct PairRule {
  KindPairCode code;
  KindSet left, right;
};

// The structured pairs (KP_STRUCTURED ..) are added by the builder.
constexpr PairRule kPairRules[] = {
    {KP_RNG_RNG, RNG, RNG},
    {KP_NUM_FULL, RNG | BYTES | BIGINT, FULL},
    {KP_REAL_MIX, RNG, BYTES | COMPACT | BIGINT},
    {KP_REAL_MIX, BYTES, RNG | COMPACT},
    {KP_REAL_MIX, COMPACT, RNG | BYTES | BIGINT},
    {KP_REAL_MIX, BIGINT, RNG | COMPACT},
    {KP_NUM_RMDM, BYTES | BIGINT | MPF, RMDM},
    {KP_NUM_CMDM, BYTES | BIGINT | MPF, CMDM},
    {KP_FULL_NUM, FULL, RNG | BYTES | BIGINT},
    {KP_BYTES_BIGINT, BYTES, BIGINT},
    {KP_NUM_MPF, NUM & ~MPF, MPF},
    {KP_NUM_CS, NUM, CS},
    {KP_NUM_CM, NUM, CM},
    {KP_ANY_LIST, NUM | CS | CM | RMDM | CMDM | TX, LIST},
    {KP_NUM_TX, RNG | BIGINT | MPF, TX},
    {KP_BY_BY, BY, BYTES},
    {KP_BY_BY, BI, BY},
    {KP_BYTES_TX, BYTES, TX},
    {KP_BI_BI, BI, BI},
    {KP_BIGINT_BYTES, BIGINT, BYTES},
    {KP_BIGINT_BIGINT, BIGINT, BIGINT},
    {KP_MPF_NUM, MPF, NUM & ~MPF},
    {KP_MPF_MPF, MPF, MPF},
    {KP_CS_NUM, CS, NUM},
    {KP_CS_CS, CS, CS},
    {KP_CS_CM, CS, CM},
    {KP_CS_RMDM, CS, RMDM},
    {KP_CS_CMDM, CS, CMDM},
    {KP_CM_NUM, CM, NUM},
    {KP_CM_CS, CM, CS},
    {KP_CM_CM, CM, CM},
    {KP_LIST_ANY, LIST, NUM | CS | CM | UF | BF | OBJ | RMDM | CMDM | TX},
    {KP_LIST_LIST, LIST, LIST},
    {KP_UF_LIST, UF, LIST},
    {KP_UF_ANY, UF, NUM | CS | CM | OBJ | RMDM | CMDM | TX},
    {KP_BF_LIST, BF, LIST},
    {KP_BF_ANY, BF, NUM | CS | CM | OBJ | RMDM | CMDM | TX},
    {KP_OBJ_ANY, OBJ, NUM | CS | CM | LIST | UF | BF | OBJ | RMDM | CMDM | TX},
    {KP_RMDM_NUM, RMDM, BYTES | BIGINT | MPF},
    {KP_RMDM_CS, RMDM, CS},
    {KP_RMDM_RMDM, RMDM, RMDM},
    {KP_RMDM_CMDM, RMDM, CMDM},
    {KP_CMDM_NUM, CMDM, BYTES | BIGINT | MPF},
    {KP_CMDM_CS, CMDM, CS},
    {KP_CMDM_RMDM, CMDM, RMDM},
    {KP_CMDM_CMDM, CMDM, CMDM},
    {KP_TX_NUM, TX, RNG | BYTES | BIGINT | MPF},
    {KP_TX_TX, TX, TX},
    {KP_ITV_ITV, ITV, ITV},
    {KP_ITV_NUM, ITV, BYTES | BIGINT | MPF},
    {KP_NUM_ITV, BYTES | BIGINT | MPF, ITV},
    {KP_ANY_FUNC, NUM | CS | CM | RMDM | CMDM | TX | UF | BF, UF | BF},
};

// The structured kinds in the order of their codes.
constexpr L2Type kStructuredLeftOrder[6] = {L2_UPPER,     L2_LOWER, L2_SYMM,
                                            L2_PROCESSED, L2_BAND,  L2_SPARSE};
// Processed comes last here but fourth on the left, so a kind's row and column positions can
// differ: PROCESSED × PROCESSED is 15 + 6·3 + 5 = 38.
constexpr L2Type kStructuredRightOrder[6] = {L2_UPPER, L2_LOWER,  L2_SYMM,
                                             L2_BAND,  L2_SPARSE, L2_PROCESSED};

constexpr unsigned N = NUM_TYPE_MATCH_KINDS;
using Grid = std::array<uint8_t, N * N>;

// Every pair starts without a case; a pair that two rules name, or a rule naming a kind of
// another class or past the table, stops the build.
consteval Grid buildKindPairCodes() {
  Grid g{};
  // The zeroed array would not do as the empty state, since 0 is the real code KP_RNG_RNG.
  g.fill(KP_NONE);
  auto put = [&g](unsigned l, unsigned r, uint8_t code) {
    if (g[l * N + r] != KP_NONE) throw "a kind pair has two codes";
    g[l * N + r] = code;
  };
  for (const PairRule& rule : kPairRules) {
    // This test has to precede the loops, which visit only kinds below N and would silently drop a
    // bit past the table.
    if (((rule.left | rule.right) & OTHER_CLASSES) || ((rule.left | rule.right) >> N))
      throw "a rule names a kind without codes";
    for (unsigned l = 0; l < N; ++l)
      for (unsigned r = 0; r < N; ++r)
        if ((rule.left >> l & 1) && (rule.right >> r & 1)) put(l, r, rule.code);
  }
  // These 36 codes run from 15 to 15 + 6·5 + 5 = 50, just below KP_BIGINT_BYTES; SYMM × BAND, with
  // i = 2 and j = 3, gets 30. Going through put also catches a rule above that names a structured
  // pair.
  for (unsigned i = 0; i < 6; ++i)
    for (unsigned j = 0; j < 6; ++j)
      put(kStructuredLeftOrder[i], kStructuredRightOrder[j], uint8_t(KP_STRUCTURED + 6 * i + j));
  return g;
}

}  // namespace

// The builder is consteval, so the table is constant-initialized and can be read even from other
// files' static initializers.
const std::array<uint8_t, NUM_TYPE_MATCH_KINDS * NUM_TYPE_MATCH_KINDS> num_type_match_code =
    buildKindPairCodes();
