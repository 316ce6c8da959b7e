// The statement-level node operations: groups, jumps, loops, switch, try and throw.
#pragma once
#include "runtime/frames/dispatch.h"
#include "frontend/routines.h"
#include "frontend/tree.h"
#include "values/matrix.h"

// Statement-level node operations: each sets the current frame's next node.
Value* execCmdList_1(PcNode* node);
Value* execCmdList_2(PcNode* node);
Value* execCmdList_3(PcNode* node);
Value* execCmdList_4(PcNode* node);
Value* execCmdList_5(PcNode* node);
Value* execCmdList_6(PcNode* node);
Value* execCmdList_7(PcNode* node);
Value* execCmdList_8(PcNode* node);
Value* execCmdList_N(PcNode* node);  // any number of statements
Value* execTGoto(PcNode* node);
Value* execFGoto(PcNode* node);
Value* execUGoto(PcNode* node);
Value* prepFor1aBlock(PcNode* node);
Value* prepFor1bBlock(PcNode* node);
Value* prepFor3Block(PcNode* node);
Value* execFor1aBlock(PcNode* node);
Value* execWhileLoop(PcNode* node);
Value* execUntilLoop(PcNode* node);
Value* execDoWhileTest(PcNode* node);
Value* execDoUntilTest(PcNode* node);
// The conditional jumps over a comparison of a variable with a literal or a variable, or of a
// variable's item count with a literal.
void fillCompareJumps(PcOprn (&table)[2][kCompareJumpShapes][kCompareOpcodes]);
Value* execFor1bBlock(PcNode* node);
Value* execFor3Block(PcNode* node);
Value* execSwitchBlock(PcNode* node);
// try: the body runs protected against its exception kind; a caught one runs the catch body.
Value* execTryBlock(PcNode* node);
// throw: to the innermost protecting try of its kind, else silently to the command loop.
Value* throwXex(PcNode* node);
