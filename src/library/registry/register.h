// Start-up registration of the builtins, the setting variables and the constants.
#pragma once
#include "values/matrix.h"

// Runs once at start-up, after the operation tables and the random seeds and before the
// display formats; the global table must be empty when it starts.
void setBfunc();

