// The opcode list: one line of facts per opcode, expanded wherever OPCODE is defined.
//
// OPCODE(symbol, number, printed name, routine, priority)
//   symbol    the opcode is OP_<symbol> in code
//   number    its index in the operation table; the list runs in number order, without gaps
//   printed   the name messages and node texts print; nullptr prints as "undefined"
//   routine   the node routine the operation table holds for it; nullptr for codes of the
//             parser that never label a node that runs. Only the file that fills the
//             operation table expands this column, so nothing here needs its declaration.
//             The parser may store a faster routine into a node instead: a comment beside the
//             line ("// or ..." after it, or "// OPCODE or ..." above it) names every such
//             routine a node of the opcode can run (a test holds it to the variant list), and
//             core/variant_list.h, the table the parser reads, lists each with the opcodes it
//             stands in for, in the order of this list (the compare-and-jump routines of
//             TGOTO and FGOTO are the table pcCompareJumps, frontend/routines.h).
//   priority  how tightly the operator binds (the parser splits an expression at its loosest
//             operator; 0 is loosest); NONE for codes that never split an expression
//
// No include guard: an includer defines OPCODE, includes the list and undefines OPCODE.

// Assignment
// ORDER: ASGN .. DVD_ASGN (= and the compound assignments) and ASGN .. PARAM_ASGN (the storing
// statements) are runs that core/opcodes.h tests by range.
// ASGN or doVarAsgnChkDomain, doVarAsgnScalarExpr, doVarAsgnScalarExpr_D, doVarAsgnVar,
//   doOutputsAsgn, initVarDomain_CC, initVarDomain_CV, initVarDomain_VC, initVarDomain_VV
OPCODE(ASGN,                0, "=", doVarAsgn, 0)
OPCODE(ADD_ASGN,            1, "+=", addAsgn, 0)  // or addAsgn_DD, addAsgn_DS
OPCODE(SUB_ASGN,            2, "-=", subAsgn, 0)  // or subAsgn_DD, subAsgn_DS
OPCODE(MUL_ASGN,            3, "*=", mulAsgn, 0)  // or mulAsgn_DD, mulAsgn_DS
OPCODE(DVD_ASGN,            4, "/=", dvdAsgn, 0)  // or dvdAsgn_DD, dvdAsgn_DS
OPCODE(REF_ASGN,            5, "[]=", doRefAsgn, NONE)
OPCODE(REF2_ASGN,           6, "[,]=", doRef2Asgn, NONE)
OPCODE(REFM_ASGN,           7, "[;]=", doRefMAsgn, NONE)
OPCODE(REF3_ASGN,           8, "[,,]=", ref3Asgn, NONE)
OPCODE(REFMD_ASGN,          9, "[,...]=", asgnMatRefMd, NONE)
OPCODE(PRE_INC,            10, "++", doVarPreInc, 19)  // or doVarPreInc_D
OPCODE(PRE_DEC,            11, "--", doVarPreDec, 19)  // or doVarPreDec_D
OPCODE(VAR,                12, "variable", getTreeVariable, NONE)
OPCODE(PTR_ASGN,           13, ">>=", doPtrAsgn, NONE)
OPCODE(DEREF,              14, ">>", derefVarAddr, 19)
OPCODE(GVAR,               15, "global variable", getGvar, NONE)
OPCODE(BUILTIN,            16, "builtin function", getBuiltinF, NONE)
OPCODE(LIST_ASGN,          17, "#?=", doListAsgn, NONE)
OPCODE(DIAG_ASGN,          18, nullptr, doDiagAsgn, NONE)
OPCODE(DIAGM_ASGN,         19, nullptr, doDiagMAsgn, NONE)
OPCODE(FIELD_ASGN,         20, "?.?=", doFieldAsgn, NONE)  // or doFieldAsgnScalarExpr, doFieldAsgnScalarStmt, doFieldAsgnStmt
OPCODE(FORCED_FIELD_ASGN,  21, "forced field assignment", doForcedFieldAsgn, NONE)
OPCODE(PAR_FIELD_ASGN,     22, "parent.?=", doParFieldAsgn, NONE)
OPCODE(HASH_ASGN,          23, "hash assignment", doHashAsgn, NONE)  // or doHashAsgnScalarExpr, doHashAsgnScalarStmt, doHashAsgnStmt
OPCODE(DFLT_HASH_ASGN,     24, "default=>", doDfltHashAsgn, NONE)
OPCODE(MULTI_ASGN,         25, "multi-variable assignment", doMultiVarAsgn, NONE)  // or doMultiVarAsgn_rhs_list
OPCODE(PARAM,              26, "parameter", getTreeParameter, NONE)
OPCODE(PARAM_ASGN,         27, "this.?=", doParmAsgn, NONE)
OPCODE(TAKE_ADDR,          28, "link", takeVarAddr, 45)
// Calls of a local variable with 0, 1, 2, 3 or more arguments
OPCODE(VAR_CALL_0,         29, "calling user function", evalFunc_0, NONE)
OPCODE(VAR_CALL_1,         30, "calling user function", evalFunc_1, NONE)
OPCODE(VAR_CALL_2,         31, "calling user function", evalFunc_2, NONE)
OPCODE(VAR_CALL_3,         32, "calling user function", evalFunc_3, NONE)
OPCODE(VAR_CALL_N,         33, "calling user function", evalFunc_N, NONE)
OPCODE(POST_INCDEC,        34, nullptr, doPostIncDec, NONE)
OPCODE(BF_CALL,            35, "calling builtin function", doBFCall, NONE)
// Calls of a global
OPCODE(GV_CALL_0,          36, "calling user function", doUFCall_0, NONE)
OPCODE(GV_CALL_1,          37, "calling user function", doUFCall_1, NONE)
OPCODE(GV_CALL_2,          38, "calling user function", doUFCall_2, NONE)
OPCODE(GV_CALL_3,          39, "calling user function", doUFCall_3, NONE)
OPCODE(GV_CALL_N,          40, "calling user function", doUFCall_N, NONE)
// Element and member access
OPCODE(REF,                41, "[]", getMatRef, NONE)  // or getMatRef_v_vrs
OPCODE(REF2,               42, "[,]", getMatRef2, NONE)  // or getMatRef2_v_vrs
OPCODE(REF3,               43, "[,,]", getMatRef3, NONE)
OPCODE(REFMD,              44, "[,...]", getMatRefMd, NONE)
OPCODE(LIST_ENTRY,         45, "#", getListEntry, 25)  // or getVariableListEntry
OPCODE(FIELD,              46, ".", getStructField, 39)
OPCODE(FORCED_FIELD,       47, "forced field", getForcedField, 39)
OPCODE(PAR_FIELD,          48, "parent field", getParField, NONE)
OPCODE(HASH_ENTRY,         49, "@", getHashEntry, 25)
OPCODE(DFLT_HASH_ENTRY,    50, "@ default", getDfltHashEntry, NONE)
OPCODE(POST_INC,           51, "++", doVarPostInc, NONE)  // or doVarPostInc_D
OPCODE(POST_DEC,           52, "--", doVarPostDec, NONE)  // or doVarPostDec_D
// Operators
OPCODE(NOT,                53, "!", testPcNot, 19)
OPCODE(OR,                 54, "||", testPcOr, 5)
OPCODE(AND,                55, "&&", testPcAnd, 6)
// ORDER: the comparisons EQ .. LE and the operators ADD .. DIV are runs (core/opcodes.h).
OPCODE(EQ,                 56, "==", testPcEqual, 7)
OPCODE(GT,                 57, ">", testPcGreater, 7)
OPCODE(LT,                 58, "<", testPcLess, 7)
OPCODE(NE,                 59, "!=", testPcNotequal, 7)
OPCODE(GE,                 60, ">=", testPcGequal, 7)
OPCODE(LE,                 61, "<=", testPcLequal, 7)
// ADD or getTreeScalarExpr, getTreeSum_VDS_VDS, getTreeSum_VDS_MDS, getTreeSum_MDS_VDS, getTreeQSum
OPCODE(ADD,                62, "+", getTreeSum, 13)
// SUB or getTreeScalarExpr, getTreeSub_VDS_VDS, getTreeSub_VDS_MDS, getTreeSub_MDS_VDS, getTreeQSub
OPCODE(SUB,                63, "-", getTreeSub, 13)
OPCODE(MUL,                64, "*", getTreeProduct, 15)  // or getTreeScalarExpr, getTreeQProd
OPCODE(BSL,                65, "\\", getTreeBsl, 15)
OPCODE(MOD,                66, "%", getTreeMod, 15)  // or getTreeScalarExpr
// DIV or getTreeScalarExpr, getTreeSlash_VDS_VDS, getTreeSlash_VDS_MDS, getTreeSlash_MDS_VDS
OPCODE(DIV,                67, "/", getTreeSlash, 15)
OPCODE(DOTMUL,             68, ".*", getTreeDmu, 15)
OPCODE(DOTDIV,             69, "./", getTreeDdv, 15)
OPCODE(POW,                70, "^", getTreePow, 18)
OPCODE(DOTPOW,             71, ".^", getTreeDpw, 18)
OPCODE(NEG,                72, "-", getTreeNegative, 13)
// Literals and constructors
OPCODE(MAT_ROWS,           73, "matrix", buildMat, NONE)
OPCODE(MAT_ROW,            74, "matrix", buildMatCol, NONE)
OPCODE(SEQ,                75, "sequence", buildMatList, NONE)
OPCODE(LITERAL,            76, "[]", pickupMat, NONE)
// Member calls with 0, 1, 2, 3 or more arguments
OPCODE(MBF_CALL_0,         77, "member function call", doMBFcall_0, NONE)  // or doVarRunCall, doVarOutputCall
OPCODE(MBF_CALL_1,         78, "member function call", doMBFcall_1, NONE)
OPCODE(MBF_CALL_2,         79, "member function call", doMBFcall_2, NONE)
OPCODE(MBF_CALL_3,         80, "member function call", doMBFcall_3, NONE)
OPCODE(MBF_CALL_N,         81, "member function call", doMBFcall_N, NONE)
OPCODE(MBF_CALL_NP,        82, "member function call with named args", doMBFcall_Np, NONE)
// Recursive calls of the running function
OPCODE(SELF_CALL_0,        83, "calling 'this'", doSelfCall_0, NONE)
OPCODE(SELF_CALL_1,        84, "calling 'this'", doSelfCall_1, NONE)
OPCODE(SELF_CALL_2,        85, "calling 'this'", doSelfCall_2, NONE)
OPCODE(SELF_CALL_3,        86, "calling 'this'", doSelfCall_3, NONE)
OPCODE(SELF_CALL_N,        87, "calling 'this'", doSelfCall_N, NONE)
OPCODE(RANGE,              88, ":", getTreeColon1, NONE)
OPCODE(RANGE_STEP,         89, ":", getTreeColon2, NONE)
OPCODE(LIST,               90, "list", buildMatList, NONE)
OPCODE(VLIST,              91, "variable length list", buildVList, NONE)
OPCODE(STRUCT,             92, "{}", buildStruct, NONE)
OPCODE(HASH,               93, "{}", buildHashTable, NONE)
OPCODE(SET,                94, "set construction", buildMatSet, NONE)
OPCODE(FUNC_MUL,           95, "&*", getTreeFuncMul, 17)
OPCODE(FUNC_DIV,           96, "&/", getTreeFuncDiv, 17)
OPCODE(COMPOSE,            97, "<>", getTreeCompo, 2)
OPCODE(MEMBER,             98, "(-", checkTreeMemberShip, 6)
OPCODE(SUBSET,             99, "(=", checkSubset, 6)
OPCODE(SUPERSET,          100, "=)", checkSuperset, 6)
OPCODE(TSUBSET,           101, "(<", checkTSubset, 6)
OPCODE(TSUPERSET,         102, ">)", checkTSuperset, 6)
OPCODE(NP_CALL,           103, "calling function with named arguments", doNpFCall, 16)
OPCODE(PARTIAL_CALL,      104, "partial function call", makePartialFunc, NONE)
OPCODE(REGEXP,            105, "regexp", doRegExpCompile, NONE)
OPCODE(REGSUB,            106, "regsub", doRegExpCompile, NONE)
OPCODE(SYSCMD,            107, "system command", runShellCommand, NONE)
OPCODE(REFM,              108, "[;]", getMatRefM, NONE)
OPCODE(MAT_ENTRY1,        109, "matrix entry 1", makeMatEntryFun1, NONE)
OPCODE(MAT_ENTRY2,        110, "matrix entry 2", makeMatEntryFun2, NONE)
OPCODE(MAT_ENTRY_ROWS,    111, "matrix entry rows", makeMatEntryFunRows, NONE)
OPCODE(MAT_ENTRY_COLS,    112, "matrix entry columns", makeMatEntryFunCols, NONE)
OPCODE(TRANSPOSE,         113, "'", getTreeTrans, 20)
OPCODE(INTERSECT,         114, "/\\", buildMatSetIntersection, 12)
OPCODE(UNION,             115, "\\/", buildMatSetUnion, 12)
OPCODE(INTERVAL,          116, "to", makeInterval, 7)
OPCODE(IN,                117, "in", checkListEntry, 6)
OPCODE(CLASS_DEF,         118, "class def", buildClass, 38)
OPCODE(COND_CLASS_DEF,    119, "conditional class", buildConditional, 38)
OPCODE(DIAG,              120, nullptr, getMatDiag, NONE)
OPCODE(DIAGM,             121, nullptr, getMatDiagM, NONE)
OPCODE(LIST_LENGTH,       122, "#", getListLength, 19)
OPCODE(REV_MEMBER,        123, nullptr, nullptr, 6)  // parser only: "-)"
OPCODE(GVAR_ASGN,         124, "global", doGVarAsgn, NONE)
OPCODE(FUNC_CLOSURE,      125, "function closure", setFuncParms, 38)
OPCODE(PROC_CLOSURE,      126, "automaton closure", setProcStates, NONE)
OPCODE(LIST_JOIN,         127, ">-<", doListJoin, 9)
// Index limits that "$" stands for. ORDER: every code from MAX_INDEX on stands unwrapped as a
// statement (core/opcodes.h).
OPCODE(MAX_INDEX,         128, "index limit", getMaxMIndex, NONE)
OPCODE(MAX_INDEX_ROW,     129, "index limit", getMaxMIndexRow, NONE)
OPCODE(MAX_INDEX_COL,     130, "index limit", getMaxMIndexCol, NONE)
OPCODE(MAX_LIST_INDEX,    131, "index limit", getMaxLIndex, NONE)
OPCODE(MAX_INDEX_DIAG,    132, "index limit", getMaxMIndexDiag, NONE)
OPCODE(CONNECT,           133, ">->", connectAutomatons, 9)
OPCODE(CONNECT2,          134, "<->", connectAutomatons2way, 9)
OPCODE(PARENT,            135, "parent", getParent, NONE)
OPCODE(THIS,              136, "this", copyThisFunc, NONE)
OPCODE(COPY_VAR,          137, "copy var", copyTreeVariable, NONE)
OPCODE(DFLT_ARG,          138, "default argument value", getDfltArgVal, NONE)
OPCODE(PROC_RECV,         139, "this.get", procRecv, NONE)
OPCODE(PROC_SEND,         140, "this.put", procSend, NONE)
// Statement wrappers: store in ans, display, discard
OPCODE(SET_ANS,           141, "set ans", setCubToAns, NONE)
OPCODE(DISP_ANS,          142, "disp ans", dispAnsValue, NONE)
OPCODE(SET_DISP_ANS,      143, "set and disp ans", setAnsDispCubValue, NONE)
OPCODE(DISP_DISCARD,      144, "discard and display ans", throwAnsDispCubValue, NONE)
OPCODE(DISCARD,           145, "discard ans", throwCubValue, NONE)
OPCODE(CHECK_INPUT_1,     146, "domain check", checkInputDomain_1, NONE)
OPCODE(CHECK_INPUT_2,     147, "domain check", checkInputDomain_2, NONE)
OPCODE(CHECK_INPUT_3,     148, "domain check", checkInputDomain_3, NONE)
OPCODE(CHECK_INPUT_N,     149, "domain check", checkInputDomain_N, NONE)
OPCODE(CHECK_OUTPUT_1,    150, "domain check", checkOutputDomain_1, NONE)
OPCODE(CHECK_OUTPUT_2,    151, "domain check", checkOutputDomain_2, NONE)
OPCODE(CHECK_OUTPUT_3,    152, "domain check", checkOutputDomain_3, NONE)
OPCODE(CHECK_OUTPUT_N,    153, "domain check", checkOutputDomain_N, NONE)
OPCODE(MAKE_OBJECT,       154, "object generation", struct2obj, NONE)
OPCODE(TRY,               155, "try", execTryBlock, NONE)
OPCODE(THROW,             156, "throw", throwXex, NONE)
OPCODE(DFLT_RETURN,       157, "default return value set", setDefaultReturnValue, NONE)
// Command lists of 1 to 8 statements, and of any length. ORDER: a run, CMDLIST_1 .. CMDLIST_N.
OPCODE(CMDLIST_1,         158, "command list", execCmdList_1, NONE)
OPCODE(CMDLIST_2,         159, "command list", execCmdList_2, NONE)
OPCODE(CMDLIST_3,         160, "command list", execCmdList_3, NONE)
OPCODE(CMDLIST_4,         161, "command list", execCmdList_4, NONE)
OPCODE(CMDLIST_5,         162, "command list", execCmdList_5, NONE)
OPCODE(CMDLIST_6,         163, "command list", execCmdList_6, NONE)
OPCODE(CMDLIST_7,         164, "command list", execCmdList_7, NONE)
OPCODE(CMDLIST_8,         165, "command list", execCmdList_8, NONE)
OPCODE(CMDLIST_N,         166, "command list", execCmdList_N, NONE)
OPCODE(TGOTO,             167, "goto", execTGoto, NONE)  // or execWhileLoop, execDoWhileTest, execCompareJump<...>, execCountJump<...> (pcCompareJumps); a loop's head set by its run: whilePasses, loopForever (exec.cpp)
OPCODE(FGOTO,             168, "goto", execFGoto, NONE)  // or execUntilLoop, execDoUntilTest, execCompareJump<...>, execCountJump<...> (pcCompareJumps); a loop's head set by its run: untilPasses, loopForever (exec.cpp)
OPCODE(UGOTO,             169, "goto", execUGoto, NONE)
OPCODE(PREP_FOR_1A,       170, "loop preparing", prepFor1aBlock, NONE)
OPCODE(PREP_FOR_1B,       171, "loop preparing", prepFor1bBlock, NONE)
OPCODE(PREP_FOR_3,        172, "loop preparing", prepFor3Block, NONE)
OPCODE(FOR_1A,            173, "for loop", execFor1aBlock, NONE)  // or, set by its run, for1aPasses (exec.cpp)
OPCODE(FOR_1B,            174, "for loop", execFor1bBlock, NONE)  // or, set by its run, for1bPasses (exec.cpp)
OPCODE(FOR_3,             175, "for loop", execFor3Block, NONE)
OPCODE(SWITCH,            176, "switch block", execSwitchBlock, NONE)
OPCODE(STOP,              177, "stop", procStop, NONE)
OPCODE(YIELD,             178, nullptr, procYield, NONE)
// Parser-only codes: rewritten before a node is finished, or data read by a parent. ORDER: every
// code with a routine comes before this line (hasRoutine in core/opcodes.h).
OPCODE(DOTMUL_ASGN,       179, nullptr, nullptr, 0)
OPCODE(MOD_ASGN,          180, nullptr, nullptr, 0)
OPCODE(BSL_ASGN,          181, nullptr, nullptr, 0)
OPCODE(DOTDIV_ASGN,       182, nullptr, nullptr, 0)
OPCODE(POW_ASGN,          183, nullptr, nullptr, 0)
OPCODE(DOTPOW_ASGN,       184, nullptr, nullptr, 0)
OPCODE(RESERVED_185,      185, nullptr, nullptr, NONE)
OPCODE(RESERVED_186,      186, nullptr, nullptr, NONE)
OPCODE(UNARY_PLUS,        187, nullptr, nullptr, 13)
OPCODE(STORE_ADDR,        188, nullptr, nullptr, 0)
OPCODE(COLON,             189, ":", nullptr, 8)
OPCODE(DCOLON,            190, "::", doNothing, 99)
OPCODE(CALL_GROUP,        191, "()", nullptr, 30)
OPCODE(INDEX_GROUP,       192, nullptr, nullptr, 30)
OPCODE(NP_GROUP,          193, nullptr, nullptr, 30)
OPCODE(KEY_VALUE,         194, "=>", nullptr, NONE)
OPCODE(NAMED_ITEM,        195, "=", nullptr, NONE)
OPCODE(RESERVED_196,      196, nullptr, nullptr, NONE)
OPCODE(ONE_LINE_FUNC,     197, nullptr, nullptr, 1)
OPCODE(RESERVED_198,      198, nullptr, nullptr, NONE)
OPCODE(LVALUE_LIST,       199, nullptr, nullptr, NONE)
OPCODE(RESERVED_200,      200, nullptr, nullptr, NONE)
OPCODE(IMPLIES,           201, "=>", doNothing, 9)
OPCODE(FORMAL_ARG,        202, "formal arg", doNothing, NONE)
OPCODE(UPD_STATE,         203, "upd state", nullptr, NONE)
OPCODE(REV_CONNECT,       204, "<-<", nullptr, 9)
OPCODE(RESERVED_205,      205, nullptr, nullptr, 100)
OPCODE(NO_OPR,            206, nullptr, nullptr, NONE)  // a token that is no operator; the diagonal mark in an index
OPCODE(OPERAND,           207, nullptr, doNothing, 100)  // an operand token; a hole in an argument or index list
