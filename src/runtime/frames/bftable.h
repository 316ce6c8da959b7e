// The builtin table and its name index, spawning builtins by name, the names of entries and the
// indices the registry sets; the calls of builtins (bfcall.h) come with it.
#pragma once
#include <cstdint>
#include "runtime/frames/bfcall.h"
#include "runtime/frames/builtin_descriptors.h"
#include "values/matrix.h"
#include "values/vector.h"

struct PcNode;

constexpr int BF_BUCKETS = 1023;

// Appends (symbol, value) to the table, the value gaining a link; the latest entry of a name
// is the one found. Returns the new index.
int addBf(int symbol, Value* value);
// Table index of the latest entry of that name, or NO_INDEX.
int findBuiltin(int symbol);
// The value at a valid table index.
Value* getBf(int index);
// Entries in the table.
int bfCount();

// OP_BUILTIN (a builtin named as a value): the table value at the node's index, not linked.
Value* getBuiltinF(PcNode* node);

// A configured copy of the builtin registered under the name, made by its maintainer from
// the parameter values (each linked); null when there is no such builtin or it refuses, and
// the values then lose their links.
Bfunc* spawnBfByName(const char* name, Vector* parmvec);

// Printed name of a table entry: a builtin function's descriptor name, a constant's own entry
// name (a builtin node holds the table index, not the global index); "" past the table.
const char* builtinEntryName(uint32_t index);
// Element-kind letter of a domain builtin by its name: 'Z', 'B', 'M', 'D', 'L', 'S', 'C',
// 'T', or '0' for any other builtin.
char get_mat_val_domain_type(const Bfunc* f);

// What the registry sets while it enters the builtins; read everywhere after.
struct BuiltinIndexes {
  // Table indices of the constants, set when each is registered.
  int bf_index_pi = NO_INDEX, bf_index_e = NO_INDEX, bf_index_inf = NO_INDEX,
      bf_index_nan = NO_INDEX, bf_index_eps = NO_INDEX, bf_index_realmin = NO_INDEX,
      bf_index_realmax = NO_INDEX, bf_index_intmin = NO_INDEX, bf_index_intmax = NO_INDEX,
      bf_index_true = NO_INDEX, bf_index_false = NO_INDEX, bf_index_null = NO_INDEX,
      bf_index__ALL = NO_INDEX, bf_index_i = NO_INDEX, bf_index_j = NO_INDEX,
      bf_index_I = NO_INDEX, bf_index_J = NO_INDEX;
  // Name symbols of the domain builtins that name element kinds.
  int Z_BF_NAME = NO_INDEX, B_BF_NAME = NO_INDEX, M_BF_NAME = NO_INDEX, D_BF_NAME = NO_INDEX,
      L_BF_NAME = NO_INDEX, S_BF_NAME = NO_INDEX, C_BF_NAME = NO_INDEX, T_BF_NAME = NO_INDEX;
  // The class of the objects that structure literals make.
  Value* Class_ST = nullptr;
};

extern BuiltinIndexes g_builtinIndexes;
// constexpr so that a member's address stays a constant in static tables.
constexpr BuiltinIndexes& builtinIndexes() { return g_builtinIndexes; }

// Empties the table (start-up registration begins with it).
void resetBfTable();
