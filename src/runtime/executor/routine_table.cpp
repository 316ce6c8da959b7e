// The operation table and the variant-routine table, filled at start-up.
#include "runtime/executor/routine_table.h"
#include <string>
#include "runtime/assign/assign.h"
#include "runtime/assign/fieldasgn.h"
#include "runtime/assign/idxstmt.h"
#include "runtime/executor/bftable.h"
#include "core/output.h"
#include "runtime/executor/library_hooks.h"
#include "runtime/eval/classvals.h"
#include "runtime/eval/collections.h"
#include "runtime/eval/conditions.h"
#include "runtime/eval/diagref.h"
#include "runtime/eval/connect.h"
#include "runtime/eval/index_limits.h"
#include "runtime/eval/ref1.h"
#include "runtime/eval/ref2.h"
#include "runtime/eval/refm.h"
#include "runtime/eval/refmd.h"
#include "runtime/eval/listlit.h"
#include "runtime/eval/matentry.h"
#include "runtime/eval/matlit.h"
#include "runtime/eval/memberaccess.h"
#include "runtime/eval/opnodes.h"
#include "runtime/eval/partialfunc.h"
#include "runtime/eval/ranges.h"
#include "runtime/eval/scalar_expr.h"
#include "runtime/eval/stmtval.h"
#include "runtime/eval/structfield.h"
#include "runtime/executor/errors.h"
#include "runtime/executor/argdomains.h"
#include "runtime/executor/automaton.h"
#include "runtime/executor/exec.h"
#include "core/exits.h"
#include "frontend/globals.h"
#include "runtime/executor/funcrec.h"
#include "runtime/executor/funcstack.h"
#include "runtime/executor/makeobject.h"
#include "runtime/executor/objcalls.h"
#include "runtime/executor/member_call.h"
#include "runtime/executor/ufcall.h"
#include "runtime/executor/variables.h"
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
