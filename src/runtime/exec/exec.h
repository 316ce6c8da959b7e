// The statement-level node operations: groups, jumps, loops, switch, try and throw.
#pragma once
#include "runtime/frames/dispatch.h"
#include "frontend/routines.h"
#include "frontend/tree.h"
#include "values/matrix.h"

// Statement-level node operations: each sets the current frame's next node.
Matrix* execCmdList_1(PcNode* node);
Matrix* execCmdList_2(PcNode* node);
Matrix* execCmdList_3(PcNode* node);
Matrix* execCmdList_4(PcNode* node);
Matrix* execCmdList_5(PcNode* node);
Matrix* execCmdList_6(PcNode* node);
Matrix* execCmdList_7(PcNode* node);
Matrix* execCmdList_8(PcNode* node);
Matrix* execCmdList_9(PcNode* node);  // any number of statements
Matrix* execTGoto(PcNode* node);
Matrix* execFGoto(PcNode* node);
Matrix* execUGoto(PcNode* node);
Matrix* prepFor1aBlock(PcNode* node);
Matrix* prepFor1bBlock(PcNode* node);
Matrix* prepFor3Block(PcNode* node);
Matrix* execFor1aBlock(PcNode* node);
Matrix* execWhileLoop(PcNode* node);
Matrix* execUntilLoop(PcNode* node);
Matrix* execDoWhileTest(PcNode* node);
Matrix* execDoUntilTest(PcNode* node);
// The conditional jumps over a comparison of a variable with a literal or a variable.
void fillCompareJumps(PcOprn (&table)[2][2][kCompareOpcodes]);
Matrix* execFor1bBlock(PcNode* node);
Matrix* execFor3Block(PcNode* node);
Matrix* execSwitchBlock(PcNode* node);
// try: the body runs protected against its exception kind; a caught one runs the catch body.
Matrix* execTryBlock(PcNode* node);
// throw: to the innermost protecting try of its kind, else silently to the command loop.
Matrix* throwXex(PcNode* node);
