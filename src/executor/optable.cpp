// The operation table and the variant-routine table, filled at start-up.
#include "executor/optable.h"
#include <string>
#include "assign/assign.h"
#include "assign/idxstmt.h"
#include "builtins/bftable.h"
#include "console/console.h"
#include "console/shell.h"
#include "eval/conditions.h"
#include "eval/endvals.h"
#include "eval/ref1.h"
#include "eval/ref2.h"
#include "eval/listlit.h"
#include "eval/matentry.h"
#include "eval/matlit.h"
#include "eval/opnodes.h"
#include "eval/partialfunc.h"
#include "eval/ranges.h"
#include "eval/stmtval.h"
#include "executor/errors.h"
#include "executor/argdomains.h"
#include "executor/exec.h"
#include "executor/exits.h"
#include "frontend/globals.h"
#include "executor/funcrec.h"
#include "executor/funcstack.h"
#include "executor/ufcall.h"
#include "executor/variables.h"
#include "frontend/keywords.h"
#include "frontend/tree.h"

// Maps each operation number to the routine that carries it out, so that running a node is one
// indirect call. setTreeOprnFunc first gives every slot a default and then lays the rows of two
// constant lists over the defaults; it has to run before either table is used. Both tables are
// shared by the whole program and are written only there in this code. A slot ends up as a real
// routine, as undefinedOprn, which raises an error naming the node's opcode, or, in the opcode
// table alone, as null. hasOprnRoutine tells the first case from the other two.
PcOprn pcOprn[N_OPCODES];
// Indexed by VariantOprn, not by opcode: one opcode can have several variants, as addition has for
// its different operand shapes. Unlike pcOprn it holds no null slot once start-up has filled it.
PcOprn pcVariantOprn[N_VARIANT_OPRNS];

namespace {
// Opcodes whose entries stay empty: codes of the parser that never label a node that runs.
bool isParserOnly(uint32_t op) {
  // The codes lie in numeric order, so one comparison with OP_YIELD covers the whole tail of the
  // list, and a new opcode placed after it counts as parser-only unless it is named here. The four
  // exceptions sit in that tail but have rows below, with doNothing as their routine.
  // OP_REV_MEMBER lies outside the tail and is therefore tested by itself.
  return op == OP_REV_MEMBER || (op > OP_YIELD && op != OP_DCOLON && op != OP_IMPLIES &&
                                 op != OP_FORMAL_ARG && op != OP_OPERAND);
}
}  // namespace

// Default routine for slots without a row. It has no return statement, so error_undef_opr must
// leave by an exception and not come back. The error is built from the node's own opcode; a node
// sent here through an unfilled variant slot is thus reported under its ordinary operation, not
// under the variant.
Matrix* undefinedOprn(PcNode* node) {
  // The operand is never evaluated here, so its kind shows as unknown.
  error_undef_opr(node, nullptr, static_cast<int>(node->opcode));
}

