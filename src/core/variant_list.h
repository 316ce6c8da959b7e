// The variant list: the faster routines the parser may store into a node in place of its
// opcode's own, one line each with the opcodes of the nodes that can hold it.
//
// VARIANT(routine, opcode...)
//   routine   the node routine; it is VR_<routine> in the variant table the parser reads
//   opcode    every opcode a node holding the routine keeps (the node's opcode is not changed,
//             so its printed name and the table routine a later rewrite falls back on stay)
//
// Lines run in the order of the opcode list, so following an opcode down both lists finds
// every routine its nodes can run. Only the file that fills the variant table expands the
// routine column, so nothing here needs its declaration.
//
// No include guard: an includer defines VARIANT, includes the list and undefines VARIANT.

// Assignment to a variable: a domain to test, a real-scalar tree, another variable.
VARIANT(doVarAsgnChkDomain, OP_ASGN)
VARIANT(doVarAsgnScalarExpr, OP_ASGN)
VARIANT(doVarAsgnScalarExpr_D, OP_ASGN)
VARIANT(doVarAsgnVar, OP_ASGN)
// The end of a body of several outputs, slot 0 = (outputs...): handed straight to a multiple
// assignment waiting for them.
VARIANT(doOutputsAsgn, OP_ASGN)
// A declaration x = v in S, by which of v and S are constants.
VARIANT(initVarDomain_CC, OP_ASGN)
VARIANT(initVarDomain_CV, OP_ASGN)
VARIANT(initVarDomain_VC, OP_ASGN)
VARIANT(initVarDomain_VV, OP_ASGN)
// Compound assignment to a real-scalar variable of a variable (DD) or a literal (DS).
VARIANT(addAsgn_DD, OP_ADD_ASGN)
VARIANT(addAsgn_DS, OP_ADD_ASGN)
VARIANT(subAsgn_DD, OP_SUB_ASGN)
VARIANT(subAsgn_DS, OP_SUB_ASGN)
VARIANT(mulAsgn_DD, OP_MUL_ASGN)
VARIANT(mulAsgn_DS, OP_MUL_ASGN)
VARIANT(dvdAsgn_DD, OP_DVD_ASGN)
VARIANT(dvdAsgn_DS, OP_DVD_ASGN)
// Increments of a real-scalar variable.
VARIANT(doVarPreInc_D, OP_PRE_INC)
VARIANT(doVarPreDec_D, OP_PRE_DEC)
// A field of a variable given arithmetic over real scalars.
VARIANT(doFieldAsgnScalarExpr, OP_FIELD_ASGN)
VARIANT(doFieldAsgnScalarStmt, OP_FIELD_ASGN)
VARIANT(doFieldAsgnStmt, OP_FIELD_ASGN)
VARIANT(doHashAsgnScalarExpr, OP_HASH_ASGN)
VARIANT(doHashAsgnScalarStmt, OP_HASH_ASGN)
VARIANT(doHashAsgnStmt, OP_HASH_ASGN)
// Several targets given a list of values, item by item.
VARIANT(doMultiVarAsgn_rhs_list, OP_MULTI_ASGN)
// Indexing a variable by real-scalar variables or literals.
VARIANT(getMatRef_v_vrs, OP_REF)
VARIANT(getMatRef2_v_vrs, OP_REF2)
// An item of a list held in a variable.
VARIANT(getVariableListEntry, OP_LIST_ENTRY)
VARIANT(doVarPostInc_D, OP_POST_INC)
VARIANT(doVarPostDec_D, OP_POST_DEC)
// Arithmetic: a whole tree over real scalars done in doubles, the variable-literal pairs of
// real scalars, and the operand-reusing tables, where a temporary operand carries the result.
VARIANT(getTreeScalarExpr, OP_ADD, OP_SUB, OP_MUL, OP_MOD, OP_DIV)
VARIANT(getTreeSum_VDS_VDS, OP_ADD)
VARIANT(getTreeSum_VDS_MDS, OP_ADD)
VARIANT(getTreeSum_MDS_VDS, OP_ADD)
VARIANT(getTreeQSum, OP_ADD)
VARIANT(getTreeSub_VDS_VDS, OP_SUB)
VARIANT(getTreeSub_VDS_MDS, OP_SUB)
VARIANT(getTreeSub_MDS_VDS, OP_SUB)
VARIANT(getTreeQSub, OP_SUB)
VARIANT(getTreeQProd, OP_MUL)
VARIANT(getTreeSlash_VDS_VDS, OP_DIV)
VARIANT(getTreeSlash_VDS_MDS, OP_DIV)
VARIANT(getTreeSlash_MDS_VDS, OP_DIV)
// x.run() and x.output() of a variable x, an automaton's step and the item it put.
VARIANT(doVarRunCall, OP_MBF_CALL_0)
VARIANT(doVarOutputCall, OP_MBF_CALL_0)
// A conditional jump that heads a loop runs the loop's passes itself.
VARIANT(execWhileLoop, OP_TGOTO)
VARIANT(execUntilLoop, OP_FGOTO)
// The test that ends a do loop's body runs the passes after it in doubles when it can.
VARIANT(execDoWhileTest, OP_TGOTO)
VARIANT(execDoUntilTest, OP_FGOTO)
