// Operators of the parser: the operator of each token kind, and re-coding of nodes.
#include "frontend/operators.h"
#include "frontend/parse_errors.h"
#include "frontend/parser_state.h"
#include "frontend/routines.h"
#include "frontend/input.h"
#include "frontend/keywords.h"
#include "frontend/scopes.h"
#include "frontend/token.h"
#include "frontend/tree.h"

namespace {
// Translates token kinds into operator opcodes and re-codes tree nodes once the parser knows how
// they are used. setTokOpr fills this table from kTokenOperators and must run before getTokOpr is
// asked anything, since until then the table holds zeros instead of OP_NO_OPR. The parser's scan
// looks up each token here to find where to split a list. Later, setOpr gives a built node its
// opcode and routine, while setAsgnOpr turns a reference node into the assignment that writes to
// it.
uint32_t tok2opr[N_TOKEN_KINDS];

struct KindOpr {
  uint32_t kind;
  uint32_t opcode;
};

// A kind left out here stays OP_NO_OPR, which the splitter reports as a token it cannot process.
// Position is not encoded: TK_MINUS is listed as OP_SUB and TK_INC as OP_PRE_INC, and the parser
// changes them to OP_NEG or OP_POST_INC where they stand as a sign or after a target.
const KindOpr kTokenOperators[] = {
    // operands
    {TK_NUMBER, OP_OPERAND}, {2, OP_OPERAND}, {TK_REGEX, OP_OPERAND}, {TK_SUBST, OP_OPERAND},
    {TK_TRANSLIT, OP_OPERAND}, {TK_IMAG, OP_OPERAND}, {TK_INTNUM, OP_OPERAND},
    {TK_BYTENUM, OP_OPERAND}, {TK_BIGINT, OP_OPERAND}, {TK_MPF, OP_OPERAND},
    {TK_SQSTRING, OP_OPERAND}, {TK_STRING, OP_OPERAND}, {TK_COMMA, OP_OPERAND},
    {TK_SEMICOLON, OP_OPERAND}, {TK_NEWLINE, OP_OPERAND}, {TK_DOLLAR, OP_OPERAND},
    {TK_IDENT, OP_OPERAND}, {TK_KEYWORD, OP_OPERAND}, {TK_FUNCDEF, OP_OPERAND},
    {TK_CLASSDEF, OP_OPERAND}, {TK_CLUBDEF, OP_OPERAND}, {TK_GLOBAL, OP_OPERAND},
    {TK_BUILTIN, OP_OPERAND}, {TK_PARENT, OP_OPERAND}, {TK_THIS, OP_OPERAND},
    // arithmetic
    {TK_PLUS, OP_ADD}, {TK_MINUS, OP_SUB}, {TK_MUL, OP_MUL}, {TK_BSL, OP_BSL},
    {TK_DIV, OP_DIV}, {TK_REM, OP_MOD}, {TK_DOTMUL, OP_DOTMUL}, {TK_DOTDIV, OP_DOTDIV},
    {TK_POW, OP_POW}, {TK_DOTPOW, OP_DOTPOW},
    // comparisons and logic
    {TK_GT, OP_GT}, {TK_LT, OP_LT}, {TK_EQ, OP_EQ}, {TK_NE, OP_NE}, {TK_GE, OP_GE},
    {TK_LE, OP_LE}, {TK_OR, OP_OR}, {TK_AND, OP_AND}, {TK_NOT, OP_NOT},
    // access
    {TK_DOT, OP_FIELD}, {TK_COLON, OP_COLON}, {TK_DCOLON, OP_DCOLON}, {TK_HASH, OP_LIST_ENTRY},
    {TK_AT, OP_HASH_ENTRY}, {TK_IMPLIES, OP_IMPLIES},
    // assignments
    {TK_ASSIGN, OP_ASGN}, {TK_ADD_ASSIGN, OP_ADD_ASGN}, {TK_SUB_ASSIGN, OP_SUB_ASGN},
    {TK_MUL_ASSIGN, OP_MUL_ASGN}, {TK_DIV_ASSIGN, OP_DVD_ASGN},
    {TK_DOTMUL_ASSIGN, OP_DOTMUL_ASGN}, {TK_REM_ASSIGN, OP_MOD_ASGN},
    {TK_BSL_ASSIGN, OP_BSL_ASGN}, {TK_DOTDIV_ASSIGN, OP_DOTDIV_ASGN},
    {TK_POW_ASSIGN, OP_POW_ASGN}, {TK_DOTPOW_ASSIGN, OP_DOTPOW_ASGN},
    {TK_IMPLIES2, OP_STORE_ADDR}, {TK_SHR, OP_TAKE_ADDR}, {TK_INC, OP_PRE_INC},
    {TK_DEC, OP_PRE_DEC}, {TK_TRANSPOSE, OP_TRANSPOSE}, {TK_ARROW, OP_ONE_LINE_FUNC},
    // functions and sets
    {TK_LTGT, OP_COMPOSE}, {TK_AMP_MUL, OP_FUNC_MUL}, {TK_AMP_DIV, OP_FUNC_DIV},
    {TK_LPAR_MINUS_SPACE, OP_MEMBER}, {TK_LPAR_EQ, OP_SUBSET}, {TK_EQ_RPAR, OP_SUPERSET},
    {TK_LPAR_LT, OP_TSUBSET}, {TK_GT_RPAR, OP_TSUPERSET}, {TK_MINUS_RPAR, OP_REV_MEMBER},
    {TK_WEDGE, OP_INTERSECT}, {TK_VEE, OP_UNION}, {TK_IN, OP_IN}, {TK_TO, OP_INTERVAL},
    // automata
    {TK_GT_MINUS_LT, OP_LIST_JOIN}, {TK_GT_MINUS_GT, OP_CONNECT}, {TK_LRARROW, OP_CONNECT2},
    {TK_LT_MINUS_LT, OP_REV_CONNECT},
    // bracket groups after an operand
    {TK_PAREN_GROUP, OP_CALL_GROUP}, {TK_BRACKET_GROUP, OP_INDEX_GROUP},
    {TK_BRACE_GROUP, OP_NP_GROUP},
};

// Reference opcodes and the assignments they become.
const KindOpr kAssignmentOf[] = {
    {OP_VAR, OP_ASGN},           {OP_DEREF, OP_PTR_ASGN},        {OP_GVAR, OP_GVAR_ASGN},
    {OP_PARAM, OP_PARAM_ASGN},   {OP_REF, OP_REF_ASGN},          {OP_REF2, OP_REF2_ASGN},
    {OP_REF3, OP_REF3_ASGN},     {OP_REFMD, OP_REFMD_ASGN},      {OP_REFM, OP_REFM_ASGN},
    {OP_LIST_ENTRY, OP_LIST_ASGN}, {OP_FORCED_FIELD, OP_FORCED_FIELD_ASGN},
    {OP_DCOLON, OP_FORCED_FIELD_ASGN}, {OP_HASH_ENTRY, OP_HASH_ASGN},
    {OP_DFLT_HASH_ENTRY, OP_DFLT_HASH_ASGN}, {OP_DIAG, OP_DIAG_ASGN},
    {OP_DIAGM, OP_DIAGM_ASGN},   {OP_LVALUE_LIST, OP_MULTI_ASGN},
};

// Serves targets that cannot be updated by a compound routine: x.f += 2 looks up OP_ADD_ASGN, gets
// OP_ADD, and is built as x.f = x.f + 2.
const KindOpr kCompoundToBinary[] = {
    {OP_ADD_ASGN, OP_ADD},       {OP_SUB_ASGN, OP_SUB},       {OP_MUL_ASGN, OP_MUL},
    {OP_DVD_ASGN, OP_DIV},       {OP_DOTMUL_ASGN, OP_DOTMUL}, {OP_MOD_ASGN, OP_MOD},
    {OP_BSL_ASGN, OP_BSL},       {OP_DOTDIV_ASGN, OP_DOTDIV}, {OP_POW_ASGN, OP_POW},
    {OP_DOTPOW_ASGN, OP_DOTPOW},
};

bool isRealScalarLiteral(const PcNode* node) {
  return node->opcode == OP_LITERAL && node->literal->l2type == L2_REAL_SCALAR;
}

// The real-scalar variants of compound assignment and increments, by opcode.
void chooseRealScalarVariant(PcNode* node, uint32_t opcode) {
  // Both tables are indexed by opcode - OP_ADD_ASGN, so their order must follow the opcode
  // numbering, and isCompoundAssign may accept only opcodes that these four entries cover.
  static const VariantOprn kDD[] = {VR_addAsgn_DD, VR_subAsgn_DD, VR_mulAsgn_DD, VR_dvdAsgn_DD};
  static const VariantOprn kDS[] = {VR_addAsgn_DS, VR_subAsgn_DS, VR_mulAsgn_DS, VR_dvdAsgn_DS};
  if (isCompoundAssign(opcode)) {
    // The operand must be attached before setOpr is called; without one the node keeps its general
    // routine. Here value is the slot of the variable being assigned.
    if (node->noperands < 1 || !isDsSlot(node->value)) return;
    const PcNode* operand = node->operands[0];
    // DD takes a real-scalar variable as operand, DS a real-scalar literal. Any other operand
    // leaves the general routine in place.
    if (is_ds_var_node(operand)) node->fn = pcVariantOprn[kDD[opcode - OP_ADD_ASGN]];
    else if (isRealScalarLiteral(operand)) node->fn = pcVariantOprn[kDS[opcode - OP_ADD_ASGN]];
    return;
  }
  // Reached for every opcode that is not a compound assignment, so value may also be the NO_VALUE
  // of a binary node.
  if (!isDsSlot(node->value)) return;
  switch (opcode) {
    case OP_PRE_INC: node->fn = pcVariantOprn[VR_doVarPreInc_D]; break;
    case OP_PRE_DEC: node->fn = pcVariantOprn[VR_doVarPreDec_D]; break;
    case OP_POST_INC: node->fn = pcVariantOprn[VR_doVarPostInc_D]; break;
    case OP_POST_DEC: node->fn = pcVariantOprn[VR_doVarPostDec_D]; break;
    default: break;
  }
}

// Follows operand 0 downwards, from an assignment to its target and on to the object inside it.
// For parent.a[i] = e the walk goes from OP_REF_ASGN to OP_REF to OP_PAR_FIELD and answers true.
bool lv_has_par(const PcNode* node) {
  switch (node->opcode) {
    case OP_PAR_FIELD_ASGN: case OP_PAR_FIELD: case OP_PARENT:
      return true;
    case OP_MULTI_ASGN:
      for (uint32_t i = 0; i < node->noperands; ++i)
        if (lv_has_par(node->operands[i])) return true;
      return false;
    default:
      if (!node->noperands) return false;
      return lv_has_par(node->operands[0]);
  }
}
}  // namespace

