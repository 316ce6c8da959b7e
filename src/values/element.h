// Element access and index extraction: routines fetched once per loop from
// tables indexed by the value's l2type. Indices in the language are 1-based; these routines
// return 0-based positions and check no bounds.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include "values/matrix.h"

// Element k (0-based) of an index value, minus 1.
using IndexFun = int (*)(Value* index, uint32_t k);
// Element at linear (row-major) position k, as a double.
using EntryFun = double (*)(Value* value, size_t k);
// Element at 0-based row i and column j, as a double.
using Entry2Fun = double (*)(Value* value, uint32_t i, uint32_t j);

constexpr int N_INDEX_FUN = 6;   // by l2type 0 to 5
constexpr int N_ENTRY_FUN = 13;  // by l2type 0 to 12
extern const std::array<IndexFun, N_INDEX_FUN> get_index_fun;
extern const std::array<EntryFun, N_ENTRY_FUN> mat_entry_fun;
extern const std::array<Entry2Fun, N_ENTRY_FUN> mat_entry2_fun;

double BAND_entry2(Value* value, uint32_t i, uint32_t j);
double SPARSE_entry2(Value* value, uint32_t i, uint32_t j);

// The 0-based index held by a one-element index value; 0 for kinds that hold none.
int getIndexS(Value* value);
