// Building and changing the parameters of builtins whose records hold settable values.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>
#include "values/builtin_record.h"
#include "values/matrix.h"

// The record of the list line with the parameters named, each holding its starting value
// (owned by the record from here). Volatile: its results change from call to call.
Bfunc* buildParamBf(const BfListing& line, std::initializer_list<std::pair<const char*, Value*>> params);

// Parameter k takes value when value is real, or of whole numbers and converted to real, and
// acceptable passes it; else nullptr, and the refused value is released when a temporary.
Bfunc* setRealParam(Bfunc* bf, uint32_t k, Value* value, bool (*acceptable)(const Value*));
