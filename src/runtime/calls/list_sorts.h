// The sorts of list items by a comparison that calls back into the language: a user
// function or a builtin comparing two items, one taking a key of each item, or a field of
// each item as its key. Every sort orders the inclusive range [lo, hi]; a range with hi < lo,
// or a negative end, is left as it is.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct Bfunc;
struct FuncRec;
struct PcNode;

// Items are permuted without any link added or dropped; a comparison that fails leaves each
// item in the range exactly once. A comparison builtin's result is truncated toward zero to
// an int (an integer as is, a one-element byte value as its byte); any other result raises the
// domain error with argument number 0. Keys are ordered by the general order of values and
// live for the one comparison.
// `own`: the list is the sort's own, which nothing else sees while the sort runs (a comparison
// run the general way could see the variable of a list sorted in place): the items may then
// take their order at the end.
void quick_sort_ml(Value** a, int64_t lo, int64_t hi, FuncRec* cmp, PcNode* node, bool own);
void quick_sort_ml_keyuf(Value** a, int64_t lo, int64_t hi, FuncRec* key, PcNode* node);
void quick_sort_ml_cmpbf(Value** a, int64_t lo, int64_t hi, Bfunc* cmp, PcNode* node);
void quick_sort_ml_keybf(Value** a, int64_t lo, int64_t hi, Bfunc* key, PcNode* node);
void quick_sort_ml_keyfield(Value** a, int64_t lo, int64_t hi, int field, PcNode* node);
void quick_sort_ml_dec(Value** a, int64_t lo, int64_t hi, FuncRec* cmp, PcNode* node, bool own);
void quick_sort_ml_keyuf_dec(Value** a, int64_t lo, int64_t hi, FuncRec* key, PcNode* node);
void quick_sort_ml_cmpbf_dec(Value** a, int64_t lo, int64_t hi, Bfunc* cmp, PcNode* node);
void quick_sort_ml_keybf_dec(Value** a, int64_t lo, int64_t hi, Bfunc* key, PcNode* node);
void quick_sort_ml_keyfield_dec(Value** a, int64_t lo, int64_t hi, int field, PcNode* node);
