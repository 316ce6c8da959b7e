// The one instance of what outlives a session.
#include "core/persistent.h"

constinit Persistent g_persistent{};