void setTokOpr() {
  // Clearing comes first, so that kinds missing from the list end up as OP_NO_OPR.
  for (uint32_t& op : tok2opr) op = OP_NO_OPR;
  for (const KindOpr& k : kTokenOperators) tok2opr[k.kind] = k.opcode;
}

uint32_t getTokOpr(uint32_t kind) { return kind < N_TOKEN_KINDS ? tok2opr[kind] : OP_NO_OPR; }

// Codes not named here count as binary, so a new prefix-only opcode must be added to the list.
// Otherwise binaryOperatorNode would accept it between two operands, and isChainOperator could
// chain it.
bool isBinary(uint32_t opcode) {
  switch (opcode) {
    case OP_PRE_INC: case OP_PRE_DEC: case OP_DEREF: case OP_TAKE_ADDR: case OP_NOT:
    case OP_IMPLIES: case OP_OPERAND:
      return false;
    default:
      return true;
  }
}

void setOpr(PcNode* node, uint32_t opcode) {
  node->opcode = opcode;
  if (hasRoutine(opcode)) node->fn = pcOprn[opcode];
  // Must come after the general routine is stored, because a matching variant replaces it.
  chooseRealScalarVariant(node, opcode);
}

PcNode* setAsgnOpr(PcNode* node) {
  // N_OPCODES stands for "no assignment found" until one of the branches below sets a real code.
  uint32_t assignment = N_OPCODES;
  if (node->opcode == OP_FIELD) {
    // The node's operand 0 is the field target; its own operand is the object.
    const PcNode* field = node->noperands ? node->operands[0] : nullptr;
    // For x.f = e, field is the x.f node and its operand 0 is x, an OP_VAR, which gives
    // OP_FIELD_ASGN. A missing object reads as OP_OPERAND and gives the same result.
    uint32_t objectOp = field && field->noperands ? field->operands[0]->opcode : OP_OPERAND;
    assignment = objectOp == OP_PARENT   ? OP_PAR_FIELD_ASGN
                 : objectOp == OP_DCOLON ? OP_FORCED_FIELD_ASGN
                                         : OP_FIELD_ASGN;
    if (objectOp == OP_PARENT) parserState().topProgramFrame->writesParent = 1;
  } else {
    for (const KindOpr& k : kAssignmentOf)
      if (k.kind == node->opcode) assignment = k.opcode;
  }
  // This check has to precede the pcOprn lookup, which would otherwise be indexed with N_OPCODES.
  if (assignment == N_OPCODES)
    parseFail(static_cast<int>(node->line), "invalid lvalue16 '%s'",
              opr2str(static_cast<int>(node->opcode)));
  node->opcode = assignment;
  // The routine is stored directly, without setOpr's real-scalar variants. Callers that want a
  // faster one, such as assignmentRoutine, replace fn after this returns.
  node->fn = pcOprn[assignment];
  // The walk runs after the re-coding, so it sees the assignment opcode, including OP_MULTI_ASGN,
  // at the root.
  if (node->noperands && lv_has_par(node)) parserState().topProgramFrame->writesParent = 1;
  return node;
}

uint32_t cmpasgn2opr(uint32_t opcode) {
  for (const KindOpr& k : kCompoundToBinary)
    if (k.kind == opcode) return k.opcode;
  // parseFail does not return, so no value is needed after it.
  parseFail(getCurrLineNum(), "operatoration '%s' not implemented",
            opr2str(static_cast<int>(opcode)));
}
