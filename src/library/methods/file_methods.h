// Methods of file values.
#pragma once
#include "values/matrix.h"

struct PcNode;

// A method kernel takes the receiver's node (messages), the receiver and the argument-list
// node, whose operands are the argument expressions; each kernel evaluates its own arguments.
// A file is shared by every holder: no kernel copies its receiver.
Value* mat_field_freadline_file(PcNode* node, Value* recv, PcNode* args);
Value* mat_field_fgetchar_file(PcNode* node, Value* recv, PcNode* args);  // readchar, getchar, getc
Value* mat_field_fclose_file(PcNode* node, Value* recv, PcNode* args);
Value* mat_field_fgetpos_file(PcNode* node, Value* recv, PcNode* args);
Value* mat_field_ftell_file(PcNode* node, Value* recv, PcNode* args);
Value* mat_field_frewind_file(PcNode* node, Value* recv, PcNode* args);
Value* mat_field_flush_file(PcNode* node, Value* recv, PcNode* args);
Value* mat_field_printf_file(PcNode* node, Value* recv, PcNode* args);  // one or more arguments
Value* mat_field_scanf_file(PcNode* node, Value* recv, PcNode* args);
Value* mat_field_read_file(PcNode* node, Value* recv, PcNode* args);
Value* mat_field_write_file(PcNode* node, Value* recv, PcNode* args);
Value* mat_field_writeline_file(PcNode* node, Value* recv, PcNode* args);
Value* mat_field_setpos_file(PcNode* node, Value* recv, PcNode* args);
Value* mat_field_seek_file(PcNode* node, Value* recv, PcNode* args);
Value* mat_field_open_file1(PcNode* node, Value* recv, PcNode* args);
Value* mat_field_open_file2(PcNode* node, Value* recv, PcNode* args);