namespace {
// One row of the opcode list. The opcode is stored in the row instead of being implied by its
// position, so rows can be grouped and reordered freely without moving a routine to another
// operation.
struct OprnEntry {
  // Used as an index into pcOprn without a range check, so it must be below N_OPCODES. If two rows
  // name the same opcode, the later one wins.
  uint32_t opcode;
  // A routine may serve several opcodes, as buildMatList does for OP_SEQ and OP_LIST.
  PcOprn fn;
};

// The routine of each opcode, grouped by the layer that provides it; an opcode not listed
// raises the undefined-operation error when it runs.
const OprnEntry kOprnRoutines[] = {
    // Global variables.
    {OP_GVAR, getGvar},
    {OP_GVAR_ASGN, doGVarAsgn},
    // Shell commands.
    {OP_SYSCMD, execSyscmd},
    // Statement values.
    {OP_SET_ANS, setCubToAns},
    {OP_DISP_ANS, dispAnsValue},
    {OP_SET_DISP_ANS, setAnsDispCubValue},
    {OP_DISP_DISCARD, throwAnsDispCubValue},
    {OP_DISCARD, throwCubValue},
    {OP_LITERAL, pickupMat},
    {OP_DCOLON, doNothing},
    {OP_IMPLIES, doNothing},
    {OP_FORMAL_ARG, doNothing},
    {OP_OPERAND, doNothing},
    // Statements and control flow.
    {OP_CMDLIST_1, execCmdList_1},
    {OP_CMDLIST_2, execCmdList_2},
    {OP_CMDLIST_3, execCmdList_3},
    {OP_CMDLIST_4, execCmdList_4},
    {OP_CMDLIST_5, execCmdList_5},
    {OP_CMDLIST_6, execCmdList_6},
    {OP_CMDLIST_7, execCmdList_7},
    {OP_CMDLIST_8, execCmdList_8},
    {OP_CMDLIST_N, execCmdList_9},
    {OP_TGOTO, execTGoto},
    {OP_FGOTO, execFGoto},
    {OP_UGOTO, execUGoto},
    {OP_PREP_FOR_1A, prepFor1aBlock},
    {OP_PREP_FOR_1B, prepFor1bBlock},
    {OP_PREP_FOR_3, prepFor3Block},
    {OP_FOR_1A, execFor1aBlock},
    {OP_FOR_1B, execFor1bBlock},
    {OP_FOR_3, execFor3Block},
    {OP_SWITCH, execSwitchBlock},
    {OP_TRY, execTryBlock},
    {OP_THROW, throwXex},
    // Variables, parameters, addresses and the receiver of the running call.
    {OP_VAR, getTreeVariable},
    {OP_COPY_VAR, copyTreeVariable},
    {OP_PARAM, getTreeParameter},
    {OP_TAKE_ADDR, takeVarAddr},
    {OP_DEREF, derefVarAddr},
    {OP_PARENT, getParent},
    // Expression evaluation.
    {OP_SEQ, buildMatList},
    {OP_LIST, buildMatList},
    {OP_NOT, testPcNot},
    {OP_OR, testPcOr},
    {OP_AND, testPcAnd},
    {OP_EQ, testPcEqual},
    {OP_GT, testPcGreater},
    {OP_LT, testPcLess},
    {OP_NE, testPcNotequal},
    {OP_GE, testPcGequal},
    {OP_LE, testPcLequal},
    {OP_ADD, getTreeSum},
    {OP_SUB, getTreeSub},
    {OP_MUL, getTreeProduct},
    {OP_BSL, getTreeBsl},
    {OP_MOD, getTreeMod},
    {OP_DIV, getTreeSlash},
    {OP_DOTMUL, getTreeDmu},
    {OP_DOTDIV, getTreeDdv},
    {OP_POW, getTreePow},
    {OP_DOTPOW, getTreeDpw},
    {OP_NEG, getTreeNegative},
    {OP_MAT_ROWS, buildMat},
    {OP_MAT_ROW, buildMatCol},
    {OP_RANGE, getTreeColon1},
    {OP_RANGE_STEP, getTreeColon2},
    {OP_FUNC_MUL, getTreeFuncMul},
    {OP_FUNC_DIV, getTreeFuncDiv},
    {OP_COMPOSE, getTreeCompo},
    {OP_MEMBER, checkTreeMemberShip},
    {OP_SUBSET, checkSubset},
    {OP_SUPERSET, checkSuperset},
    {OP_TSUBSET, checkTSubset},
    {OP_TSUPERSET, checkTSuperset},
    {OP_TRANSPOSE, getTreeTrans},
    {OP_INTERSECT, buildMatSetIntersection},
    {OP_UNION, buildMatSetUnion},
    {OP_INTERVAL, makeInterval},
    {OP_IN, checkListEntry},
    {OP_LIST_LENGTH, getListLength},
    {OP_MAX_INDEX, getMaxMIndex},
    {OP_MAX_INDEX_ROW, getMaxMIndexRow},
    {OP_MAX_INDEX_COL, getMaxMIndexCol},
    {OP_MAX_LIST_INDEX, getMaxLIndex},
    {OP_MAX_INDEX_DIAG, getMaxMIndexDiag},
    // Assignment.
    {OP_ASGN, doVarAsgn},
    {OP_ADD_ASGN, addAsgn},
    {OP_SUB_ASGN, subAsgn},
    {OP_MUL_ASGN, mulAsgn},
    {OP_DVD_ASGN, dvdAsgn},
    {OP_PRE_INC, doVarPreInc},
    {OP_PRE_DEC, doVarPreDec},
    {OP_POST_INC, doVarPostInc},
    {OP_POST_DEC, doVarPostDec},
    {OP_POST_INCDEC, doPostIncDec},
    {OP_PTR_ASGN, doPtrAsgn},
    {OP_MULTI_ASGN, doMultiVarAsgn},
    {OP_PARAM_ASGN, doParmAsgn},
    {OP_REGEXP, doRegExpCompile},
    {OP_REGSUB, doRegExpCompile},
    // Indexing.
    {OP_REF, getMatRef},
    {OP_REF2, getMatRef2},
    {OP_MAT_ENTRY1, makeMatEntryFun1},
    {OP_MAT_ENTRY2, makeMatEntryFun2},
    {OP_MAT_ENTRY_ROWS, makeMatEntryFunRows},
    {OP_MAT_ENTRY_COLS, makeMatEntryFunCols},
    {OP_REF_ASGN, doRefAsgn},
    {OP_REF2_ASGN, doRef2Asgn},
    {OP_LIST_ASGN, doListAsgn},
    {OP_DIAG_ASGN, doDiagAsgn},
    // Calls and builtins.
    {OP_BUILTIN, getBuiltinF},
    {OP_BF_CALL, doBFCall},
    {OP_PARTIAL_CALL, makePartialFunc},
    // User functions.
    {OP_GV_CALL_0, doUFCall_0},
    {OP_GV_CALL_1, doUFCall_1},
    {OP_GV_CALL_2, doUFCall_2},
    {OP_GV_CALL_3, doUFCall_3},
    {OP_GV_CALL_N, doUFCall_7},
    {OP_VAR_CALL_0, evalFunc_0},
    {OP_VAR_CALL_1, evalFunc_1},
    {OP_VAR_CALL_2, evalFunc_2},
    {OP_VAR_CALL_3, evalFunc_3},
    {OP_VAR_CALL_N, evalFunc_7},
    {OP_SELF_CALL_0, doSelfCall_0},
    {OP_SELF_CALL_1, doSelfCall_1},
    {OP_SELF_CALL_2, doSelfCall_2},
    {OP_SELF_CALL_3, doSelfCall_3},
    {OP_SELF_CALL_N, doSelfCall_7},
    {OP_NP_CALL, doNpFCall},
    {OP_FUNC_CLOSURE, setFuncParms},
    {OP_THIS, copyThisFunc},
    {OP_DFLT_ARG, getDfltArgVal},
    {OP_CHECK_INPUT_1, checkInputDomain_1},
    {OP_CHECK_INPUT_2, checkInputDomain_2},
    {OP_CHECK_INPUT_3, checkInputDomain_3},
    {OP_CHECK_INPUT_N, checkInputDomain_7},
    {OP_CHECK_OUTPUT_1, checkOutputDomain_1},
    {OP_CHECK_OUTPUT_2, checkOutputDomain_2},
    {OP_CHECK_OUTPUT_3, checkOutputDomain_3},
    {OP_CHECK_OUTPUT_N, checkOutputDomain_7},
    {OP_DFLT_RETURN, setDefaultReturnValue},
};

// One row of the variant list, kept apart from OprnEntry because its key counts in a different
// number space: the same number means one thing as an opcode and another as a variant.
struct VariantEntry {
  VariantOprn variant;
  PcOprn fn;
};

// The faster routines the parser installs in nodes, grouped by layer as above.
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
    // Assignment.
    {VR_doVarAsgnChkDomain, doVarAsgnChkDomain},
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
};
}  // namespace

