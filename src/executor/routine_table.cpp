// The operation table and the variant-routine table, filled at start-up.
#include "executor/routine_table.h"
#include <string>
#include "assign/assign.h"
#include "assign/fieldasgn.h"
#include "assign/idxstmt.h"
#include "builtins/bftable.h"
#include "core/output.h"
#include "executor/library_hooks.h"
#include "eval/classvals.h"
#include "eval/collections.h"
#include "eval/conditions.h"
#include "eval/diagref.h"
#include "eval/connect.h"
#include "eval/endvals.h"
#include "eval/ref1.h"
#include "eval/ref2.h"
#include "eval/refm.h"
#include "eval/refmd.h"
#include "eval/listlit.h"
#include "eval/matentry.h"
#include "eval/matlit.h"
#include "eval/memberaccess.h"
#include "eval/opnodes.h"
#include "eval/partialfunc.h"
#include "eval/ranges.h"
#include "eval/scalar_expr.h"
#include "eval/stmtval.h"
#include "eval/structfield.h"
#include "executor/errors.h"
#include "executor/argdomains.h"
#include "executor/automaton.h"
#include "executor/exec.h"
#include "core/exits.h"
#include "frontend/globals.h"
#include "executor/funcrec.h"
#include "executor/funcstack.h"
#include "executor/makeobject.h"
#include "executor/objcalls.h"
#include "executor/member_call.h"
#include "executor/ufcall.h"
#include "executor/variables.h"
#include "frontend/keywords.h"
#include "frontend/tree.h"

// The stand-in routine of a table entry that no layer fills (each variant slot until start-up
// sets it): a node holding it raises the undefined-operation error instead of calling through
// a null pointer, and parse-time folding leaves such a node alone.
Matrix* undefinedOprn(PcNode* node) {
  // The operand is never evaluated here, so its kind shows as unknown.
  error_undef_opr(node, nullptr, static_cast<int>(node->opcode));
}

LibraryHooks libraryHooks = {};

namespace {
struct VariantEntry {
  VariantOprn variant;
  PcOprn fn;
};

// The faster routines the parser installs in nodes, grouped by the layer that provides them.
const VariantEntry kVariantRoutines[] = {
    // Expression evaluation.
    {VR_getTreeSum_VDS_VDS, getTreeSum_VDS_VDS},
    {VR_getTreeSum_VDS_MDS, getTreeSum_VDS_MDS},
    {VR_getTreeSum_MDS_VDS, getTreeSum_MDS_VDS},
    {VR_getTreeSub_VDS_VDS, getTreeSub_VDS_VDS},
    {VR_getTreeSub_VDS_MDS, getTreeSub_VDS_MDS},
    {VR_getTreeSub_MDS_VDS, getTreeSub_MDS_VDS},
    {VR_getTreeSlash_VDS_VDS, getTreeSlash_VDS_VDS},
    {VR_getTreeSlash_VDS_MDS, getTreeSlash_VDS_MDS},
    {VR_getTreeSlash_MDS_VDS, getTreeSlash_MDS_VDS},
    {VR_getTreeQSum, getTreeQSum},
    {VR_getTreeQSub, getTreeQSub},
    {VR_getTreeQProd, getTreeQProd},
    {VR_getTreeScalarExpr, getTreeScalarExpr},
    // Assignment.
    {VR_doVarAsgnChkDomain, doVarAsgnChkDomain},
    {VR_doVarAsgnScalarExpr, doVarAsgnScalarExpr},
    {VR_doVarAsgnVar, doVarAsgnVar},
    {VR_doVarAsgnScalarExpr_D, doVarAsgnScalarExpr_D},
    {VR_initVarDomain_CC, initVarDomain_CC},
    {VR_initVarDomain_CV, initVarDomain_CV},
    {VR_initVarDomain_VC, initVarDomain_VC},
    {VR_initVarDomain_VV, initVarDomain_VV},
    {VR_addAsgn_DD, addAsgn_DD},
    {VR_subAsgn_DD, subAsgn_DD},
    {VR_mulAsgn_DD, mulAsgn_DD},
    {VR_dvdAsgn_DD, dvdAsgn_DD},
    {VR_addAsgn_DS, addAsgn_DS},
    {VR_subAsgn_DS, subAsgn_DS},
    {VR_mulAsgn_DS, mulAsgn_DS},
    {VR_dvdAsgn_DS, dvdAsgn_DS},
    {VR_doVarPreInc_D, doVarPreInc_D},
    {VR_doVarPreDec_D, doVarPreDec_D},
    {VR_doVarPostInc_D, doVarPostInc_D},
    {VR_doVarPostDec_D, doVarPostDec_D},
    {VR_doMultiVarAsgn_rhs_list, doMultiVarAsgn_rhs_list},
    // Indexing.
    {VR_getMatRef_v_vrs, getMatRef_v_vrs},
    {VR_getMatRef2_v_vrs, getMatRef2_v_vrs},
    // Loops.
    {VR_execWhileLoop, execWhileLoop},
    {VR_execUntilLoop, execUntilLoop},
};
}  // namespace

void setTreeOprnFunc() {
  // The routine column of the opcode list; only this file expands it.
#define OPCODE(symbol, number, printed, routine, priority) pcOprn[OP_##symbol] = routine;
#include "core/opcode_list.h"

#undef OPCODE
  pcStandInOprn = undefinedOprn;
  for (PcOprn& fn : pcVariantOprn) fn = undefinedOprn;
  for (const VariantEntry& e : kVariantRoutines) pcVariantOprn[e.variant] = e.fn;
  fillCompareJumps(pcCompareJumps);
}
