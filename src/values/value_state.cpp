// The one instance of the value layer's state.
#include "values/value_state.h"

constinit ValueState g_valueState{};
