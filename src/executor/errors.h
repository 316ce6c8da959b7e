// Error raisers that the value layer calls. Each formats its message into the
// console's error buffer and ends the command through xAbort; none returns.
#pragma once
#include "values/matrix.h"

struct PcNode;

// "%sfailed to convert %s to %s": the value's kind name and the target kind's name.
[[noreturn]] void error_convert(PcNode* node, Matrix* value, unsigned target);

// "%sassignment to global variable \"%s\": ..." -- flag set: resetting a domain is refused;
// clear: the value is outside the global's domain.
[[noreturn]] void error_gvar_assign(PcNode* node, const char* name, int flag);