// Fills both tables from scratch. Running it again gives the same result, since it depends on
// nothing but the constant lists.
void setTreeOprnFunc() {
  // The defaults must come before the rows, or they would wipe out the routines. OP_ADD, for
  // example, holds undefinedOprn after this loop and getTreeSum after the next, while
  // OP_REV_MEMBER gets null here and, having no row, keeps it.
  for (uint32_t op = 0; op < N_OPCODES; ++op) pcOprn[op] = isParserOnly(op) ? nullptr : undefinedOprn;
  for (const OprnEntry& e : kOprnRoutines) pcOprn[e.opcode] = e.fn;
  // Iterating by reference matters: a copy of the slot would leave the table itself null. No
  // variant is parser-only, so one default fits them all.
  for (PcOprn& fn : pcVariantOprn) fn = undefinedOprn;
  for (const VariantEntry& e : kVariantRoutines) pcVariantOprn[e.variant] = e.fn;
}

// True only for an opcode with a routine of its own. Before setTreeOprnFunc has run, the answer is
// false for every opcode, because the table starts out zeroed.
bool hasOprnRoutine(uint32_t opcode) {
  // The range test comes first so that a number past the table is answered with false and not used
  // as an index. Null then excludes the parser-only codes, and the last test the opcodes without a
  // row.
  return opcode < N_OPCODES && pcOprn[opcode] && pcOprn[opcode] != undefinedOprn;
}
