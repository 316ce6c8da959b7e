// Run-time error raisers whose messages read a node's operands or a function or class record;
// with core/errors.h, values/convert.h and values/value_errors.h, which it includes, every
// raiser. Each formats its message after the prefix of its node and leaves through xAbort;
// none returns.
#pragma once
#include "core/errors.h"
#include "values/convert.h"       // error_convert, the conversions' raiser
#include "core/opcodes.h"         // the OPR_* codes kernels pass to the raisers
#include "values/matrix.h"
#include "values/value_errors.h"  // the raisers that describe values

struct PcNode;
struct FuncRec;

// The prefix that locates a failure: "Error: " without a node; "Error %s %ld \"%s\": " with
// the file, line and expression text for a script; "Error %ld \"%s\": " at the console.
// A new string value, which the caller releases.
Value* leadingErrorMsg(PcNode* node);

// ---- assignment ----
[[noreturn]] void error_multi_asgn(PcNode* node, int code, Value* value);
[[noreturn]] void error_hash_asgn(PcNode* node);
[[noreturn]] void error_obj_field_reset(PcNode* node, Value* object, int field);
// ---- classes and objects ----
// part: 2 join, 3 validate, 4 withdraw.
[[noreturn]] void error_build_conditional(PcNode* node, int part, Value* value);
// ---- functions and calls ----
[[noreturn]] void error_nargs(PcNode* node, FuncRec* func, int count);
[[noreturn]] void error_uf_remake(PcNode* node, FuncRec* func);
