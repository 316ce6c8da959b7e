// Start-up registration of the builtins, the setting variables and the constants.
#pragma once
#include "values/matrix.h"

// Enters every builtin of the list, the settings and the constants in the table and as
// globals. Runs once at start-up, after the operation tables and the random seeds and before the
// display formats; the global table must be empty when it starts.
void registerBuiltins();

