// Methods of automata (running them, feeding and draining their ports from outside), for the
// library's method table.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Methods of automata. Like the file methods each takes the member-call node, the receiver
// (shared by every holder, never copied) and the argument-list node.
Value* mat_field_run_proc(PcNode* node, Value* recv, PcNode* args);
Value* mat_field_output_proc(PcNode* node, Value* recv, PcNode* args);   // port 1
Value* mat_field_output1_proc(PcNode* node, Value* recv, PcNode* args);  // port k
Value* mat_field_input_proc(PcNode* node, Value* recv, PcNode* args);    // value to port 1
Value* mat_field_input2_proc(PcNode* node, Value* recv, PcNode* args);   // value, port k
