// The grid of kind groups that every binary operator selects a kernel by when a side is of
// the last class: each operator's cells are one rule table, built at compile time, where a
// pair of kinds that no rule names, or that two rules name, fails the build.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include "runtime/arith/elementwise.h"
#include "runtime/arith/kind_grid_kernels.h"
#include "runtime/arith/pf_roles.h"
#include "values/kinds.h"
#include "values/matrix.h"

struct PcNode;

namespace arith {

using GridKernel = Value* (*)(Value* left, Value* right, PcNode* node);

// The four number classes by class, then the kinds of the last class: the numeric ones one by
// one, and the rest in groups whose kinds every operator treats alike. Multiprecision floats
// take their cells before the grid where they can.
enum KindGroup : uint8_t {
  G_RS, G_RM, G_IS, G_IM,
  G_RNG, G_BY, G_BI, G_UP, G_LO, G_SY, G_BD, G_SP, G_PR, G_BIG, G_MPF,
  G_CS, G_CM,
  G_LS,    // lists and value lists
  G_FN,    // user and builtin functions
  G_OBJ,
  G_MD,    // real and complex multidimensional arrays
  G_TX,
  G_ITV,
  G_FSET,  // finite sets
  G_CLASS, // classes and conditional classes: their members
  G_ALL,   // the universal set
  G_HASH,
  G_REST,  // every other kind: pointers, stacks, files, ...
  KIND_GROUP_COUNT
};

constexpr KindGroup kindGroupOf(unsigned kind) {
  switch (kind) {
    case L2_REAL_SCALAR: return G_RS;
    case L2_REAL_MATRIX: return G_RM;
    case L2_INT_SCALAR: return G_IS;
    case L2_INT_MATRIX: return G_IM;
    case L2_RANGE: return G_RNG;
    case L2_BYTE_MATRIX: return G_BY;
    case L2_BINARY_MATRIX: return G_BI;
    case L2_UPPER: return G_UP;
    case L2_LOWER: return G_LO;
    case L2_SYMM: return G_SY;
    case L2_BAND: return G_BD;
    case L2_SPARSE: return G_SP;
    case L2_PROCESSED: return G_PR;
    case L2_BIGINT: return G_BIG;
    case L2_MPF: return G_MPF;
    case L2_COMPLEX_SCALAR: return G_CS;
    case L2_COMPLEX_MATRIX: return G_CM;
    case L2_LIST: case L2_VLIST: return G_LS;
    case L2_UFUNC: case L2_BFUNC: return G_FN;
    case L2_OBJECT: return G_OBJ;
    case L2_RMDM: case L2_CMDM: return G_MD;
    case L2_STRING: return G_TX;
    case L2_INTERVAL: return G_ITV;
    case L2_FINITE_SET: return G_FSET;
    case L2_CLASS: case L2_COND_CLASS: return G_CLASS;
    case L2_SET: return G_ALL;
    case L2_HASH: return G_HASH;
    default: return G_REST;
  }
}

// A kind standing for its group, for the pair rules of pf_roles.h: the groups past the numeric
// kinds have no numeric case.
constexpr unsigned groupKind(KindGroup g) {
  constexpr unsigned kinds[KIND_GROUP_COUNT] = {
      L2_REAL_SCALAR, L2_REAL_MATRIX, L2_INT_SCALAR, L2_INT_MATRIX, L2_RANGE, L2_BYTE_MATRIX,
      L2_BINARY_MATRIX, L2_UPPER, L2_LOWER, L2_SYMM, L2_BAND, L2_SPARSE, L2_PROCESSED,
      L2_BIGINT, L2_MPF, L2_COMPLEX_SCALAR, L2_COMPLEX_MATRIX, L2_LIST, L2_UFUNC, L2_OBJECT,
      L2_RMDM, L2_STRING, L2_INTERVAL, L2_FINITE_SET, L2_CLASS, L2_SET, L2_HASH, L2_POINTER};
  return kinds[g];
}

using GroupSet = uint32_t;
consteval GroupSet groups(std::initializer_list<KindGroup> list) {
  GroupSet s = 0;
  for (KindGroup g : list) s |= GroupSet(1) << g;
  return s;
}
static_assert(KIND_GROUP_COUNT <= 32, "a group set has a bit per group");
constexpr GroupSet ALL_GROUPS = (GroupSet(1) << KIND_GROUP_COUNT) - 1;
constexpr GroupSet NUMBERS = groups({G_RS, G_RM, G_IS, G_IM});
constexpr GroupSet LAST_CLASS = ALL_GROUPS & ~NUMBERS;
// The numeric kinds of the last class, and the kinds past them.
constexpr GroupSet PF_NUMBERS = groups({G_RNG, G_BY, G_BI, G_UP, G_LO, G_SY, G_BD, G_SP, G_PR,
                                        G_BIG, G_MPF});
constexpr GroupSet PAST_NUMBERS = LAST_CLASS & ~PF_NUMBERS;
// What the kinds past the numbers pair with in the pair rules of every operator.
constexpr GroupSet CX_WITH = PF_NUMBERS | groups({G_CS, G_CM});      // beside a complex value
constexpr GroupSet LIST_WITH = CX_WITH | groups({G_MD, G_TX});       // left of a list
constexpr GroupSet FUNCTION_WITH = LIST_WITH | groups({G_FN});       // left of a function
constexpr GroupSet OBJECT_WITH = FUNCTION_WITH | groups({G_LS, G_OBJ});  // right of an object
constexpr GroupSet ONE_NUMBER = groups({G_BY, G_BI, G_BIG, G_MPF});  // beside an array
constexpr GroupSet TEXT_NUMBERS = ONE_NUMBER | groups({G_RNG});      // beside a string
constexpr GroupSet SETS = groups({G_FSET, G_CLASS});                 // asked for their members

constexpr bool isNumberGroup(unsigned g) { return g < G_RNG; }

// One rule: every left group of the set with every right group of the set.
struct GridRule {
  GroupSet left, right;
  GridKernel kernel;
  bool byNumPair = false;  // each cell takes the kernel of its NumPair case instead
};

// The kernel of each NumPair case of two numeric last-class kinds (pf_roles.h). Which cells
// are set is kept beside the kernels: the checked build cannot compare function addresses
// while it builds a table.
struct NumPairKernels {
  std::array<GridKernel, 11> kernel{};
  std::array<bool, 11> set{};
};
struct NumPairRule {
  NumPair pair;
  GridKernel kernel;
};
consteval NumPairKernels byNumPair(std::initializer_list<NumPairRule> list) {
  NumPairKernels k{};
  for (const NumPairRule& r : list) {
    const unsigned i = static_cast<unsigned>(r.pair);
    if (r.pair == NumPair::None) throw "a pair with a kind past the numbers takes a rule of its own";
    if (k.set[i]) throw "a NumPair case has two kernels";
    k.kernel[i] = r.kernel;
    k.set[i] = true;
  }
  return k;
}

using KindGrid = std::array<std::array<GridKernel, KIND_GROUP_COUNT>, KIND_GROUP_COUNT>;

// Numeric kinds of the last class, each pair of which has a NumPair case.
constexpr GroupSet NUMERIC_PF = PF_NUMBERS & ~groups({G_MPF});

// The cells of two numeric last-class kinds that take their NumPair case's kernel.
constexpr GridRule numPairCases(GroupSet left, GroupSet right) { return {left, right, nullptr, true}; }

// Every cell with a side of the last class is named by exactly one rule, an undefined
// operation included, so a pair left out or named twice fails the build; the cells of two
// numbers are the class cells' own and stay empty.
template <size_t N>
consteval KindGrid buildKindGrid(const GridRule (&rules)[N], const NumPairKernels* pairs) {
  KindGrid t{};
  bool set[KIND_GROUP_COUNT][KIND_GROUP_COUNT] = {};
  for (const GridRule& r : rules)
    for (unsigned a = 0; a < KIND_GROUP_COUNT; ++a)
      for (unsigned b = 0; b < KIND_GROUP_COUNT; ++b)
        if ((r.left >> a & 1) && (r.right >> b & 1)) {
          if (isNumberGroup(a) && isNumberGroup(b)) throw "a rule covers a cell of two numbers";
          if (set[a][b]) throw "a cell of the kind grid has two rules";
          t[a][b] = r.kernel;
          set[a][b] = true;
          if (!r.byNumPair) continue;
          const NumPair c = numPair(groupKind(KindGroup(a)), groupKind(KindGroup(b)));
          if (!pairs || c == NumPair::None) throw "a NumPair rule covers a pair with no NumPair case";
          if (!pairs->set[static_cast<unsigned>(c)]) throw "a NumPair case has no kernel";
          t[a][b] = pairs->kernel[static_cast<unsigned>(c)];
        }
  for (unsigned a = 0; a < KIND_GROUP_COUNT; ++a)
    for (unsigned b = 0; b < KIND_GROUP_COUNT; ++b)
      if (!(isNumberGroup(a) && isNumberGroup(b)) && !set[a][b]) throw "a cell of the kind grid has no rule";
  return t;
}
template <size_t N>
consteval KindGrid buildKindGrid(const GridRule (&rules)[N], const NumPairKernels& pairs) {
  return buildKindGrid(rules, &pairs);
}
// A grid whose every cell with a side of the last class is named by a rule.
template <size_t N>
consteval KindGrid buildKindGrid(const GridRule (&rules)[N]) {
  return buildKindGrid(rules, static_cast<const NumPairKernels*>(nullptr));
}

inline GridKernel gridCell(const KindGrid& grid, const Value* a, const Value* b) {
  return grid[kindGroupOf(a->l2type)][kindGroupOf(b->l2type)];
}

// ---- kernel adapters for the rule tables ----

template <GridKernel K>
Value* swapped(Value* a, Value* b, PcNode* node) { return K(b, a, node); }

// The result of K recast as a symmetric value over the same full storage.
template <GridKernel K>
Value* symmetricResult(Value* a, Value* b, PcNode* node) { return asStructured(K(a, b, node), L2_SYMM); }

template <char C, int Code>
Value* realsCombined(Value* a, Value* b, PcNode* node) { return realCombine<C>(a, b, node, Code); }
template <char C, int Code>
Value* intsCombined(Value* a, Value* b, PcNode* node) { return intCombine<C>(a, b, node, Code); }

template <int Code>
[[noreturn]] Value* undefinedPair(Value* a, Value* b, PcNode* node) { error_undef_opr2(node, a, b, Code); }

}  // namespace arith
