// The routine table the parser reads: the routine of every opcode and the faster variant
// routines it stores straight into nodes. The node routines fill it at start-up.
#pragma once
#include <cstdint>
#include <initializer_list>
#include "core/opcodes.h"
#include "values/matrix.h"

struct PcNode;
typedef Value* (*PcOprn)(PcNode* node);

// Indexed by opcode; parser-only codes stay empty.
extern PcOprn pcOprn[N_OPCODES];

// Faster routines that the parser stores straight into a node that keeps its table opcode,
// one per line of core/variant_list.h.
enum VariantOprn : int {
#define VARIANT(routine, ...) VR_##routine,
#include "core/variant_list.h"
#undef VARIANT
  N_VARIANT_OPRNS
};
extern PcOprn pcVariantOprn[N_VARIANT_OPRNS];

// The opcodes of each variant's line, in variant order.
struct VariantOpcodes {
  uint32_t opcode[5];
  uint32_t count;
  constexpr VariantOpcodes(std::initializer_list<uint32_t> list) : opcode{}, count(0) {
    for (uint32_t op : list) opcode[count++] = op;
  }
};
inline constexpr VariantOpcodes kVariantOpcodes[] = {
#define VARIANT(routine, ...) VariantOpcodes{__VA_ARGS__},
#include "core/variant_list.h"
#undef VARIANT
};

// True when a node of the opcode may hold the variant: its line of the variant list names it.
constexpr bool variantStandsFor(VariantOprn variant, uint32_t opcode) {
  const VariantOpcodes& v = kVariantOpcodes[variant];
  for (uint32_t i = 0; i < v.count; ++i)
    if (v.opcode[i] == opcode) return true;
  return false;
}

// The routines of arithmetic over real scalars: the general tree and the variable-literal
// pairs of the real-scalar class. A node holding one is evaluated in doubles when it can be.
inline constexpr VariantOprn kScalarTreeVariants[] = {
    VR_getTreeScalarExpr,    VR_getTreeSum_VDS_VDS,   VR_getTreeSum_VDS_MDS,
    VR_getTreeSum_MDS_VDS,   VR_getTreeSub_VDS_VDS,   VR_getTreeSub_VDS_MDS,
    VR_getTreeSub_MDS_VDS,   VR_getTreeSlash_VDS_VDS, VR_getTreeSlash_VDS_MDS,
    VR_getTreeSlash_MDS_VDS};
inline bool isScalarTreeRoutine(PcOprn fn) {
  for (VariantOprn v : kScalarTreeVariants)
    if (fn == pcVariantOprn[v]) return true;
  return false;
}

// An L#i node read by its table routine or by the variant of a list held in a variable, which
// reads the same item: what reads the node's parts in place takes either.
inline bool readsListEntryPlainly(PcOprn fn) {
  return fn == pcOprn[OP_LIST_ENTRY] || fn == pcVariantOprn[VR_getVariableListEntry];
}

// A member call run by its table routine or, x.run() and x.output() of a variable, by the variant
// that takes an automaton's step at once and calls any other receiver as the table routine does:
// what compiles the call of an object's method takes either.
inline bool callsMemberPlainly(PcOprn fn, uint32_t opcode) {
  return fn == pcOprn[opcode] || fn == pcVariantOprn[VR_doVarRunCall] || fn == pcVariantOprn[VR_doVarOutputCall];
}

// Conditional jumps whose condition compares a variable with a real-scalar literal or with
// another variable, or the item count #x of a variable with a real-scalar literal, indexed
// [jumps when it holds][the sides' shape][opcode - OP_EQ]; the parser stores one straight into
// such a jump.
inline constexpr int kCompareOpcodes = 6;
enum CompareJumpShape { kJumpVarLiteral, kJumpVarVar, kJumpCountLiteral, kCompareJumpShapes };
extern PcOprn pcCompareJumps[2][kCompareJumpShapes][kCompareOpcodes];

// The routine every opcode without one holds until its layer is built; set with the tables.
extern PcOprn pcStandInOprn;
// True when the opcode's routine exists; parse-time folding runs only such routines.
bool hasOprnRoutine(uint32_t opcode);
