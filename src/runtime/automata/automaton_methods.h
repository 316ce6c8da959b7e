// Methods of automata (running them, feeding and draining their ports from outside), for the
// library's method table.
#pragma once
#include "values/matrix.h"

struct PcNode;

// Methods of automata. Like the file methods each takes the member-call node, the receiver
// (shared by every holder, never copied) and the argument-list node.
Matrix* mat_field_run_proc(PcNode* node, Matrix* recv, PcNode* args);
Matrix* mat_field_output_proc(PcNode* node, Matrix* recv, PcNode* args);   // port 1
Matrix* mat_field_output1_proc(PcNode* node, Matrix* recv, PcNode* args);  // port k
Matrix* mat_field_input_proc(PcNode* node, Matrix* recv, PcNode* args);    // value to port 1
Matrix* mat_field_input2_proc(PcNode* node, Matrix* recv, PcNode* args);   // value, port k
