// The routine table the parser reads: the routine of every opcode and the faster variant
// routines it stores straight into nodes. The node routines fill it at start-up.
#pragma once
#include <cstdint>
#include "core/opcodes.h"
#include "values/matrix.h"

struct PcNode;
typedef Matrix* (*PcOprn)(PcNode* node);

// Indexed by opcode; parser-only codes stay empty.
extern PcOprn pcOprn[N_OPCODES];

// Faster routines that the parser stores straight into a node that keeps its table opcode.
enum VariantOprn : int {
  VR_doVarAsgnChkDomain,
  VR_initVarDomain_CC,
  VR_initVarDomain_CV,
  VR_initVarDomain_VC,
  VR_initVarDomain_VV,
  VR_addAsgn_DD,
  VR_subAsgn_DD,
  VR_mulAsgn_DD,
  VR_dvdAsgn_DD,
  VR_addAsgn_DS,
  VR_subAsgn_DS,
  VR_mulAsgn_DS,
  VR_dvdAsgn_DS,
  VR_doVarPreInc_D,
  VR_doVarPreDec_D,
  VR_doVarPostInc_D,
  VR_doVarPostDec_D,
  VR_getTreeSum_VDS_VDS,
  VR_getTreeSum_VDS_MDS,
  VR_getTreeSum_MDS_VDS,
  VR_getTreeSub_VDS_VDS,
  VR_getTreeSub_VDS_MDS,
  VR_getTreeSub_MDS_VDS,
  VR_getTreeSlash_VDS_VDS,
  VR_getTreeSlash_VDS_MDS,
  VR_getTreeSlash_MDS_VDS,
  VR_getTreeQSum,
  VR_getTreeQSub,
  VR_getTreeQProd,
  VR_getTreeScalarExpr,
  VR_doVarAsgnScalarExpr,
  VR_doVarAsgnScalarExpr_D,
  VR_getMatRef_v_vrs,
  VR_getMatRef2_v_vrs,
  VR_doMultiVarAsgn_rhs_list,
  VR_doVarAsgnVar,
  VR_execWhileLoop,
  VR_execUntilLoop,
  N_VARIANT_OPRNS
};
extern PcOprn pcVariantOprn[N_VARIANT_OPRNS];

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

// Conditional jumps whose condition compares a variable with a real-scalar literal or with
// another variable, indexed [jumps when it holds][right operand a variable][opcode - OP_EQ];
// the parser stores one straight into such a jump.
inline constexpr int kCompareOpcodes = 6;
extern PcOprn pcCompareJumps[2][2][kCompareOpcodes];

// The routine every opcode without one holds until its layer is built; set with the tables.
extern PcOprn pcStandInOprn;
// True when the opcode's routine exists; parse-time folding runs only such routines.
bool hasOprnRoutine(uint32_t opcode);
